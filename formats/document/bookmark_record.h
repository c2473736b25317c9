#pragma once
// A bookmark record of a handheld document database (database_format.h).
// ReadBookmarkRecord: the name up to its first NUL within its first
// `nameLength` bytes (the desktop reads kBookmarkNameLength, 15; the conduit
// the whole field, kBookmarkNameSize, 16) and the 32-bit position. nullopt for
// a record shorter than 20 bytes. The name points into the record.
// BookmarkRecordBytes: the 20 bytes of a bookmark: the first 16 bytes of
// `name` (the desktop hands it its name already cut to 15 and NUL-padded),
// NUL-padded, then the position.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace brevora::formats::document {

struct BookmarkRecord {
  std::string_view name;
  uint32_t position = 0;
};

std::optional<BookmarkRecord> ReadBookmarkRecord(std::span<const uint8_t> record,
                                                 std::size_t nameLength);
std::vector<uint8_t> BookmarkRecordBytes(std::string_view name, uint32_t position);

}  // namespace brevora::formats::document
