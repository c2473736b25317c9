/*
 * Converts the document header record between bytes and fields. ReadFields reads the fixed fields
 * big-endian from the first kHeaderRecordSize bytes. Parse builds on it, checks the size table
 * against the record's length, the database's record count and records.recordSize, then copies the
 * sizes. Bytes writes the record back, taking the record count from sizes.size() and the constant
 * and record size from `records`.
 */
#include "formats/document/text_header.h"

#include "platform/bytes/big_endian.h"

namespace brevora::formats::document {

std::optional<TextHeaderFields> ReadFields(std::span<const uint8_t> record) {
  if (record.size() < kHeaderRecordSize) return std::nullopt;
  const uint8_t* p = record.data();
  TextHeaderFields f;
  f.editable = p[kEditableOffset];
  f.compression = p[kCompressionOffset];
  f.mode = p[kModeOffset];
  f.textLength = bytes::LoadBigEndian32(p + kTextLengthOffset);
  f.recordCount = bytes::LoadBigEndian16(p + kRecordCountOffset);
  f.recordSize = bytes::LoadBigEndian16(p + kRecordSizeOffset);
  f.position = bytes::LoadBigEndian32(p + kPositionOffset);
  return f;
}

bool TextHeader::compressed() const { return compression == kCompressedFlag; }

std::optional<TextHeader> TextHeader::Parse(std::span<const uint8_t> record, uint32_t recordCount,
                                            std::string& problem, const TextRecords& records) {
  const auto fields = ReadFields(record);
  if (!fields) {
    problem = "its document header (record 0) is " + std::to_string(record.size()) +
              " bytes long, too short.";
    return std::nullopt;
  }
  TextHeader h;
  h.editable = fields->editable;
  h.compression = fields->compression;
  h.mode = fields->mode;
  h.textLength = fields->textLength;
  h.position = fields->position;
  const uint32_t count = fields->recordCount;
  // For N text records the record must be exactly the fixed part plus 2 N bytes; with the 16-byte
  // fixed part, 2 records need 20. std::size_t{count} keeps the doubling from wrapping.
  if (record.size() != kHeaderRecordSize + 2 * std::size_t{count}) {
    problem = "its document header (record 0) is " + std::to_string(record.size()) +
              " bytes long for " + std::to_string(count) + " text records.";
    return std::nullopt;
  }
  // recordCount includes the header record, so N text records need N + 1. It is tested against 0
  // first because recordCount - 1 is unsigned and would wrap. For example, 2 text records with
  // recordCount 2 are refused.
  if (recordCount == 0 || count > recordCount - 1) {
    problem = "its document header names " + std::to_string(count) +
              " text records, but the database holds " +
              std::to_string(recordCount == 0 ? 0 : recordCount - 1) + " records after it.";
    return std::nullopt;
  }
  h.sizes.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint16_t size = bytes::LoadBigEndian16(record.data() + kSizeTableOffset + 2 * i);
    // A size equal to records.recordSize passes; the test shows 4096 refused under the default
    // records but accepted under PalmDOC's.
    if (size > records.recordSize) {
      problem = "its document header gives text record " + std::to_string(i + 1) + " a size of " +
                std::to_string(size) + " bytes, more than " + std::to_string(records.recordSize) +
                ".";
      return std::nullopt;
    }
    h.sizes.push_back(size);
  }
  return h;
}

std::vector<uint8_t> TextHeader::Bytes(const TextRecords& records) const {
  // The vector starts zero-filled, so any byte that is not stored below stays 0.
  std::vector<uint8_t> out(kHeaderRecordSize + 2 * sizes.size());
  uint8_t* p = out.data();
  p[kEditableOffset] = editable;
  p[kCompressionOffset] = compression;
  p[kModeOffset] = mode;
  p[kConstantOffset] = records.constant;
  bytes::StoreBigEndian32(p + kTextLengthOffset, textLength);
  // The count is cast to 16 bits, so more than 65535 sizes would write a wrapped count.
  bytes::StoreBigEndian16(p + kRecordCountOffset, static_cast<uint16_t>(sizes.size()));
  bytes::StoreBigEndian16(p + kRecordSizeOffset, records.recordSize);
  bytes::StoreBigEndian32(p + kPositionOffset, position);
  for (std::size_t i = 0; i < sizes.size(); ++i)
    bytes::StoreBigEndian16(p + kSizeTableOffset + 2 * i, sizes[i]);
  return out;
}

}  // namespace brevora::formats::document
