/*
 * Turns a desktop document's text into the records of a handheld document database. ReadDocument
 * must succeed first: it parses the file, converts the text for the device and cuts it into
 * record-sized pieces, which WriteToDevice later writes in order: the header record, the text
 * pieces, the pictures, then the bookmarks. DesktopDocumentWithImages overrides WriteImages to add
 * an image list record and picture data records; the base class writes no pictures.
 */
#include "conduits/document/desktop_document.h"

#include <algorithm>

#include "conduits/document/image_capture.h"
#include "conduits/document/image_tags.h"
#include "conduits/document/scriv_product.h"
#include "conduits/framework/conduit_log.h"
#include "formats/document/bookmark_record.h"
#include "formats/document/html_records.h"
#include "formats/document/image_records.h"
#include "formats/document/record_codec.h"
#include "formats/document/scv_format.h"
#include "formats/document/text_header.h"
#include "hotsync/database_format.h"
#include "platform/error/error.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"

namespace brevora::scriv {
using conduit::CopyStep;
using formats::document::CompressRecord;
using formats::document::CutRecords;
using formats::document::DeviceText;
using formats::document::ImageDataRecords;
using formats::document::ImageListRecord;
using formats::document::TextHeader;
namespace {

namespace doc_format = formats::document;
// The limit that ReadDocument checks before any writing and that WriteToDevice uses to work out
// how much room is left for pictures.
constexpr std::size_t kMaxRecords = hotsync::database_format::kMaxRecords;

std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::optional<ScvHeader> DesktopDocument::ReadHeader(std::string& problem) const {
  return ScvReader(text()).ReadHeader(problem);
}

bool DesktopDocument::ReadDocument(std::string& problem) {
  ScvDefaults defaults;
  defaults.fileName = fs::FileNamePart(path());
  // If the read-only check throws, the document is treated as writable rather than failing the
  // read.
  try {
    defaults.writable = !fs::IsReadOnly(path());
  } catch (const AutomationError&) {
    defaults.writable = true;
  }
  document_ = ScvReader(text()).Read(defaults, problem);
  if (!document_) return false;
  deviceText_ = DeviceText(document_->text);
  pieces_ = CutRecords(deviceText_);
  // Record 0, the text, the image list and the bookmarks; the pictures take what is left.
  const std::size_t records = 2 + pieces_.size() + document_->bookmarks.size();
  if (records > kMaxRecords) {
    problem =
        "it needs " + std::to_string(records) + " records, more than a handheld database holds.";
    document_.reset();
    return false;
  }
  return true;
}

bool DesktopDocument::WriteDeviceRecord(HandheldDocumentDatabase& db, std::string_view piece,
                                        bool compressed) {
  // A piece longer than one text record is refused and reported as a device failure by
  // WriteToDevice.
  if (piece.size() > doc_format::kTextRecordSize) return false;
  if (!compressed) return db.WriteDocumentRecord(AsBytes(piece));
  return db.WriteDocumentRecord(CompressRecord(AsBytes(piece), compressed_));
}

// The base class adds no records here, so its database has no image list record.
CopyStep DesktopDocument::WriteImages(HandheldDocumentDatabase&, std::string_view, std::size_t) {
  return CopyStep::Done;
}

CopyStep DesktopDocument::WriteToDevice(HandheldDocumentDatabase& db) {
  // Precondition: ReadDocument has returned true, otherwise `document_` is empty.
  const ScvDocument& doc = *document_;
  db.SetDocInfo(doc.info);
  TextHeader header;
  header.editable = doc.info.editable;
  header.compression = doc.info.compression;
  header.mode = doc.info.mode;
  header.position = doc.info.position;
  header.textLength = static_cast<uint32_t>(deviceText_.size());
  header.sizes.reserve(pieces_.size());
  for (std::string_view piece : pieces_)
    header.sizes.push_back(static_cast<uint16_t>(piece.size()));
  // The header goes first so that it becomes record 0, followed by the text records in the order
  // of `pieces_`.
  if (!db.WriteDocumentRecord(header.Bytes())) return CopyStep::DeviceFailed;
  for (std::string_view piece : pieces_) {
    if (!WriteDeviceRecord(db, piece, header.compressed())) return CopyStep::DeviceFailed;
  }
  // This cannot underflow, because ReadDocument refused any count above kMaxRecords.
  const std::size_t room = kMaxRecords - (2 + pieces_.size() + doc.bookmarks.size());
  if (const CopyStep images = WriteImages(db, deviceText_, room); images != CopyStep::Done)
    return images;
  for (const Bookmark& bookmark : doc.bookmarks) {
    if (!db.WriteDocumentRecord(doc_format::BookmarkRecordBytes(bookmark.name, bookmark.position)))
      return CopyStep::DeviceFailed;
  }
  return CopyStep::Done;
}

std::string DesktopDocumentWithImages::ImageFolder(const std::string& path) {
  std::string folder = fs::FolderPart(path);  // the category's folder
  while (!folder.empty() && fs::IsSeparator(folder.back())) folder.pop_back();
  folder = fs::FolderPart(folder);  // the user folder
  return fs::JoinPath(folder, "scriv_temp");
}

CopyStep DesktopDocumentWithImages::WriteImages(HandheldDocumentDatabase& db,
                                                std::string_view deviceText, std::size_t room) {
  // The list is written with a count of 0 before any picture, and its id is kept so that the count
  // can be rewritten once it is known.
  if (!db.WriteDocumentRecord(ImageListRecord(0))) return CopyStep::DeviceFailed;
  const uint32_t listId = db.lastRecordId();
  const std::vector<std::string> references = FindImageTags(deviceText);
  // With no image tags, the list record stays at 0 pictures.
  if (references.empty()) return CopyStep::Done;

  std::string problem;
  const ImageObject images = CreateImageObject(problem);
  if (!images) {
    // The text is on the handheld; without the image libraries no picture can be.
    conduit::LogHotSync(ScrivaneProduct(), "The pictures of " +
                                               conduit::LoggedName(fs::FileNamePart(path())) +
                                               " were left out: " + problem);
    return CopyStep::Done;
  }
  std::size_t pictures = 0;
  const std::string folder = ImageFolder(path());
  for (const std::string& reference : references) {
    if (pictures == doc_format::kMaxPictures) break;
    const auto picture = PicturePath(folder, reference);
    // A picture that cannot be found, captured or fitted into the remaining room is skipped rather
    // than failing the copy.
    if (!picture) continue;
    const auto bits = CaptureImageBits(images, *picture);
    if (!bits) continue;
    const auto records = ImageDataRecords(PictureName(reference), *bits);
    if (records.empty() || records.size() > room) continue;
    for (const auto& record : records) {
      if (!db.WriteDocumentRecord(record)) return CopyStep::DeviceFailed;
    }
    room -= records.size();
    ++pictures;
  }
  // With no picture written, the list already holds 0, so no rewrite is needed.
  if (pictures > 0 && !db.RewriteDocumentRecord(listId, ImageListRecord(pictures)))
    return CopyStep::DeviceFailed;
  return CopyStep::Done;
}

}  // namespace brevora::scriv
