#include "platform/bytes/shared_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace brevora::bytes {
namespace {

std::vector<uint8_t> Bytes(const SharedBytes& b) {
  return std::vector<uint8_t>(b.span().begin(), b.span().end());
}

// A slice shares the bytes it views: they outlive every other holder. A slice
// reaching past the end is cut to the bytes there are.
TEST(SharedBytes, SlicesShareTheBytesAndStayWithinThem) {
  auto vector = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3, 4, 5});
  const std::weak_ptr<const std::vector<uint8_t>> watch = vector;
  SharedBytes whole(vector);
  vector.reset();
  EXPECT_EQ(Bytes(whole), (std::vector<uint8_t>{1, 2, 3, 4, 5}));

  struct Case {
    std::size_t offset, length;
    std::vector<uint8_t> want;
  };
  const Case cases[] = {
      {1, 3, {2, 3, 4}}, {0, 5, {1, 2, 3, 4, 5}}, {3, 9, {4, 5}}, {5, 1, {}}, {7, 2, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Bytes(whole.Slice(c.offset, c.length)), c.want) << c.offset << "+" << c.length;

  SharedBytes middle = whole.Slice(1, 3);
  whole = SharedBytes();
  EXPECT_FALSE(watch.expired());
  EXPECT_EQ(Bytes(middle), (std::vector<uint8_t>{2, 3, 4}));
  middle = SharedBytes();
  EXPECT_TRUE(watch.expired());

  const SharedBytes none(std::shared_ptr<const std::vector<uint8_t>>{});
  EXPECT_EQ(none.size(), 0u);
  EXPECT_EQ(none.Slice(0, 4).size(), 0u);
}

}  // namespace
}  // namespace brevora::bytes
