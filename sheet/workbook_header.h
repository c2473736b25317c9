#pragma once
// WorkbookHeader: the in-memory image of everything a workbook file stores
// besides its cells (formats/workbook/header_record.h, where its readers and
// writers of bytes live too). Every reader fills one and applies it to the rest
// of the WorkbookModel (HeaderToModel, sheet/workbook_model.h); every writer
// fills one from the model (HeaderFromModel) and writes it.
#include "formats/workbook/header_record.h"

namespace brevora::sheet {

using WorkbookHeader = formats::workbook::HeaderRecord;
using formats::workbook::DefaultHeader;
using formats::workbook::DefaultStyles;
using formats::workbook::kClipboardSheet;
using formats::workbook::kDefaultExtra;
using formats::workbook::kDefaultFormat;
using formats::workbook::kDefaultProperties;
using formats::workbook::kEditStylesSlot;
using formats::workbook::kFixed47;
using formats::workbook::kHeaderWidths;
using formats::workbook::kLoadedStyleSlots;
using formats::workbook::kSheetEntries;
using formats::workbook::kStyleSlots;
using formats::workbook::SheetParamsEntry;
using formats::workbook::StyleSlot;

}  // namespace brevora::sheet
