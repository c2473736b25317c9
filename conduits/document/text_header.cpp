/*
 * Reads and writes record 0 of a handheld document, with every multi-byte field big-endian. Parse
 * reads the fixed fields first. It then refuses the record unless its length matches its count of
 * text records, the database holds that many records after record 0, and each size is at most
 * 3072. Bytes writes the fields back together with the constant and the record size, which Parse
 * reads but never checks.
 */
#include "conduits/document/text_header.h"

#include "conduits/document/document_db_format.h"
#include "platform/bytes/big_endian.h"

namespace brevora::scriv {
namespace {

namespace fmt = scriv_format;

}  // namespace

// True only when the compression byte equals kCompressedFlag; any other value counts as
// uncompressed.
bool TextHeader::compressed() const { return compression == fmt::kCompressedFlag; }

std::optional<TextHeader> TextHeader::Parse(std::span<const uint8_t> record, uint32_t recordCount,
                                            std::string& problem) {
  if (record.size() < fmt::kHeaderRecordSize) {
    problem = "its document header (record 0) is " + std::to_string(record.size()) +
              " bytes long, too short.";
    return std::nullopt;
  }
  const uint8_t* p = record.data();
  TextHeader h;
  h.editable = p[fmt::kEditableOffset];
  h.compression = p[fmt::kCompressionOffset];
  h.mode = p[fmt::kModeOffset];
  h.textLength = bytes::LoadBigEndian32(p + fmt::kTextLengthOffset);
  h.position = bytes::LoadBigEndian32(p + fmt::kPositionOffset);
  const uint32_t count = bytes::LoadBigEndian16(p + fmt::kRecordCountOffset);
  // The size table follows the fixed part at two bytes per text record, so a count of 3 needs
  // exactly 16 + 6 = 22 bytes.
  if (record.size() != fmt::kHeaderRecordSize + 2 * std::size_t{count}) {
    problem = "its document header (record 0) is " + std::to_string(record.size()) +
              " bytes long for " + std::to_string(count) + " text records.";
    return std::nullopt;
  }
  // Testing recordCount == 0 first keeps recordCount - 1 from wrapping to 4294967295; a database
  // of 4 records allows at most 3 text records.
  if (recordCount == 0 || count > recordCount - 1) {
    problem = "its document header names " + std::to_string(count) +
              " text records, but the database holds " +
              std::to_string(recordCount == 0 ? 0 : recordCount - 1) + " records after it.";
    return std::nullopt;
  }
  h.sizes.reserve(count);
  // Text records are numbered from 1 in the message because record 0 is this header; the first
  // oversized entry refuses the whole record.
  for (uint32_t i = 0; i < count; ++i) {
    const uint16_t size = bytes::LoadBigEndian16(p + fmt::kSizeTableOffset + 2 * i);
    if (size > fmt::kTextRecordSize) {
      problem = "its document header gives text record " + std::to_string(i + 1) + " a size of " +
                std::to_string(size) + " bytes, more than 3072.";
      return std::nullopt;
    }
    h.sizes.push_back(size);
  }
  return h;
}

std::vector<uint8_t> TextHeader::Bytes() const {
  // Zero-filled, so every byte that has no field of its own stays 0.
  std::vector<uint8_t> out(fmt::kHeaderRecordSize + 2 * sizes.size());
  uint8_t* p = out.data();
  p[fmt::kEditableOffset] = editable;
  p[fmt::kCompressionOffset] = compression;
  p[fmt::kModeOffset] = mode;
  p[fmt::kConstantOffset] = fmt::kConstant;
  bytes::StoreBigEndian32(p + fmt::kTextLengthOffset, textLength);
  bytes::StoreBigEndian16(p + fmt::kRecordCountOffset, static_cast<uint16_t>(sizes.size()));
  bytes::StoreBigEndian16(p + fmt::kRecordSizeOffset, static_cast<uint16_t>(fmt::kTextRecordSize));
  bytes::StoreBigEndian32(p + fmt::kPositionOffset, position);
  for (std::size_t i = 0; i < sizes.size(); ++i)
    bytes::StoreBigEndian16(p + fmt::kSizeTableOffset + 2 * i, sizes[i]);
  return out;
}

}  // namespace brevora::scriv
