// The copies between a handheld block and a header of each version, with
// their corrections.
#include <gtest/gtest.h>

#include "conduits/workbook/handheld_workbook.h"
#include "formats/workbook/workbook_header.h"

namespace brevora::tabrel {
namespace {

using namespace formats::workbook;

// A version-4 block copied into the plain header: the version text follows the database's version,
// and each value set on the block appears at the same sheet and slot in the header.
TEST(HandheldHeader, Version4ToHeader) {
  HandheldWorkbookV4 db(4);
  WorkbookBlock& b = db.block();
  b = WorkbookBlock::Defaults(4, 1);
  b.SetName(2, "Costs");
  b.SetName(4, "After a gap");
  b.SetSetting(3, 0, 200);
  b.SetSheetDouble(3, 1, 77);
  b.SetSheetSetting(3, 8);
  b.SetProperties(0x1016);
  b.SetCurrency(0, 'E');
  ConduitWorkbookHeader h;
  db.CopyHeaderTo(h);
  EXPECT_TRUE(h.valid);
  EXPECT_EQ(h.versionText, "4");
  // Up to the first empty slot.
  EXPECT_EQ(h.sheetCount, 3);
  EXPECT_EQ(h.names[2], "Costs");
  EXPECT_EQ(h.names[4], "");
  EXPECT_EQ(h.sheets[3].settings[0], 200);
  EXPECT_EQ(h.sheets[3].doubles[1], 77u);
  EXPECT_EQ(h.sheets[3].setting, 8);
  // For version 4 the header's widths come out all zero, and the default width expected is 47.
  EXPECT_EQ(h.sheets[3].defaultWidth, 47);
  EXPECT_EQ(h.sheets[3].widths, (std::array<uint16_t, 20>{}));
  EXPECT_EQ(h.properties, 0x1016u);
  EXPECT_EQ(h.currency, 'E');
  EXPECT_EQ(h.styles[1], (BlockStyle{0x48, "Bold Text"}));
}

// From version 5 on, named slots count wherever they lie, so a gap at slot 2 still gives three
// sheets; the version-4 copy above stops at the first empty slot.
TEST(HandheldHeader, Versions5To9ToHeader) {
  HandheldWorkbookV6 v6;
  v6.block() = WorkbookBlock::Defaults(6, 0);
  v6.block().SetName(3, "Third");
  v6.block().SetWidth(1, 19, 120);
  v6.block().SetSheetDouble(1, 0, 5);
  ConduitWorkbookHeader h;
  v6.CopyHeaderTo(h);
  EXPECT_EQ(h.versionText, "6");
  EXPECT_EQ(h.sheetCount, 3);  // every named slot, wherever it is
  EXPECT_EQ(h.names[1], "Sheet1");
  EXPECT_EQ(h.names[2], "");
  EXPECT_EQ(h.names[3], "Third");
  EXPECT_EQ(h.sheets[1].widths[19], 120);
  EXPECT_EQ(h.sheets[1].doubles[0], 5u);
  EXPECT_EQ(h.defaultStyleFlags, 0xF0000022u);

  // Version 9 uses the V8 class and header, which add the link fields and widths up to index 39.
  HandheldWorkbookV8 v9(9);
  v9.block() = WorkbookBlock::Defaults(9, 0);
  v9.block().SetLinkPath("/home/u/Plan.xls");
  v9.block().SetLinkMethod(1);
  v9.block().SetLinkOption(2);
  v9.block().SetLinkDate(3900000000u);
  v9.block().SetWidth(2, 39, 88);
  ConduitWorkbookHeaderV8 h8;
  v9.CopyHeaderTo(h8);
  EXPECT_EQ(h8.versionText, "9");
  EXPECT_EQ(h8.linkPath, "/home/u/Plan.xls");
  EXPECT_EQ(h8.linkMethod, 1);
  EXPECT_EQ(h8.linkOption, 2);
  EXPECT_EQ(h8.linkDate, 3900000000u);
  EXPECT_EQ(h8.sheets[2].widths[39], 88);
  EXPECT_EQ(h8.sheets[1].settings, (std::array<uint16_t, 8>{0, 0, 0, 0, 0, 0, 1, 1}));
}

// CopyHeaderFrom corrects values as it copies. Widths below 10 or above 145 become 0, while 10 and
// 145 are kept. A default width of 200 or of 9 becomes 47. Setting 12 becomes 4, and 9 is kept.
// The currency expected afterwards is a blank.
TEST(HandheldHeader, HeaderToBlockWithItsCorrections) {
  ConduitWorkbookHeader h;
  h.valid = true;
  h.names[0] = "Clipboard";
  h.names[1] = "Sheet1";
  h.currentSheet = 1;
  h.sheets[1].widths[0] = 5;  // below 10: 0
  h.sheets[1].widths[1] = 10;
  h.sheets[1].widths[2] = 145;
  h.sheets[1].widths[3] = 146;  // above 145: 0
  h.sheets[1].defaultWidth = 200;
  h.sheets[1].setting = 12;
  h.sheets[2].defaultWidth = 9;
  h.sheets[2].setting = 9;
  h.sheets[1].doubles = {1, 2};
  HandheldWorkbookV5 v5;
  v5.block() = WorkbookBlock::Defaults(5, 0);
  ASSERT_TRUE(v5.CopyHeaderFrom(h));
  const WorkbookBlock& b = v5.block();
  EXPECT_EQ(b.Width(1, 0), 0);
  EXPECT_EQ(b.Width(1, 1), 10);
  EXPECT_EQ(b.Width(1, 2), 145);
  EXPECT_EQ(b.Width(1, 3), 0);
  EXPECT_EQ(b.DefaultWidth(1), 47);
  EXPECT_EQ(b.SheetSetting(1), 4);
  EXPECT_EQ(b.DefaultWidth(2), 47);
  EXPECT_EQ(b.SheetSetting(2), 9);
  EXPECT_EQ(b.SheetDouble(1, 1), 2u);
  EXPECT_EQ(b.Name(1), "Sheet1");
  EXPECT_EQ(b.Currency(0), ' ');

  // The same through Fill to the version-9 block the conduit writes.
  ConduitWorkbookHeaderV8 h8;
  // Fill copies the plain header into the V8 one, and the version-9 copy applies the same
  // corrections.
  h8.Fill(h);
  HandheldWorkbookV8 v9(9);
  v9.block() = WorkbookBlock::Defaults(9, 0);
  ASSERT_TRUE(v9.CopyHeaderFrom(h8));
  EXPECT_EQ(v9.block().Width(1, 0), 0);
  EXPECT_EQ(v9.block().DefaultWidth(1), 47);
  EXPECT_EQ(v9.block().SheetSetting(1), 4);
  EXPECT_EQ(v9.block().Name(2), "");
}

// The version-4 record keeps only the low byte of the first setting (0x1FF gives 0xFF), copies
// sheet setting 11 unchanged, and leaves its ten column widths at 0.
TEST(HandheldHeader, Version4BlockFromHeader) {
  ConduitWorkbookHeader h;
  h.valid = true;
  h.sheets[2].settings = {0x1FF, 2, 3, 4, 5, 6, 7, 8};
  h.sheets[2].doubles = {9, 10};
  h.sheets[2].setting = 11;  // not corrected in the version-4 record
  HandheldWorkbookV4 v4(4);
  v4.block() = WorkbookBlock::Defaults(4, 0);
  ASSERT_TRUE(v4.CopyHeaderFrom(h));
  EXPECT_EQ(v4.block().Setting(2, 0), 0xFF);  // the low byte
  EXPECT_EQ(v4.block().SheetDouble(2, 1), 10u);
  EXPECT_EQ(v4.block().SheetSetting(2), 11);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(v4.block().ColumnWidth(i), 0);
}

// A header whose valid flag is still false only renames: the block must equal the defaults byte
// for byte apart from slot 1's name.
TEST(HandheldHeader, AHeaderNeverFilledChangesOnlyTheNames) {
  HandheldWorkbookV8 v9(9);
  v9.block() = WorkbookBlock::Defaults(9, 3);
  const WorkbookBlock before = v9.block();
  ConduitWorkbookHeaderV8 h;
  h.names[0] = "Clipboard";
  h.names[1] = "Renamed";
  ASSERT_TRUE(v9.CopyHeaderFrom(h));
  WorkbookBlock expected = before;
  expected.SetName(1, "Renamed");
  EXPECT_EQ(v9.block().bytes(), expected.bytes());
}

// The expected counts fit n less the empty name slots below min(n, 16): with slots 1 and 3
// cleared, 4 gives 4 - 2 = 2, 2 gives 2 - 1 = 1, and 100 gives 100 less the 14 empty slots among
// the sixteen.
TEST(HandheldHeader, CountSheets) {
  HandheldWorkbookV8 v9(9);
  v9.block() = WorkbookBlock::Defaults(9, 0);
  v9.block().SetName(1, "");
  v9.block().SetName(2, "Two");
  v9.block().SetName(3, "");
  EXPECT_EQ(v9.CountSheets(1), 1);
  EXPECT_EQ(v9.CountSheets(4), 2);
  EXPECT_EQ(v9.CountSheets(2), 1);
  // Past the sixteen slots only the slots there are count.
  EXPECT_EQ(v9.CountSheets(100), 100 - 14);
}

}  // namespace
}  // namespace brevora::tabrel
