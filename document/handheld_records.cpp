/*
 * Converts between the desktop's header and bookmark structs and the bytes of handheld records,
 * checking each value against the width it is stored in. Values out of range raise overflow (6);
 * short or damaged records raise invalid file format (321). StartDatabase and AddRecord set up a
 * new database and its records. ReadHeaderRecord checks the header record against the records
 * present before copying its fields out.
 */
#include "document/handheld_records.h"

#include <limits>

#include "core/database_record.h"
#include "core/format_errors.h"
#include "core/handheld_database.h"
#include "document/markup.h"
#include "formats/document/bookmark_record.h"
#include "formats/document/database_format.h"
#include "formats/document/record_codec.h"
#include "formats/document/text_header.h"
#include "hotsync/database_format.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "platform/time/dates.h"

namespace brevora::doc {

namespace doc_format = formats::document;

namespace {

uint8_t CheckedByte(int32_t value) {
  if (value < 0 || value > 0xFF) RaiseRuntimeError(kOverflow);
  return static_cast<uint8_t>(value);
}

uint16_t CheckedWord(int64_t value) {
  if (value < 0 || value > 0xFFFF) RaiseRuntimeError(kOverflow);
  return static_cast<uint16_t>(value);
}

// The range is int32 although four bytes are written, so a value of 2^31 or more raises overflow
// here, the same bound the decoders apply. A bookmark offset of -1 also fails here.
uint32_t CheckedLong(int64_t value) {
  if (value < 0 || value > std::numeric_limits<int32_t>::max()) RaiseRuntimeError(kOverflow);
  return static_cast<uint32_t>(value);
}

}  // namespace

void RaiseBadRecord(const std::string& message) { RaiseError(kInvalidFileFormat, "", message); }

std::vector<uint8_t> EncodeHeaderRecord(const HandheldHeader& h) {
  const uint16_t n = CheckedWord(h.recordCount);
  formats::document::TextHeader header;
  header.editable = CheckedByte(h.editable);
  header.compression = CheckedByte(h.compression);
  header.mode = CheckedByte(h.searchMode);
  header.textLength = h.textLength;
  const uint16_t size = CheckedWord(h.recordSize);
  header.position = CheckedLong(h.databaseValue);
  // Every entry of the size table is the record size except the last, which is the last record's
  // length. With n = 0 no table follows and the record is 16 bytes.
  if (n > 0) {
    header.sizes.assign(n, size);
    header.sizes.back() = CheckedWord(h.lastRecordLength);
  }
  return header.Bytes({doc_format::kDesktopTextRecords.constant, size, 0});
}

HandheldHeader DecodeHeaderRecord(std::span<const uint8_t> record) {
  const auto fields = formats::document::ReadFields(record);
  if (!fields) {
    RaiseBadRecord("The header record is too short (" + std::to_string(record.size()) + " bytes).");
  }
  HandheldHeader h;
  h.editable = fields->editable;
  h.compression = fields->compression;
  h.searchMode = fields->mode;
  h.textLength = fields->textLength;
  h.recordCount = fields->recordCount;
  h.recordSize = fields->recordSize;
  // The value is read unsigned but stored in an int32 field, so 2^31 or more raises overflow
  // instead of turning negative.
  if (fields->position > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
    RaiseRuntimeError(kOverflow);
  h.databaseValue = static_cast<int32_t>(fields->position);
  return h;
}

std::vector<uint8_t> EncodeBookmarkRecord(const Bookmark& bookmark) {
  // FixLength keeps the first 15 characters, trims them and pads with NULs to 16 bytes: "  Chapter
  // one is long" becomes "Chapter one i" followed by three NULs.
  return formats::document::BookmarkRecordBytes(
      markup::FixLength(bookmark.name, doc_format::kBookmarkNameLength),
      CheckedLong(bookmark.offset));
}

Bookmark DecodeBookmarkRecord(std::span<const uint8_t> record) {
  // The length check comes first, so the reader below always gets at least 20 bytes.
  if (record.size() < doc_format::kBookmarkRecordSize) {
    RaiseBadRecord("A bookmark record is too short (" + std::to_string(record.size()) + " bytes).");
  }
  const auto read = formats::document::ReadBookmarkRecord(record, doc_format::kBookmarkNameLength);
  Bookmark bookmark;
  bookmark.name = std::string(read->name);
  const uint32_t offset = read->position;
  if (offset > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
    RaiseRuntimeError(kOverflow);
  bookmark.offset = static_cast<int32_t>(offset);
  return bookmark;
}

std::string ExpandRecord(std::span<const uint8_t> record, int32_t limit) {
  if (record.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    RaiseBadRecord("A text record is too long.");
  }
  // The limit is both the expected block size and the room, so a record that would expand past it
  // fails instead of writing beyond.
  const auto room = static_cast<size_t>(limit);
  const auto text = formats::document::ExpandRecord(
      record, {doc_format::kDesktopTextRecords.constant, static_cast<uint16_t>(limit), room});
  if (!text) {
    RaiseBadRecord("A compressed text record is damaged or expands beyond " +
                   std::to_string(limit) + " characters.");
  }
  return std::string(text->begin(), text->end());
}

void StartDatabase(core::HandheldDatabase& db, const HandheldFields& fields, std::string_view type,
                   std::string_view creator) {
  db.SetName(fields.name);
  db.Attributes().SetValue(doc_format::kDatabaseAttributes);
  db.Version().SetValue(fields.version);
  db.SetCreationDate(dates::NowVbDate());
  db.SetType(type);
  db.SetCreator(creator);
}

void AddRecord(core::HandheldDatabase& db, int32_t id, std::vector<uint8_t> data) {
  core::RecordRef rec = MakeRef<core::DatabaseRecord>();
  rec->SetAttributes(doc_format::kRecordAttributes);
  rec->SetUniqueID(id);
  rec->SetData(std::move(data));
  // The key is "K" followed by the id, e.g. "K1" for the header record.
  db.Records().Add(rec, "K" + std::to_string(id));
}

HandheldHeader ReadHeaderRecord(const core::RecordCollection& records, HandheldFields& fields) {
  const int32_t count = records.Count();
  if (count < 1) RaiseBadRecord("The database has no header record.");
  const HandheldHeader header = DecodeHeaderRecord(records.Item(1)->Data());
  const int32_t n = header.recordCount;
  // Text records follow the header, so n of them need n + 1 records in all. A header announcing 3
  // in a database of 3 records raises 321, and `fields` is untouched when it does.
  if (count < n + 1) {
    RaiseBadRecord("The header record announces " + std::to_string(n) +
                   " text records; the database holds " + std::to_string(count - 1) + ".");
  }
  fields.editable = header.editable;
  fields.compression = header.compression;
  fields.searchMode = header.searchMode;
  fields.databaseValue = header.databaseValue;
  return header;
}

}  // namespace brevora::doc
