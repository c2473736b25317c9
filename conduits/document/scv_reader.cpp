/*
 * Turns a desktop document file into header and document values through the shared line reader
 * under the conduit's rules. ReadLines runs that reader with strict numbers and turns its fault
 * into a problem text; HeaderOf maps the early lines to a DesktopDocumentHeader. ReadHeader stops
 * at the server-sync line, while Read goes to the end and adds the document information, the
 * bookmarks and a text view into the file's bytes.
 */
#include "conduits/document/scv_reader.h"

#include <algorithm>

#include "formats/document/database_format.h"
#include "formats/document/scv_reader.h"
#include "formats/document/scv_strict_numbers.h"

namespace brevora::scriv {
namespace {

namespace doc_format = formats::document;

// The read, or nullopt with `problem` when the file is refused.
std::optional<doc_format::ScvLines> ReadLines(std::string_view file, doc_format::ScvExtent extent,
                                              std::string& problem) {
  // numbers holds a reference to problem; for number and newer-version faults this function writes
  // no text of its own.
  doc_format::StrictScvNumbers numbers(problem);
  doc_format::ScvRead read =
      doc_format::ReadScvLines(file, doc_format::kConduitScvRules, numbers, extent);
  switch (read.fault) {
    case doc_format::ScvFault::kNone:
      return std::move(read.lines);
    case doc_format::ScvFault::kEnded:
      problem = "the file ends at line " + std::to_string(read.faultLine) + ", inside its header.";
      break;
    case doc_format::ScvFault::kMissingBookmarks:
      problem = "the file states " + std::to_string(read.lines.bookmarkCount) +
                " bookmarks but holds " + std::to_string(read.bookmarksHeld) + ".";
      break;
    case doc_format::ScvFault::kNumber:
    case doc_format::ScvFault::kNewerVersion:
      break;
  }
  // Every fault gives nullopt, with or without a message here.
  return std::nullopt;
}

DesktopDocumentHeader HeaderOf(const doc_format::ScvLines& l) {
  DesktopDocumentHeader header;
  // Without a header the default header is returned, with valid left false.
  if (!l.hasHeader) return header;
  // Only exactly 1 counts as modified.
  header.modified = l.modified == 1;
  header.version = static_cast<uint16_t>(l.version);
  // Without the later lines, valid stays false while modified and version are kept.
  if (!l.more) return header;
  header.valid = true;
  if (l.hasLink) {
    header.linkMethod = static_cast<uint16_t>(l.linkMethod);
    header.linkPath = l.linkPath;
    header.linkDate = static_cast<uint32_t>(l.linkDate);
    header.linkOption = static_cast<uint16_t>(l.linkOption);
  }
  // Any nonzero server-sync value is stored as 1.
  header.serverSync = l.serverSync != 0 ? 1 : 0;
  return header;
}

}  // namespace

std::optional<ScvHeader> ScvReader::ReadHeader(std::string& problem) const {
  // Reading stops at the server-sync line, so lines beyond it are never checked here.
  const auto read = ReadLines(file_, doc_format::ScvExtent::kToServerSync, problem);
  if (!read) return std::nullopt;
  return ScvHeader{read->hasHeader, HeaderOf(*read)};
}

std::optional<ScvDocument> ScvReader::Read(const ScvDefaults& defaults,
                                           std::string& problem) const {
  const auto read = ReadLines(file_, doc_format::ScvExtent::kWhole, problem);
  if (!read) return std::nullopt;
  const doc_format::ScvLines& l = *read;
  ScvDocument doc;
  doc.hasHeader = l.hasHeader;
  doc.header = HeaderOf(l);
  // The text is a view into file_, valid only while the file's bytes live.
  doc.text = file_.substr(l.textStart);
  // Defaults are set first; the file's own values replace them only when it has the later lines.
  doc.info.editable = defaults.writable ? 1 : 0;
  // "Notes.v2.scv" gives "Notes"; a name with no dot is kept whole, then cut to the name limit.
  doc.info.firstName = defaults.fileName.substr(0, defaults.fileName.find('.'))
                           .substr(0, doc_format::kMaxNameLength);
  if (!l.more) return doc;

  doc.info.version = doc.header.version;
  // Editable only when the file says 1 and the file is writable.
  doc.info.editable = l.editable == 1 && defaults.writable ? 1 : 0;
  doc.info.compression = static_cast<uint8_t>(l.compression);
  doc.info.mode = static_cast<uint8_t>(l.searchMode);
  doc.info.firstName = l.firstName;
  doc.info.secondName = l.secondName;
  doc.info.position = static_cast<uint32_t>(l.position);
  // The words hold 16 bits: a larger number is kept as the largest they hold.
  const auto word = [](int64_t v) {
    // Negative values become 0: 70000 gives 65535, -3 gives 0.
    return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, 0xFFFF));
  };
  doc.info.wordA = word(l.wordA);
  doc.info.wordB = word(l.wordB);
  for (const doc_format::ScvBookmarkLine& b : l.bookmarks) {
    doc.bookmarks.push_back({b.name, static_cast<uint32_t>(b.offset)});
  }
  // The count is the pairs actually read, not the count the file stated.
  doc.info.bookmarkCount = static_cast<uint32_t>(doc.bookmarks.size());
  return doc;
}

}  // namespace brevora::scriv
