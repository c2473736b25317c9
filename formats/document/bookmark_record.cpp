/*
 * Converts between a 20-byte bookmark record and a name plus a big-endian position. The name read
 * back is a view into the caller's bytes, so the record must outlive the result.
 */
#include "formats/document/bookmark_record.h"

#include <algorithm>

#include "formats/document/database_format.h"
#include "platform/bytes/big_endian.h"

namespace brevora::formats::document {

std::optional<BookmarkRecord> ReadBookmarkRecord(std::span<const uint8_t> record,
                                                 std::size_t nameLength) {
  if (record.size() < kBookmarkRecordSize) return std::nullopt;
  // Capped at 16 so a larger nameLength never reaches the position bytes.
  const std::string_view field(reinterpret_cast<const char*>(record.data()),
                               std::min(nameLength, kBookmarkNameSize));
  return BookmarkRecord{field.substr(0, field.find('\0')),
                        bytes::LoadBigEndian32(record.data() + kBookmarkOffsetOffset)};
}

std::vector<uint8_t> BookmarkRecordBytes(std::string_view name, uint32_t position) {
  std::vector<uint8_t> record(kBookmarkRecordSize);
  // The zero-filled record supplies the NUL padding; a 16-byte name fills the field and leaves no
  // NUL.
  std::copy_n(name.begin(), std::min(name.size(), kBookmarkNameSize), record.begin());
  bytes::StoreBigEndian32(record.data() + kBookmarkOffsetOffset, position);
  return record;
}

}  // namespace brevora::formats::document
