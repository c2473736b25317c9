/*
 * Reads and writes the conduit's .tbr header and cell lines. HeaderLines wraps a TbrLineSource and
 * the caller's `problem` string. Each of its methods takes the next line for one field and checks
 * it; on the first failure it stores a message with the path and line number and returns false.
 * The two ReadTbrHeader overloads are therefore a fixed sequence of calls in file line order that
 * stops at the first false. Comma lists are cut once by Split or PlainWords, with plain digits
 * turned into numbers on the way. The AppendTbrHeader overloads write the same lines in the same
 * order, 16-bit values signed, which ParseWord reads back unchanged.
 */
#include "formats/workbook/tbr_file.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

#include "formats/workbook/numbers.h"
#include "formats/workbook/tbr_format.h"

namespace brevora::formats::workbook {
namespace tbr = tbr_format;
namespace workbook_db = database_format;
namespace {

// The longest link path the V8 reader accepts: one less than the database's link path size.
constexpr std::size_t kMaxLinkPath = workbook_db::kLinkPathSize - 1;
// The properties given to a header whose version is below 4, which has no properties line (22).
constexpr uint32_t kOldProperties = tbr::kConduitTbrRules.propertiesBeforeVersion4;
// The values of a sheet line, and the widths, of each layout as the file's
// layout table gives them for its versions (V4 for 4, V5 for 5 to 7, V8 for 8
// and 9; the V4 width line is the ten values the table drops).
constexpr std::size_t kV4Params = tbr::EntryValues(tbr::TbrLayoutOf(4));
// From EntryValues, V4 gives 4+4+2+1+1 = 12 values (8 settings, 2 double words, setting, last
// word). V5 gives 13, adding Fixed47. V8 gives 11, dropping the pair. The readers index these
// lists by those positions.
constexpr std::size_t kV5Params = tbr::EntryValues(tbr::TbrLayoutOf(5));
constexpr std::size_t kV8Params = tbr::EntryValues(tbr::TbrLayoutOf(8));
// Each reader uses one constant per layout group, so versions 7 and 9 must have the same entry
// length as 5 and 8; the widths arrays and the V4 ten-value line must match the table too.
static_assert(tbr::EntryValues(tbr::TbrLayoutOf(7)) == kV5Params &&
              tbr::EntryValues(tbr::TbrLayoutOf(9)) == kV8Params);
static_assert(std::tuple_size_v<decltype(SheetRecordV5::widths)> == tbr::TbrLayoutOf(5).widths &&
              std::tuple_size_v<decltype(SheetRecordV8::widths)> == tbr::TbrLayoutOf(8).widths);
static_assert(tbr::TbrLayoutOf(4).tenDroppedValues &&
              workbook_db::kV4ColumnWidths == tbr::kTenDroppedValues);

// Nothing is escaped; the format has no way to store a quote inside a text.
std::string Quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += tbr::kQuote;
  out += text;
  out += tbr::kQuote;
  return out;
}

// Whether the version text names a version below 4 (no properties line).
bool BeforeVersion4(const std::string& versionText) {
  // A version text that is not an integer counts as 4 or above, so its properties line is expected
  // and written.
  const auto version = ParseInteger(versionText);
  return version && *version < 4;
}

void WriteLine(std::string& out, std::string_view line) {
  out += line;
  out += tbr::kLineEnd;
}

// The header's lines in order, each value checked; the first fault is kept in
// `problem` with its line.
class HeaderLines {
 public:
  // Both references must outlive the object; `problem` is written only when a read fails.
  HeaderLines(TbrLineSource& file, std::string& problem) : file_(file), problem_(problem) {}

  // Takes the number of the last line handed out, so it must be called right after the Line whose
  // content is wrong.
  bool Fail(const std::string& what) {
    problem_ = TbrLineProblem(file_, what);
    return false;
  }

  // At the end of the file there is no line to number, so the message names what was expected
  // instead.
  bool Line(std::string_view& line, const char* what) {
    if (file_.NextLine(line)) return true;
    problem_ = file_.SourcePath() + ": the file ends before its " + std::string(what) + ".";
    return false;
  }

  // The range of `parse` decides what fits: with ParseWord, -32768 to 65535.
  template <class T, class Parse>
  bool Number(T& out, const char* what, Parse parse) {
    std::string_view line;
    if (!Line(line, what)) return false;
    const auto value = parse(line);
    if (!value) return Fail("the " + std::string(what) + " is not a number that fits.");
    out = *value;
    return true;
  }
  bool Word(uint16_t& out, const char* what) { return Number(out, what, ParseWord); }
  bool DWord(uint32_t& out, const char* what) { return Number(out, what, ParseDWord); }

  // The quotes are removed only when the line both starts and ends with one; any other line is
  // kept as it stands, with no error.
  bool Quoted(std::string& out, const char* what) {
    std::string_view line;
    if (!Line(line, what)) return false;
    out = std::string(tbr::Unquoted(line));
    return true;
  }

  static constexpr uint32_t kMaxWord = 0xFFFF;
  // Keeps the fast paths in step with ParseWord: "0000000000000000001" is 1 by its digits, but its
  // 19 digits are refused by ParseWord, so the fast paths refuse it as well.
  static constexpr std::size_t kMaxDigits = 18;

  // One comma-separated value and, when it is plain digits that ParseWord
  // takes (at most 18 digits, at most 65535), their number; else -1 and the
  // value is left to ParseWord. Nearly every value of a header is such a
  // number, read here in the one pass that cuts the line.
  struct Value {
    std::string_view text;
    int32_t word;
  };

  // The comma-separated values of one line; exactly `count`.
  bool Values(std::vector<Value>& values, std::size_t count, const char* what) {
    std::string_view line;
    return Line(line, what) && Split(line, values, count, what);
  }

  // The values of `line`, which the last Line handed out.
  bool Split(std::string_view line, std::vector<Value>& values, std::size_t count,
             const char* what) {
    values.clear();
    std::size_t start = 0;
    int32_t word = 0;
    // The loop runs one step past the end so the last value is pushed like the others; an empty
    // line thus gives one empty value. `word` stays -1 once a non-digit or a value above 65535 is
    // seen. It cannot overflow, being at most 65535 before each step.
    for (std::size_t i = 0; i <= line.size(); ++i) {
      if (i < line.size() && line[i] != tbr::kValueSeparator) {
        const char c = line[i];
        if (word >= 0 && c >= '0' && c <= '9') {
          word = word * 10 + (c - '0');
          if (word > static_cast<int32_t>(kMaxWord)) word = -1;
        } else {
          word = -1;
        }
        continue;
      }
      const std::size_t size = i - start;
      // An empty value gets -1, so ParseWord refuses it and the message names its position.
      values.push_back({line.substr(start, size), size == 0 || size > kMaxDigits ? -1 : word});
      start = i + 1;
      word = 0;
    }
    // Callers then index `values` by fixed positions below `count`, so this check is what keeps
    // those reads in range.
    if (values.size() != count) {
      return Fail("the " + std::string(what) + " has " + std::to_string(values.size()) +
                  " values, not " + std::to_string(count) + ".");
    }
    return true;
  }

  // Exactly `count` comma-separated values, every one plain digits that
  // ParseWord takes, into `words` (as many as it holds); false, `words`
  // untouched, for any other line, which Split and WordAt then read.
  template <std::size_t N>
  static bool PlainWords(std::string_view line, std::array<uint16_t, N>& words, std::size_t count) {
    // Results go to a local array first, so `words` is written only when the whole line passes.
    // Values past N are counted but not stored.
    std::array<uint16_t, N> read{};
    std::size_t n = 0;
    uint32_t word = 0;
    std::size_t digits = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
      if (i < line.size() && line[i] != tbr::kValueSeparator) {
        const char c = line[i];
        if (c < '0' || c > '9') return false;
        word = word * 10 + static_cast<uint32_t>(c - '0');
        if (++digits > kMaxDigits || word > kMaxWord) return false;
        continue;
      }
      // An empty value (two adjacent commas, or an empty line) or a value beyond `count` fails the
      // fast path at once.
      if (digits == 0 || n == count) return false;
      if (n < N) read[n] = static_cast<uint16_t>(word);
      ++n;
      word = 0;
      digits = 0;
    }
    if (n != count) return false;
    std::copy_n(read.begin(), std::min(N, count), words.begin());
    return true;
  }

  // `i` must be below the count Split checked. Values that are not fast, such as "-1" (giving
  // 65535) or one with blanks, go to ParseWord. A failure names the value's 1-based position.
  bool WordAt(const std::vector<Value>& values, std::size_t i, uint16_t& out, const char* what) {
    if (values[i].word >= 0) {
      out = static_cast<uint16_t>(values[i].word);
      return true;
    }
    const auto value = ParseWord(values[i].text);
    if (!value)
      return Fail("value " + std::to_string(i + 1) + " of the " + what +
                  " is not a number that fits.");
    out = *value;
    return true;
  }

  // A line of column widths into `widths` (as many as it holds).
  template <std::size_t N>
  bool Widths(std::array<uint16_t, N>& widths, std::size_t count) {
    std::string_view line;
    if (!Line(line, "column-width line")) return false;
    // The slower split runs only for lines with signs, blanks or faults; only it can say which
    // value is wrong. `widths_` is a member so its storage is reused from one width line to the
    // next.
    if (PlainWords(line, widths, count)) return true;
    if (!Split(line, widths_, count, "column-width line")) return false;
    for (std::size_t i = 0; i < count; ++i) {
      uint16_t w = 0;
      if (!WordAt(widths_, i, w, "column-width line")) return false;
      // Values past the array's size are checked but dropped.
      if (i < N) widths[i] = w;
    }
    return true;
  }

  bool Currency(char& first, char& second) {
    std::string_view line;
    if (!Line(line, "currency")) return false;
    // The currency is up to two characters after the opening quote, stopping at the next quote.
    // With no closing quote, the first two characters are taken. "$" gives '$' and '\0', "EUR"
    // gives 'E' and 'U', and "" gives two '\0'.
    if (line.empty() || line.front() != tbr::kQuote) return Fail("the currency is not in quotes.");
    line.remove_prefix(1);
    const std::size_t end = line.find(tbr::kQuote);
    const std::string_view text = line.substr(0, std::min<std::size_t>(end, 2));
    first = text.size() > 0 ? text[0] : '\0';
    second = text.size() > 1 ? text[1] : '\0';
    return true;
  }

  bool Style(BlockStyle& style) {
    std::string_view line;
    if (!Line(line, "style lines")) return false;
    const std::size_t comma = line.find(tbr::kValueSeparator);
    // The flags run to the first comma. The rest of the line is one field, so the name may hold
    // commas. It is cut to one less than the database's style name size.
    const auto flags = ParseDWord(line.substr(0, comma));
    if (comma == std::string_view::npos || !flags) return Fail("not a style line.");
    style.flags = *flags;
    const std::string_view name = tbr::Unquoted(line.substr(comma + 1));
    style.name = std::string(name.substr(0, workbook_db::kStyleNameSize - 1));
    return true;
  }

  // The sheet count and the names after it, into slots 0 on.
  template <class Header>
  bool Names(Header& h) {
    std::string_view line;
    if (!Line(line, "sheet count")) return false;
    // A header whose flag is not "1" comes straight here. Names fill slots 0 to count - 1; later
    // slots keep what `h` held.
    const auto count = ParseInteger(line);
    if (!count || *count < 0) return Fail("the sheet count is not a number.");
    if (*count > static_cast<int64_t>(kHeaderSlots)) {
      return Fail("the sheet count " + std::to_string(*count) + " is above " +
                  std::to_string(kHeaderSlots) + ".");
    }
    h.sheetCount = static_cast<uint16_t>(*count);
    for (std::size_t i = 0; i < h.sheetCount; ++i) {
      if (!Quoted(h.names[i], "sheet names")) return false;
    }
    return true;
  }

 private:
  TbrLineSource& file_;
  std::string& problem_;
  std::vector<Value> widths_;  // the values of the width line being read
};

// Line 3, the header flag.
template <class Header>
bool ReadHeaderFlag(HeaderLines& in, Header& h) {
  std::string_view line;
  if (!in.Line(line, "header flag")) return false;
  // Only exactly "1" makes the header valid. Any other line is not an error: the reader then skips
  // to the sheet count.
  h.valid = line == "1";
  return true;
}

}  // namespace

std::string TbrLineProblem(const TbrLineSource& file, std::string_view what) {
  return file.SourcePath() + ", line " + std::to_string(file.LineNumber()) + ": " +
         std::string(what);
}

bool ReadTbrHeader(TbrLineSource& file, TbrFileLayout layout_, ConduitWorkbookHeader& h,
                   std::string& problem) {
  HeaderLines in(file, problem);
  if (!ReadHeaderFlag(in, h)) return false;
  if (h.valid) {
    std::vector<HeaderLines::Value> values;
    // V4's ten values are read and checked, then thrown away; the writer fills that line from the
    // first sheet's widths.
    if (layout_ == TbrFileLayout::V4) {
      // Ten workbook-wide widths, carried nowhere.
      std::array<uint16_t, workbook_db::kV4ColumnWidths> ignored{};
      if (!in.Widths(ignored, workbook_db::kV4ColumnWidths)) return false;
    }
    uint16_t currentSheet = 0;
    if (!in.DWord(h.defaultStyleFlags, "default style flags") ||
        !in.Word(currentSheet, "current sheet"))
      return false;
    h.currentSheet = currentSheet;
    // Set before the read, so a version below 4 keeps 22.
    h.properties = kOldProperties;
    if (!BeforeVersion4(h.versionText) && !in.DWord(h.properties, "properties")) return false;
    if (!in.Word(h.userStyleCount, "user style count") || !in.Currency(h.currency, h.secondChar))
      return false;
    for (BlockStyle& style : h.styles) {
      if (!in.Style(style)) return false;
    }
    // One entry per element of `h.sheets`, in order. V5 reads a width line and then the values
    // line; V4 reads only the values line, leaving `s.widths` as it was.
    for (SheetRecordV5& s : h.sheets) {
      const char* what = "sheet line";
      if (layout_ == TbrFileLayout::V5 && !in.Widths(s.widths, s.widths.size())) return false;
      // V4 positions are settings from 0, double words 8 and 9, setting 10 and last word 11. V5
      // adds the default width at 11 and moves the last word to 12. Only the positions passed to
      // WordAt are checked as numbers.
      if (!in.Values(values, layout_ == TbrFileLayout::V4 ? kV4Params : kV5Params, what))
        return false;
      for (std::size_t k = 0; k < s.settings.size(); ++k) {
        if (!in.WordAt(values, k, s.settings[k], what)) return false;
      }
      // The double words (values 9 and 10) and the last word are not kept.
      s.doubles = {0, 0};
      if (!in.WordAt(values, 10, s.setting, what)) return false;
      if (layout_ == TbrFileLayout::V5 && !in.WordAt(values, 11, s.defaultWidth, what))
        return false;
      s.lastWord = 0;
    }
  }
  // Names are read whether or not the header flag was "1".
  return in.Names(h);
}

bool ReadTbrHeader(TbrLineSource& file, ConduitWorkbookHeaderV8& h, std::string& problem) {
  HeaderLines in(file, problem);
  if (!ReadHeaderFlag(in, h)) return false;
  if (h.valid) {
    // The link date goes through ParseUInt32, so unlike the DWord fields it takes no negative
    // spelling.
    uint32_t linkDate = 0;
    if (!in.Word(h.linkMethod, "link sync method") || !in.Quoted(h.linkPath, "linked file") ||
        !in.Number(linkDate, "link date", ParseUInt32) || !in.Word(h.linkOption, "link option")) {
      return false;
    }
    // The length is measured after Unquoted removed the outer quotes.
    if (h.linkPath.size() > kMaxLinkPath)
      return in.Fail("the linked file's path is longer than 255 characters.");
    h.linkDate = linkDate;
    if (!in.DWord(h.defaultStyleFlags, "default style flags") ||
        !in.Word(h.currentSheet, "current sheet")) {
      return false;
    }
    h.properties = kOldProperties;
    if (!BeforeVersion4(h.versionText) && !in.DWord(h.properties, "properties")) return false;
    if (!in.Word(h.userStyleCount, "user style count") || !in.Currency(h.currency, h.secondChar))
      return false;
    for (BlockStyle& style : h.styles) {
      if (!in.Style(style)) return false;
    }
    std::vector<HeaderLines::Value> values;
    for (SheetRecordV8& s : h.sheets) {
      const char* what = "sheet line";
      // V8 always has a width line before each values line. Its values are settings from 0,
      // setting 8, default width 9 and last word 10, which is not kept.
      if (!in.Widths(s.widths, s.widths.size()) || !in.Values(values, kV8Params, what))
        return false;
      for (std::size_t k = 0; k < s.settings.size(); ++k) {
        if (!in.WordAt(values, k, s.settings[k], what)) return false;
      }
      if (!in.WordAt(values, 8, s.setting, what) || !in.WordAt(values, 9, s.defaultWidth, what))
        return false;
      s.lastWord = 0;
    }
  }
  return in.Names(h);
}

TbrCellRead ReadTbrCell(TbrLineSource& file, CellForm form_, CellRecord& cell,
                        std::string& problem) {
  std::string_view line;
  // The end of the file before any further cell is a normal End.
  if (!file.NextLine(line)) return TbrCellRead::End;
  if (line.empty()) {
    // Blank lines end the cells only when nothing but blank lines follows.
    const std::size_t blank = file.LineNumber();
    while (file.NextLine(line)) {
      if (!line.empty()) {
        problem = file.SourcePath() + ", line " + std::to_string(blank) +
                  ": a blank line among the cells.";
        return TbrCellRead::Bad;
      }
    }
    return TbrCellRead::End;
  }
  auto parsed = ParseCell(line, form_, problem);
  if (!parsed) {
    // ParseCell's message is wrapped with the path and the current line number.
    problem = TbrLineProblem(file, problem);
    return TbrCellRead::Bad;
  }
  cell = std::move(*parsed);
  return TbrCellRead::Cell;
}

namespace {

template <class Header>
void WriteCommonStart(std::string& out, const Header& h, bool modified) {
  // The header flag is always written as "1", so a header read with any other flag is written back
  // in full with whatever its fields hold.
  WriteLine(out, modified ? "1" : "0");
  WriteLine(out, h.versionText);
  WriteLine(out, "1");
}

}  // namespace

namespace {

// "flags,"name"" of each style, the currency, the names.
std::string StyleLine(const BlockStyle& style) {
  std::string line;
  // Flags are written unsigned, a form ParseDWord takes back.
  AppendDecimal(line, style.flags);
  line += tbr::kValueSeparator;
  line += Quoted(style.name);
  return line;
}

std::string CurrencyLine(char first, char second) {
  std::string text;
  // The second character is written only after a first, so a '\0' first gives an empty quoted
  // currency whatever the second holds.
  if (first != '\0') {
    text += first;
    if (second != '\0') text += second;
  }
  return Quoted(text);
}

template <class Range>
std::string WordList(const Range& values, std::size_t count) {
  std::string line;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) line += tbr::kValueSeparator;
    // AppendWord writes the 16-bit value signed, so 65535 becomes "-1", which ParseWord reads back
    // as 65535.
    AppendWord(line, values[i]);
  }
  return line;
}

std::string Number(uint32_t value) {
  std::string text;
  AppendDecimal(text, value);
  return text;
}

std::string Word(uint16_t value) {
  std::string text;
  AppendWord(text, value);
  return text;
}

// The count of the non-empty name slots, then their names.
template <class Names>
void WriteNonEmptyNames(std::string& out, const Names& names) {
  std::size_t named = 0;
  for (const std::string& name : names) named += !name.empty();
  // Empty slots are skipped, so names after a gap move down when read back. Slots "Clipboard", "",
  // "Sheet2" write a count of 2 and come back in slots 0 and 1.
  WriteLine(out, Number(static_cast<uint32_t>(named)));
  for (const std::string& name : names) {
    if (!name.empty()) WriteLine(out, Quoted(name));
  }
}

}  // namespace

void AppendTbrHeader(std::string& out, TbrFileLayout layout_, const ConduitWorkbookHeader& h,
                     bool modified) {
  WriteCommonStart(out, h, modified);
  if (layout_ == TbrFileLayout::V4)
    WriteLine(out, WordList(h.sheets[0].widths, workbook_db::kV4ColumnWidths));
  WriteLine(out, Number(h.defaultStyleFlags));
  WriteLine(out, Word(static_cast<uint16_t>(h.currentSheet)));
  // The same version test as the reader, so a file below version 4 gets no properties line and the
  // two stay line for line in step.
  if (!BeforeVersion4(h.versionText)) WriteLine(out, Number(h.properties));
  WriteLine(out, Word(h.userStyleCount));
  WriteLine(out, CurrencyLine(h.currency, h.secondChar));
  for (const BlockStyle& style : h.styles) WriteLine(out, StyleLine(style));
  for (const SheetRecordV5& s : h.sheets) {
    if (layout_ == TbrFileLayout::V5) WriteLine(out, WordList(s.widths, s.widths.size()));
    std::string line = WordList(s.settings, s.settings.size());
    // The double words are written as unsigned numbers; the reader only counts them as values.
    for (uint32_t d : s.doubles) line += tbr::kValueSeparator + Number(d);
    line += tbr::kValueSeparator + Word(s.setting);
    if (layout_ == TbrFileLayout::V5) line += tbr::kValueSeparator + Word(s.defaultWidth);
    line += tbr::kValueSeparator + Word(s.lastWord);
    WriteLine(out, line);
  }
  if (layout_ == TbrFileLayout::V4) {
    // Exactly the first (sheet count) slots.
    const std::size_t count = std::min<std::size_t>(h.sheetCount, kHeaderSlots);
    WriteLine(out, Number(static_cast<uint32_t>(count)));
    for (std::size_t i = 0; i < count; ++i) WriteLine(out, Quoted(h.names[i]));
    return;
  }
  WriteNonEmptyNames(out, h.names);
}

void AppendTbrHeader(std::string& out, const ConduitWorkbookHeaderV8& h, bool modified) {
  WriteCommonStart(out, h, modified);
  WriteLine(out, Word(h.linkMethod));
  // The path is written as it stands; its length is checked only on reading.
  WriteLine(out, Quoted(h.linkPath));
  WriteLine(out, Number(h.linkDate));
  WriteLine(out, Word(h.linkOption));
  WriteLine(out, Number(h.defaultStyleFlags));
  WriteLine(out, Word(h.currentSheet));
  if (!BeforeVersion4(h.versionText)) WriteLine(out, Number(h.properties));
  WriteLine(out, Word(h.userStyleCount));
  WriteLine(out, CurrencyLine(h.currency, h.secondChar));
  for (const BlockStyle& style : h.styles) WriteLine(out, StyleLine(style));
  for (const SheetRecordV8& s : h.sheets) {
    WriteLine(out, WordList(s.widths, s.widths.size()));
    std::string line = WordList(s.settings, s.settings.size());
    line += tbr::kValueSeparator + Word(s.setting);
    line += tbr::kValueSeparator + Word(s.defaultWidth);
    line += tbr::kValueSeparator + Word(s.lastWord);
    WriteLine(out, line);
  }
  WriteNonEmptyNames(out, h.names);
}

// AppendCell gives the cell's text; only the line end is added here.
void AppendTbrCell(std::string& out, const CellRecord& cell, CellForm form) {
  AppendCell(out, cell, form);
  out += tbr::kLineEnd;
}

}  // namespace brevora::formats::workbook
