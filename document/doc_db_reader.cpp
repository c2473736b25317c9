/*
 * Builds a HandheldRead from a handheld document database. The header record gives the text record
 * count and the compression flag. The following records are copied or expanded into blocks, and
 * the first block also supplies nameFromText. The records after the text are read as bookmarks.
 */
#include "document/doc_db_reader.h"

#include <algorithm>

#include "document/handheld_records.h"
#include "document/markup.h"
#include "formats/document/database_format.h"

namespace brevora::doc {

namespace doc_format = formats::document;

HandheldRead DocDatabaseReader::Read() const {
  const core::RecordCollection& records = db_.Records();
  const int32_t count = records.Count();
  HandheldRead read;
  const HandheldHeader header = ReadHeaderRecord(records, read.fields);
  const int32_t n = header.recordCount;
  const bool compressed = header.compression == doc_format::kCompressedFlag;
  read.blocks.reserve(static_cast<size_t>(n));
  // Records are taken by position: record 1 is the header, so the text runs from position 2 to n +
  // 1.
  for (int32_t i = 2; i <= n + 1; ++i) {
    const auto data = records.Item(i)->Data();
    std::string text = compressed
                           ? ExpandRecord(data, doc_format::kDocRecordSize)
                           : std::string(reinterpret_cast<const char*>(data.data()), data.size());
    if (i == 2) read.nameFromText = markup::NameFromMarkup(text);
    read.blocks.push_back(std::move(text));
  }

  // Bookmarks: a damaged record ends them, and the read has none.
  const int32_t bookmarks = std::min(count - n - 1, doc_format::kMaxBookmarkRecords);
  // The bookmark count is capped. With 32 records and n = 1, 32 - 1 - 1 = 30 records remain, and
  // min keeps 25.
  try {
    for (int32_t j = 1; j <= bookmarks; ++j) {
      read.fields.bookmarks.push_back(DecodeBookmarkRecord(records.Item(n + 1 + j)->Data()));
    }
  } catch (const AutomationError&) {
    // The bookmarks read before the damaged record are dropped too, leaving none.
    read.fields.bookmarks.clear();
  }
  return read;
}

}  // namespace brevora::doc
