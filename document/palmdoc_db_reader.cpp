/*
 * Rebuilds text and bookmarks from a PalmDOC database: the header record gives the fields, record
 * count and compression flag, the text records are expanded when needed, joined and cut into
 * blocks, and the records after them become bookmarks.
 */
#include "document/palmdoc_db_reader.h"

#include <algorithm>

#include "core/text_cleanup.h"
#include "document/document_header.h"
#include "document/handheld_records.h"
#include "document/markup.h"
#include "formats/document/database_format.h"

namespace brevora::doc {

namespace doc_format = formats::document;

HandheldRead PalmDocReader::Read() const {
  const core::RecordCollection& records = db_.Records();
  const int32_t count = records.Count();
  HandheldRead read;
  const HandheldHeader header = ReadHeaderRecord(records, read.fields);
  const int32_t n = header.recordCount;
  const bool compressed = header.compression == doc_format::kCompressedFlag;
  std::string text;
  // Text records sit at positions 2 to n + 1; with n = 0 no text is read and the blocks stay
  // empty.
  for (int32_t i = 2; i <= n + 1; ++i) {
    const auto data = records.Item(i)->Data();
    const std::string record =
        compressed ? ExpandRecord(data, doc_format::kPalmDocRecordSize)
                   : std::string(reinterpret_cast<const char*>(data.data()), data.size());
    // The name comes from the first record after expansion, so tags stay in it.
    if (i == 2)
      read.nameFromText = core::Trim(markup::FirstTextLine(std::string_view(record).substr(0, 31)));
    text += record;
  }
  const std::string_view all(text);
  const auto blockSize = static_cast<size_t>(kBlockFactor);
  for (size_t at = 0; at < all.size(); at += blockSize)
    read.blocks.emplace_back(all.substr(at, blockSize));

  // Records past the text count as bookmarks, capped at kMaxBookmarkRecords; zero or fewer skips
  // the loop.
  const int32_t bookmarks = std::min(count - n - 1, doc_format::kMaxBookmarkRecords);
  for (int32_t j = 1; j <= bookmarks; ++j) {
    read.fields.bookmarks.push_back(DecodeBookmarkRecord(records.Item(n + 1 + j)->Data()));
  }
  return read;
}

}  // namespace brevora::doc
