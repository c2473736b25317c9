#pragma once
// The bytes of the blocks a document passes to a server database object
// (Document::WriteToZazerDB): the handheld document database's own
// (formats/document/database_format.h). The application-info block is the
// 400-byte one (kServerBlock): a text field cut to its size - 1, blanks
// trimmed, NUL-padded (markup::FixLength; the document name its first text
// line only), the words the low 16 bits of their values, the link time its
// decimal text read as an unsigned 32-bit number (the whole part), every byte
// that is no field 0. The header record is that of the desktop's text records
// (kDesktopTextRecords: blocks of 2,048, constant 1), the table word of the
// last block its length. A text record per block: compressed (flag 2), it is at
// least as long as the text (shorter data followed by zeros, longer passed
// whole). A bookmark record per bookmark, its name cut to 15. Each builder
// raises what the module's byte helpers raise for a value that does not fit (5
// a byte outside 0 to 255, 6 a double word outside its range).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/document_header.h"

namespace brevora::doc {

// What the application-info block holds besides the header record's fields.
struct ZazerDocumentState {
  int16_t version = 0;
  bool isModified = false;
};

std::vector<uint8_t> EncodeZazerAppInfo(const DocumentHeader& header,
                                        const ZazerDocumentState& state);
std::vector<uint8_t> EncodeZazerHeaderRecord(const DocumentHeader& header,
                                             std::span<const std::string_view> blocks);
std::vector<uint8_t> EncodeZazerTextRecord(std::string_view text, bool compressed);
std::vector<uint8_t> EncodeZazerBookmarkRecord(const Bookmark& bookmark);

}  // namespace brevora::doc
