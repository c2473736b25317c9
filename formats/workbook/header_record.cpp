/*
 * Resets a workbook HeaderRecord to its defaults. DefaultStyles clears every style slot, copies
 * the nine default styles into the first slots and puts kEditStylesSlot in the last. DefaultHeader
 * clears the whole record, sets the default fields, fills the styles and names sheet 0 as the
 * clipboard sheet.
 */
#include "formats/workbook/header_record.h"

namespace brevora::formats::workbook {

void DefaultStyles(std::array<StyleSlot, kStyleSlots>& styles) {
  static const StyleSlot defaults[] = {{65, "Text"},
                                       {72, "Bold Text"},
                                       {4026531874.0, "Number"},
                                       {536875138, "Money"},
                                       {4026532354.0, "Percentage"},
                                       {76, "Col Header"},
                                       {1026, "Date"},
                                       {2050, "Time"},
                                       {3074, "Date & Time"}};
  // Clearing first leaves every slot between the nine defaults and the last one empty.
  styles = {};
  for (size_t i = 0; i < std::size(defaults); ++i) styles[i] = defaults[i];
  styles[kStyleSlots - 1] = {0, kEditStylesSlot};
}

void DefaultHeader(HeaderRecord& header) {
  header = HeaderRecord{};
  header.DefaultFormat = kDefaultFormat;
  header.CurrentSheet = 1;
  header.Properties = kDefaultProperties;
  header.Extra = kDefaultExtra;
  header.Currency = "$";
  DefaultStyles(header.Styles);
  // Entry 0 is skipped, so the clipboard sheet's offsets stay 0.
  for (size_t i = 1; i < kSheetEntries; ++i) {
    header.SheetParams[i].Current[2] = 1;  // offsetX
    header.SheetParams[i].Current[3] = 1;  // offsetY
  }
  header.SheetNames[0] = kClipboardSheet;
  header.SheetNames[1] = "Sheet1";
  // The count of 2 covers both the clipboard sheet and Sheet1.
  header.SheetCount = 2;
}

}  // namespace brevora::formats::workbook
