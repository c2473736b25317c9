#pragma once
// The conduit's desktop workbook file (.tbr): the header of each layout and
// the cell lines, read from numbered lines and written into a text. Numbers
// are decimal, "flag" lines "1" or "0", a quoted item a double quote, the text
// and a double quote; lines end in CR LF. The desktop program reads the same
// file value by value (tbr_reader.h); this reader takes it line by line, the
// lines ending as tbr_format::kConduitTbrRules say.
//
// V8 (versions 8 and 9; tbr_format.h describes version 9 as the desktop
// program writes it):
//    1 modified flag   2 version text   3 "1" (anything else: 4 to 14 are absent)
//    4 link sync method   5 quoted linked file (at most 255 characters)
//    6 link date (seconds)   7 link option   8 default style flags
//    9 current sheet   10 properties (absent below version 4: then 22, kConduitTbrRules)
//   11 user style count   12 quoted currency (up to two characters)
//   13 16 style lines: flags,"name"
//   14 16 pairs: 40 column widths; 8 settings, setting, default width, last word
//   15 sheet count (at most 16)   16 one quoted name per non-empty name slot
// V5 (also versions 6 and 7): 1-3 as above, then default style flags, current
//   sheet, properties, user style count, currency, 16 style lines, 16 pairs
//   (20 widths; 8 settings, 2 double words, setting, default width, last
//   word), sheet count, names as above.
// V4: 1-3, a line of 10 column widths, then as V5 but with 16 single sheet
//   lines (8 settings, 2 double words, setting, last word), and exactly (sheet
//   count) names, empty or not.
// Cells follow, one line each, to the end of the file: comma form for V4 and
// V5, TAB form for versions 6 to 9 (cell_record.h). Trailing blank lines are
// ignored.
//
// On reading, values that are carried nowhere are read as 0: the double words,
// the last word and the V4 width line. A style line is the flags, a comma and
// the rest of the line without its outer quotes. Every number must fit its
// field (a 16-bit field may be written signed); any other content makes the
// header unreadable, with the line named in `problem`.
#include <cstddef>
#include <string>
#include <string_view>

#include "formats/workbook/cell_record.h"
#include "formats/workbook/workbook_header.h"

namespace brevora::formats::workbook {

enum class TbrFileLayout { V4, V5, V8 };

// The numbered lines of a file as the reader takes them (without line ends),
// and its path for messages.
class TbrLineSource {
 public:
  virtual ~TbrLineSource() = default;
  // The next line; false at the end of the file.
  virtual bool NextLine(std::string_view& line) = 0;
  // The number of the last line handed out (0 before the first).
  virtual std::size_t LineNumber() const = 0;
  virtual const std::string& SourcePath() const = 0;
};

// "<path>, line <n>: <what>" for the last line handed out.
std::string TbrLineProblem(const TbrLineSource& file, std::string_view what);

// Lines 3 on of a header of `layout` (V4 or V5) or V8 into a header whose
// version text the first two lines gave; false with `problem` when the header
// does not hold together.
bool ReadTbrHeader(TbrLineSource& file, TbrFileLayout layout, ConduitWorkbookHeader& header,
                   std::string& problem);
bool ReadTbrHeader(TbrLineSource& file, ConduitWorkbookHeaderV8& header, std::string& problem);

enum class TbrCellRead { Cell, End, Bad };
TbrCellRead ReadTbrCell(TbrLineSource& file, CellForm form, CellRecord& cell, std::string& problem);

// The header's lines, and a cell's.
void AppendTbrHeader(std::string& out, TbrFileLayout layout, const ConduitWorkbookHeader& header,
                     bool modified);
void AppendTbrHeader(std::string& out, const ConduitWorkbookHeaderV8& header, bool modified);
void AppendTbrCell(std::string& out, const CellRecord& cell, CellForm form);

}  // namespace brevora::formats::workbook
