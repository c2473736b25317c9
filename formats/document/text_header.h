#pragma once
// TextHeader: the document header, the first record of a handheld document
// database (database_format.h): the flags, the text's length and position, and
// the size of each text record.
//
// ReadFields takes the fixed 16 bytes as every reader does (nullopt for a
// shorter record): the flags, the length, the number of text records, the
// record size field and the position; the size table is not read. Parse
// checks what the conduit relies on before it reads a text record: the record
// is exactly 16 + 2 N bytes, the N text records exist among the database's
// `recordCount` records (the header is not one of them) and no size is above
// the records' size. Anything else is refused with `problem` saying what is
// wrong; the text length, the record size field and the constant are carried,
// not checked. Bytes writes the record with the constant and the record size
// of the writer's text records.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/document/database_format.h"

namespace brevora::formats::document {

struct TextHeaderFields {
  uint8_t editable = 0;
  uint8_t compression = 0;
  uint8_t mode = 0;
  uint32_t textLength = 0;
  uint16_t recordCount = 0;
  uint16_t recordSize = 0;
  uint32_t position = 0;
};

std::optional<TextHeaderFields> ReadFields(std::span<const uint8_t> record);

struct TextHeader {
  uint8_t editable = 1;
  uint8_t compression = 2;
  uint8_t mode = 0;
  uint32_t textLength = 0;
  uint32_t position = 0;
  std::vector<uint16_t> sizes;  // one per text record
  bool operator==(const TextHeader&) const = default;

  bool compressed() const;

  static std::optional<TextHeader> Parse(std::span<const uint8_t> record, uint32_t recordCount,
                                         std::string& problem,
                                         const TextRecords& records = kConduitTextRecords);
  std::vector<uint8_t> Bytes(const TextRecords& records = kConduitTextRecords) const;
};

}  // namespace brevora::formats::document
