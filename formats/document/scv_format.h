#pragma once
// The desktop document file (.scv): a text header of one value per line, each
// line ended by CR LF, an empty line, then the document's text. The desktop
// program and the document conduit read and write the same lines under
// their own names:
//
//   line  desktop                     conduit             written as
//   1     modified flag               modified flag       1 or 0
//   2     format version              version             5
//   3     header present              "1"                 1 (else the header ends here)
//   4     link sync method            link sync method    0..3  (lines 4-7 only from version 3 on)
//   5     linked .doc file name       linked office file  quoted
//   6     linked file time            link date           seconds since 1899-12-30,
//                                                         "." as decimal separator
//   7     link sync option            link option         0..3
//   8     server-sync flag            server-sync flag    1 or 0
//   9     editable flag               editable flag       1 or 0
//   10    compression flag            compression byte    2 compressed, 1 not
//   11    search mode                 mode byte           0..2
//   12    DocName                     first name          quoted
//   13    password                    second name         quoted by the desktop, unquoted
//                                                         by the conduit
//   14    handheld database value     position            32-bit integer (signed)
//   15    reading position            info word A         32-bit integer
//   16    CursorEndPos                info word B         32-bit integer
//   17    bookmark count n            bookmark count n    0..25 (desktop)
//   18... n pairs of lines: bookmark name (quoted), offset
//   then  an empty line (the separator), then the text, with no final line break.
//
// Texts are written without CR, LF or double quotes (a quoted field cannot
// hold them: quotes are dropped and line breaks made blanks). The file is
// code-page text; readers take its lines as LineCursor does (CR LF, LF and a
// CR on its own end a line). A conduit reads a file whose first line is
// neither "1" nor "0" as one with no header, all text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/document/line_cursor.h"

namespace brevora::formats::document {

inline constexpr int16_t kScvVersion = 5;
// Files before this version have no link lines (4 to 7).
inline constexpr int16_t kFirstVersionWithLink = 3;
inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr char kQuote = '"';
inline constexpr std::string_view kHeaderPresent = "1";
// The longest bookmark name the conduit reads.
inline constexpr std::size_t kMaxBookmarkName = 16;
// The most bytes of a desktop document the conduit reads: far more than a
// handheld database can hold.
inline constexpr std::size_t kMaxDesktopFile = std::size_t{64} << 20;

// Where the text begins when `cursor` stands after the header's last line:
// past the empty line that separates them, when it is there (only that one).
inline std::size_t TextStart(LineCursor cursor) {
  const std::size_t here = cursor.Position();
  const auto separator = cursor.Next();
  return separator && separator->empty() ? cursor.Position() : here;
}

}  // namespace brevora::formats::document
