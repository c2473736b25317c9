#pragma once
// The compression of text records: the support library's PalmDOC codec
// (CompressString, DecompressString), bounded to the records of a database.
//   CompressRecord: any bytes (NUL included) to their compressed form; the
//     output is given room for the worst case (every byte escaped), so it never
//     fails but for a text of more than 1 GB (std::length_error). A carriage
//     return comes back from the expansion as a line feed.
//   ExpandRecord: a record to its text; nullopt when the record is malformed
//     or its text is longer than the records' room to expand into or than a
//     record may hold (TextRecords: 2,048 and 4,096 for the desktop, 3,072 in
//     a room of 3,840 for the conduit). The expansion never runs past its room.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "formats/document/database_format.h"

namespace brevora::formats::document {

// The longest text CompressRecord takes.
inline constexpr std::size_t kMaxCompressibleText = (std::size_t{1} << 30) - 1;

std::vector<uint8_t> CompressRecord(std::span<const uint8_t> text);
std::vector<uint8_t> CompressRecord(std::string_view text);
// The same into `buffer` (reused from call to call); the result lies in it.
std::span<const uint8_t> CompressRecord(std::span<const uint8_t> text,
                                        std::vector<uint8_t>& buffer);

std::optional<std::vector<uint8_t>> ExpandRecord(std::span<const uint8_t> record,
                                                 const TextRecords& records);

}  // namespace brevora::formats::document
