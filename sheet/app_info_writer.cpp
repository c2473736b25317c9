/*
 * Builds the application-info block from a WorkbookHeader by filling a fresh V8-layout
 * WorkbookBlock field by field, then returns its bytes as a string. Numbers bound for DWORD fields
 * go through DWordOf, which reuses the big-endian byte helper, so values that do not fit raise
 * there. Values for 16-bit fields keep only their low bits, with no check. Texts are cut to their
 * field and trimmed, and FixLength gives the NUL-padded fixed-width form.
 */
#include "sheet/app_info_writer.h"

#include "core/module_error.h"
#include "core/number_text.h"
#include "core/text_cleanup.h"
#include "formats/workbook/database_format.h"
#include "formats/workbook/workbook_block.h"
#include "platform/automation/convert.h"
#include "platform/error/error.h"

namespace brevora::sheet {

namespace workbook_db = formats::workbook::database_format;
using formats::workbook::WorkbookBlock;

namespace {

// A number as a DWORD field holds it; 6 when it does not fit (as
// core::BigEndianBytes32 rounds and refuses).
uint32_t DWordOf(double value) {
  const std::string bytes = core::BigEndianBytes32(value);
  uint32_t v = 0;
  // Rebuilds the integer most significant byte first: bytes 00 00 01 02 give 0x102, which is 258.
  for (char c : bytes) v = (v << 8) | static_cast<uint8_t>(c);
  return v;
}

// A 16-bit field keeps the low 16 bits.
uint16_t WordOf(int32_t value) { return static_cast<uint16_t>(static_cast<uint32_t>(value)); }

// A text as the block's fixed text fields keep it: cut to `n`, blanks removed.
std::string FixedText(std::string_view text, size_t n) { return core::Trim(text.substr(0, n)); }

}  // namespace

std::string AppInfoWriter::FixLength(std::string_view text, size_t n) {
  std::string fixed = FixedText(text, n);
  // Pads with NULs to n + 1 bytes: "Plan" with n 6 becomes "Plan" and three NULs, always leaving
  // at least one NUL.
  fixed.resize(n + 1, '\0');
  return fixed;
}

std::string AppInfoWriter::Build(const WorkbookHeader& header, int16_t version, int16_t category,
                                 bool modified) {
  if (!workbook_db::IsDesktopVersion(version))
    core::RaiseModuleError(core::kNotVersion5Error, "Can only work with Tabulyn 5.0 files.");
  // Both accepted versions are written with this one layout; the version only gates the call.
  WorkbookBlock b(workbook_db::kV8);
  b.SetHeaderWord(workbook_db::kHeaderWord);
  for (size_t i = 0; i < workbook_db::kSheetSlots; ++i)
    b.SetName(i, FixedText(header.SheetNames[i], workbook_db::kMaxNameLength));
  for (size_t i = 0; i < workbook_db::kSheetSlots; ++i)
    b.SetSheetId(i, static_cast<uint8_t>(i + 1));
  b.SetProperties(DWordOf(header.Properties));
  b.SetDefaultStyleFlags(DWordOf(header.DefaultFormat));
  const std::string currency = header.Currency.substr(0, workbook_db::kCurrencySize);
  // Only as many currency bytes as the text has are set; the rest stay as the block was built.
  for (size_t i = 0; i < currency.size(); ++i) b.SetCurrency(i, static_cast<uint8_t>(currency[i]));
  b.SetCurrentSheet(WordOf(header.CurrentSheet));
  for (size_t e = 0; e < workbook_db::kSheetSlots; ++e) {
    const SheetParamsEntry& p = header.SheetParams[e];
    for (size_t k = 0; k < 4; ++k) b.SetSetting(e, k, WordOf(p.Frozen[k]));
    for (size_t k = 0; k < 4; ++k) b.SetSetting(e, 4 + k, WordOf(p.Current[k]));
    b.SetSheetSetting(e, WordOf(p.OverflowColumn));
    b.SetDefaultWidth(e, WordOf(p.Fixed47));
    for (size_t j = 0; j < workbook_db::kV8.sheet.widthCount; ++j)
      b.SetWidth(e, j, WordOf(p.ColumnWidths[j]));
  }
  // core::ByteChar turns the category into one byte, and it is there that a category too big for a
  // byte raises.
  b.SetCategoryId(static_cast<uint8_t>(core::ByteChar(category)[0]));
  b.SetModified(modified ? workbook_db::kDesktopModifiedByte : 0);
  for (size_t i = 0; i < workbook_db::kStyleCount; ++i) {
    const StyleSlot& slot = header.Styles[i];
    // Style names are cut one byte shorter than their field.
    b.SetStyle(i, {DWordOf(slot.Format), FixedText(slot.Name, workbook_db::kStyleNameSize - 1)});
  }
  // Extra is first rounded to a long, then only its low 16 bits are kept.
  b.SetUserStyleCount(WordOf(DoubleToLong(header.Extra)));
  b.SetLinkPathCut(FixedText(header.LinkedFileName, workbook_db::kLinkPathSize - 1));
  b.SetLinkMethod(WordOf(header.SyncMethod));
  b.SetLinkOption(WordOf(header.SyncOption));
  b.SetLinkDate(DWordOf(header.LinkedFileTime));
  return std::string(b.bytes().begin(), b.bytes().end());
}

}  // namespace brevora::sheet
