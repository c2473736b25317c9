/*
 * Reads an application-info block into a WorkbookHeader plus its category and modified flag.
 * Fields wraps the parsed block and guards every read with Need, which raises 9 once a field's end
 * passes the byte count. Read walks the layout in offset order, so a truncated block reports the
 * first field it cuts. Fields read as signed words go through Fields::Integer instead of a plain
 * cast, and texts are trimmed as they are copied out.
 */
#include "sheet/app_info_reader.h"

#include <span>

#include "core/module_error.h"
#include "core/text_cleanup.h"
#include "formats/workbook/database_format.h"
#include "formats/workbook/workbook_block.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"

namespace brevora::sheet {

namespace workbook_db = formats::workbook::database_format;
using formats::workbook::WorkbookBlock;

namespace {

// The block's fields, each refused (9) when it lies beyond the bytes that were
// there: the fields are taken in the order of their offsets, so the first one
// cut off is the one that raises.
class Fields {
 public:
  // The bytes are parsed with the V8 layout and desktop rules for every accepted version; the byte
  // count is kept apart so Need can test offsets against what was really given.
  explicit Fields(std::string_view bytes)
      : size_(bytes.size()),
        block_(*WorkbookBlock::Parse(
            workbook_db::kV8,
            std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
            formats::workbook::kDesktopBlockRules)) {}

  // Returns the whole block, not the field, so the caller reads the field through a named
  // accessor. Example: offset 2520 with n 4 against 2523 bytes gives 2524 > 2523 and raises 9.
  const WorkbookBlock& Need(size_t offset, size_t n) const {
    if (offset + n > size_) RaiseRuntimeError(kSubscriptOutOfRange);
    return block_;
  }
  // A WORD read as a signed 16-bit value: 6 from 32768 on.
  static int16_t Integer(uint16_t value) {
    // Without this check the cast would turn 32768 into -32768 and the overflow would go unseen.
    if (value > 32767) RaiseRuntimeError(kOverflow);
    return static_cast<int16_t>(value);
  }

 private:
  size_t size_;
  WorkbookBlock block_;
};

std::string Trimmed(std::string_view text) { return core::Trim(text); }

}  // namespace

AppInfoReader::Result AppInfoReader::Read(std::string_view bytes, int16_t version) {
  // The version is checked before any byte is touched, so a wrong version raises even for a short
  // block.
  if (!workbook_db::IsDesktopVersion(version))
    core::RaiseModuleError(core::kNotVersion5Error, "Can only work with Tabulyn 5.0 files.");
  // Both accepted versions are read through this one layout.
  const auto& L = workbook_db::kV8;
  Result r;
  WorkbookHeader& h = r.header;
  const Fields f(bytes);
  // The header word is not checked.
  for (size_t i = 0; i < workbook_db::kSheetSlots; ++i)
    h.SheetNames[i] = Trimmed(
        f.Need(workbook_db::kNamesOffset + i * workbook_db::kNameSize, workbook_db::kNameSize)
            .Name(i));
  // The list ends at the first empty name: a name after a gap has no place.
  h.SheetCount = 1;
  // Slot 0 always counts, even when empty. Example: names "A", "B", "", "D" give SheetCount 2,
  // since the scan stops at slot 2, and "D" is cleared below.
  while (h.SheetCount < static_cast<int16_t>(workbook_db::kSheetSlots) &&
         !h.SheetNames[static_cast<size_t>(h.SheetCount)].empty()) {
    ++h.SheetCount;
  }
  // Entries from SheetCount on are emptied, so the header holds only the counted sheets.
  for (size_t i = static_cast<size_t>(h.SheetCount); i < kSheetEntries; ++i)
    h.SheetNames[i].clear();
  // The sheet-id bytes are never read, only required to be present, so a block ending inside them
  // raises here in offset order.
  f.Need(workbook_db::kSheetIdsOffset, L.properties - workbook_db::kSheetIdsOffset);
  h.Properties = f.Need(L.properties, 4).Properties();
  h.DefaultFormat = f.Need(L.defaultStyleFlags, 4).DefaultStyleFlags();
  {
    const WorkbookBlock& b = f.Need(L.currency, workbook_db::kCurrencySize);
    const char currency[workbook_db::kCurrencySize] = {static_cast<char>(b.Currency(0)),
                                                       static_cast<char>(b.Currency(1))};
    const std::string_view text(currency, workbook_db::kCurrencySize);
    // The text stops at the first NUL, so the field's padding is dropped before trimming.
    h.Currency = Trimmed(text.substr(0, text.find('\0')));
  }
  h.CurrentSheet = Fields::Integer(f.Need(L.currentSheet, 2).CurrentSheet());
  for (size_t e = 0; e < workbook_db::kSheetSlots; ++e) {
    // Each sheet record sits at L.sheets plus its index times the record size; its first eight
    // words are the four frozen settings, then the four current ones, at 2-byte steps.
    const size_t record = L.sheets + e * L.sheet.size;
    SheetParamsEntry& p = h.SheetParams[e];
    for (size_t k = 0; k < 4; ++k)
      p.Frozen[k] = Fields::Integer(f.Need(record + k * 2, 2).Setting(e, k));
    for (size_t k = 0; k < 4; ++k)
      p.Current[k] = Fields::Integer(f.Need(record + (4 + k) * 2, 2).Setting(e, 4 + k));
    p.OverflowColumn = Fields::Integer(f.Need(record + L.sheet.setting, 2).SheetSetting(e));
    p.Fixed47 = Fields::Integer(f.Need(record + L.sheet.defaultWidth, 2).DefaultWidth(e));
    for (size_t j = 0; j < L.sheet.widthCount; ++j)
      p.ColumnWidths[j] = Fields::Integer(f.Need(record + L.sheet.widths + j * 2, 2).Width(e, j));
    // The record's last word is required but not read.
    f.Need(record + L.sheet.lastWord, 2);
  }
  // Reserved fields still pass through Need, so truncation inside them is reported in its place in
  // the order.
  f.Need(L.reservedDoubles, 8);
  r.category = f.Need(L.categoryId, 1).CategoryId();
  // Any nonzero byte counts as modified.
  r.modified = f.Need(L.modified, 1).Modified() != 0;
  f.Need(L.reservedWord, 2);
  for (size_t i = 0; i < workbook_db::kStyleCount; ++i) {
    const formats::workbook::BlockStyle style =
        f.Need(L.styles + i * workbook_db::kStyleSize, workbook_db::kStyleSize).Style(i);
    h.Styles[i].Format = style.flags;
    h.Styles[i].Name = Trimmed(style.name);
  }
  h.Extra = f.Need(L.userStyleCount, 2).UserStyleCount();
  f.Need(L.userStyleCount + 2, 2);
  h.LinkedFileName = Trimmed(f.Need(L.linkPath, workbook_db::kLinkPathSize).LinkPath());
  h.SyncMethod = Fields::Integer(f.Need(L.linkMethod, 2).LinkMethod());
  h.SyncOption = Fields::Integer(f.Need(L.linkOption, 2).LinkOption());
  h.LinkedFileTime = f.Need(L.linkDate, 4).LinkDate();
  return r;
}

}  // namespace brevora::sheet
