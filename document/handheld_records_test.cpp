/*
 * Tests the handheld record codecs. It checks the exact bytes of a header record, the overflow (6)
 * and invalid-format (321) errors for out-of-range values and short records, and how a bookmark
 * name is cut and padded. It also checks that compressed text records expand within their limit,
 * even in the worst case.
 */
#include "document/handheld_records.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "document/testing/doc_db_test_support.h"
#include "document/testing/document_test_support.h"
#include "platform/error/error.h"
#include "testing/caught_error.h"

namespace brevora::doc {
namespace {

using ::brevora::testing::NumberOf;

using Bytes = std::vector<uint8_t>;

TEST(HandheldRecordsTest, HeaderRecord) {
  HandheldHeader h;
  h.editable = 0;
  h.compression = 1;
  h.searchMode = 0;
  h.textLength = 3;
  h.recordCount = 1;
  h.recordSize = 2048;
  h.databaseValue = 7;
  h.lastRecordLength = 3;
  // Traced: flags 0, 1, 0, the constant 1, length 3 in four bytes, count 1, size 2048 as 08 00,
  // value 7 in four bytes, then one table entry holding the last length 3.
  EXPECT_EQ(EncodeHeaderRecord(h), (Bytes{0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x03, 0x00,
                                          0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x03}));
  const HandheldHeader read = DecodeHeaderRecord(EncodeHeaderRecord(h));
  EXPECT_EQ(read.compression, 1);
  EXPECT_EQ(read.recordCount, 1);
  EXPECT_EQ(read.databaseValue, 7);

  h.recordCount = 0;
  // With no text records the size table is empty and only the 16 fixed bytes remain.
  EXPECT_EQ(EncodeHeaderRecord(h).size(), 16u);
}

TEST(HandheldRecordsTest, HeaderValuesOutOfRange) {
  HandheldHeader h;
  h.recordSize = 2048;
  EXPECT_EQ(NumberOf([&] {
              HandheldHeader b = h;
              // Each case copies the valid header and breaks one field: a flag over 255, a count
              // over 65535, a last length over 65535, a negative value.
              b.editable = 256;
              EncodeHeaderRecord(b);
            }),
            6);
  EXPECT_EQ(NumberOf([&] {
              HandheldHeader b = h;
              b.recordCount = 65536;
              EncodeHeaderRecord(b);
            }),
            6);
  EXPECT_EQ(NumberOf([&] {
              HandheldHeader b = h;
              b.recordCount = 1;
              b.lastRecordLength = 70000;
              EncodeHeaderRecord(b);
            }),
            6);
  EXPECT_EQ(NumberOf([&] {
              HandheldHeader b = h;
              b.databaseValue = -1;
              EncodeHeaderRecord(b);
            }),
            6);

  // Fifteen bytes are one short of the fixed header fields.
  EXPECT_EQ(NumberOf([] { DecodeHeaderRecord(Bytes(15)); }), 321);
  Bytes big(16);
  big[12] = 0x80;  // a value of 2^31
  EXPECT_EQ(NumberOf([&] { DecodeHeaderRecord(big); }), 6);
}

TEST(HandheldRecordsTest, BookmarkRecord) {
  const Bytes record = EncodeBookmarkRecord({"  Chapter one is long", 100});
  EXPECT_EQ(record, (Bytes{'C', 'h', 'a', 'p', 't', 'e', 'r', ' ', 'o', 'n',
                           'e', ' ', 'i', 0,   0,   0,   0,   0,   0,   100}));
  EXPECT_EQ(DecodeBookmarkRecord(record), (Bookmark{"Chapter one i", 100}));

  Bytes full(20, 'x');  // no NUL in the name field: the first 15 characters
  full[16] = full[17] = full[18] = 0;
  full[19] = 1;
  EXPECT_EQ(DecodeBookmarkRecord(full), (Bookmark{std::string(15, 'x'), 1}));

  EXPECT_EQ(NumberOf([] { DecodeBookmarkRecord(Bytes(19)); }), 321);
  Bytes negative(20);
  // A top offset byte of 0xFF puts the offset at 2^31 or more, which raises overflow rather than
  // giving a negative offset.
  negative[16] = 0xFF;
  EXPECT_EQ(NumberOf([&] { DecodeBookmarkRecord(negative); }), 6);
}

TEST(HandheldRecordsTest, CompressionHasRoomForTheWorstCase) {
  // Bytes 0x80 to 0xFF and 0x01 to 0x08 take two bytes each.
  const std::string text = testing::RichText(2048);
  const Bytes packed = CompressRecord(text);
  // The packed worst case is larger than the 2,048-character text, yet it must still expand back
  // unchanged within a 2,048 limit.
  EXPECT_GT(packed.size(), 2048u);
  EXPECT_EQ(ExpandRecord(packed, 2048), text);
}

TEST(HandheldRecordsTest, ExpansionIsBounded) {
  const std::string text(3000, 'a');
  const Bytes packed = CompressRecord(text);
  // The same 3,000 characters fit under a 4,096 limit but exceed 2,048, and the message names the
  // limit.
  EXPECT_EQ(ExpandRecord(packed, 4096), text);
  try {
    ExpandRecord(packed, 2048);
    ADD_FAILURE();
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), 321);
    EXPECT_EQ(e.description(),
              "A compressed text record is damaged or expands beyond 2048 characters.");
  }
  EXPECT_EQ(NumberOf([] {
              ExpandRecord(Bytes{0x80, 0x09}, 2048);
            }),
            321);  // a copy before the start
  EXPECT_EQ(NumberOf([] { ExpandRecord(Bytes{0x03, 'a'}, 2048); }), 321);  // a literal run cut off
  // The expander turns CR into LF.
  EXPECT_EQ(ExpandRecord(CompressRecord("a\rb"), 10), "a\nb");
}

}  // namespace
}  // namespace brevora::doc
