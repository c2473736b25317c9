/*
 * Turns cells into TAB-separated lines and back. Writing walks the SheetCollection in order,
 * numbers the sheets from 1 and reuses one buffer for every line. Reading splits a line into seven
 * fields and adds the cell through the collections' own checks. Comma lines of older files have
 * their formula and value unquoted and a whole format word converted by CommaFormatWord; the
 * result goes into a cell or becomes a TAB line.
 */
#include "sheet/cell_line.h"

#include <cmath>

#include "formats/workbook/cell_record.h"
#include "formats/workbook/numbers.h"
#include "formats/workbook/tbr_format.h"
#include "platform/automation/convert.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "sheet/sheet_collection.h"

namespace brevora::sheet {

namespace tbr_format = formats::workbook::tbr_format;

using formats::workbook::AppendDecimal;
using formats::workbook::AppendDesktopNumber;

std::string FormatNumber(double value) {
  std::string out;
  AppendDesktopNumber(out, value);
  return out;
}

// The TAB form of formats/workbook/cell_record.h, with the desktop's numbers:
// the second format value is any number, not only a whole one.
void AppendCellLine(std::string& out, int32_t sheet, const Cell& cell) {
  constexpr char kTab = tbr_format::kFieldSeparator;
  // Sheet, row and column go out as integers, and the format word as its integer bits.
  AppendDecimal(out, sheet);
  out += kTab;
  AppendDecimal(out, cell.Row());
  out += kTab;
  AppendDecimal(out, cell.Col());
  out += kTab;
  out += cell.Formula();
  out += kTab;
  out += cell.Value();
  out += kTab;
  AppendDecimal(out, cell.FormatBits());
  out += kTab;
  AppendDesktopNumber(out, cell.Format2());
}

void ForEachCellLine(const SheetCollection& sheets,
                     const std::function<void(std::string_view)>& emit) {
  int32_t position = 0;
  // One buffer is reused for every line, so emit must copy a line it wants to keep.
  std::string line;
  for (const Ref<Sheet>& sheet : sheets) {
    ++position;
    for (const Ref<Cell>& cell : sheet->Cells()) {
      line.clear();
      AppendCellLine(line, position, *cell);
      emit(line);
    }
  }
}

std::array<std::string_view, 7> SplitCellLine(std::string_view line) {
  return *formats::workbook::SplitTabCells(line, formats::workbook::kDesktopCellRules);
}

void CheckCellTexts(const SheetCollection& sheets, std::string_view forbidden,
                    const std::string& source, std::string_view what) {
  for (const Ref<Sheet>& sheet : sheets) {
    for (const Ref<Cell>& cell : sheet->Cells()) {
      const char* field = nullptr;
      // The formula is checked first, so a cell bad in both fields is reported by its formula.
      if (cell->Formula().find_first_of(forbidden) != std::string::npos)
        field = "formula";
      else if (cell->Value().find_first_of(forbidden) != std::string::npos)
        field = "value";
      if (!field) continue;
      RaiseError(kWrapError, source,
                 std::string("The ") + field + " of the cell at row " +
                     std::to_string(cell->Row()) + ", column " + std::to_string(cell->Col()) +
                     " of sheet '" + sheet->name() + "' holds " + std::string(what) +
                     " cannot keep.");
    }
  }
}

double LeadingNumber(std::string_view text, size_t* consumed) {
  const std::optional<double> value = formats::workbook::LeadingDecimal(text, consumed);
  // An empty result means the number was out of range; a text with no number still gives a value.
  if (!value) RaiseRuntimeError(kOverflow);
  return *value;
}

namespace {

void AddCell(SheetCollection& sheets, const std::array<std::string_view, 7>& f,
             std::string_view formula, std::string_view value, double format) {
  // The position rounds to a long and must name an existing sheet, or Item raises; row and column
  // round to integers, so "3.6" gives 4.
  Sheet& sheet = sheets.Item(DoubleToLong(LeadingNumber(f[0])));
  Cell& cell =
      sheet.Cells().Add(DoubleToInteger(LeadingNumber(f[1])), DoubleToInteger(LeadingNumber(f[2])));
  // The cell is added before it is filled, so a later setter that raises, such as for a formula
  // that is too long, leaves the cell in the collection.
  cell.SetFormula(std::string(formula));
  cell.SetValue(std::string(value));
  cell.SetFormatRaw(format);
  cell.SetFormat2(LeadingNumber(f[6]));
}

}  // namespace

void AddCellFromLine(SheetCollection& sheets, std::string_view line) {
  const std::array<std::string_view, 7> f = SplitCellLine(line);
  AddCell(sheets, f, f[3], f[4], LeadingNumber(f[5]));
}

namespace {

std::array<std::string_view, 7> CommaFields(std::string_view line) {
  const auto f = tbr_format::SplitCommaCells(line);
  if (!f) RaiseRuntimeError(kTypeMismatch);
  return *f;
}

double CommaFormat(std::string_view field) {
  const double format = LeadingNumber(field);
  // Only a whole number from 0 to 4294967295 is converted as an old file's word; anything else,
  // such as 2.5, passes through as read.
  if (format >= 0 && format <= 4294967295.0 && format == std::trunc(format)) {
    return tbr_format::CommaFormatWord(static_cast<uint32_t>(format));
  }
  return format;
}

}  // namespace

void AddCellFromCommaLine(SheetCollection& sheets, std::string_view line) {
  const auto f = CommaFields(line);
  AddCell(sheets, f, tbr_format::Unquoted(f[3]), tbr_format::Unquoted(f[4]), CommaFormat(f[5]));
}

std::string TabLineOfCommaLine(std::string_view line) {
  const auto f = CommaFields(line);
  std::string out;
  for (size_t i = 0; i < f.size(); ++i) {
    if (i > 0) out += tbr_format::kFieldSeparator;
    // Fields 3 and 4, counting from 0, are the formula and value, and field 5 is the format; the
    // others are copied as written.
    if (i == 3 || i == 4) {
      out += tbr_format::Unquoted(f[i]);
    } else if (i == 5) {
      AppendDesktopNumber(out, CommaFormat(f[i]));
    } else {
      out += f[i];
    }
  }
  return out;
}

}  // namespace brevora::sheet
