/*
 * Implements the handheld side of the document copy. ReadState fills the block and the document's
 * category, which every later record write reuses through WriteRecordData. CopyDocument walks the
 * database in three passes: record 0 parsed as a TextHeader, then the records after the text for
 * bookmarks, then the text records one by one. It feeds the desktop document with WriteDocInfo,
 * then WriteBookmark, then WriteText, in the order the desktop file keeps them. A handheld call
 * failure is logged and reported as DeviceFailed; bad data is Refused with a reason.
 */
#include "conduits/document/handheld_document.h"

#include <cctype>

#include "conduits/document/desktop_document.h"
#include "conduits/document/scriv_product.h"
#include "conduits/framework/conduit_log.h"
#include "formats/document/bookmark_record.h"
#include "formats/document/database_format.h"
#include "formats/document/record_codec.h"
#include "formats/document/text_header.h"
#include "hotsync/sync_manager.h"

namespace brevora::scriv {
using conduit::CopyStep;
using formats::document::TextHeader;
namespace {

namespace doc_format = formats::document;

// Only ASCII A–Z and a–z count, whatever the locale, so code-page bytes above 127 are treated as
// non-letters.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A bookmark record's name (the whole 16-byte field, to its first NUL) with
// every character that is not a letter made "_", and its position.
Bookmark ParseBookmark(std::string_view record) {
  const auto read = formats::document::ReadBookmarkRecord(
      std::span(reinterpret_cast<const uint8_t*>(record.data()), record.size()),
      doc_format::kBookmarkNameSize);
  Bookmark bookmark;
  bookmark.name.reserve(read->name.size());
  // For example a stored name "Ch 1" becomes "Ch__", since the space and the digit are not
  // letters.
  for (char c : read->name) bookmark.name += IsLetter(c) ? c : '_';
  bookmark.position = read->position;
  return bookmark;
}

}  // namespace

bool KnownDocumentVersion(uint16_t version) {
  return version == 1 || version == 3 || version == 4 || version == 5;
}

HandheldDocumentDatabase::HandheldDocumentDatabase(uint16_t version)
    : ProductDatabase(hotsync::SyncCode(doc_format::kDocCreator),
                      hotsync::SyncCode(doc_format::kDocType), version) {}

bool HandheldDocumentDatabase::ReadState() {
  refusal_.clear();
  const auto bytes = ReadAppInfoBlock();
  if (!bytes && lastError() != kSyncErrNotFound) return false;
  // A block that Parse rejects, such as one of a length no version has, takes the same default
  // path as a missing one.
  const auto parsed = bytes ? DocumentAppInfo::Parse(*bytes) : std::nullopt;
  if (parsed) {
    block_ = *parsed;
  } else {
    block_ = DocumentAppInfo::Defaults();
    // Marked modified so that IsModified reports the defaulted document as changed.
    block_.SetModified(true);
  }
  if (!KnownDocumentVersion(block_.version())) {
    refusal_ = "Unrecognized document version -- cannot synchronize with Scrivane.";
    return false;
  }
  // Reset first so a database without record 0 (not found) ends in category 0 rather than keeping
  // an earlier value.
  category_ = 0;
  // A limit of 0 is enough here: only the category is wanted, and ReadSmallRecord accepts the
  // too-small-buffer reply that any non-empty record gives.
  const auto first = ReadSmallRecord(0, 0);
  if (first) {
    category_ = first->category;
  } else if (lastError() != kSyncErrNotFound) {
    return false;
  }
  return true;
}

void HandheldDocumentDatabase::InitDefaults(uint8_t categoryId) {
  block_ = DocumentAppInfo::Defaults();
  // Only the low four bits are kept, so 0x13 becomes category 3.
  category_ = categoryId & 0x0F;
}

bool HandheldDocumentDatabase::WriteAppInfo() {
  const auto& bytes = block_.bytes();
  return WriteAppInfoBlock(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

void HandheldDocumentDatabase::SetDocInfo(const DocumentInfo& info) {
  block_.SetFirstName(info.firstName);
  block_.SetSecondName(info.secondName);
  block_.SetWordA(info.wordA);
  block_.SetWordB(info.wordB);
}

void HandheldDocumentDatabase::CopyHeaderTo(DesktopDocumentHeader& header) const {
  header.Reset();
  header.valid = true;
  header.modified = false;
  header.version = block_.version();
  header.linkMethod = block_.linkMethod();
  header.linkPath = block_.linkPath();
  header.linkDate = block_.linkDate();
  header.linkOption = block_.linkOption();
  header.serverSync = block_.serverSync();
}

void HandheldDocumentDatabase::CopyHeaderFrom(const DesktopDocumentHeader& header) {
  if (!header.valid) return;
  block_.SetServerSync(header.serverSync);
  block_.SetLinkPath(header.linkPath);
  block_.SetLinkMethod(header.linkMethod);
  block_.SetLinkOption(header.linkOption);
  block_.SetLinkDate(header.linkDate);
}

std::optional<HandheldDocumentDatabase::SmallRecord> HandheldDocumentDatabase::ReadSmallRecord(
    uint16_t index, uint32_t limit) {
  SmallRecord record;
  record.data.resize(limit);
  SyncRecord request{};
  request.handle = handle();
  request.index = index;
  request.buffer = record.data.data();
  request.bufferSize = limit;
  const int32_t rc = SyncReadRecordByIndex(&request);
  if (rc != kSyncErrBufferTooSmall && !Check(rc)) return std::nullopt;
  record.size = request.size;
  record.attributes = request.attributes;
  record.category = request.category;
  record.data.resize(rc == kSyncOk ? request.size : 0);
  return record;
}

// LogName is virtual, so the V5 class logs "CWorkbook_70" in this line.
CopyStep HandheldDocumentDatabase::DeviceFailure() {
  conduit::LogHotSync(ScrivaneProduct(),
                      std::string("Error encountered in ") + LogName() +
                          "->CopyDocument(). Error:" + std::to_string(lastError()));
  return CopyStep::DeviceFailed;
}

CopyStep HandheldDocumentDatabase::CopyDocument(DesktopDocument& target, std::string& problem) {
  const auto count = RecordCount();
  if (!count) return DeviceFailure();
  const auto first = ReadRecord(0);
  if (!first) {
    if (lastError() != kSyncErrNotFound) return DeviceFailure();
    problem = "it has no document header (record 0).";
    return CopyStep::Refused;
  }
  const auto header = TextHeader::Parse(first->data, *count, problem);
  if (!header) return CopyStep::Refused;
  // The header holds one uncompressed size per text record, so this count is N, and the text
  // occupies records 1 to N.
  const std::size_t textRecords = header->sizes.size();

  std::vector<Bookmark> bookmarks;
  // Bookmarks are looked for after the last text record: with 5 text records, indexes 6 through
  // count−1.
  for (uint32_t index = static_cast<uint32_t>(textRecords) + 1; index < *count; ++index) {
    const auto record =
        ReadSmallRecord(static_cast<uint16_t>(index), doc_format::kBookmarkRecordSize);
    if (!record) return DeviceFailure();
    // This skips deleted records, and any record that is not exactly 20 bytes long, such as the
    // image list or image chunks.
    if (record->size == doc_format::kBookmarkRecordSize &&
        !(record->attributes & kSyncRecordDeleted)) {
      bookmarks.push_back(ParseBookmark(record->data));
    }
  }

  DocumentInfo info;
  info.version = block_.version();
  info.editable = header->editable;
  info.compression = header->compression;
  info.mode = header->mode;
  info.firstName = block_.firstName();
  info.secondName = block_.secondName();
  info.position = header->position;
  info.wordA = block_.wordA();
  info.wordB = block_.wordB();
  info.bookmarkCount = static_cast<uint32_t>(bookmarks.size());
  // The document info must reach the writer before the bookmarks and the text, because the writer
  // appends them in the file's order.
  target.WriteDocInfo(info);
  for (const Bookmark& bookmark : bookmarks) target.WriteBookmark(bookmark);

  for (std::size_t i = 1; i <= textRecords; ++i) {
    const auto record = ReadRecord(static_cast<uint16_t>(i));
    if (!record) return DeviceFailure();
    if (header->compressed()) {
      const auto text =
          formats::document::ExpandRecord(record->data, formats::document::kConduitTextRecords);
      if (!text) {
        problem =
            "its text record " + std::to_string(i) + " does not expand to at most 3072 bytes.";
        return CopyStep::Refused;
      }
      target.WriteText(*text);
    } else {
      // Plain records are held to the same 3,072-byte limit that expanded records must meet.
      if (record->data.size() > doc_format::kTextRecordSize) {
        problem = "its text record " + std::to_string(i) + " is " +
                  std::to_string(record->data.size()) + " bytes long, more than 3072.";
        return CopyStep::Refused;
      }
      target.WriteText(record->data);
    }
  }
  return CopyStep::Done;
}

bool HandheldDocumentDatabase::WriteRecordData(uint32_t id, std::span<const uint8_t> data) {
  SyncRecord request{};
  request.handle = handle();
  request.id = id;
  request.category = category_;
  request.buffer = const_cast<uint8_t*>(data.data());  // read only: a write takes its data from it
  request.bufferSize = static_cast<uint32_t>(data.size());
  if (!Check(SyncWriteRec(&request))) return false;
  // The id the write reports is kept, so that a record appended with id 0 can later be replaced
  // through RewriteDocumentRecord.
  lastRecordId_ = request.id;
  return true;
}

bool HandheldDocumentDatabase::WriteDocumentRecord(std::span<const uint8_t> data) {
  return WriteRecordData(0, data);
}

bool HandheldDocumentDatabase::RewriteDocumentRecord(uint32_t id, std::span<const uint8_t> data) {
  // Id 0 would make WriteRecordData append a new record, so it is refused here instead.
  return id != 0 && WriteRecordData(id, data);
}

}  // namespace brevora::scriv
