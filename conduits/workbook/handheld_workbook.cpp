/*
 * Implements the handheld workbook database classes. block_ holds the app-info block in the
 * class's layout, and form_ holds the cell form. ReadAppInfo replaces block_ with the parsed block
 * only when it parses, and WriteAppInfo writes it back. Cells travel as one NUL-terminated line
 * per record. The header copy methods move names, sheet settings, widths, styles and link fields
 * between block_ and the two header structs, correcting out-of-range widths and settings on the
 * way in. CountSheets and the header copies read block_, so the block is read or defaulted first,
 * and HandheldWorkbookFor picks the class from the version.
 */
#include "conduits/workbook/handheld_workbook.h"

#include <algorithm>
#include <cstring>

#include "formats/workbook/database_format.h"
#include "hotsync/sync_manager.h"

namespace brevora::tabrel {
using namespace formats::workbook;
namespace workbook_db = formats::workbook::database_format;
namespace {

// Valid column widths are 10 to 145; sheet settings above 9 become 4, and out-of-range default
// widths become 47.
constexpr uint16_t kMinWidth = 10;
constexpr uint16_t kMaxWidth = 145;
constexpr uint16_t kMaxSetting = 9;
constexpr uint16_t kSettingFallback = 4;
constexpr uint16_t kDefaultWidth = 47;
// A record, the cell line plus its NUL, may hold at most 0xFFFF bytes.
constexpr std::size_t kMaxRecord = 0xFFFF;

uint16_t ClampWidth(uint16_t w, uint16_t outside) {
  // Keeps `w` only inside 10 to 145: ClampWidth(9, 0) is 0, ClampWidth(145, 0) is 145 and
  // ClampWidth(146, 47) is 47.
  return w < kMinWidth || w > kMaxWidth ? outside : w;
}

// The sheets of either header image into the block: their settings, and the
// widths and last word where the block's layout has them (a V4 block keeps
// byte settings and no widths of its own). `alsoCopy` copies what one image
// alone holds of a sheet.
template <typename Sheets, typename AlsoCopy>
void CopySheets(WorkbookBlock& block, const Sheets& sheets, AlsoCopy alsoCopy) {
  const bool v4 = block.layout().sheet.byteSettings;
  for (std::size_t slot = 0; slot < workbook_db::kSheetSlots; ++slot) {
    const auto& s = sheets[slot];
    for (std::size_t k = 0; k < workbook_db::kSettings; ++k)
      block.SetSetting(slot, k, s.settings[k]);
    // Runs before the layout branch, so `alsoCopy` copies for a V4 block too.
    alsoCopy(slot, s);
    if (v4) {
      // A V4 block takes the sheet setting unchecked and has no per-sheet widths or last word.
      block.SetSheetSetting(slot, s.setting);
      continue;
    }
    // A setting of 12 becomes 4; 9 stays.
    block.SetSheetSetting(slot, s.setting > kMaxSetting ? kSettingFallback : s.setting);
    block.SetDefaultWidth(slot, ClampWidth(s.defaultWidth, kDefaultWidth));
    for (std::size_t i = 0; i < s.widths.size(); ++i)
      block.SetWidth(slot, i, ClampWidth(s.widths[i], 0));
    block.SetLastWord(slot, s.lastWord);
  }
  if (v4) {
    // The V4 block's workbook-wide column widths are zeroed, since the headers carry none to copy.
    for (std::size_t i = 0; i < workbook_db::kV4ColumnWidths; ++i) block.SetColumnWidth(i, 0);
  }
}

}  // namespace

HandheldWorkbook::HandheldWorkbook(uint16_t version, const workbook_db::BlockLayout& layout,
                                   CellForm form)
    : ProductDatabase(hotsync::SyncCode(workbook_db::kCreator),
                      hotsync::SyncCode(workbook_db::kType), version),
      block_(layout),
      form_(form) {}

// The version argument is unused here; the block is parsed with the layout this class was built
// with.
bool HandheldWorkbook::ReadAppInfo(uint16_t) {
  const auto bytes = ReadAppInfoBlock();
  if (!bytes) return false;
  auto block = WorkbookBlock::Parse(block_.layout(), *bytes);
  if (!block) return false;
  // On a failed read block_ keeps its previous contents.
  block_ = std::move(*block);
  return true;
}

bool HandheldWorkbook::WriteAppInfo() { return WriteAppInfoBlock(block_.bytes()); }

void HandheldWorkbook::InitDefaults(uint8_t categoryId) {
  // The defaults follow the database's version and the given category ID.
  block_ = WorkbookBlock::Defaults(version(), categoryId);
}

bool HandheldWorkbook::IsServerSync() const {
  // Server sync needs a layout that has a link path (not kNone) and the server-sync bit in the
  // properties.
  return block_.layout().linkPath != workbook_db::kNone &&
         (block_.Properties() & workbook_db::kServerSyncBit) != 0;
}

HandheldWorkbook::CellRead HandheldWorkbook::ReadNextCell(CellRecord& cell, std::string& problem) {
  Record record;
  switch (ReadNextRecord(record)) {
    case NextRecord::Read:
      break;
    case NextRecord::End:
      return CellRead::End;
    case NextRecord::Failed:
      return CellRead::Failed;
  }
  const auto* text = reinterpret_cast<const char*>(record.data.data());
  // The text ends at the first NUL or at the record's end, whichever comes first.
  const std::string_view line(text, strnlen(text, record.data.size()));
  auto parsed = ParseCell(line, form_, problem);
  if (!parsed) {
    // The problem is prefixed with cursor() - 1, e.g. "record 4: the row is not a number.".
    problem = "record " + std::to_string(cursor() - 1) + ": " + problem;
    return CellRead::Bad;
  }
  // TAB-form sheet numbers count empty name slots, so they are renumbered: with slot 1 empty and
  // slot 2 named, sheet 3 becomes 2.
  if (form_ == CellForm::Tab) parsed->sheet = CountSheets(parsed->sheet);
  cell = std::move(*parsed);
  return CellRead::Cell;
}

bool HandheldWorkbook::SetNextCell(const CellRecord& cell) {
  std::string line = FormatCell(cell, form_);
  // Leaves room for the NUL terminator that ReadNextCell's strnlen looks for.
  if (line.size() + 1 > kMaxRecord) return false;
  std::vector<uint8_t> data(line.begin(), line.end());
  data.push_back(0);
  return AppendRecord(data);
}

int32_t HandheldWorkbook::CountSheets(int32_t sheet) const {
  int32_t empty = 0;
  // Checks slots 1 to sheet - 1 and never past the last slot; slot 0 is never counted, and a sheet
  // of 1 or less comes back unchanged.
  for (int32_t slot = 1; slot < sheet && slot < static_cast<int32_t>(workbook_db::kSheetSlots);
       ++slot) {
    if (block_.Name(static_cast<std::size_t>(slot)).empty()) ++empty;
  }
  return sheet - empty;
}

template <class Header>
void HandheldWorkbook::CopyCommonTo(Header& h) const {
  h.versionText = std::to_string(version());
  h.names = {};
  h.sheetCount = 0;
  // With names "A", "", "C", a V4 block gives names {"A"} and a count of 1; the other layouts give
  // all three slots and a count of 2.
  if (block_.layout().sheet.byteSettings) {
    // Version 4: the names up to the first empty slot.
    for (std::size_t slot = 0; slot < workbook_db::kSheetSlots; ++slot) {
      std::string name = block_.Name(slot);
      if (name.empty()) break;
      h.names[slot] = std::move(name);
      ++h.sheetCount;
    }
  } else {
    for (std::size_t slot = 0; slot < workbook_db::kSheetSlots; ++slot) {
      h.names[slot] = block_.Name(slot);
      if (!h.names[slot].empty()) ++h.sheetCount;
    }
  }
  h.properties = block_.Properties();
  h.currentSheet = block_.CurrentSheet();
  h.defaultStyleFlags = block_.DefaultStyleFlags();
  h.userStyleCount = block_.UserStyleCount();
  h.currency = static_cast<char>(block_.Currency(0));
  h.secondChar = static_cast<char>(block_.Currency(1));
  for (std::size_t i = 0; i < workbook_db::kStyleCount; ++i) h.styles[i] = block_.Style(i);
  // A header filled from a block is marked valid, so CopyHeaderFrom will take its sheets and
  // styles back.
  h.valid = true;
}

void HandheldWorkbook::CopyHeaderTo(ConduitWorkbookHeader& h) const {
  CopyCommonTo(h);
  const bool v4 = block_.layout().sheet.byteSettings;
  for (std::size_t slot = 0; slot < workbook_db::kSheetSlots; ++slot) {
    SheetRecordV5& s = h.sheets[slot];
    for (std::size_t k = 0; k < workbook_db::kSettings; ++k)
      s.settings[k] = block_.Setting(slot, k);
    // Only the ConduitWorkbookHeader sheet record carries the two doubles.
    s.doubles = {block_.SheetDouble(slot, 0), block_.SheetDouble(slot, 1)};
    s.setting = block_.SheetSetting(slot);
    // V4 blocks have no per-sheet default width or last word, so 47 and 0 stand in.
    s.defaultWidth = v4 ? kDefaultWidth : block_.DefaultWidth(slot);
    for (std::size_t i = 0; i < s.widths.size(); ++i) s.widths[i] = block_.Width(slot, i);
    s.lastWord = v4 ? 0 : block_.LastWord(slot);
  }
}

void HandheldWorkbook::CopyHeaderTo(ConduitWorkbookHeaderV8& h) const {
  CopyCommonTo(h);
  const bool v4 = block_.layout().sheet.byteSettings;
  for (std::size_t slot = 0; slot < workbook_db::kSheetSlots; ++slot) {
    SheetRecordV8& s = h.sheets[slot];
    for (std::size_t k = 0; k < workbook_db::kSettings; ++k)
      s.settings[k] = block_.Setting(slot, k);
    s.setting = block_.SheetSetting(slot);
    s.defaultWidth = v4 ? kDefaultWidth : block_.DefaultWidth(slot);
    for (std::size_t i = 0; i < s.widths.size(); ++i) s.widths[i] = block_.Width(slot, i);
    s.lastWord = v4 ? 0 : block_.LastWord(slot);
  }
  // Only the V8 header carries the link fields.
  h.linkPath = block_.LinkPath();
  h.linkMethod = block_.LinkMethod();
  h.linkOption = block_.LinkOption();
  h.linkDate = block_.LinkDate();
}

template <class Header>
void HandheldWorkbook::CopyCommonFrom(const Header& h) {
  block_.SetProperties(h.properties);
  // Names and sheets are set by the callers; this copies only the workbook-wide fields.
  block_.SetCurrentSheet(static_cast<uint16_t>(h.currentSheet));
  block_.SetDefaultStyleFlags(h.defaultStyleFlags);
  block_.SetUserStyleCount(h.userStyleCount);
  block_.SetCurrency(0, static_cast<uint8_t>(h.currency));
  block_.SetCurrency(1, static_cast<uint8_t>(h.secondChar));
  for (std::size_t i = 0; i < workbook_db::kStyleCount; ++i) block_.SetStyle(i, h.styles[i]);
}

bool HandheldWorkbook::CopyHeaderFrom(const ConduitWorkbookHeader& h) {
  // Every name slot is written even from an invalid header, which then leaves the rest of the
  // block untouched.
  for (std::size_t slot = 0; slot < workbook_db::kSheetSlots; ++slot)
    block_.SetName(slot, h.names[slot]);
  if (!h.valid) return true;
  // The two sheet doubles exist only in this header's sheet record, so they are copied through the
  // hook.
  CopySheets(block_, h.sheets, [this](std::size_t slot, const SheetRecordV5& s) {
    block_.SetSheetDouble(slot, 0, s.doubles[0]);
    block_.SetSheetDouble(slot, 1, s.doubles[1]);
  });
  CopyCommonFrom(h);
  return true;
}

bool HandheldWorkbook::CopyHeaderFrom(const ConduitWorkbookHeaderV8& h) {
  for (std::size_t slot = 0; slot < workbook_db::kSheetSlots; ++slot)
    block_.SetName(slot, h.names[slot]);
  if (!h.valid) return true;
  CopySheets(block_, h.sheets, [](std::size_t, const SheetRecordV8&) {});
  CopyCommonFrom(h);
  // A link path that doesn't fit fails the copy after the names, sheets and common fields are
  // already in the block.
  if (!block_.SetLinkPath(h.linkPath)) return false;
  block_.SetLinkMethod(h.linkMethod);
  block_.SetLinkOption(h.linkOption);
  block_.SetLinkDate(h.linkDate);
  return true;
}

HandheldWorkbookV4::HandheldWorkbookV4(uint16_t version)
    : HandheldWorkbook(version, workbook_db::kV4, CellForm::Comma) {}

bool HandheldWorkbookV4::ReadAppInfo(uint16_t version) {
  if (version == 4) return HandheldWorkbook::ReadAppInfo(version);
  // Version 4 reads the V4 layout directly, and version 0 is converted through FromVersion0. Any
  // other version reads nothing and keeps the constructed block.
  if (version != 0) return false;
  const auto bytes = ReadAppInfoBlock();
  if (!bytes) return false;
  auto block = WorkbookBlock::FromVersion0(*bytes);
  if (!block) return false;
  this->block() = std::move(*block);
  return true;
}

HandheldWorkbookV5::HandheldWorkbookV5(uint16_t version)
    : HandheldWorkbook(version, workbook_db::kV5, version == 5 ? CellForm::Comma : CellForm::Tab) {}

HandheldWorkbookV8::HandheldWorkbookV8(uint16_t version)
    : HandheldWorkbook(version, workbook_db::kV8, CellForm::Tab) {}

// 5, 6 and 7 each get their own class, and 8 and 9 get V8 with the version kept. All others,
// including 0, 4, 3 or 10, get V4, whose ReadAppInfo accepts only 4 and 0.
std::unique_ptr<HandheldWorkbook> HandheldWorkbookFor(uint16_t version) {
  switch (version) {
    case 5:
      return std::make_unique<HandheldWorkbookV5>();
    case 6:
      return std::make_unique<HandheldWorkbookV6>();
    case 7:
      return std::make_unique<HandheldWorkbookV7>();
    case 8:
    case 9:
      return std::make_unique<HandheldWorkbookV8>(version);
    default:
      return std::make_unique<HandheldWorkbookV4>(version);
  }
}

}  // namespace brevora::tabrel
