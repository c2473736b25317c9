#include "sheet/server_layout.h"

#include "core/module_error.h"
#include "platform/error/error.h"

namespace brevora::sheet::server_layout {

namespace {

// The items' sizes, item after item, against the block's offsets: a WORD, a
// name per sheet slot and a sheet ID each, then the last sheet ID, a BYTE and
// two WORDs to the properties; two DWORDs, the currency and a WORD to the
// sheet records; ten WORDs, the widths and a WORD per record; two DWORDs, two
// BYTEs and a WORD to the styles (a DWORD and a name each); two WORDs, the
// link path, two WORDs and a DWORD to the end.
constexpr size_t kWord = 2, kDWord = 4;
constexpr auto kV8 = block::kV8;
static_assert(kWord + block::kSheetSlots * (kNameBytes + 1) == block::kLastSheetIdOffset);
static_assert(block::kLastSheetIdOffset + 1 + 1 + 2 * kWord == kV8.properties);
static_assert(kV8.properties + 2 * kDWord == kV8.currency &&
              kV8.currency + kCurrencyBytes + kWord == kV8.sheets);
static_assert((10 + kV8.sheet.widthCount + 1) * kWord == kV8.sheet.size);
static_assert(kV8.reservedDoubles + 2 * kDWord + 2 + kWord == kV8.styles &&
              kDWord + kNameBytes == block::kStyleSize);
static_assert(kV8.userStyleCount + 2 * kWord == kV8.linkPath &&
              kV8.linkPath + kLinkedFileNameBytes + 2 * kWord + kDWord == kV8.size);

std::string Bytes(size_t n) { return "BYTE[" + std::to_string(n) + "]"; }

void Add(std::string& layout, std::string_view entries, int times = 1) {
  for (int i = 0; i < times; ++i) {
    if (!layout.empty()) layout += ',';
    layout += entries;
  }
}

}  // namespace

std::string AppInfoLayout(int16_t version) {
  if (!block::IsDesktopVersion(version)) {
    core::RaiseModuleError(core::kNotVersion5Error, "Can only work with Tabulyn 5.0 files.");
  }
  std::string layout;
  Add(layout, "WORD");
  Add(layout, Bytes(kNameBytes), kSheetSlots);
  Add(layout, "BYTE", kSheetSlots);
  Add(layout, "BYTE,BYTE,WORD");
  Add(layout, "WORD,DWORD,DWORD," + Bytes(kCurrencyBytes) + ",WORD");
  for (int s = 0; s < kSheetSlots; ++s) {
    Add(layout, "WORD", 10);
    Add(layout, "WORD", static_cast<int>(kV8.sheet.widthCount));
    Add(layout, "WORD");
  }
  Add(layout, "DWORD,DWORD,BYTE,BYTE,WORD");
  Add(layout, "DWORD," + Bytes(kNameBytes), static_cast<int>(block::kStyleCount));
  Add(layout, "WORD,WORD");
  Add(layout, Bytes(kLinkedFileNameBytes) + ",WORD,WORD,DWORD");
  return layout;
}

}  // namespace brevora::sheet::server_layout
