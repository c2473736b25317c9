// The desktop program's and the conduit's rules for the same bytes, side by
// side: each table runs both sides' rules over one set of inputs.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/workbook/cell_record.h"
#include "formats/workbook/database_format.h"
#include "formats/workbook/header_record.h"
#include "formats/workbook/numbers.h"
#include "formats/workbook/tbr_file.h"
#include "formats/workbook/tbr_format.h"
#include "formats/workbook/tbr_reader.h"
#include "formats/workbook/tbr_writer.h"
#include "formats/workbook/workbook_block.h"
#include "formats/workbook/workbook_header.h"
#include "platform/text/line_reader.h"

namespace brevora::formats::workbook {
namespace {

namespace workbook_db = database_format;

// A zero-filled buffer of `size` bytes.
std::vector<uint8_t> Block(std::size_t size) { return std::vector<uint8_t>(size, 0); }

TEST(ReadRules, TheApplicationInfoBlockOnBothSides) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool conduit;  // the conduit takes the block
    bool desktop;  // the desktop program takes it
  };
  // Every byte of the link path is 'p', so no NUL ends it within kLinkPathSize bytes; the conduit
  // refuses such a block and the desktop program takes it.
  std::vector<uint8_t> unended = Block(workbook_db::kV8.size);
  std::fill_n(unended.begin() + workbook_db::kV8.linkPath, workbook_db::kLinkPathSize, 'p');
  // The conduit takes kV8.size bytes plus at most three bytes of padding; the desktop program
  // takes every case, with a short block zero-filled.
  const Case cases[] = {
      {"whole", Block(workbook_db::kV8.size), true, true},
      {"short by one", Block(workbook_db::kV8.size - 1), false, true},
      {"empty", Block(0), false, true},
      {"three bytes of padding", Block(workbook_db::kV8.size + 3), true, true},
      {"four bytes beyond", Block(workbook_db::kV8.size + 4), false, true},
      {"a link path without its NUL", unended, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WorkbookBlock::Parse(workbook_db::kV8, c.bytes, kConduitBlockRules).has_value(),
              c.conduit)
        << c.what;
    EXPECT_EQ(WorkbookBlock::Parse(workbook_db::kV8, c.bytes, kDesktopBlockRules).has_value(),
              c.desktop)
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
    std::vector<uint8_t> bytes = Block(workbook_db::kV8.size);
    // Slot 3 starts at sheets + 3 * sheet.size, and setting 5 lies 2 * 5 bytes in, each setting
    // being a two-byte word in this layout.
    const std::size_t at =
        workbook_db::kV8.sheets + 3 * workbook_db::kV8.sheet.size + 2 * 5;  // slot 3, setting 5
    // High byte first, as Word reads it: 32001 is stored as 0x7D, 0x01.
    bytes[at] = static_cast<uint8_t>(c.stored >> 8);
    bytes[at + 1] = static_cast<uint8_t>(c.stored);
    // Under the conduit rules a setting above the ceiling reads as 1, so 32001 and 65535 both give
    // 1 while 32000 stays; the desktop rules keep the stored word.
    EXPECT_EQ(WorkbookBlock::Parse(workbook_db::kV8, bytes, kConduitBlockRules)->Setting(3, 5),
              c.conduit);
    EXPECT_EQ(WorkbookBlock::Parse(workbook_db::kV8, bytes, kDesktopBlockRules)->Setting(3, 5),
              c.desktop);
  }
}

TEST(ReadRules, AShortBlockReadsAsItsBytesThenZeros) {
  // The bytes end two bytes into the properties field. Parse zero-fills the rest, and Properties,
  // read high byte first, turns 0x12, 0x34, 0, 0 into 0x12340000.
  std::vector<uint8_t> bytes = Block(workbook_db::kV8.properties + 2);
  bytes[workbook_db::kV8.properties] = 0x12;
  bytes[workbook_db::kV8.properties + 1] = 0x34;
  const auto block = WorkbookBlock::Parse(workbook_db::kV8, bytes, kDesktopBlockRules);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->bytes().size(), workbook_db::kV8.size);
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
  // The conduit takes only lines of exactly seven fields, a trailing empty one included; the
  // desktop program pads a short line with empty fields and drops whatever follows the seventh.
  for (const Case& c : cases) {
    const auto conduit = SplitTabCells(c.line, kConduitCellRules);
    EXPECT_EQ(conduit.has_value(), c.conduit) << c.line;
    const auto desktop = SplitTabCells(c.line, kDesktopCellRules);
    ASSERT_TRUE(desktop) << c.line;
    for (std::size_t i = 0; i < 7; ++i) {
      EXPECT_EQ((*desktop)[i], c.desktop[i]) << c.line << " field " << i;
      // The conduit's fields are compared only when it took the line, and then they must match the
      // desktop's.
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
  // Each character is tried alone as a one-character text, against both desktop refusal sets and
  // the three conduit targets.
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

// A desktop workbook file as each side reads it: whether it takes the file,
// the name of sheet 1 and the first line after the header.
struct FileAsRead {
  bool taken = false;
  std::string name;
  std::string firstCell;
  // Defaulted equality lets a refused read compare equal to {}: not taken, with an empty name and
  // an empty cell.
  bool operator==(const FileAsRead&) const = default;
};

FileAsRead ReadAsDesktop(std::string_view text) {
  TbrReader reader(text, tbr_format::kDesktopTbrRules);
  HeaderRecord header;
  // Any fault counts as a refused file. NextLine's result is ignored, so a file with nothing after
  // its header gives an empty first cell.
  if (reader.ReadHeader(header).fault != TbrFault::None) return {};
  std::string_view cell;
  reader.NextLine(cell);
  return {true, header.SheetNames[1], std::string(cell)};
}

// The conduit's lines over a text, numbered.
class TextLines : public TbrLineSource {
 public:
  // Lines end as the conduit's header rules say; unlike the desktop header rules they keep a lone
  // CR inside its line, as the CR cases below show.
  explicit TextLines(std::string_view text) : lines_(text, tbr_format::kConduitTbrRules.header) {}
  bool NextLine(std::string_view& line) override {
    const auto next = lines_.Next();
    if (!next) return false;
    line = *next;
    ++number_;
    return true;
  }
  std::size_t LineNumber() const override { return number_; }
  const std::string& SourcePath() const override { return path_; }

 private:
  text::LineReader lines_;
  std::size_t number_ = 0;
  std::string path_ = "Book.tbr";
};

FileAsRead ReadAsConduit(std::string_view text) {
  TextLines file(text);
  std::string_view flag, version;
  // The flag and version lines are taken here and the version is checked with TakesVersion;
  // ReadTbrHeader then carries on from the third line with versionText already set.
  if (!file.NextLine(flag) || !file.NextLine(version)) return {};
  const auto number = ParseInteger(version);
  if (!number || !tbr_format::TakesVersion(tbr_format::kConduitTbrRules, *number)) return {};
  ConduitWorkbookHeaderV8 header;
  header.versionText = std::string(version);
  std::string problem;
  if (!ReadTbrHeader(file, header, problem)) return {};
  std::string_view cell;
  file.NextLine(cell);
  return {true, header.names[1], std::string(cell)};
}

// A file of `version` whose sheet 1 is `name`, with one cell line, its lines
// ending in `lineEnd`.
std::string FileOf(const char* version, const char* name, const char* cell,
                   std::string_view lineEnd) {
  ConduitWorkbookHeaderV8 header;
  header.versionText = version;
  header.names[0] = "Clipboard";
  header.names[1] = name;
  // The conduit writer ends lines with CR LF. The loop below swaps each CR LF pair for `lineEnd`,
  // while a CR standing alone in a name or cell is copied as it is.
  std::string crlf;
  AppendTbrHeader(crlf, header, false);
  crlf += cell;
  crlf += tbr_format::kLineEnd;
  std::string text;
  for (std::size_t i = 0; i < crlf.size(); ++i) {
    if (crlf.compare(i, 2, "\r\n") == 0) {
      text += lineEnd;
      // Steps over the LF of the pair just replaced.
      ++i;
    } else {
      text += crlf[i];
    }
  }
  return text;
}

// The same, its header written by the desktop program.
std::string DesktopFileOf(const char* name, const char* cell) {
  HeaderRecord header;
  // Starting from DefaultHeader gives every field the desktop writer emits a value; the file is
  // marked modified with sheet 1 current.
  DefaultHeader(header);
  header.SheetNames[1] = name;
  std::string text;
  AppendDesktopTbrHeader(text, header, true, 1);
  text += cell;
  text += tbr_format::kLineEnd;
  return text;
}

TEST(ReadRules, TheDesktopFileOnBothSides) {
  constexpr const char* kCell = "1\t2\t3\t=A1\t5\t34\t0";
  struct Case {
    const char* what;
    std::string text;
    FileAsRead desktop;
    FileAsRead conduit;
  };
  // For the name "A\rB" the desktop ends the quoted value at the CR, giving A. Because the name is
  // the last header value here, the cell line then runs from B through the closing quote to the CR
  // LF, giving B followed by a quote.
  const Case cases[] = {
      {"version 9",
       FileOf("9", "Sales", kCell, "\r\n"),
       {true, "Sales", kCell},
       {true, "Sales", kCell}},
      {"version 8",
       FileOf("8", "Sales", kCell, "\r\n"),
       {true, "Sales", kCell},
       {true, "Sales", kCell}},
      {"lines ending in LF",
       FileOf("9", "Sales", kCell, "\n"),
       {true, "Sales", kCell},
       {true, "Sales", kCell}},
      {"written by the desktop program",
       DesktopFileOf("Sales", kCell),
       {true, "Sales", kCell},
       {true, "Sales", kCell}},
      {"version 10", FileOf("10", "Sales", kCell, "\r\n"), {}, {}},
      // The desktop program ends the name at the CR and takes what follows
      // it as the first cell line; the conduit keeps the CR in the name.
      {"a CR on its own in a name",
       FileOf("9", "A\rB", kCell, "\r\n"),
       {true, "A", "B\""},
       {true, "A\rB", kCell}},
      {"a CR on its own in a cell",
       FileOf("9", "Sales", "1\t2\t3\tx\ry\t5\t34\t0", "\r\n"),
       {true, "Sales", "1\t2\t3\tx\ry\t5\t34\t0"},
       {true, "Sales", "1\t2\t3\tx\ry\t5\t34\t0"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadAsDesktop(c.text), c.desktop) << c.what;
    EXPECT_EQ(ReadAsConduit(c.text), c.conduit) << c.what;
  }
}

TEST(ReadRules, TheVersionsEachSideTakes) {
  struct Case {
    const char* version;
    bool desktop, conduit;
  };
  // The desktop program takes any version that fits an int16 and is not above kVersion, so -32769
  // fails by Overflow and 10 by Newer; the conduit takes only 0 to 9.
  const Case cases[] = {{"-32769", false, false}, {"-32768", true, false}, {"-1", true, false},
                        {"0", true, true},        {"4", true, true},       {"9", true, true},
                        {"10", false, false}};
  for (const Case& c : cases) {
    // No header fields (flag 0), no sheet names.
    const std::string text = std::string("0\r\n") + c.version + "\r\n0\r\n0\r\n";
    EXPECT_EQ(ReadAsDesktop(text).taken, c.desktop) << c.version;
    EXPECT_EQ(ReadAsConduit(text).taken, c.conduit) << c.version;
    // Every listed version is a valid integer text, so the optional is dereferenced directly.
    const int64_t version = *ParseInteger(c.version);
    EXPECT_EQ(tbr_format::TakesVersion(tbr_format::kDesktopTbrRules, version), c.desktop)
        << c.version;
    EXPECT_EQ(tbr_format::TakesVersion(tbr_format::kConduitTbrRules, version), c.conduit)
        << c.version;
  }
}

TEST(ReadRules, ThePropertiesOfAFileWithoutThemOnBothSides) {
  struct Case {
    const char* version;
    double desktop;
    uint32_t conduit;
  };
  // Below version 4 the file has no properties line: each side takes its own.
  const Case cases[] = {{"3", 4118, 22}, {"4", 7, 7}};
  for (const Case& c : cases) {
    ConduitWorkbookHeader written;
    written.valid = true;
    written.versionText = c.version;
    // The 7 written here comes back only where the file carries a properties line; without one the
    // desktop reads 4118 and the conduit reads 22.
    written.properties = 7;
    written.names[0] = "Clipboard";
    std::string text;
    AppendTbrHeader(text, TbrFileLayout::V4, written, false);

    TbrReader reader(text, tbr_format::kDesktopTbrRules);
    HeaderRecord desktop;
    ASSERT_EQ(reader.ReadHeader(desktop).fault, TbrFault::None) << c.version;
    EXPECT_EQ(desktop.Properties, c.desktop) << c.version;

    TextLines file(text);
    std::string_view flag, version;
    ASSERT_TRUE(file.NextLine(flag) && file.NextLine(version));
    ConduitWorkbookHeader conduit;
    conduit.versionText = std::string(version);
    std::string problem;
    ASSERT_TRUE(ReadTbrHeader(file, TbrFileLayout::V4, conduit, problem)) << problem;
    EXPECT_EQ(conduit.properties, c.conduit) << c.version;
  }
}

}  // namespace
}  // namespace brevora::formats::workbook
