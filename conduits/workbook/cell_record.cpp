/*
 * Reads and writes one workbook cell as a text line in either the comma or the TAB form, and
 * checks that a cell's texts survive a trip to a given target. ParseCell splits the line by form
 * and reads sheet, row and column as numbers of at least 1. It then takes the two texts (unquoted
 * in comma form) and the two unsigned format words, reporting the first bad field in `problem`.
 * AppendCell writes the seven fields back in the same order, and FormatCell wraps it for a fresh
 * string. CheckTexts picks a set of refused characters by target.
 */
#include "conduits/workbook/cell_record.h"

#include <array>
#include <span>
#include <utility>

#include "conduits/workbook/numbers.h"
#include "sheet/tbr_format.h"

namespace brevora::tabrel {
namespace tbr = sheet::tbr_format;
namespace {

using Fields = std::array<std::string_view, tbr::kCellFields>;

// Cut at every TAB; exactly seven fields.
std::optional<Fields> SplitTab(std::string_view line) {
  // The loop runs to i == size so the last field is emitted at the end of the line.
  // "1\t2\t3\tf\tv\t0\t0" gives seven fields and a trailing TAB gives an empty seventh. An eighth
  // field returns nullopt before writing past the array, and an empty line yields one field and is
  // refused.
  Fields fields;
  std::size_t count = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i < line.size() && line[i] != tbr::kFieldSeparator) continue;
    if (count == fields.size()) return std::nullopt;
    fields[count++] = line.substr(start, i - start);
    start = i + 1;
  }
  if (count != fields.size()) return std::nullopt;
  return fields;
}

}  // namespace

CellForm CellFormOf(uint16_t version) {
  // Only 6 to 9 are TAB form; 0, 4, 5 and any other version fall to comma.
  return version >= 6 && version <= 9 ? CellForm::Tab : CellForm::Comma;
}

uint32_t ToTabFormat(uint32_t commaFormat) { return tbr::CommaFormatWord(commaFormat); }

std::optional<CellRecord> ParseCell(std::string_view line, CellForm form, std::string& problem) {
  const auto fields = form == CellForm::Tab ? SplitTab(line) : tbr::SplitCommaCells(line);
  if (!fields) {
    problem = form == CellForm::Tab ? "the line does not have seven fields separated by tabs."
                                    : "the line does not have seven fields separated by commas.";
    return std::nullopt;
  }
  const Fields& f = *fields;
  CellRecord cell;
  const char* const names[] = {"sheet", "row", "column"};
  int32_t* const places[] = {&cell.sheet, &cell.row, &cell.column};
  // Names and places share an index, so the message names the first failing field; 0 or a negative
  // value is "below 1".
  for (std::size_t i = 0; i < 3; ++i) {
    const auto number = ParseInt32(f[i]);
    if (!number) {
      problem = std::string("the ") + names[i] + " is not a number.";
      return std::nullopt;
    }
    if (*number < 1) {
      problem = std::string("the ") + names[i] + " is below 1.";
      return std::nullopt;
    }
    *places[i] = *number;
  }
  // Comma-form texts lose their surrounding quotes; TAB-form texts are kept byte for byte.
  if (form == CellForm::Comma) {
    cell.formula = std::string(tbr::Unquoted(f[3]));
    cell.value = std::string(tbr::Unquoted(f[4]));
  } else {
    cell.formula = std::string(f[3]);
    cell.value = std::string(f[4]);
  }
  const auto format = ParseUInt32(f[5]);
  const auto format2 = ParseUInt32(f[6]);
  // When both words fail, the first one is reported as "format word".
  if (!format || !format2) {
    problem =
        std::string("the ") + (format ? "second format word" : "format word") + " is not a number.";
    return std::nullopt;
  }
  cell.format = *format;
  cell.format2 = *format2;
  return cell;
}

void AppendCell(std::string& out, const CellRecord& cell, CellForm form) {
  const char separator = form == CellForm::Tab ? tbr::kFieldSeparator : tbr::kCommaSeparator;
  AppendDecimal(out, cell.sheet);
  out += separator;
  AppendDecimal(out, cell.row);
  out += separator;
  AppendDecimal(out, cell.column);
  out += separator;
  // Texts are quoted but not escaped, so a quote inside a comma-form text would not read back;
  // CheckTexts refuses it for that target.
  if (form == CellForm::Comma) out += tbr::kQuote;
  out += cell.formula;
  if (form == CellForm::Comma) out += tbr::kQuote;
  out += separator;
  if (form == CellForm::Comma) out += tbr::kQuote;
  out += cell.value;
  if (form == CellForm::Comma) out += tbr::kQuote;
  out += separator;
  AppendDecimal(out, cell.format);
  out += separator;
  AppendDecimal(out, cell.format2);
}

std::string FormatCell(const CellRecord& cell, CellForm form) {
  std::string out;
  AppendCell(out, cell, form);
  return out;
}

std::string CellPlace(const CellRecord& cell) {
  return "sheet " + std::to_string(cell.sheet) + ", row " + std::to_string(cell.row) + ", column " +
         std::to_string(cell.column);
}

std::string CheckTexts(const CellRecord& cell, CellTarget target) {
  struct Refused {
    char c;
    const char* what;
  };
  // A handheld record ends at its NUL and its fields at TABs, so line breaks pass there. Desktop
  // lines also refuse CR and LF, and comma lines refuse the unescaped quote instead of the TAB.
  static constexpr Refused kNul{'\0', "a NUL character"};
  static constexpr Refused kTab{'\t', "a tab"};
  static constexpr Refused kQuote{'"', "a double quote"};
  static constexpr Refused kCr{'\r', "a line break"};
  static constexpr Refused kLf{'\n', "a line break"};
  static constexpr Refused kHandheld[] = {kNul, kTab};
  static constexpr Refused kComma[] = {kNul, kQuote, kCr, kLf};
  static constexpr Refused kTabFile[] = {kNul, kTab, kCr, kLf};
  std::span<const Refused> refused =
      target == CellTarget::HandheldTab    ? std::span<const Refused>(kHandheld)
      : target == CellTarget::DesktopComma ? std::span<const Refused>(kComma)
                                           : std::span<const Refused>(kTabFile);
  // The formula is checked before the value and characters in list order, so only the first
  // problem is reported: a TAB in the formula for DesktopTab gives "the formula of the cell at
  // sheet 1, row 2, column 3 holds a tab."
  for (const auto& [text, field] :
       {std::pair{&cell.formula, "formula"}, std::pair{&cell.value, "value"}}) {
    for (const Refused& r : refused) {
      if (text->find(r.c) != std::string::npos) {
        return std::string("the ") + field + " of the cell at " + CellPlace(cell) + " holds " +
               r.what + ".";
      }
    }
  }
  return {};
}

}  // namespace brevora::tabrel
