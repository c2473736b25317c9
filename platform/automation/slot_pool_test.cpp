#include "platform/automation/slot_pool.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace brevora {
namespace {

struct Item {
  std::string text;
  explicit Item(std::string t) : text(std::move(t)) {
    if (text == "refused") throw std::runtime_error("refused");
  }
};

// A place given back, by Destroy or by a constructor that raised, is the next
// one taken; places reserved are taken without a new block.
TEST(SlotPool, PlacesGivenBackAreTakenFirst) {
  SlotPool<Item> pool;
  Item* a = pool.Make("a");
  Item* b = pool.Make("b");
  pool.Destroy(a);
  EXPECT_THROW(pool.Make("refused"), std::runtime_error);  // took a's place, gave it back
  Item* c = pool.Make("c");
  EXPECT_EQ(c, a);
  EXPECT_EQ(b->text, "b");
  EXPECT_EQ(c->text, "c");

  pool.Reserve(1000);
  std::vector<Item*> many;
  for (int i = 0; i < 1000; ++i) many.push_back(pool.Make(std::to_string(i)));
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(many[i]->text, std::to_string(i));
  for (Item* item : many) pool.Destroy(item);
  pool.Destroy(b);
  pool.Destroy(c);
}

}  // namespace
}  // namespace brevora
