/*
 * Resets both workbook header kinds to their defaults and turns an older header into the newer
 * kind. Each Reset clears the shared part to HeaderCommon's defaults, then gives every sheet
 * record the setting 4 and the default width 47. Fill calls Reset first, so any field it does not
 * copy keeps those defaults.
 */
#include "formats/workbook/workbook_header.h"

#include <algorithm>

namespace brevora::formats::workbook {
namespace {

constexpr uint16_t kResetSetting = 4;
constexpr uint16_t kResetDefaultWidth = 47;

void ResetCommon(HeaderCommon& h) { h = HeaderCommon{}; }

}  // namespace

void ConduitWorkbookHeader::Reset() {
  ResetCommon(*this);
  currentSheet = 0;
  for (SheetRecordV5& s : sheets) {
    s = SheetRecordV5{};
    s.setting = kResetSetting;
    s.defaultWidth = kResetDefaultWidth;
  }
}

void ConduitWorkbookHeaderV8::Reset() {
  ResetCommon(*this);
  currentSheet = 0;
  for (SheetRecordV8& s : sheets) {
    s = SheetRecordV8{};
    s.settings = {0, 0, 0, 0, 0, 0, 1, 1};
    s.setting = kResetSetting;
    s.defaultWidth = kResetDefaultWidth;
  }
  linkPath.clear();
  linkMethod = 0;
  linkOption = 0;
  linkDate = 0;
}

void ConduitWorkbookHeaderV8::Fill(const ConduitWorkbookHeader& older) {
  Reset();
  // Copies the shared part, including the valid flag and the names; the version text is then
  // overwritten.
  static_cast<HeaderCommon&>(*this) = older;
  versionText.assign(1, '9');  // (not = "9": g++ 12 warns wrongly about that one)
  currentSheet = static_cast<uint16_t>(older.currentSheet);
  for (std::size_t i = 0; i < kHeaderSlots; ++i) {
    const SheetRecordV5& from = older.sheets[i];
    SheetRecordV8& to = sheets[i];
    to.settings = from.settings;
    to.setting = from.setting;
    to.defaultWidth = from.defaultWidth;
    // The 20 older widths fill slots 0 to 19; slots 20 to 39 stay 0 from Reset, and the older
    // record's doubles are not carried over.
    std::copy(from.widths.begin(), from.widths.end(), to.widths.begin());
    to.lastWord = from.lastWord;
  }
}

}  // namespace brevora::formats::workbook
