// The handheld document's header record as the conduit writes the text: record
// 0 of a text cut into records, and its checks.
#include <gtest/gtest.h>

#include <string>

#include "formats/document/html_records.h"
#include "formats/document/text_header.h"

namespace brevora::scriv {
namespace {

using formats::document::CutRecords;
using formats::document::DeviceText;
using formats::document::TextHeader;

using Bytes = std::vector<uint8_t>;

TEST(TextHeaderRecord, RecordZeroOfA10000ByteText) {
  // 3 + 9,997 bytes make exactly 10,000, which matches textLength.
  const std::string text = "<p>" + std::string(9997, 'a');
  const auto records = CutRecords(DeviceText(text));
  TextHeader header;
  header.position = 0x00010203;
  header.textLength = 10000;
  for (std::string_view r : records) header.sizes.push_back(static_cast<uint16_t>(r.size()));
  const Bytes expected = {1,    2,    0,    3,    0x00, 0x00, 0x27, 0x10, 0x00, 0x04, 0x0C, 0x00,
                          0x00, 0x01, 0x02, 0x03, 0x0C, 0x00, 0x0C, 0x00, 0x0C, 0x00, 0x03, 0x10};
  EXPECT_EQ(header.Bytes(), expected);
  std::string problem;
  // Parse is told the database holds 5 records in all, and it must rebuild the same header from
  // the bytes.
  EXPECT_EQ(TextHeader::Parse(expected, 5, problem), header) << problem;
}

TEST(TextHeaderRecord, RefusesARecordThatDoesNotHoldTogether) {
  const Bytes good = {1, 2, 0, 3, 0, 0, 0, 6, 0, 2, 0x0C, 0, 0, 0, 0, 0, 0, 3, 0, 3};
  std::string problem;
  EXPECT_TRUE(TextHeader::Parse(good, 3, problem));
  struct Case {
    Bytes record;
    uint32_t recordCount;
    const char* what;
  };
  // Each case changes one thing, either the good record or the record count it is checked against.
  Bytes longer = good;
  longer.push_back(0);
  Bytes tooBig = good;
  tooBig[16] = 0x0C;
  tooBig[17] = 0x01;  // 3073
  const Case cases[] = {
      {Bytes(good.begin(), good.begin() + 15), 3, "shorter than 16 bytes"},
      {Bytes(good.begin(), good.begin() + 18), 3, "table cut short"},
      {longer, 3, "a byte after the table"},
      {good, 2, "two text records, one record after record 0"},
      {good, 0, "no records at all"},
      {tooBig, 3, "a size above 3072"},
  };
  for (const Case& c : cases) {
    // problem is cleared every time, so a message left by an earlier case cannot make the empty
    // check pass.
    problem.clear();
    EXPECT_FALSE(TextHeader::Parse(c.record, c.recordCount, problem)) << c.what;
    // A refusal must always come with a reason.
    EXPECT_FALSE(problem.empty()) << c.what;
  }
}

}  // namespace
}  // namespace brevora::scriv
