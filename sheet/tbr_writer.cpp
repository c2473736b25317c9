/*
 * Writes a desktop workbook's text into a string owned by the caller. The header comes from the
 * formats helper, then one CR LF line per cell, tagged with its sheet's 1-based position. The
 * static CheckTexts runs before any writing: it raises on the first header text or cell text that
 * the file layout cannot hold.
 */
#include "sheet/tbr_writer.h"

#include "formats/workbook/cell_record.h"
#include "formats/workbook/tbr_writer.h"
#include "platform/error/error.h"
#include "sheet/cell_line.h"

namespace brevora::sheet {

namespace {

constexpr const char* kCheckSource = "Workbook.CheckTexts";

void CheckQuoted(std::string_view what, std::string_view text) {
  // Any one of double quote, CR or LF rejects the text, and the message quotes it unchanged.
  if (text.find_first_of("\"\r\n") != std::string_view::npos) {
    RaiseError(kWrapError, kCheckSource,
               "The " + std::string(what) + " '" + std::string(text) +
                   "' holds a double quote or a line break, which a workbook file cannot keep.");
  }
}

}  // namespace

void TbrWriter::WriteHeader(const WorkbookHeader& header, bool modified, int16_t currentSheet) {
  formats::workbook::AppendDesktopTbrHeader(out_, header, modified, currentSheet);
}

void TbrWriter::WriteCells(const SheetCollection& sheets) {
  // The position is raised before a sheet's cells are written, so the first sheet's cells carry 1
  // and the third sheet's carry 3. A sheet with no cells still uses up a position.
  int32_t position = 0;
  for (const Ref<Sheet>& sheet : sheets) {
    ++position;
    for (const Ref<Cell>& cell : sheet->Cells()) {
      AppendCellLine(out_, position, *cell);
      LineEnd();
    }
  }
}

void TbrWriter::WriteLine(std::string_view line) {
  out_ += line;
  LineEnd();
}

void TbrWriter::CheckTexts(const WorkbookHeader& header, const SheetCollection& sheets) {
  CheckQuoted("linked file name", header.LinkedFileName);
  CheckQuoted("currency", header.Currency);
  for (const StyleSlot& slot : header.Styles) CheckQuoted("style name", slot.Name);
  // Both bounds apply, so a SheetCount larger than kSheetEntries never indexes past SheetNames,
  // and a count of zero or less checks no names.
  for (int16_t i = 0; i < header.SheetCount && i < static_cast<int16_t>(kSheetEntries); ++i) {
    CheckQuoted("sheet name", header.SheetNames[static_cast<size_t>(i)]);
  }
  // Cells are checked after the header, so a bad header text is reported before any bad cell.
  CheckCellTexts(sheets, formats::workbook::kDesktopFileRefused, kCheckSource,
                 "a tab or a line break, which a workbook file");
}

}  // namespace brevora::sheet
