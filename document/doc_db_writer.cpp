/*
 * Writes blocks of document text as a handheld document database. Fill first turns the blocks into
 * record texts, cutting any block longer than one record. It then encodes the header record and
 * the bookmark records, and only after that starts the database. Records go in with consecutive
 * ids in a fixed order: header, text, bookmarks. Write fills a new database the same way and saves
 * it to a file.
 */
#include "document/doc_db_writer.h"

#include <deque>
#include <string>

#include "document/handheld_records.h"
#include "document/markup.h"
#include "formats/document/database_format.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "platform/fs/paths.h"

namespace brevora::doc {

namespace doc_format = formats::document;

// A non-empty docName wins; otherwise the file name without its extension is used. Either is cut
// to kMaxNameLength.
std::string DocDatabaseWriter::DatabaseName(std::string_view docName, std::string_view path) {
  const std::string name =
      !docName.empty() ? std::string(docName) : fs::StripExtension(fs::FileNamePart(path));
  return name.substr(0, kMaxNameLength);
}

void DocDatabaseWriter::Fill(core::HandheldDatabase& db) const {
  // The records' texts: each block, an empty one included; longer ones cut.
  std::deque<std::string> pieces;  // the cut blocks (a deque keeps them in place)
  std::vector<std::string_view> texts;
  // The length counts the blocks before cutting and is kept in 64 bits, so a total above 32 bits
  // reaches the overflow check instead of wrapping.
  uint64_t textLength = 0;
  for (std::string_view block : blocks_) {
    textLength += block.size();
    if (block.size() <= static_cast<size_t>(doc_format::kDocRecordSize)) {
      texts.push_back(block);
      continue;
    }
    for (std::string& piece : markup::CutIntoBlocks(block, doc_format::kDocRecordSize))
      texts.push_back(pieces.emplace_back(std::move(piece)));
  }

  if (textLength > 0xFFFFFFFFu) RaiseRuntimeError(kOverflow);

  HandheldHeader header;
  header.editable = fields_.editable;
  header.compression = fields_.compression;
  header.searchMode = fields_.searchMode;
  header.textLength = static_cast<uint32_t>(textLength);
  // More than 65,535 texts are stored as 0x10000, and that value is handed to the header encoding.
  header.recordCount = static_cast<int32_t>(texts.size() > 0xFFFFu ? 0x10000u : texts.size());
  header.recordSize = doc_format::kDocRecordSize;
  header.databaseValue = fields_.databaseValue;
  header.lastRecordLength = texts.empty() ? 0 : static_cast<int32_t>(texts.back().size());
  // The records are encoded before StartDatabase, so an encoding error is raised before `db` is
  // changed.
  std::vector<uint8_t> headerRecord = EncodeHeaderRecord(header);  // checks every field
  std::vector<std::vector<uint8_t>> bookmarkRecords;
  for (const Bookmark& bookmark : fields_.bookmarks)
    bookmarkRecords.push_back(EncodeBookmarkRecord(bookmark));

  StartDatabase(db, fields_, doc_format::kDocType, doc_format::kDocCreator);
  AddRecord(db, doc_format::kHeaderRecordID, std::move(headerRecord));
  const bool compress = fields_.compression == doc_format::kCompressedFlag;
  // Each text and each bookmark takes the next id after the header's. The tests show header id 1,
  // so with three texts the bookmarks start at 5.
  int32_t id = doc_format::kHeaderRecordID;
  for (std::string_view text : texts) {
    // A text above kMaxCompressibleText raises an overflow error instead of being compressed.
    if (compress && text.size() > formats::document::kMaxCompressibleText)
      RaiseRuntimeError(kOverflow);
    AddRecord(db, ++id,
              compress ? CompressRecord(text) : std::vector<uint8_t>(text.begin(), text.end()));
  }
  for (std::vector<uint8_t>& record : bookmarkRecords) AddRecord(db, ++id, std::move(record));
}

void DocDatabaseWriter::Write(std::string_view file) const {
  core::HandheldDatabase db;
  Fill(db);
  db.WriteFile(file);
}

}  // namespace brevora::doc
