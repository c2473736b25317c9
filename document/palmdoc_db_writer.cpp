/*
 * Turns a document's fields and blocks into a PalmDOC database: the blocks are joined, the text is
 * cut into fixed-size records, compressed when the flag asks for it, and a header record and one
 * record per bookmark are placed around them. Write fills an empty database and saves it.
 */
#include "document/palmdoc_db_writer.h"

#include <algorithm>
#include <string>

#include "core/file_mode.h"
#include "document/document_header.h"
#include "document/handheld_records.h"
#include "formats/document/database_format.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"

namespace brevora::doc {

namespace doc_format = formats::document;

std::string PalmDocWriter::DatabaseName(std::string_view docName, std::string_view path) {
  const std::string name = !docName.empty()
                               ? std::string(docName)
                               : core::RemoveFileModeExtension(path, core::kScrivaneMode);
  return name.substr(0, kMaxNameLength);
}

void PalmDocWriter::Fill(core::HandheldDatabase& db) const {
  std::string text;
  size_t length = 0;
  for (std::string_view block : blocks_) length += block.size();
  // The joined length must fit the header's 32-bit text length; more raises 6.
  if (length > 0xFFFFFFFFu) RaiseRuntimeError(kOverflow);
  text.reserve(length);
  for (std::string_view block : blocks_) text += block;

  const size_t recordSize = doc_format::kPalmDocRecordSize;
  // Rounds up: 10,000 characters make (10,000 + 4,095) / 4,096 = 3 records, and an empty text
  // makes none.
  const size_t n = (length + recordSize - 1) / recordSize;
  HandheldHeader header;
  header.editable = fields_.editable;
  header.compression = fields_.compression;
  header.searchMode = fields_.searchMode;
  header.textLength = static_cast<uint32_t>(length);
  header.recordCount = static_cast<int32_t>(std::min<size_t>(n, 0x10000));
  header.recordSize = doc_format::kPalmDocRecordSize;
  header.databaseValue = fields_.databaseValue;
  // The remainder in the last record: 10,000 - 4,096 * 2 = 1,808.
  header.lastRecordLength = n == 0 ? 0 : static_cast<int32_t>(length - recordSize * (n - 1));
  // Header and bookmark records are encoded before StartDatabase, so a field that does not fit
  // raises while the database is still untouched.
  std::vector<uint8_t> headerRecord = EncodeHeaderRecord(header);  // checks every field
  std::vector<std::vector<uint8_t>> bookmarkRecords;
  for (const Bookmark& bookmark : fields_.bookmarks)
    bookmarkRecords.push_back(EncodeBookmarkRecord(bookmark));

  StartDatabase(db, fields_, doc_format::kPalmDocType, doc_format::kPalmDocCreator);
  AddRecord(db, doc_format::kHeaderRecordID, std::move(headerRecord));
  const bool compress = fields_.compression == doc_format::kCompressedFlag;
  const std::string_view all(text);
  for (size_t k = 0; k < n; ++k) {
    const std::string_view chunk = all.substr(k * recordSize, recordSize);
    if (compress && chunk.size() > formats::document::kMaxCompressibleText)
      RaiseRuntimeError(kOverflow);
    AddRecord(db, static_cast<int32_t>(k) + 2,
              compress ? CompressRecord(chunk) : std::vector<uint8_t>(chunk.begin(), chunk.end()));
  }
  // Bookmark ids start above the larger of block and record count: 5 blocks and 3 records give
  // base 6, so the first bookmark is id 7.
  const auto base = static_cast<int32_t>(std::max(blocks_.size(), n)) + 1;
  int32_t j = 0;
  for (std::vector<uint8_t>& record : bookmarkRecords) AddRecord(db, base + ++j, std::move(record));
}

void PalmDocWriter::Write(std::string_view file) const {
  core::HandheldDatabase db;
  Fill(db);
  db.WriteFile(file);
}

}  // namespace brevora::doc
