/*
 * Holds a database's application-info block as a byte image sized by one of the version layouts,
 * with each field at a layout offset. Parse copies caller bytes into a zeroed image and refuses a
 * block its rules refuse; FromVersion0 moves a version-0 block into the version-4 layout; Defaults
 * builds a new database's block. The accessors read and write words high byte first, except
 * LastWord, which is low byte first. Fields a layout lacks, marked kNone, read as zero or empty,
 * and writes to them do nothing. The block keeps a pointer to its layout, so the layout must
 * outlive it.
 */
#include "formats/workbook/workbook_block.h"

#include <algorithm>
#include <cstring>

namespace brevora::formats::workbook {
namespace workbook_db = database_format;
namespace {

// One style row of the tables below, which Defaults copies into the block's style slots.
struct DefaultStyle {
  uint32_t flags;
  const char* name;
};

// Style tables of new databases: versions 4, 5, 8, 9; versions 6 and 7.
constexpr DefaultStyle kStyles[] = {
    {0x41, "Text"},        {0x48, "Bold Text"},        {0x10000022, "Number"},
    {0x20001082, "Money"}, {0x20000202, "Percentage"}, {0x4C, "Col Header"}};
// Indexed with kStyles' size at the style loop in Defaults, so both tables must keep the same
// length.
constexpr DefaultStyle kStyles67[] = {
    {0x41, "Text"},        {0x48, "Bold Text"},        {0xF0000022, "Number"},
    {0x20001082, "Money"}, {0xF0000202, "Percentage"}, {0x4C, "Col Header"}};
// Written after the six base styles, in version 7 only.
constexpr DefaultStyle kDateStyles7[] = {{0x402, "Date"}, {0x802, "Time"}, {0xC02, "Date & Time"}};
// Defaults puts this name, with zero flags, in the last style slot.
constexpr const char* kEditStyles = "Edit Styles...";
// Written only into layouts that have a columnWidths field.
constexpr uint16_t kV4Widths[workbook_db::kV4ColumnWidths] = {16, 48, 48, 48, 16,
                                                              16, 16, 16, 16, 16};
// Written into every sheet slot by Defaults.
constexpr uint16_t kDefaultSettings[workbook_db::kSettings] = {0, 0, 0, 0, 0, 0, 1, 1};
constexpr uint16_t kDefaultSheetSetting = 4;
constexpr uint16_t kDefaultColumnWidth = 47;

}  // namespace

// Versions 5 to 7 map to kV5 and 8 to 9 map to kV8; every other value, 0 and 10 included, falls to
// kV4.
const WorkbookBlock::Layout& WorkbookBlock::LayoutOf(uint16_t version) {
  if (version >= 5 && version <= 7) return workbook_db::kV5;
  if (version == 8 || version == 9) return workbook_db::kV8;
  return workbook_db::kV4;
}

// Starts zero-filled, which Parse relies on to pad a short block.
WorkbookBlock::WorkbookBlock(const Layout& layout) : layout_(&layout), bytes_(layout.size, 0) {}

std::optional<WorkbookBlock> WorkbookBlock::Parse(const Layout& layout,
                                                  std::span<const uint8_t> bytes) {
  // Uses the conduit rules.
  return Parse(layout, bytes, kConduitBlockRules);
}

std::optional<WorkbookBlock> WorkbookBlock::Parse(const Layout& layout,
                                                  std::span<const uint8_t> bytes,
                                                  const Rules& rules) {
  // A short block is refused unless the rules zero-fill it. A long one may exceed the layout by at
  // most maxPadding bytes, which copy_n then drops: under the conduit rules kV8.size + 3 passes
  // and kV8.size + 4 is refused.
  if (bytes.size() < layout.size && !rules.shortZeroFilled) return std::nullopt;
  if (bytes.size() > layout.size && bytes.size() - layout.size > rules.maxPadding)
    return std::nullopt;
  WorkbookBlock block(layout);
  std::copy_n(bytes.begin(), std::min(bytes.size(), layout.size), block.bytes_.begin());
  // Refused when no NUL lies within the link path's kLinkPathSize bytes.
  if (rules.linkPathEnds && layout.linkPath != workbook_db::kNone &&
      std::find(block.bytes_.begin() + layout.linkPath,
                block.bytes_.begin() + layout.linkPath + workbook_db::kLinkPathSize, uint8_t{0}) ==
          block.bytes_.begin() + layout.linkPath + workbook_db::kLinkPathSize) {
    return std::nullopt;
  }
  // Only word settings are checked; any value above kSettingCeiling is replaced by 1.
  if (rules.clampSettings && !layout.sheet.byteSettings) {
    for (std::size_t slot = 0; slot < workbook_db::kSheetSlots; ++slot) {
      for (std::size_t k = 0; k < workbook_db::kSettings; ++k) {
        if (block.Setting(slot, k) > workbook_db::kSettingCeiling) block.SetSetting(slot, k, 1);
      }
    }
  }
  return block;
}

std::optional<WorkbookBlock> WorkbookBlock::FromVersion0(std::span<const uint8_t> bytes) {
  // Length is checked against the conduit's padding limit whatever side asks.
  if (bytes.size() < workbook_db::kV0Size ||
      bytes.size() > workbook_db::kV0Size + kConduitBlockRules.maxPadding)
    return std::nullopt;
  // Starts from version-4 defaults with category 0, so any field not copied below keeps its
  // default.
  WorkbookBlock block = Defaults(4, 0);
  auto copy = [&](std::size_t from, std::size_t count, std::size_t to) {
    std::copy_n(bytes.begin() + from, count, block.bytes_.begin() + to);
  };
  // Header word, names, sheet IDs and the last sheet ID lie where they lie in
  // the version-4 block.
  copy(0, workbook_db::kLastSheetIdOffset + 1, 0);
  copy(workbook_db::kV0ColumnWidths, 2 * workbook_db::kV4ColumnWidths,
       workbook_db::kV4.columnWidths);
  copy(workbook_db::kV0Properties, 4, workbook_db::kV4.properties);
  copy(workbook_db::kV0CategoryId, 1, workbook_db::kV4.categoryId);
  copy(workbook_db::kV0DefaultStyleFlags, 4, workbook_db::kV4.defaultStyleFlags);
  // Four bytes land four bytes into the version-4 reservedDoubles field.
  copy(workbook_db::kV0Double, 4, workbook_db::kV4.reservedDoubles + 4);
  block.SetModified(0);
  return block;
}

WorkbookBlock WorkbookBlock::Defaults(uint16_t version, uint8_t categoryId) {
  WorkbookBlock b(LayoutOf(version));
  // Versions 6 and 7 differ in sheet 1's name, the default style flags and the style table.
  const bool sixOrSeven = version == 6 || version == 7;
  b.SetHeaderWord(workbook_db::kHeaderWord);
  b.SetName(0, "Clipboard");
  b.SetName(1, sixOrSeven ? "Sheet1" : "01 Sheet1");
  for (std::size_t slot = 0; slot < workbook_db::kSheetSlots; ++slot)
    b.SetSheetId(slot, static_cast<uint8_t>(slot));
  b.SetLastSheetId(1);
  if (b.layout_->columnWidths != workbook_db::kNone) {
    for (std::size_t i = 0; i < workbook_db::kV4ColumnWidths; ++i)
      b.SetColumnWidth(i, kV4Widths[i]);
  }
  b.SetProperties(22);
  b.SetDefaultStyleFlags(sixOrSeven ? 0xF0000022 : 0x10000022);
  b.SetCurrency(0, '$');
  b.SetCurrentSheet(1);
  for (std::size_t slot = 0; slot < workbook_db::kSheetSlots; ++slot) {
    for (std::size_t k = 0; k < workbook_db::kSettings; ++k)
      b.SetSetting(slot, k, kDefaultSettings[k]);
    b.SetSheetSetting(slot, kDefaultSheetSetting);
    b.SetDefaultWidth(slot, kDefaultColumnWidth);
  }
  b.SetCategoryId(categoryId);
  for (std::size_t i = 0; i < std::size(kStyles); ++i) {
    const DefaultStyle& s = sixOrSeven ? kStyles67[i] : kStyles[i];
    b.SetStyle(i, {s.flags, s.name});
  }
  if (version == 7) {
    for (std::size_t i = 0; i < std::size(kDateStyles7); ++i) {
      b.SetStyle(std::size(kStyles) + i, {kDateStyles7[i].flags, kDateStyles7[i].name});
    }
  }
  // The last slot holds kEditStyles whatever the version; slots between the written styles and it
  // stay zero.
  b.SetStyle(workbook_db::kStyleCount - 1, {0, kEditStyles});
  b.SetUserStyleCount(2);
  return b;
}

std::string WorkbookBlock::Name(std::size_t slot) const {
  if (slot >= workbook_db::kSheetSlots) return {};
  const auto* start = reinterpret_cast<const char*>(bytes_.data() + workbook_db::kNamesOffset +
                                                    slot * workbook_db::kNameSize);
  // strnlen bounds the read, so a name filling all kNameSize bytes without a NUL comes back whole.
  return std::string(start, strnlen(start, workbook_db::kNameSize));
}

void WorkbookBlock::SetName(std::size_t slot, std::string_view name) {
  if (slot >= workbook_db::kSheetSlots) return;
  uint8_t* start = bytes_.data() + workbook_db::kNamesOffset + slot * workbook_db::kNameSize;
  // The slot is cleared first, and the name is cut to kMaxNameLength bytes.
  std::fill_n(start, workbook_db::kNameSize, 0);
  std::copy_n(name.begin(), std::min(name.size(), workbook_db::kMaxNameLength), start);
}

BlockStyle WorkbookBlock::Style(std::size_t i) const {
  if (i >= workbook_db::kStyleCount) return {};
  // Each style entry holds a high-byte-first DWord of flags followed at byte 4 by a name of at
  // most kStyleNameSize bytes.
  const std::size_t at = layout_->styles + i * workbook_db::kStyleSize;
  const auto* name = reinterpret_cast<const char*>(bytes_.data() + at + 4);
  return {DWord(at), std::string(name, strnlen(name, workbook_db::kStyleNameSize))};
}

void WorkbookBlock::SetStyle(std::size_t i, const BlockStyle& style) {
  if (i >= workbook_db::kStyleCount) return;
  const std::size_t at = layout_->styles + i * workbook_db::kStyleSize;
  SetDWord(at, style.flags);
  uint8_t* name = bytes_.data() + at + 4;
  std::fill_n(name, workbook_db::kStyleNameSize, 0);
  // Cut to kStyleNameSize - 1 bytes so at least one NUL stays.
  std::copy_n(style.name.begin(), std::min(style.name.size(), workbook_db::kStyleNameSize - 1),
              name);
}

std::size_t WorkbookBlock::SheetField(std::size_t slot, std::size_t field) const {
  // kNone, for a bad slot or a field the layout lacks, makes Word, SetWord and the other accessors
  // return 0 or do nothing.
  if (slot >= workbook_db::kSheetSlots || field == workbook_db::kNone) return workbook_db::kNone;
  return layout_->sheets + slot * layout_->sheet.size + field;
}

uint16_t WorkbookBlock::Setting(std::size_t slot, std::size_t k) const {
  if (k >= workbook_db::kSettings) return 0;
  // In byte layouts setting k is the byte at offset k of the sheet entry; otherwise it is the word
  // at 2 * k.
  if (layout_->sheet.byteSettings) {
    const std::size_t at = SheetField(slot, k);
    return at == workbook_db::kNone ? 0 : bytes_[at];
  }
  return Word(SheetField(slot, 0), k * 2);
}

void WorkbookBlock::SetSetting(std::size_t slot, std::size_t k, uint16_t v) {
  if (k >= workbook_db::kSettings) return;
  if (layout_->sheet.byteSettings) {
    const std::size_t at = SheetField(slot, k);
    // Only the low byte is kept: 300 is stored as 44.
    if (at != workbook_db::kNone) bytes_[at] = static_cast<uint8_t>(v & 0xFF);
    return;
  }
  SetWord(SheetField(slot, 0), v, k * 2);
}

uint16_t WorkbookBlock::Width(std::size_t slot, std::size_t i) const {
  // Indices past the layout's widthCount read as 0.
  if (i >= layout_->sheet.widthCount) return 0;
  return Word(SheetField(slot, layout_->sheet.widths), i * 2);
}

void WorkbookBlock::SetWidth(std::size_t slot, std::size_t i, uint16_t v) {
  if (i >= layout_->sheet.widthCount) return;
  SetWord(SheetField(slot, layout_->sheet.widths), v, i * 2);
}

uint16_t WorkbookBlock::LastWord(std::size_t slot) const {
  const std::size_t at = SheetField(slot, layout_->sheet.lastWord);
  if (at == workbook_db::kNone) return 0;
  // Low byte first, unlike Word: bytes 0x05, 0x00 read as 5.
  return static_cast<uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
}

void WorkbookBlock::SetLastWord(std::size_t slot, uint16_t v) {
  const std::size_t at = SheetField(slot, layout_->sheet.lastWord);
  if (at == workbook_db::kNone) return;
  bytes_[at] = static_cast<uint8_t>(v & 0xFF);
  bytes_[at + 1] = static_cast<uint8_t>(v >> 8);
}

std::string WorkbookBlock::LinkPath() const {
  if (layout_->linkPath == workbook_db::kNone) return {};
  const auto* start = reinterpret_cast<const char*>(bytes_.data() + layout_->linkPath);
  return std::string(start, strnlen(start, workbook_db::kLinkPathSize));
}

bool WorkbookBlock::SetLinkPath(std::string_view path) {
  // A layout without a link path takes only an empty path. Otherwise the path must leave room for
  // a NUL and hold none itself; a refused path leaves the bytes unchanged.
  if (layout_->linkPath == workbook_db::kNone) return path.empty();
  if (path.size() >= workbook_db::kLinkPathSize || path.find('\0') != std::string_view::npos)
    return false;
  uint8_t* start = bytes_.data() + layout_->linkPath;
  std::fill_n(start, workbook_db::kLinkPathSize, 0);
  std::copy(path.begin(), path.end(), start);
  return true;
}

void WorkbookBlock::SetLinkPathCut(std::string_view text) {
  if (layout_->linkPath == workbook_db::kNone) return;
  uint8_t* start = bytes_.data() + layout_->linkPath;
  std::fill_n(start, workbook_db::kLinkPathSize, 0);
  // Cut to kLinkPathSize - 1 bytes so a NUL always ends the stored path.
  std::copy_n(text.begin(), std::min(text.size(), workbook_db::kLinkPathSize - 1), start);
}

uint16_t WorkbookBlock::Word(std::size_t offset, std::size_t plus) const {
  // High byte first: 0x7D, 0x00 reads as 32000. An offset of kNone or one running past the image
  // reads as 0.
  if (offset == workbook_db::kNone || offset + plus + 2 > bytes_.size()) return 0;
  const std::size_t at = offset + plus;
  return static_cast<uint16_t>((bytes_[at] << 8) | bytes_[at + 1]);
}

void WorkbookBlock::SetWord(std::size_t offset, uint16_t v, std::size_t plus) {
  // Writes that would run past the image, or that target kNone, are dropped.
  if (offset == workbook_db::kNone || offset + plus + 2 > bytes_.size()) return;
  const std::size_t at = offset + plus;
  bytes_[at] = static_cast<uint8_t>(v >> 8);
  bytes_[at + 1] = static_cast<uint8_t>(v & 0xFF);
}

uint32_t WorkbookBlock::DWord(std::size_t offset, std::size_t plus) const {
  if (offset == workbook_db::kNone || offset + plus + 4 > bytes_.size()) return 0;
  const std::size_t at = offset + plus;
  // High byte first: 0x12, 0x34, 0x00, 0x00 reads as 0x12340000.
  return (uint32_t{bytes_[at]} << 24) | (uint32_t{bytes_[at + 1]} << 16) |
         (uint32_t{bytes_[at + 2]} << 8) | bytes_[at + 3];
}

void WorkbookBlock::SetDWord(std::size_t offset, uint32_t v, std::size_t plus) {
  if (offset == workbook_db::kNone || offset + plus + 4 > bytes_.size()) return;
  const std::size_t at = offset + plus;
  bytes_[at] = static_cast<uint8_t>(v >> 24);
  bytes_[at + 1] = static_cast<uint8_t>(v >> 16);
  bytes_[at + 2] = static_cast<uint8_t>(v >> 8);
  bytes_[at + 3] = static_cast<uint8_t>(v);
}

}  // namespace brevora::formats::workbook
