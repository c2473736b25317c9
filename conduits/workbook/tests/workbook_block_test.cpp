// The handheld workbook block: the default blocks of every version as golden
// byte images laid out by hand, the fields in the handheld's byte order, the
// version-0 conversion, and blocks that do not hold together.
#include <gtest/gtest.h>

#include <cstring>

#include "conduits/workbook/workbook_block.h"

namespace brevora::tabrel {
namespace {

// A block built byte by byte at the offsets of the layout tables.
class Golden {
 public:
  // Starts zero-filled, so each field not written reads as 0 and each text gets its NUL from the
  // zeros after it; at() throws std::out_of_range for an offset past the end rather than writing
  // beyond the block.
  explicit Golden(std::size_t size) : bytes_(size, 0) {}
  // Writes a 16-bit value high byte first, the handheld's order: 0x7FFF at offset 0 becomes the
  // bytes 0x7F, 0xFF.
  Golden& W(std::size_t at, uint16_t v) {
    bytes_.at(at) = static_cast<uint8_t>(v >> 8);
    bytes_.at(at + 1) = static_cast<uint8_t>(v);
    return *this;
  }
  // Writes a 32-bit value as two words, high word first, so 0x10000022 becomes the bytes 10 00 00
  // 22.
  Golden& D(std::size_t at, uint32_t v) {
    W(at, static_cast<uint16_t>(v >> 16));
    return W(at + 2, static_cast<uint16_t>(v));
  }
  Golden& B(std::size_t at, uint8_t v) {
    bytes_.at(at) = v;
    return *this;
  }
  // Copies the characters without a terminating NUL; the zero bytes already there end the text,
  // and a text that fills its whole slot has none.
  Golden& Text(std::size_t at, const std::string& text) {
    std::memcpy(&bytes_.at(at), text.data(), text.size());
    return *this;
  }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

struct Style {
  uint32_t flags;
  const char* name;
};

// Lays out style records 20 bytes apart, the flags at the record's start and the name 4 bytes in,
// so record i begins at at + 20 * i.
void Styles(Golden& g, std::size_t at, const std::vector<Style>& styles) {
  for (std::size_t i = 0; i < styles.size(); ++i)
    g.D(at + 20 * i, styles[i].flags).Text(at + 20 * i + 4, styles[i].name);
}

// The sixteen style records of versions 4, 5, 8 and 9: six named styles, nine empty ones, and the
// last slot holding the menu entry with zero flags.
const std::vector<Style> kStyles = {{0x41, "Text"},
                                    {0x48, "Bold Text"},
                                    {0x10000022, "Number"},
                                    {0x20001082, "Money"},
                                    {0x20000202, "Percentage"},
                                    {0x4C, "Col Header"},
                                    {0, ""},
                                    {0, ""},
                                    {0, ""},
                                    {0, ""},
                                    {0, ""},
                                    {0, ""},
                                    {0, ""},
                                    {0, ""},
                                    {0, ""},
                                    {0, "Edit Styles..."}};

// Versions 6 and 7 set the top four bits of the Number and Percentage flags (0x10000022 becomes
// 0xF0000022); version 7 alone also fills records 6 to 8 with the date and time styles.
std::vector<Style> Styles67(bool dates) {
  std::vector<Style> s = kStyles;
  s[2].flags = 0xF0000022;
  s[4].flags = 0xF0000202;
  if (dates) {
    s[6] = {0x402, "Date"};
    s[7] = {0x802, "Time"};
    s[8] = {0xC02, "Date & Time"};
  }
  return s;
}

// The part every version shares: the header word at 0, sixteen 16-byte name slots from offset 2
// (so slot 1 at 18), sheet IDs 0 to 15 as one byte each from 258, and the last sheet ID, 1, at
// 274.
void Start(Golden& g, const char* sheet1) {
  g.W(0, 0x7FFF).Text(2, "Clipboard").Text(18, sheet1);
  for (int i = 0; i < 16; ++i) g.B(258 + i, static_cast<uint8_t>(i));
  g.B(274, 1);
}

// The 968-byte version-4 block: ten column widths from 278, properties at 300, default style flags
// at 304, the currency at 308, the current sheet at 310, sixteen 20-byte sheet records from 312
// whose settings 6 and 7 are single bytes set to 1 and whose word at 16 is 4, the category at 640,
// the styles from 644 and the user style count at 964.
std::vector<uint8_t> GoldenV4(uint8_t category) {
  Golden g(968);
  Start(g, "01 Sheet1");
  const uint16_t widths[] = {16, 48, 48, 48, 16, 16, 16, 16, 16, 16};
  for (int i = 0; i < 10; ++i) g.W(278 + 2 * i, widths[i]);
  g.D(300, 22).D(304, 0x10000022).Text(308, "$").W(310, 1);
  for (int s = 0; s < 16; ++s)
    g.B(312 + 20 * s + 6, 1).B(312 + 20 * s + 7, 1).W(312 + 20 * s + 16, 4);
  g.B(640, category);
  Styles(g, 644, kStyles);
  g.W(964, 2);
  return g.bytes();
}

// The 1748-byte block of versions 5 to 7, which has no column-width table and so puts properties
// at 280; its sheet records are 70 bytes from 292 with the eight settings as words, settings 6 and
// 7 at 12 and 14, 4 at 24 and 47 at 26. Versions 6 and 7 differ only in the sheet-1 name, the
// default flags and the styles.
std::vector<uint8_t> GoldenV5(uint16_t version, uint8_t category) {
  Golden g(1748);
  Start(g, version == 5 ? "01 Sheet1" : "Sheet1");
  g.D(280, 22).D(284, version == 5 ? 0x10000022 : 0xF0000022).Text(288, "$").W(290, 1);
  for (int s = 0; s < 16; ++s)
    g.W(292 + 70 * s + 12, 1)
        .W(292 + 70 * s + 14, 1)
        .W(292 + 70 * s + 24, 4)
        .W(292 + 70 * s + 26, 47);
  g.B(1420, category);
  Styles(g, 1424, version == 5 ? kStyles : Styles67(version == 7));
  g.W(1744, 2);
  return g.bytes();
}

// The 2524-byte block of versions 8 and 9: 102-byte sheet records from 292 with 4 at 16 and 47 at
// 18, the category at 1932, the styles from 1936 and the user style count at 2256; the link fields
// after it stay zero.
std::vector<uint8_t> GoldenV8(uint8_t category) {
  Golden g(2524);
  Start(g, "01 Sheet1");
  g.D(280, 22).D(284, 0x10000022).Text(288, "$").W(290, 1);
  for (int s = 0; s < 16; ++s)
    g.W(292 + 102 * s + 12, 1)
        .W(292 + 102 * s + 14, 1)
        .W(292 + 102 * s + 16, 4)
        .W(292 + 102 * s + 18, 47);
  g.B(1932, category);
  Styles(g, 1936, kStyles);
  g.W(2256, 2);
  return g.bytes();
}

// Versions 8 and 9 share one layout and one default image; the calls use different categories so a
// misplaced category byte shows.
TEST(WorkbookBlock, TheDefaultBlockOfEveryVersion) {
  EXPECT_EQ(WorkbookBlock::Defaults(4, 2).bytes(), GoldenV4(2));
  EXPECT_EQ(WorkbookBlock::Defaults(5, 3).bytes(), GoldenV5(5, 3));
  EXPECT_EQ(WorkbookBlock::Defaults(6, 0).bytes(), GoldenV5(6, 0));
  EXPECT_EQ(WorkbookBlock::Defaults(7, 1).bytes(), GoldenV5(7, 1));
  EXPECT_EQ(WorkbookBlock::Defaults(8, 4).bytes(), GoldenV8(4));
  EXPECT_EQ(WorkbookBlock::Defaults(9, 4).bytes(), GoldenV8(4));
}

// Every field of the version-8 block read from its own bytes.
TEST(WorkbookBlock, FieldsAreReadInTheHandheldsByteOrder) {
  // Each value has unequal bytes, so a field read in the wrong byte order or at the wrong offset
  // gives a different number; the Text at 2 + 16 * 3 fills name slot 3.
  Golden g(2524);
  g.W(0, 0x1234).Text(2 + 16 * 3, "Third").B(258 + 5, 0x55).B(274, 7);
  g.D(280, 0x01020304).D(284, 0xF0000022).Text(288, "kr").W(290, 0x0203);
  // Record 2 starts at 496; its words lie at +0 (setting 0), +14 (setting 7), +16, +18, +20 (width
  // 0) and +98 (width 39, as 20 + 39 * 2).
  const std::size_t rec = 292 + 102 * 2;  // sheet record 2
  g.W(rec + 0, 0x0102)
      .W(rec + 14, 0x0708)
      .W(rec + 16, 9)
      .W(rec + 18, 0x0A0B)
      .W(rec + 20, 0x0C0D)
      .W(rec + 98, 0x0E0F);
  // Stored low byte first, 0x34 then 0x12 reads back as 0x1234.
  g.B(rec + 100, 0x34).B(rec + 101, 0x12);  // the last word is not converted
  // The version-8 block keeps two 32-bit reserved values at 1924 and 1928 before the category and
  // modified bytes, and style 15 ends at 1936 + 20 * 16 = 2256.
  g.D(1924, 0xA1A2A3A4)
      .D(1928, 0xB1B2B3B4)
      .B(1932, 9)
      .B(1933, 0xFF)
      .D(1936 + 20 * 15, 0xC1C2C3C4)
      .Text(1940 + 20 * 15, "Last");
  // The user style count at 2256, a 256-byte link path from 2260, then link method, option and
  // date at 2516, 2518 and 2520.
  g.W(2256, 0x0506).Text(2260, "/home/u/Plan.xls").W(2516, 2).W(2518, 3).D(2520, 0xD1D2D3D4);
  const auto block = WorkbookBlock::Parse(WorkbookBlock::LayoutOf(9), g.bytes());
  ASSERT_TRUE(block);
  EXPECT_EQ(block->headerWord(), 0x1234);
  EXPECT_EQ(block->Name(3), "Third");
  EXPECT_EQ(block->SheetId(5), 0x55);
  EXPECT_EQ(block->LastSheetId(), 7);
  EXPECT_EQ(block->Properties(), 0x01020304u);
  EXPECT_EQ(block->DefaultStyleFlags(), 0xF0000022u);
  EXPECT_EQ(block->Currency(0), 'k');
  EXPECT_EQ(block->Currency(1), 'r');
  EXPECT_EQ(block->CurrentSheet(), 0x0203);
  EXPECT_EQ(block->Setting(2, 0), 0x0102);
  EXPECT_EQ(block->Setting(2, 7), 0x0708);
  EXPECT_EQ(block->SheetSetting(2), 9);
  EXPECT_EQ(block->DefaultWidth(2), 0x0A0B);
  EXPECT_EQ(block->Width(2, 0), 0x0C0D);
  EXPECT_EQ(block->Width(2, 39), 0x0E0F);
  EXPECT_EQ(block->LastWord(2), 0x1234);
  EXPECT_EQ(block->ReservedDouble(0), 0xA1A2A3A4u);
  EXPECT_EQ(block->ReservedDouble(1), 0xB1B2B3B4u);
  EXPECT_EQ(block->CategoryId(), 9);
  EXPECT_EQ(block->Modified(), 0xFF);
  EXPECT_EQ(block->Style(15), (BlockStyle{0xC1C2C3C4, "Last"}));
  EXPECT_EQ(block->UserStyleCount(), 0x0506);
  EXPECT_EQ(block->LinkPath(), "/home/u/Plan.xls");
  EXPECT_EQ(block->LinkMethod(), 2);
  EXPECT_EQ(block->LinkOption(), 3);
  EXPECT_EQ(block->LinkDate(), 0xD1D2D3D4u);
  // No setting here exceeds 32000, so parsing leaves every byte as given.
  EXPECT_EQ(block->bytes(), g.bytes());
}

TEST(WorkbookBlock, TheOlderSheetRecords) {
  Golden v4(968);
  // Version-4 sheet record 1 at 332: byte settings at +0 to +7, two 32-bit values at +8 and +12,
  // the word at +16.
  const std::size_t r4 = 312 + 20 * 1;
  v4.B(r4, 0x11)
      .B(r4 + 7, 0x22)
      .D(r4 + 8, 0x01020304)
      .D(r4 + 12, 0x05060708)
      .W(r4 + 16, 9)
      .D(632, 7)
      .D(636, 8);
  // Column width 9 is the tenth word of the table at 278.
  v4.W(278 + 18, 0x3344);
  const auto b4 = WorkbookBlock::Parse(WorkbookBlock::LayoutOf(4), v4.bytes());
  ASSERT_TRUE(b4);
  EXPECT_EQ(b4->Setting(1, 0), 0x11);
  EXPECT_EQ(b4->Setting(1, 7), 0x22);
  EXPECT_EQ(b4->SheetDouble(1, 0), 0x01020304u);
  EXPECT_EQ(b4->SheetDouble(1, 1), 0x05060708u);
  EXPECT_EQ(b4->SheetSetting(1), 9);
  EXPECT_EQ(b4->ColumnWidth(9), 0x3344);
  // The version-4 reserved values lie at 632 and 636, right after the sheet records.
  EXPECT_EQ(b4->ReservedDouble(1), 8u);
  // Version-4 records have no default or per-column width, so both read 0.
  EXPECT_EQ(b4->DefaultWidth(1), 0);
  EXPECT_EQ(b4->Width(1, 0), 0);

  Golden v5(1748);
  // The last version-5 record, at 1342; setting 1 at +2 is 31999, under the ceiling, so it is
  // kept.
  const std::size_t r5 = 292 + 70 * 15;
  v5.W(r5 + 2, 31999)
      .D(r5 + 16, 0x0A0B0C0D)
      .D(r5 + 20, 3)
      .W(r5 + 24, 5)
      .W(r5 + 26, 60)
      .W(r5 + 28 + 38, 99);
  const auto b5 = WorkbookBlock::Parse(WorkbookBlock::LayoutOf(6), v5.bytes());
  ASSERT_TRUE(b5);
  EXPECT_EQ(b5->Setting(15, 1), 31999);
  EXPECT_EQ(b5->SheetDouble(15, 0), 0x0A0B0C0Du);
  EXPECT_EQ(b5->SheetDouble(15, 1), 3u);
  EXPECT_EQ(b5->SheetSetting(15), 5);
  EXPECT_EQ(b5->DefaultWidth(15), 60);
  EXPECT_EQ(b5->Width(15, 19), 99);
  EXPECT_EQ(b5->Width(15, 20), 0);  // a version-5 record has 20 widths
}

TEST(WorkbookBlock, ASettingAbove32000ReadsAs1) {
  for (uint16_t version : {5, 9}) {
    const std::size_t size = version == 5 ? 1748 : 2524;
    const std::size_t record = version == 5 ? 70 : 102;
    Golden g(size);
    // Setting 3 at +6 is 40000 and becomes 1; setting 4 at +8 is 32000 and stays, so only values
    // above 32000 are corrected. The third word is the sheet setting (+24) in version 5 and the
    // default width (+18) in version 9, both outside the eight settings.
    g.W(292 + record * 4 + 6, 40000)
        .W(292 + record * 4 + 8, 32000)
        .W(292 + record * 4 + 16 + (version == 5 ? 8 : 2), 40000);
    const auto block = WorkbookBlock::Parse(WorkbookBlock::LayoutOf(version), g.bytes());
    ASSERT_TRUE(block);
    EXPECT_EQ(block->Setting(4, 3), 1) << version;
    EXPECT_EQ(block->Setting(4, 4), 32000) << version;
    // Only the eight settings are checked.
    EXPECT_EQ(block->SheetSetting(4) == 40000 || block->DefaultWidth(4) == 40000, true) << version;
  }
  // Version 4 keeps its settings in bytes: nothing to correct.
  Golden v4(968);
  // A byte can't hold more than 255, so version 4 reads 250 as written.
  v4.B(312 + 3, 250);
  EXPECT_EQ(WorkbookBlock::Parse(WorkbookBlock::LayoutOf(4), v4.bytes())->Setting(0, 3), 250);
}

TEST(WorkbookBlock, BlocksThatDoNotHoldTogether) {
  struct Case {
    uint16_t version;
    std::size_t size;
    bool read;
  };
  // Each size is accepted from the layout's own size up to three bytes over, 968 to 971 for
  // version 4; version 7 with a version-4 size fails, as does an empty buffer.
  const Case cases[] = {
      {4, 967, false},  {4, 968, true},   {4, 971, true},  {4, 972, false},
      {5, 1747, false}, {6, 1748, true},  {7, 968, false}, {8, 2523, false},
      {9, 2527, true},  {9, 2528, false}, {9, 0, false},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> bytes(c.size, 0);
    EXPECT_EQ(WorkbookBlock::Parse(WorkbookBlock::LayoutOf(c.version), bytes).has_value(), c.read)
        << c.version << " " << c.size;
  }
  // A link path without its NUL.
  Golden g(2524);
  // 256 'p's fill the whole link path with no NUL and the block is refused; a NUL in its last byte
  // leaves a 255-character path.
  g.Text(2260, std::string(256, 'p'));
  EXPECT_FALSE(WorkbookBlock::Parse(WorkbookBlock::LayoutOf(9), g.bytes()));
  g.B(2260 + 255, 0);
  const auto block = WorkbookBlock::Parse(WorkbookBlock::LayoutOf(9), g.bytes());
  ASSERT_TRUE(block);
  EXPECT_EQ(block->LinkPath(), std::string(255, 'p'));
}

TEST(WorkbookBlock, NamesAreCutTo15Bytes) {
  WorkbookBlock block = WorkbookBlock::Defaults(9, 0);
  // Only the first 15 bytes are kept and the 16th byte of the slot stays 0.
  block.SetName(2, "A rather long sheet name");
  EXPECT_EQ(block.Name(2), "A rather long s");
  EXPECT_EQ(block.bytes()[2 + 16 * 2 + 15], 0);
  // A slot whose 16 bytes hold no NUL reads as its 16 bytes.
  Golden g(2524);
  // Exactly 16 characters; the next byte begins slot 2, which is empty.
  g.Text(2 + 16 * 1, "SixteenCharacter");
  EXPECT_EQ(WorkbookBlock::Parse(WorkbookBlock::LayoutOf(9), g.bytes())->Name(1),
            "SixteenCharacter");
  // The path needs room for its NUL: 256 characters are refused and 255 accepted.
  EXPECT_FALSE(block.SetLinkPath(std::string(256, 'x')));
  EXPECT_TRUE(block.SetLinkPath(std::string(255, 'x')));
}

TEST(WorkbookBlock, TheVersion0BlockBecomesAVersion4One) {
  // A 313-byte version-0 block: the first 275 bytes as in version 4, ten widths from 280,
  // properties at 300, the category byte at 304, default style flags at 305 and a 32-bit value at
  // 309.
  Golden v0(313);
  v0.W(0, 0x7FFE).Text(2, "Clipboard").Text(18, "Budget").B(258, 0).B(259, 1).B(274, 1);
  for (int i = 0; i < 10; ++i) v0.W(280 + 2 * i, static_cast<uint16_t>(20 + i));
  v0.D(300, 0x00001016).B(304, 2).D(305, 0x10000041).D(309, 0xCAFEF00D);
  const auto block = WorkbookBlock::FromVersion0(v0.bytes());
  ASSERT_TRUE(block);
  // The version-4 default with each version-0 field moved to its version-4 offset: widths 280 to
  // 278, flags 305 to 304, the value at 309 to 636; the category byte is 2 in both, so it needs no
  // copy.
  std::vector<uint8_t> expected = GoldenV4(2);
  std::copy(v0.bytes().begin(), v0.bytes().begin() + 275, expected.begin());
  std::copy(v0.bytes().begin() + 280, v0.bytes().begin() + 300, expected.begin() + 278);
  std::copy(v0.bytes().begin() + 300, v0.bytes().begin() + 304, expected.begin() + 300);
  std::copy(v0.bytes().begin() + 305, v0.bytes().begin() + 309, expected.begin() + 304);
  std::copy(v0.bytes().begin() + 309, v0.bytes().begin() + 313, expected.begin() + 636);
  EXPECT_EQ(block->bytes(), expected);
  EXPECT_EQ(block->Name(1), "Budget");
  EXPECT_EQ(block->CategoryId(), 2);
  EXPECT_EQ(block->Properties(), 0x1016u);
  EXPECT_EQ(block->DefaultStyleFlags(), 0x10000041u);
  // Width 9 was written as 20 + 9.
  EXPECT_EQ(block->ColumnWidth(9), 29);
  EXPECT_EQ(block->Modified(), 0);
  // 312 bytes are one short and 968 is over 313 + 3, so both are refused.
  EXPECT_FALSE(WorkbookBlock::FromVersion0(std::vector<uint8_t>(312, 0)));
  EXPECT_FALSE(WorkbookBlock::FromVersion0(std::vector<uint8_t>(968, 0)));
}

}  // namespace
}  // namespace brevora::tabrel
