/*
 * Keeps the app-info block of a handheld workbook as a fixed-size byte image in one of three
 * layouts, version 4, versions 5 to 7, or versions 8 and 9, picked by LayoutOf. Parse checks the
 * size and link path of a block read from the handheld and corrects out-of-range word settings,
 * FromVersion0 moves a version-0 block's fields into a version-4 default, and Defaults builds the
 * block of a new database. Accessors find each field through the layout or the offsets all layouts
 * share and keep multi-byte values big-endian through Word and DWord, except the little-endian
 * last word of each sheet record. A field the layout lacks reads as 0 or empty and ignores writes.
 */
#include "conduits/workbook/workbook_block.h"

#include <algorithm>
#include <cstring>

namespace brevora::tabrel {
namespace fmt = workbook_format;
namespace {

// Up to three trailing bytes after a block are tolerated and dropped: a version-4 block of 968 to
// 971 bytes parses, 972 does not.
constexpr std::size_t kMaxPadding = 3;

struct DefaultStyle {
  uint32_t flags;
  const char* name;
};

// Style tables of new databases: versions 4, 5, 8, 9; versions 6 and 7.
constexpr DefaultStyle kStyles[] = {
    {0x41, "Text"},        {0x48, "Bold Text"},        {0x10000022, "Number"},
    {0x20001082, "Money"}, {0x20000202, "Percentage"}, {0x4C, "Col Header"}};
// Versions 6 and 7 set the top four bits of Number and Percentage, so 0x10000022 becomes
// 0xF0000022.
constexpr DefaultStyle kStyles67[] = {
    {0x41, "Text"},        {0x48, "Bold Text"},        {0xF0000022, "Number"},
    {0x20001082, "Money"}, {0xF0000202, "Percentage"}, {0x4C, "Col Header"}};
// Version 7 alone puts these in slots 6 to 8, right after the six base styles.
constexpr DefaultStyle kDateStyles7[] = {{0x402, "Date"}, {0x802, "Time"}, {0xC02, "Date & Time"}};
constexpr const char* kEditStyles = "Edit Styles...";
// Written only where the layout has a column-width table, which Defaults checks.
constexpr uint16_t kV4Widths[fmt::kV4ColumnWidths] = {16, 48, 48, 48, 16, 16, 16, 16, 16, 16};
// Settings 6 and 7 start at 1, the rest at 0.
constexpr uint16_t kDefaultSettings[fmt::kSettings] = {0, 0, 0, 0, 0, 0, 1, 1};
constexpr uint16_t kDefaultSheetSetting = 4;
constexpr uint16_t kDefaultColumnWidth = 47;

}  // namespace

// Any version outside 5 to 9, including 0 and unknown numbers, gets the version-4 layout.
const WorkbookBlock::Layout& WorkbookBlock::LayoutOf(uint16_t version) {
  if (version >= 5 && version <= 7) return fmt::kV5;
  if (version == 8 || version == 9) return fmt::kV8;
  return fmt::kV4;
}

// The image starts zero-filled at exactly the layout's size.
WorkbookBlock::WorkbookBlock(const Layout& layout) : layout_(&layout), bytes_(layout.size, 0) {}

std::optional<WorkbookBlock> WorkbookBlock::Parse(const Layout& layout,
                                                  std::span<const uint8_t> bytes) {
  // A block shorter than its layout or more than kMaxPadding bytes longer is refused; only the
  // first layout.size bytes are kept, so bytes() never holds the extra ones.
  if (bytes.size() < layout.size || bytes.size() > layout.size + kMaxPadding) return std::nullopt;
  WorkbookBlock block(layout);
  std::copy_n(bytes.begin(), layout.size, block.bytes_.begin());
  // A link path with no NUL anywhere in its field is refused, so every parsed path ends inside the
  // field.
  if (layout.linkPath != fmt::kNone &&
      std::find(block.bytes_.begin() + layout.linkPath,
                block.bytes_.begin() + layout.linkPath + fmt::kLinkPathSize,
                uint8_t{0}) == block.bytes_.begin() + layout.linkPath + fmt::kLinkPathSize) {
    return std::nullopt;
  }
  // In word layouts a setting above kSettingCeiling becomes 1 (40000 reads as 1, 32000 stays);
  // byte settings can't exceed 255 and are left alone. The change is made in the image, so bytes()
  // can differ from the input.
  if (!layout.sheet.byteSettings) {
    for (std::size_t slot = 0; slot < fmt::kSheetSlots; ++slot) {
      for (std::size_t k = 0; k < fmt::kSettings; ++k) {
        if (block.Setting(slot, k) > fmt::kSettingCeiling) block.SetSetting(slot, k, 1);
      }
    }
  }
  return block;
}

std::optional<WorkbookBlock> WorkbookBlock::FromVersion0(std::span<const uint8_t> bytes) {
  // The version-0 block must be kV0Size bytes, plus at most kMaxPadding.
  if (bytes.size() < fmt::kV0Size || bytes.size() > fmt::kV0Size + kMaxPadding) return std::nullopt;
  // Fields version 0 lacks keep their version-4 defaults; the category 0 is overwritten below.
  WorkbookBlock block = Defaults(4, 0);
  auto copy = [&](std::size_t from, std::size_t count, std::size_t to) {
    std::copy_n(bytes.begin() + from, count, block.bytes_.begin() + to);
  };
  // Header word, names, sheet IDs and the last sheet ID lie where they lie in
  // the version-4 block.
  copy(0, fmt::kLastSheetIdOffset + 1, 0);
  copy(fmt::kV0ColumnWidths, 2 * fmt::kV4ColumnWidths, fmt::kV4.columnWidths);
  copy(fmt::kV0Properties, 4, fmt::kV4.properties);
  copy(fmt::kV0CategoryId, 1, fmt::kV4.categoryId);
  copy(fmt::kV0DefaultStyleFlags, 4, fmt::kV4.defaultStyleFlags);
  // The single version-0 value becomes the second reserved value, 4 bytes past the first.
  copy(fmt::kV0Double, 4, fmt::kV4.reservedDoubles + 4);
  // The converted block is marked unmodified whatever the version-0 bytes held.
  block.SetModified(0);
  return block;
}

WorkbookBlock WorkbookBlock::Defaults(uint16_t version, uint8_t categoryId) {
  WorkbookBlock b(LayoutOf(version));
  // Versions 6 and 7 differ in the sheet-1 name, the default style flags and the style table.
  const bool sixOrSeven = version == 6 || version == 7;
  b.SetHeaderWord(0x7FFF);
  b.SetName(0, "Clipboard");
  b.SetName(1, sixOrSeven ? "Sheet1" : "01 Sheet1");
  // Each slot's ID is its index, 0 to 15.
  for (std::size_t slot = 0; slot < fmt::kSheetSlots; ++slot)
    b.SetSheetId(slot, static_cast<uint8_t>(slot));
  b.SetLastSheetId(1);
  // Layouts without a column-width table skip it.
  if (b.layout_->columnWidths != fmt::kNone) {
    for (std::size_t i = 0; i < fmt::kV4ColumnWidths; ++i) b.SetColumnWidth(i, kV4Widths[i]);
  }
  b.SetProperties(22);
  b.SetDefaultStyleFlags(sixOrSeven ? 0xF0000022 : 0x10000022);
  b.SetCurrency(0, '$');
  b.SetCurrentSheet(1);
  // Every slot, used or not, gets the default settings, 4 and a default width of 47; where the
  // layout lacks a field its setter does nothing.
  for (std::size_t slot = 0; slot < fmt::kSheetSlots; ++slot) {
    for (std::size_t k = 0; k < fmt::kSettings; ++k) b.SetSetting(slot, k, kDefaultSettings[k]);
    b.SetSheetSetting(slot, kDefaultSheetSetting);
    b.SetDefaultWidth(slot, kDefaultColumnWidth);
  }
  b.SetCategoryId(categoryId);
  for (std::size_t i = 0; i < std::size(kStyles); ++i) {
    const DefaultStyle& s = sixOrSeven ? kStyles67[i] : kStyles[i];
    b.SetStyle(i, {s.flags, s.name});
  }
  // Version 7 alone adds the date styles.
  if (version == 7) {
    for (std::size_t i = 0; i < std::size(kDateStyles7); ++i) {
      b.SetStyle(std::size(kStyles) + i, {kDateStyles7[i].flags, kDateStyles7[i].name});
    }
  }
  // The last style slot holds the menu entry with zero flags.
  b.SetStyle(fmt::kStyleCount - 1, {0, kEditStyles});
  b.SetUserStyleCount(2);
  return b;
}

std::string WorkbookBlock::Name(std::size_t slot) const {
  // Slots past the sixteenth read as empty.
  if (slot >= fmt::kSheetSlots) return {};
  const auto* start =
      reinterpret_cast<const char*>(bytes_.data() + fmt::kNamesOffset + slot * fmt::kNameSize);
  // A name fills at most its 16-byte slot; one without a NUL reads as all 16 bytes.
  return std::string(start, strnlen(start, fmt::kNameSize));
}

void WorkbookBlock::SetName(std::size_t slot, std::string_view name) {
  if (slot >= fmt::kSheetSlots) return;
  uint8_t* start = bytes_.data() + fmt::kNamesOffset + slot * fmt::kNameSize;
  // Clearing the slot first leaves no tail of an older, longer name, and copying at most
  // kMaxNameLength bytes keeps a NUL: 'A rather long sheet name' keeps 'A rather long s'.
  std::fill_n(start, fmt::kNameSize, 0);
  std::copy_n(name.begin(), std::min(name.size(), fmt::kMaxNameLength), start);
}

BlockStyle WorkbookBlock::Style(std::size_t i) const {
  if (i >= fmt::kStyleCount) return {};
  // Style records are kStyleSize bytes apart, the flags first and the name 4 bytes in.
  const std::size_t at = layout_->styles + i * fmt::kStyleSize;
  const auto* name = reinterpret_cast<const char*>(bytes_.data() + at + 4);
  return {DWord(at), std::string(name, strnlen(name, fmt::kStyleNameSize))};
}

void WorkbookBlock::SetStyle(std::size_t i, const BlockStyle& style) {
  if (i >= fmt::kStyleCount) return;
  const std::size_t at = layout_->styles + i * fmt::kStyleSize;
  SetDWord(at, style.flags);
  uint8_t* name = bytes_.data() + at + 4;
  std::fill_n(name, fmt::kStyleNameSize, 0);
  // At most kStyleNameSize - 1 bytes are copied so the name keeps a NUL.
  std::copy_n(style.name.begin(), std::min(style.name.size(), fmt::kStyleNameSize - 1), name);
}

std::size_t WorkbookBlock::SheetField(std::size_t slot, std::size_t field) const {
  // Gives kNone for a slot past the sixteenth or a field the layout lacks, which makes Word and
  // SetWord read 0 and write nothing; otherwise version-8 slot 2 starts at 292 + 2 * 102 = 496.
  if (slot >= fmt::kSheetSlots || field == fmt::kNone) return fmt::kNone;
  return layout_->sheets + slot * layout_->sheet.size + field;
}

uint16_t WorkbookBlock::Setting(std::size_t slot, std::size_t k) const {
  if (k >= fmt::kSettings) return 0;
  // Byte layouts keep setting k in byte k of the record, word layouts in its k-th big-endian word.
  if (layout_->sheet.byteSettings) {
    const std::size_t at = SheetField(slot, k);
    return at == fmt::kNone ? 0 : bytes_[at];
  }
  return Word(SheetField(slot, 0), k * 2);
}

void WorkbookBlock::SetSetting(std::size_t slot, std::size_t k, uint16_t v) {
  if (k >= fmt::kSettings) return;
  if (layout_->sheet.byteSettings) {
    const std::size_t at = SheetField(slot, k);
    // Only the low byte is kept, so 300 is stored as 44.
    if (at != fmt::kNone) bytes_[at] = static_cast<uint8_t>(v & 0xFF);
    return;
  }
  SetWord(SheetField(slot, 0), v, k * 2);
}

uint16_t WorkbookBlock::Width(std::size_t slot, std::size_t i) const {
  // An index past the layout's width count reads 0: a version-5 record has 20 widths, so index 20
  // gives 0.
  if (i >= layout_->sheet.widthCount) return 0;
  return Word(SheetField(slot, layout_->sheet.widths), i * 2);
}

void WorkbookBlock::SetWidth(std::size_t slot, std::size_t i, uint16_t v) {
  if (i >= layout_->sheet.widthCount) return;
  SetWord(SheetField(slot, layout_->sheet.widths), v, i * 2);
}

// Unlike every other field this word is little-endian: the bytes 0x34, 0x12 read as 0x1234.
uint16_t WorkbookBlock::LastWord(std::size_t slot) const {
  const std::size_t at = SheetField(slot, layout_->sheet.lastWord);
  if (at == fmt::kNone) return 0;
  return static_cast<uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
}

void WorkbookBlock::SetLastWord(std::size_t slot, uint16_t v) {
  const std::size_t at = SheetField(slot, layout_->sheet.lastWord);
  if (at == fmt::kNone) return;
  // Written low byte first to match LastWord.
  bytes_[at] = static_cast<uint8_t>(v & 0xFF);
  bytes_[at + 1] = static_cast<uint8_t>(v >> 8);
}

std::string WorkbookBlock::LinkPath() const {
  // Layouts without a link path read as empty.
  if (layout_->linkPath == fmt::kNone) return {};
  const auto* start = reinterpret_cast<const char*>(bytes_.data() + layout_->linkPath);
  return std::string(start, strnlen(start, fmt::kLinkPathSize));
}

bool WorkbookBlock::SetLinkPath(std::string_view path) {
  // Where the layout has no link path, only an empty path counts as set.
  if (layout_->linkPath == fmt::kNone) return path.empty();
  // A path must leave room for its NUL and hold none inside, since an inner NUL would cut it on
  // reading; a refused path leaves the field as it was.
  if (path.size() >= fmt::kLinkPathSize || path.find('\0') != std::string_view::npos) return false;
  uint8_t* start = bytes_.data() + layout_->linkPath;
  // Clearing the whole field first leaves no tail of a longer earlier path.
  std::fill_n(start, fmt::kLinkPathSize, 0);
  std::copy(path.begin(), path.end(), start);
  return true;
}

uint16_t WorkbookBlock::Word(std::size_t offset, std::size_t plus) const {
  // kNone, or a word running past the image, reads 0.
  if (offset == fmt::kNone || offset + plus + 2 > bytes_.size()) return 0;
  const std::size_t at = offset + plus;
  // High byte first: 0x7F, 0xFF give 0x7FFF.
  return static_cast<uint16_t>((bytes_[at] << 8) | bytes_[at + 1]);
}

void WorkbookBlock::SetWord(std::size_t offset, uint16_t v, std::size_t plus) {
  // Out-of-range writes are dropped without a sign.
  if (offset == fmt::kNone || offset + plus + 2 > bytes_.size()) return;
  const std::size_t at = offset + plus;
  bytes_[at] = static_cast<uint8_t>(v >> 8);
  bytes_[at + 1] = static_cast<uint8_t>(v & 0xFF);
}

uint32_t WorkbookBlock::DWord(std::size_t offset, std::size_t plus) const {
  if (offset == fmt::kNone || offset + plus + 4 > bytes_.size()) return 0;
  const std::size_t at = offset + plus;
  // Big-endian: the bytes 01 02 03 04 give 0x01020304.
  return (uint32_t{bytes_[at]} << 24) | (uint32_t{bytes_[at + 1]} << 16) |
         (uint32_t{bytes_[at + 2]} << 8) | bytes_[at + 3];
}

void WorkbookBlock::SetDWord(std::size_t offset, uint32_t v, std::size_t plus) {
  if (offset == fmt::kNone || offset + plus + 4 > bytes_.size()) return;
  const std::size_t at = offset + plus;
  bytes_[at] = static_cast<uint8_t>(v >> 24);
  bytes_[at + 1] = static_cast<uint8_t>(v >> 16);
  bytes_[at + 2] = static_cast<uint8_t>(v >> 8);
  bytes_[at + 3] = static_cast<uint8_t>(v);
}

}  // namespace brevora::tabrel
