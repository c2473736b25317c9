/*
 * Decodes a presentation database's header block and its records into plain structs. RecordTypeOf
 * reads the leading type word so a caller can pick the matching Read*Record function. Each reader
 * first checks the record's length with RequireSize, then loads big-endian fields at fixed offsets
 * and takes NUL-ended text. ReadHeader wraps every failure as a corrupt-header error, while the
 * record readers raise an invalid-format error directly.
 */
#include "slides/presentation_reader.h"

#include <algorithm>

#include "core/format_errors.h"
#include "hotsync/database_format.h"
#include "platform/bytes/big_endian.h"
#include "platform/error/error.h"

namespace brevora::slides {
namespace {

namespace pres_format = presentation_format;
using bytes::LoadBigEndian16;
using bytes::LoadBigEndian32;

// Raises kInvalidFileFormat when the record is shorter than `size`; `kind` only fills the message,
// e.g. "note" gives "a note record is too short."
void RequireSize(Bytes record, size_t size, const char* kind) {
  if (record.size() < size) {
    RaiseError(kInvalidFileFormat, "",
               std::string("Invalid file format: a ") + kind + " record is too short.");
  }
}

// The bytes from `offset` up to the first NUL or the end.
std::string TextFrom(Bytes bytes, size_t offset) {
  // An offset at or past the end yields empty text, so a record exactly its header's size has no
  // text.
  if (offset >= bytes.size()) return {};
  const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
  // Without a NUL the text runs to the end of the record.
  const auto end = std::find(begin, bytes.end(), uint8_t{0});
  return std::string(begin, end);
}

// The slide number is the 16-bit word right after the type word; it is read without a length
// check, so each caller calls RequireSize first.
int32_t SlideOf(Bytes record) { return LoadBigEndian16(record.data() + pres_format::kTypeSize); }

}  // namespace

PresentationHeader ReadHeader(Bytes block) {
  try {
    if (block.size() < pres_format::kAppInfoSize) {
      RaiseError(kInvalidFileFormat, "", "The header block is too short.");
    }
    // Versions up to and including kFormatVersion are accepted; only newer ones are refused.
    if (LoadBigEndian16(block.data() + pres_format::kFormatVersionOffset) >
        pres_format::kFormatVersion) {
      RaiseError(kWrapError, "Presentation.ReadHeader",
                 "This Presentation is of a newer version than this module.  Please contact "
                 "Orvanex, Inc.");
    }
    PresentationHeader header;
    // Any nonzero byte counts as modified.
    header.isModified = block[pres_format::kModifiedOffset] != 0;
    const Bytes name = block.subspan(pres_format::kLinkNameOffset, pres_format::kLinkNameSize);
    const auto nul = std::find(name.begin(), name.end(), uint8_t{0});
    // The name must end inside its field; a name filling every byte has no NUL and is refused,
    // which matches the limit BuildAppInfo enforces when writing.
    if (nul == name.end()) {
      RaiseError(kInvalidFileFormat, "", "The linked file name has no end.");
    }
    header.link.fileName.assign(name.begin(), nul);
    header.link.syncMethod = LoadBigEndian16(block.data() + pres_format::kSyncMethodOffset);
    header.link.syncOption = LoadBigEndian16(block.data() + pres_format::kSyncOptionOffset);
    header.link.modDateTime = LoadBigEndian32(block.data() + pres_format::kLinkTimeOffset);
    // The reserved bytes are kept as they are so BuildAppInfo can write them back, and it requires
    // exactly kReservedFieldSize of them.
    header.reserved.assign(
        block.begin() + pres_format::kReservedFieldOffset,
        block.begin() + pres_format::kReservedFieldOffset + pres_format::kReservedFieldSize);
    return header;
  } catch (...) {
    // Every exception from the body, including the errors raised above, leaves here under the
    // source "Presentation.ReadHeader".
    throw WrapAlways(CurrentError(), "Presentation.ReadHeader",
                     "The presentation header is corrupt.");
  }
}

std::optional<uint16_t> RecordTypeOf(Bytes record) {
  // Too short for a type gives nullopt rather than an error, so the caller decides what to do with
  // such a record.
  if (record.size() < pres_format::kTypeSize) return std::nullopt;
  return LoadBigEndian16(record.data());
}

InfoRecord ReadInfoRecord(Bytes record) {
  RequireSize(record, pres_format::kInfoHeaderSize, "presentation info");
  // The word at offset 2 is the slide count written by AddInfo, and the name follows the header.
  return {LoadBigEndian16(record.data() + 2), TextFrom(record, pres_format::kInfoHeaderSize)};
}

PictureRecord ReadPictureRecord(Bytes record) {
  RequireSize(record, pres_format::kPicturePartHeaderSize, "picture");
  PictureRecord p;
  p.slide = SlideOf(record);
  p.part = record[pres_format::kPartOffset];
  // Part 0 is the picture's header record, which carries the compression and id and needs the
  // longer header; parts 1 and up carry only raw picture bytes.
  if (p.part == 0) {
    RequireSize(record, pres_format::kPictureHeaderSize, "picture header");
    p.compression = record[pres_format::kPictureCompressionOffset];
    p.id = LoadBigEndian16(record.data() + pres_format::kPictureIdOffset);
  } else {
    // The span views the record's own bytes, so it is valid only while the record's storage lives.
    p.bytes = record.subspan(pres_format::kPicturePartHeaderSize);
  }
  return p;
}

OutlineRecord ReadOutlineRecord(Bytes record) {
  RequireSize(record, pres_format::kOutlineHeaderSize, "outline");
  OutlineRecord o;
  o.slide = SlideOf(record);
  o.line.seqNum = record[4];
  o.line.section = record[5];
  o.line.hierLevel = record[6];
  o.line.bullet = record[7];
  o.line.text = TextFrom(record, pres_format::kOutlineHeaderSize);
  return o;
}

NoteRecord ReadNotesRecord(Bytes record) {
  RequireSize(record, pres_format::kNoteHeaderSize, "note");
  NoteRecord n;
  n.slide = SlideOf(record);
  n.modified = LoadBigEndian32(record.data() + pres_format::kNoteTimeOffset);
  // Each LF becomes CR LF, e.g. "a\nb" becomes "a\r\nb"; AddNote strips the CRs again when
  // writing.
  for (char c : TextFrom(record, pres_format::kNoteHeaderSize)) {
    if (c == '\n') n.text.push_back('\r');
    n.text.push_back(c);
  }
  return n;
}

ThumbnailRecord ReadThumbnailRecord(Bytes record) {
  RequireSize(record, pres_format::kThumbnailHeaderSize, "thumbnail");
  // The thumbnail bytes are a view into the rest of the record.
  return {SlideOf(record), record.subspan(pres_format::kThumbnailHeaderSize)};
}

}  // namespace brevora::slides
