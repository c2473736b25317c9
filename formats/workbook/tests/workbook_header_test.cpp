// The header object: Reset and Fill from an older header.
#include <gtest/gtest.h>

#include "formats/workbook/workbook_header.h"

namespace brevora::formats::workbook {
namespace {

// Reset clears validity and names, sets both currency characters to spaces and gives every
// version-5 sheet zero settings, setting 4 and default width 47. The version-8 Reset also clears
// the link path and ends the settings with two ones.
TEST(WorkbookHeader, Reset) {
  ConduitWorkbookHeader h;
  h.valid = true;
  h.names[3] = "x";
  h.sheets[2].widths[4] = 9;
  h.Reset();
  EXPECT_FALSE(h.valid);
  EXPECT_EQ(h.currency, ' ');
  EXPECT_EQ(h.secondChar, ' ');
  EXPECT_EQ(h.names[3], "");
  for (const SheetRecordV5& s : h.sheets) {
    EXPECT_EQ(s.setting, 4);
    EXPECT_EQ(s.defaultWidth, 47);
    EXPECT_EQ(s.settings, (std::array<uint16_t, 8>{}));
    EXPECT_EQ(s.widths[4], 0);
  }
  ConduitWorkbookHeaderV8 v8;
  v8.linkPath = "/x.xls";
  v8.Reset();
  EXPECT_EQ(v8.linkPath, "");
  for (const SheetRecordV8& s : v8.sheets) {
    EXPECT_EQ(s.settings, (std::array<uint16_t, 8>{0, 0, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(s.setting, 4);
    EXPECT_EQ(s.defaultWidth, 47);
  }
}

// Fill from a valid older header keeps its texts, styles, names and per-sheet values and marks the
// result version 9. It also clears the link fields, including a link path set beforehand.
TEST(WorkbookHeader, FillMakesAVersion9HeaderWithoutLink) {
  ConduitWorkbookHeader older;
  older.valid = true;
  older.versionText = "5";
  older.secondText = "kept";
  older.currentSheet = 2;
  older.defaultStyleFlags = 0x10000022;
  older.currency = '$';
  older.secondChar = '\0';
  older.properties = 22;
  older.sheetCount = 2;
  older.userStyleCount = 3;
  older.names[0] = "Clipboard";
  older.names[1] = "01 Sheet1";
  older.styles[0] = {0x41, "Text"};
  older.sheets[1].settings = {1, 2, 3, 4, 5, 6, 7, 8};
  older.sheets[1].doubles = {11, 12};
  older.sheets[1].setting = 6;
  older.sheets[1].defaultWidth = 50;
  // Widths 30 to 49 fill the older header's twenty slots, so widths[19] is 49 and the version-8
  // slots 20 to 39 come out zero.
  for (std::size_t i = 0; i < 20; ++i) older.sheets[1].widths[i] = static_cast<uint16_t>(30 + i);
  older.sheets[1].lastWord = 5;
  ConduitWorkbookHeaderV8 h;
  h.linkPath = "/stale.xls";
  h.Fill(older);
  EXPECT_TRUE(h.valid);
  EXPECT_EQ(h.versionText, "9");
  EXPECT_EQ(h.secondText, "kept");
  EXPECT_EQ(h.currentSheet, 2);
  EXPECT_EQ(h.defaultStyleFlags, 0x10000022u);
  EXPECT_EQ(h.currency, '$');
  EXPECT_EQ(h.properties, 22u);
  EXPECT_EQ(h.sheetCount, 2);
  EXPECT_EQ(h.userStyleCount, 3);
  EXPECT_EQ(h.names, older.names);
  EXPECT_EQ(h.styles, older.styles);
  EXPECT_EQ(h.sheets[1].settings, older.sheets[1].settings);
  EXPECT_EQ(h.sheets[1].setting, 6);
  EXPECT_EQ(h.sheets[1].defaultWidth, 50);
  EXPECT_EQ(h.sheets[1].widths[19], 49);
  for (std::size_t i = 20; i < 40; ++i) EXPECT_EQ(h.sheets[1].widths[i], 0);
  EXPECT_EQ(h.sheets[1].lastWord, 5);
  EXPECT_EQ(h.linkPath, "");
  EXPECT_EQ(h.linkMethod, 0);
  EXPECT_EQ(h.linkDate, 0u);
  // An older header that was never filled stays so: the handheld keeps its own defaults.
  ConduitWorkbookHeader empty;
  empty.names[0] = "Clipboard";
  // A header never marked valid makes h invalid again. names[0] is Clipboard on both sides, so
  // this check shows only that the name is not emptied.
  h.Fill(empty);
  EXPECT_FALSE(h.valid);
  EXPECT_EQ(h.names[0], "Clipboard");
}

}  // namespace
}  // namespace brevora::formats::workbook
