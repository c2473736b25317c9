#pragma once
// ReadBookmarkRecord: a bookmark record of a handheld document database
// (database_format.h): the name up to its first NUL within its first
// `nameLength` bytes (the desktop reads kBookmarkNameLength, 15; the conduit
// the whole field, kBookmarkNameSize, 16) and the 32-bit position. nullopt for
// a record shorter than 20 bytes. The name points into the record.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace brevora::formats::document {

struct BookmarkRecord {
  std::string_view name;
  uint32_t position = 0;
};

std::optional<BookmarkRecord> ReadBookmarkRecord(std::span<const uint8_t> record,
                                                 std::size_t nameLength);

}  // namespace brevora::formats::document
