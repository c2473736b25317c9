#include "document/zazer_records.h"

#include <algorithm>
#include <cstdint>

#include "conversions/tabrelc.h"
#include "core/number_text.h"
#include "document/handheld_records.h"
#include "document/markup.h"
#include "formats/document/bookmark_record.h"
#include "formats/document/database_format.h"
#include "formats/document/text_header.h"
#include "platform/automation/convert.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"

namespace brevora::doc {

namespace doc_format = formats::document;
using core::BigEndianBytes16;
using core::BigEndianBytes32;
using core::ByteChar;

namespace {

// A number held as a double, as the server takes it: its decimal text read as
// an unsigned 32-bit number (the whole part; saturating).
uint32_t UnsignedWhole(double value) {
  const std::string text = FormatDouble(value);
  return ULongStrToLong(text.c_str(), nullptr);
}

// Puts `bytes` (from the module's byte helpers) at `offset` of `block`.
void Put(std::vector<uint8_t>& block, size_t offset, std::string_view bytes) {
  std::copy(bytes.begin(), bytes.end(), block.begin() + static_cast<std::ptrdiff_t>(offset));
}

// A value of a one-byte field: raises what ByteChar raises (5) outside 0 to 255.
uint8_t Byte(int32_t value) { return static_cast<uint8_t>(ByteChar(value)[0]); }

}  // namespace

std::vector<uint8_t> EncodeZazerAppInfo(const DocumentHeader& h, const ZazerDocumentState& state) {
  const doc_format::OldBlock& at = doc_format::kServerBlock;
  std::vector<uint8_t> block(at.size, 0);
  Put(block, doc_format::kVersionOffset, BigEndianBytes16(state.version));
  Put(block, doc_format::kFirstNameOffset,
      markup::FixLength(h.DocName, doc_format::kMaxNameLength, true));
  Put(block, doc_format::kSecondNameOffset,
      markup::FixLength(h.password, doc_format::kMaxNameLength));
  Put(block, at.wordA, BigEndianBytes16(h.readingPosition));
  Put(block, at.wordB, BigEndianBytes16(h.CursorEndPos));
  block[at.modified] = state.isModified ? 1 : 0;
  block[at.serverSync] = Byte(h.serverSync);
  Put(block, at.linkPath, markup::FixLength(h.LinkedDOCFileName, doc_format::kMaxLinkPathLength));
  Put(block, at.linkMethod, BigEndianBytes16(h.LinkedDOCSyncMethod));
  Put(block, at.linkOption, BigEndianBytes16(h.LinkedDOCSyncOption));
  Put(block, at.linkDate, BigEndianBytes32(UnsignedWhole(h.LinkedDOCFileModDateTime)));
  return block;
}

std::vector<uint8_t> EncodeZazerHeaderRecord(const DocumentHeader& h,
                                             std::span<const std::string_view> blocks) {
  doc_format::TextHeader header;
  header.editable = Byte(h.editable);
  header.compression = Byte(h.compression);
  header.mode = Byte(h.searchMode);
  uint64_t textLength = 0;
  for (std::string_view text : blocks) textLength += text.size();
  if (textLength > UINT32_MAX) RaiseRuntimeError(kOverflow);
  header.textLength = static_cast<uint32_t>(textLength);
  header.position = static_cast<uint32_t>(h.databaseValue);
  // Every block but the last is a full record; the words hold the low 16 bits.
  header.sizes.assign(blocks.size(),
                      static_cast<uint16_t>(doc_format::kDesktopTextRecords.recordSize));
  if (!blocks.empty()) header.sizes.back() = static_cast<uint16_t>(blocks.back().size() & 0xFFFF);
  return header.Bytes(doc_format::kDesktopTextRecords);
}

std::vector<uint8_t> EncodeZazerTextRecord(std::string_view text, bool compressed) {
  if (!compressed) return std::vector<uint8_t>(text.begin(), text.end());
  if (text.size() > doc_format::kMaxCompressibleText) RaiseRuntimeError(kOverflow);
  std::vector<uint8_t> record = CompressRecord(text);
  // Shorter than the text: padded to its length. Longer: passed whole, never cut.
  if (record.size() < text.size()) record.resize(text.size(), 0);
  return record;
}

std::vector<uint8_t> EncodeZazerBookmarkRecord(const Bookmark& bookmark) {
  return doc_format::BookmarkRecordBytes(
      markup::FixLength(bookmark.name, doc_format::kBookmarkNameLength),
      static_cast<uint32_t>(bookmark.offset));
}

}  // namespace brevora::doc
