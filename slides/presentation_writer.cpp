/*
 * Encodes a presentation into database records, the inverse of the reader. RecordBytes builds each
 * record as big-endian fields and raises an overflow error for any value out of range.
 * PresentationWriter's Add* methods lay out one record kind each and pass the bytes to Add, which
 * appends them to db_ in call order. BuildAppInfo encodes the header block the same way.
 * DatabaseNameOf and ImageFolderOf derive names from a file path.
 */
#include "slides/presentation_writer.h"

#include <cmath>
#include <utility>

#include "core/database_record.h"
#include "core/handheld_database.h"
#include "hotsync/database_format.h"
#include "platform/bytes/big_endian.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "platform/fs/paths.h"

namespace brevora::slides {
namespace {

namespace pres_format = presentation_format;

// Bytes of a record being built.
class RecordBytes {
 public:
  // Accepts 0..max, where max defaults to 0xFFFF and slide fields pass kMaxSlideNumber; e.g. 300
  // is stored as 0x01 0x2C.
  void Word(int32_t value, int32_t max = 0xFFFF) {
    if (value < 0 || value > max) RaiseRuntimeError(kOverflow);
    bytes_.push_back(static_cast<char>(value >> 8));
    bytes_.push_back(static_cast<char>(value & 0xFF));
  }
  void Byte(int32_t value) {
    if (value < 0 || value > pres_format::kMaxByteField) RaiseRuntimeError(kOverflow);
    bytes_.push_back(static_cast<char>(value));
  }
  // The value is truncated first, so 12.9 stores 12; NaN fails the check because both comparisons
  // are false.
  void DWord(double value) {
    const double whole = std::trunc(value);
    if (!(whole >= 0 && whole <= 4294967295.0)) RaiseRuntimeError(kOverflow);
    uint8_t b[4];
    bytes::StoreBigEndian32(b, static_cast<uint32_t>(whole));
    bytes_.append(reinterpret_cast<const char*>(b), 4);
  }
  // No terminator is added, so callers append Byte(0) where the reader expects a NUL.
  void Text(std::string_view text) { bytes_.append(text); }
  void Bytes(std::span<const uint8_t> data) {
    bytes_.append(reinterpret_cast<const char*>(data.data()), data.size());
  }
  std::string Take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

// The name part's extension cut: everything before its last full stop.
std::string Stem(std::string_view fullPath) {
  // "/d/My.deck.pdb" gives "My.deck"; a name without a full stop is kept whole.
  std::string name = fs::FileNamePart(fullPath);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

// A CR LF pair is dropped whole and a vertical tab becomes a space, while a lone CR or LF stays;
// e.g. "a\r\nb\vc" becomes "ab c".
std::string WithoutLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      continue;
    }
    out.push_back(text[i] == '\v' ? ' ' : text[i]);
  }
  return out;
}

// Every CR is removed; ReadNotesRecord puts one back before each LF.
std::string WithoutCr(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '\r') out.push_back(c);
  }
  return out;
}

}  // namespace

void PresentationWriter::Add(std::string data) {
  core::RecordRef r = MakeRef<core::DatabaseRecord>();
  r->SetAttributes(pres_format::kRecordAttributes);
  // Unique IDs follow the number of records already in db_, so records added in order get 1, 2, 3,
  // and so on.
  r->SetUniqueID(db_.Records().Count() + 1);
  r->SetDataText(data);
  db_.Records().Add(std::move(r));
}

void PresentationWriter::AddInfo(int32_t slideCount, std::string_view name) {
  RecordBytes r;
  // Lays out type, slide count, name and NUL, which is exactly what ReadInfoRecord reads back.
  r.Word(pres_format::kInfoRecord);
  r.Word(slideCount);
  r.Text(name);
  r.Byte(0);
  Add(r.Take());
}

void PresentationWriter::AddPicture(pres_format::RecordType type, int32_t slide,
                                    int32_t compression, int32_t id, std::span<const uint8_t> png) {
  RecordBytes header;
  header.Word(type);
  header.Word(slide, pres_format::kMaxSlideNumber);
  header.Byte(0);
  header.Byte(compression);
  header.Word(id, pres_format::kMaxSlideNumber);
  const size_t parts = pres_format::PartCount(png.size());
  // Checked before anything is added, so an oversized picture leaves db_ unchanged.
  if (parts > pres_format::kMaxByteField) RaiseRuntimeError(kOverflow);
  Add(header.Take());
  for (size_t p = 1; p <= parts; ++p) {
    RecordBytes part;
    part.Word(type);
    part.Word(slide);
    part.Byte(static_cast<int32_t>(p));
    // Part p takes the bytes from (p-1)*kMaxPartBytes, at most kMaxPartBytes long, so the last
    // part holds the remainder.
    part.Bytes(png.subspan(
        (p - 1) * pres_format::kMaxPartBytes,
        std::min(pres_format::kMaxPartBytes, png.size() - (p - 1) * pres_format::kMaxPartBytes)));
    Add(part.Take());
  }
}

void PresentationWriter::AddOutline(int32_t slide, const OutlineFields& line) {
  RecordBytes r;
  r.Word(pres_format::kOutlineRecord);
  r.Word(slide, pres_format::kMaxSlideNumber);
  r.Byte(line.seqNum);
  r.Byte(line.section);
  r.Byte(line.hierLevel);
  r.Byte(line.bullet);
  // Two zero bytes pad the header to the offset where ReadOutlineRecord starts the text.
  r.Byte(0);
  r.Byte(0);
  r.Text(WithoutLineBreaks(line.text));
  r.Byte(0);
  Add(r.Take());
}

void PresentationWriter::AddNote(int32_t slide, double modified, std::string_view text) {
  RecordBytes r;
  r.Word(pres_format::kNoteRecord);
  r.Word(slide, pres_format::kMaxSlideNumber);
  r.DWord(modified);
  r.Text(WithoutCr(text));
  r.Byte(0);
  Add(r.Take());
}

void PresentationWriter::AddThumbnail(int32_t slide, int32_t compression,
                                      std::span<const uint8_t> png) {
  // The size is checked before any bytes are built, and the message names the slide and the size.
  if (png.size() > pres_format::kMaxThumbnailBytes) {
    RaiseError(kOverflow, "Thumbnail.WriteRecord",
               "The thumbnail picture of slide " + std::to_string(slide) + " has " +
                   std::to_string(png.size()) + " bytes; it must be shorter than 32768 bytes.");
  }
  RecordBytes r;
  r.Word(pres_format::kThumbnailRecord);
  r.Word(slide, pres_format::kMaxSlideNumber);
  // Unlike a picture, whose compression is a single byte, a thumbnail stores it as a word.
  r.Word(compression);
  r.Bytes(png);
  Add(r.Take());
}

std::string BuildAppInfo(const PresentationHeader& header) {
  try {
    // The field keeps a NUL after the name: a longer name is refused, as a cut
    // one would link to another file.
    const std::string& name = header.link.fileName;
    if (name.size() > pres_format::kMaxStoredLinkName) {
      RaiseError(kOverflow, "",
                 "The linked file name (LinkedPPTFileName) has " + std::to_string(name.size()) +
                     " characters; at most " + std::to_string(pres_format::kMaxStoredLinkName) +
                     " can be stored.");
    }
    // The reserved field must have exactly the length ReadHeader produces, so it can be written
    // back unchanged.
    if (header.reserved.size() != pres_format::kReservedFieldSize)
      RaiseRuntimeError(kInvalidProcedureCall);
    RecordBytes r;
    r.Word(pres_format::kFormatVersion);
    r.Byte(header.isModified ? 1 : 0);
    r.Byte(0);
    r.Text(name);
    // Pads the name with NULs to the field's fixed width, so the fields that follow sit at fixed
    // offsets.
    r.Text(std::string(pres_format::kLinkNameSize - name.size(), '\0'));
    r.Word(header.link.syncMethod);
    r.Word(header.link.syncOption);
    r.DWord(header.link.modDateTime);
    r.Text(header.reserved);
    return r.Take();
  } catch (...) {
    // Every failure in the body is wrapped under the source "Presentation.WriteHeader".
    throw WrapOnce(CurrentError(), "Presentation.WriteHeader", "Could not write header.");
  }
}

std::string DatabaseNameOf(std::string_view fullPath) { return Stem(fullPath); }

std::string ImageFolderOf(std::string_view fullPath) {
  // The image folder sits beside the database and is named after its stem; the tests see deck.pdb
  // get a deckimg folder.
  return fs::FolderPart(fullPath) + Stem(fullPath) + pres_format::kImageFolderSuffix;
}

}  // namespace brevora::slides
