// The compression of text records: the expansion's vectors, its bounds under
// each writer's text records, and compression that every text survives.
#include "formats/document/record_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace brevora::formats::document {
namespace {

std::vector<uint8_t> Bytes(const std::string& s) {
  return std::vector<uint8_t>(s.begin(), s.end());
}

TEST(RecordCodec, ExpandsTheCodesOfEachKind) {
  struct Case {
    std::vector<uint8_t> record;
    std::string text;
  };
  const Case cases[] = {
      {{0x48, 0x00, 0x69}, "Hi"},                // 0x00 copies nothing
      {{'a', 0x0D, 'b'}, "a\nb"},                // a carriage return comes out as a line feed
      {{0x02, 0x80, 0xFF, 'x'}, "\x80\xFFx"},    // a run of two bytes as they stand
      {{0xE8, 0xE9}, " h i"},                    // a blank and a letter in one byte
      {{'a', 'b', 'c', 0x80, 0x18}, "abcabc"},   // distance 3, length 3
      {{'a', 'b', 0x80, 0x17}, "abababababab"},  // an overlapping copy: distance 2, length 10
  };
  for (const Case& c : cases) {
    const auto text = ExpandRecord(c.record, kConduitTextRecords);
    ASSERT_TRUE(text) << c.text;
    EXPECT_EQ(std::string(text->begin(), text->end()), c.text);
  }
}

TEST(RecordCodec, RefusesMalformedRecordsAndTextsBeyond3072Bytes) {
  // A copy from before the start, a run cut off, a copy cut off.
  EXPECT_FALSE(ExpandRecord(std::vector<uint8_t>{0x80, 0x18}, kConduitTextRecords));
  EXPECT_FALSE(ExpandRecord(std::vector<uint8_t>{0x05, 'a'}, kConduitTextRecords));
  EXPECT_FALSE(ExpandRecord(std::vector<uint8_t>{'a', 0x80}, kConduitTextRecords));
  // 'a', then copies of distance 1 and length 10: 1 + 10 n bytes.
  const auto expanding = [](int copies) {
    std::vector<uint8_t> record{'a'};
    for (int i = 0; i < copies; ++i) record.insert(record.end(), {0x80, 0x0F});
    return record;
  };
  const auto exact = ExpandRecord(expanding(307), kConduitTextRecords);  // 3071 bytes
  ASSERT_TRUE(exact);
  EXPECT_EQ(exact->size(), 3071u);
  EXPECT_FALSE(
      ExpandRecord(expanding(308), kConduitTextRecords));  // 3081: more than a record holds
  EXPECT_FALSE(ExpandRecord(expanding(400),
                            kConduitTextRecords));  // 4001: more than the room to expand into
}

TEST(RecordCodec, EveryTextComesBackCarriageReturnsAsLineFeeds) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  const std::string texts[] = {
      "",
      "Hello, world",
      std::string(3072, 'a'),
      "a\0b\0\0c" + std::string(20, '\0'),  // NUL bytes survive
      all + all + "  trailing blank ",
      "<html><body>line one\r\nline two  <b>bold</b></body></html>",
  };
  for (const std::string& text : texts) {
    const std::vector<uint8_t> compressed = CompressRecord(Bytes(text));
    EXPECT_LE(compressed.size(), 2 * text.size());
    const auto back = ExpandRecord(compressed, kConduitTextRecords);
    ASSERT_TRUE(back) << text;
    std::string expected = text;
    for (char& c : expected) {
      if (c == '\r') c = '\n';
    }
    EXPECT_EQ(std::string(back->begin(), back->end()), expected);
  }
}

// The same records under the desktop's, PalmDOC's and the conduit's text
// records: how long a text each takes, the rest refused.
TEST(RecordCodec, EachWritersRecordsBoundTheExpansion) {
  // 'a', then copies of distance 1 and length 10: 1 + 10 n bytes.
  const auto expanding = [](int copies) {
    std::vector<uint8_t> record{'a'};
    for (int i = 0; i < copies; ++i) record.insert(record.end(), {0x80, 0x0F});
    return record;
  };
  struct Case {
    int copies;  // the text is 1 + 10 copies bytes long
    bool desktop, palmDoc, conduit;
  };
  const Case cases[] = {
      {0, true, true, true},       // 1 byte
      {204, true, true, true},     // 2,041
      {205, false, true, true},    // 2,051: more than a desktop block
      {307, false, true, true},    // 3,071
      {308, false, true, false},   // 3,081: more than a conduit record
      {383, false, true, false},   // 3,831: within the conduit's room, still refused
      {409, false, true, false},   // 4,091
      {410, false, false, false},  // 4,101: more than any record
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> record = expanding(c.copies);
    const std::size_t length = 1 + 10 * static_cast<std::size_t>(c.copies);
    const struct {
      const TextRecords& records;
      bool taken;
    } sides[] = {{kDesktopTextRecords, c.desktop},
                 {kPalmDocTextRecords, c.palmDoc},
                 {kConduitTextRecords, c.conduit}};
    for (const auto& side : sides) {
      const auto text = ExpandRecord(record, side.records);
      EXPECT_EQ(text.has_value(), side.taken) << length << " under " << side.records.recordSize;
      if (text) {
        EXPECT_EQ(text->size(), length);
      }
    }
  }
  // A damaged record is refused by every side.
  for (const TextRecords& records : {kDesktopTextRecords, kPalmDocTextRecords, kConduitTextRecords})
    EXPECT_FALSE(ExpandRecord(std::vector<uint8_t>{0x80, 0x18}, records));
}

TEST(RecordCodec, RepeatedTextShrinks) {
  std::string text;
  while (text.size() < 3000) text += "The quick brown fox jumps over the lazy dog. ";
  EXPECT_LT(CompressRecord(Bytes(text)).size(), text.size() / 4);
}

}  // namespace
}  // namespace brevora::formats::document
