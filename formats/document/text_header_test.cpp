// The document header under each writer's text records: the same fields give
// the same bytes but for the constant and the record size, every reader takes
// the fields the same way, and the conduit's checks refuse what it can't read.
#include "formats/document/text_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brevora::formats::document {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(TextHeader, EachWriterWritesItsConstantAndRecordSize) {
  TextHeader header;
  header.editable = 1;
  header.compression = 2;
  header.mode = 1;
  header.textLength = 5000;
  header.position = 7;
  header.sizes = {2048, 2048, 904};
  struct Case {
    const TextRecords& records;
    uint8_t constant;
    uint8_t sizeHigh, sizeLow;
  };
  const Case cases[] = {
      {kDesktopTextRecords, 1, 0x08, 0x00},
      {kPalmDocTextRecords, 1, 0x10, 0x00},
      {kConduitTextRecords, 3, 0x0C, 0x00},
  };
  for (const Case& c : cases) {
    const Bytes expected = {1,    2,    1,          c.constant, 0x00, 0x00, 0x13, 0x88,
                            0x00, 0x03, c.sizeHigh, c.sizeLow,  0x00, 0x00, 0x00, 0x07,
                            0x08, 0x00, 0x08,       0x00,       0x03, 0x88};
    const Bytes record = header.Bytes(c.records);
    EXPECT_EQ(record, expected) << c.records.recordSize;
    const auto fields = ReadFields(record);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->editable, 1);
    EXPECT_EQ(fields->compression, 2);
    EXPECT_EQ(fields->mode, 1);
    EXPECT_EQ(fields->textLength, 5000u);
    EXPECT_EQ(fields->recordCount, 3);
    EXPECT_EQ(fields->recordSize, c.records.recordSize);
    EXPECT_EQ(fields->position, 7u);
  }
}

// The same records read by each side: the desktop takes the fields of any
// record of 16 bytes or more; the conduit's Parse takes only a header whose
// table holds together, with sizes of at most its records' size.
TEST(TextHeader, BothSidesReadTheSameRecords) {
  const Bytes good = {1, 2, 0, 3, 0, 0, 0, 6, 0, 2, 0x0C, 0, 0, 0, 0, 0, 0, 3, 0, 3};
  Bytes longer = good;
  longer.push_back(0);
  Bytes desktopBlock = good;  // a 4,096-byte size: more than a conduit record
  desktopBlock[16] = 0x10;
  desktopBlock[17] = 0x00;
  struct Case {
    Bytes record;
    uint32_t recordCount;
    bool desktop;  // ReadFields takes it
    bool conduit;  // Parse takes it
    const char* what;
  };
  const Case cases[] = {
      {good, 3, true, true, "two text records of 3 bytes"},
      {Bytes(good.begin(), good.begin() + 15), 3, false, false, "shorter than 16 bytes"},
      {Bytes(good.begin(), good.begin() + 16), 3, true, false, "no table"},
      {longer, 3, true, false, "a byte after the table"},
      {good, 2, true, false, "two text records, one record after the header"},
      {desktopBlock, 3, true, false, "a size above 3072"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadFields(c.record).has_value(), c.desktop) << c.what;
    std::string problem;
    EXPECT_EQ(TextHeader::Parse(c.record, c.recordCount, problem).has_value(), c.conduit) << c.what;
    EXPECT_EQ(problem.empty(), c.conduit) << c.what;
  }
  // Under PalmDOC's records the 4,096-byte size holds.
  std::string problem;
  EXPECT_TRUE(TextHeader::Parse(desktopBlock, 3, problem, kPalmDocTextRecords)) << problem;
}

}  // namespace
}  // namespace brevora::formats::document
