// The desktop program's and the conduit's rules for the same bytes, side by
// side: each table runs both sides' rules over one set of inputs.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/workbook/cell_record.h"
#include "formats/workbook/database_format.h"
#include "formats/workbook/workbook_block.h"

namespace brevora::formats::workbook {
namespace {

namespace fmt = database_format;

std::vector<uint8_t> Block(std::size_t size) { return std::vector<uint8_t>(size, 0); }

TEST(ReadRules, TheApplicationInfoBlockOnBothSides) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool conduit;  // the conduit takes the block
    bool desktop;  // the desktop program takes it
  };
  std::vector<uint8_t> unended = Block(fmt::kV8.size);
  std::fill_n(unended.begin() + fmt::kV8.linkPath, fmt::kLinkPathSize, 'p');
  const Case cases[] = {
      {"whole", Block(fmt::kV8.size), true, true},
      {"short by one", Block(fmt::kV8.size - 1), false, true},
      {"empty", Block(0), false, true},
      {"three bytes of padding", Block(fmt::kV8.size + 3), true, true},
      {"four bytes beyond", Block(fmt::kV8.size + 4), false, true},
      {"a link path without its NUL", unended, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WorkbookBlock::Parse(fmt::kV8, c.bytes, kConduitBlockRules).has_value(), c.conduit)
        << c.what;
    EXPECT_EQ(WorkbookBlock::Parse(fmt::kV8, c.bytes, kDesktopBlockRules).has_value(), c.desktop)
        << c.what;
  }
}

TEST(ReadRules, ASettingAbove32000OnBothSides) {
  struct Case {
    uint16_t stored;
    uint16_t conduit;
    uint16_t desktop;
  };
  const Case cases[] = {{0, 0, 0}, {32000, 32000, 32000}, {32001, 1, 32001}, {65535, 1, 65535}};
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = Block(fmt::kV8.size);
    const std::size_t at = fmt::kV8.sheets + 3 * fmt::kV8.sheet.size + 2 * 5;  // slot 3, setting 5
    bytes[at] = static_cast<uint8_t>(c.stored >> 8);
    bytes[at + 1] = static_cast<uint8_t>(c.stored);
    EXPECT_EQ(WorkbookBlock::Parse(fmt::kV8, bytes, kConduitBlockRules)->Setting(3, 5), c.conduit);
    EXPECT_EQ(WorkbookBlock::Parse(fmt::kV8, bytes, kDesktopBlockRules)->Setting(3, 5), c.desktop);
  }
}

TEST(ReadRules, AShortBlockReadsAsItsBytesThenZeros) {
  std::vector<uint8_t> bytes = Block(fmt::kV8.properties + 2);
  bytes[fmt::kV8.properties] = 0x12;
  bytes[fmt::kV8.properties + 1] = 0x34;
  const auto block = WorkbookBlock::Parse(fmt::kV8, bytes, kDesktopBlockRules);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->bytes().size(), fmt::kV8.size);
  EXPECT_EQ(block->Properties(), 0x12340000u);
}

TEST(ReadRules, TabCellLinesOnBothSides) {
  struct Case {
    const char* line;
    bool conduit;            // the conduit takes the line
    const char* desktop[7];  // the desktop program's fields
  };
  const Case cases[] = {
      {"1\t2\t3\t=A1\t5\t34\t0", true, {"1", "2", "3", "=A1", "5", "34", "0"}},
      {"1\t2\t3\t\t\t0\t0", true, {"1", "2", "3", "", "", "0", "0"}},
      // Fewer fields: the desktop takes the missing ones as empty.
      {"1\t2\t3", false, {"1", "2", "3", "", "", "", ""}},
      {"", false, {"", "", "", "", "", "", ""}},
      {"1\t2\t3\t\t\t0\t", true, {"1", "2", "3", "", "", "0", ""}},
      // More: the desktop drops what follows the seventh field.
      {"1\t2\t3\t\t\t0\t0\tmore", false, {"1", "2", "3", "", "", "0", "0"}},
  };
  for (const Case& c : cases) {
    const auto conduit = SplitTabCells(c.line, kConduitCellRules);
    EXPECT_EQ(conduit.has_value(), c.conduit) << c.line;
    const auto desktop = SplitTabCells(c.line, kDesktopCellRules);
    ASSERT_TRUE(desktop) << c.line;
    for (std::size_t i = 0; i < 7; ++i) {
      EXPECT_EQ((*desktop)[i], c.desktop[i]) << c.line << " field " << i;
      if (conduit) {
        EXPECT_EQ((*conduit)[i], c.desktop[i]) << c.line << " field " << i;
      }
    }
  }
}

TEST(ReadRules, TheCharactersEachSideRefusesInACell) {
  struct Case {
    char c;
    bool desktopFile, desktopDatabase;        // the desktop program refuses it
    bool handheld, desktopComma, desktopTab;  // the conduit refuses it
  };
  const Case cases[] = {
      {'\0', false, false, true, true, true},  {'\t', true, true, true, false, true},
      {'\r', true, false, false, true, true},  {'\n', true, false, false, true, true},
      {'"', false, false, false, true, false}, {',', false, false, false, false, false},
  };
  for (const Case& c : cases) {
    const std::string text(1, c.c);
    EXPECT_EQ(kDesktopFileRefused.find(c.c) != std::string_view::npos, c.desktopFile) << int(c.c);
    EXPECT_EQ(kDesktopDatabaseRefused.find(c.c) != std::string_view::npos, c.desktopDatabase)
        << int(c.c);
    const CellRecord cell{1, 1, 1, "", text, 0, 0};
    EXPECT_EQ(!CheckTexts(cell, CellTarget::HandheldTab).empty(), c.handheld) << int(c.c);
    EXPECT_EQ(!CheckTexts(cell, CellTarget::DesktopComma).empty(), c.desktopComma) << int(c.c);
    EXPECT_EQ(!CheckTexts(cell, CellTarget::DesktopTab).empty(), c.desktopTab) << int(c.c);
  }
}

}  // namespace
}  // namespace brevora::formats::workbook
