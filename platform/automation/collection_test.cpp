#include "platform/automation/collection.h"
#include "testing/caught_error.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace brevora {
namespace {

using ::brevora::testing::NumberOf;

// Runs `onEnd` when it goes.
struct Watch {
  std::function<void()> onEnd;
  ~Watch() {
    if (onEnd) onEnd();
  }
};

std::string Order(const Collection<std::string>& c) {
  std::string out;
  for (const std::string& s : c) out += s;
  return out;
}

TEST(Collection, ItemsByPositionAndKeyWithoutRegardToCase) {
  Collection<std::string> c;
  c.Add("a", "K1");
  c.Add("b");
  c.Add("c", "Slide\xC9");
  EXPECT_EQ(c.Count(), 3);
  EXPECT_EQ(c.Item(2), "b");
  EXPECT_EQ(c.Item("k1"), "a");
  EXPECT_EQ(c.Item("SLIDE\xE9"), "c");  // code-page letters fold too
  EXPECT_EQ(c.Item(Variant(3)), "c");
  EXPECT_EQ(c.Item(Variant(1.5)), "b");  // positions round like CLng
  EXPECT_EQ(c.Item(Variant("K1")), "a");
  EXPECT_EQ(c.Find("nothing"), nullptr);
  EXPECT_EQ(Order(c), "abc");
}

TEST(Collection, ContainsAKeyWithoutRegardToCase) {
  Collection<int> c;
  c.Add(1, "K12");
  EXPECT_TRUE(c.Contains("k12"));
  EXPECT_FALSE(c.Contains("K13"));
}

TEST(Collection, AddBeforeAndAfterByPositionOrKey) {
  Collection<std::string> c;
  c.Add("b", "B");
  c.Add("d", "D");
  c.Add("a", "", Variant(1));
  c.Add("c", "", Variant(), Variant("b"));
  c.Add("e", "", Variant::Missing(), Variant(4));
  EXPECT_EQ(Order(c), "abcde");
  EXPECT_EQ(c.Item("D"), "d");
}

TEST(Collection, RemoveByPositionOrKeyKeepsOrderAndKeys) {
  Collection<std::string> c;
  for (std::string s : {"a", "b", "c", "d"}) c.Add(s, "k" + s);
  c.Remove(2);
  c.Remove("KC");
  c.Remove(Variant("kd"));
  EXPECT_EQ(Order(c), "a");
  EXPECT_EQ(NumberOf([&] { c.Item("kb"); }), 5);
  c.Add("b", "kb");  // the key is free again
  EXPECT_EQ(c.Item(2), "b");
}

TEST(Collection, ErrorNumbers) {
  Collection<std::string> c;
  c.Add("a", "K");
  struct Case {
    std::function<void()> f;
    int number;
    const char* what;
  };
  const Case cases[] = {
      {[&] { c.Add("x", "k"); }, 457, "duplicate key"},
      {[&] { c.Item("missing"); }, 5, "unknown key"},
      {[&] { c.Remove("missing"); }, 5, "remove unknown key"},
      {[&] { c.Item(0); }, 9, "position 0"},
      {[&] { c.Item(2); }, 9, "position past Count"},
      {[&] { c.Remove(-1); }, 9, "negative position"},
      {[&] { c.Item(Variant()); }, 9, "Empty is position 0"},
      {[&] { c.Item(Variant::Nothing()); }, 91, "Nothing as index"},
      {[&] { c.Add("x", "", Variant(5)); }, 5, "before a bad position"},
      {[&] { c.Add("x", "", Variant(), Variant("nope")); }, 5, "after an unknown key"},
      {[&] { c.Add("x", "", Variant(1), Variant(1)); }, 5, "both before and after"},
  };
  for (const Case& t : cases) EXPECT_EQ(NumberOf(t.f), t.number) << t.what;
  EXPECT_EQ(Order(c), "a");  // failed calls changed nothing
}

TEST(Collection, ManyKeyedItems) {
  Collection<int> c;
  const int n = 20000;
  for (int i = 0; i < n; ++i) c.Add(i, "K" + std::to_string(i));
  long sum = 0;
  for (int i = 1; i <= c.Count(); ++i) sum += c.Item(i);
  EXPECT_EQ(sum, static_cast<long>(n) * (n - 1) / 2);
  EXPECT_EQ(c.Item("k12345"), 12345);
  c.Remove("K0");
  EXPECT_EQ(c.Item(1), 1);
  EXPECT_EQ(c.Item("K19999"), 19999);
}

// Keys a reader knows to be new are indexed at the first lookup: until then
// the items are there by position, and removing one by position takes its key
// with it. A key given twice after all stays with the first item.
TEST(Collection, KeysAddedAsNewAreFoundOnceLookedUp) {
  Collection<std::string> c;
  c.Reserve(4);
  c.AddWithNewKey("a", "K1");
  c.AddWithNewKey("b", "K2");
  c.AddWithNewKey("c", "");
  c.AddWithNewKey("d", "K4");
  c.Remove(2);  // before any lookup
  EXPECT_EQ(Order(c), "acd");
  EXPECT_EQ(c.Item("k1"), "a");
  EXPECT_EQ(c.Find("K2"), nullptr);
  EXPECT_EQ(c.Item("K4"), "d");
  c.AddWithNewKey("e", "K5");  // indexed at once behind the lookups
  EXPECT_TRUE(c.Contains("k5"));
  EXPECT_EQ(NumberOf([&] { c.Add("x", "K5"); }), 457);
  c.AddWithNewKey("f", "K1");
  EXPECT_EQ(c.Item("K1"), "a");
  c.Remove("K1");
  EXPECT_EQ(Order(c), "cdef");
  EXPECT_EQ(c.Find("k1"), nullptr);  // "f" never got the key
  c.Add("g", "K1");
  c.Remove(4);  // "f", whose removal leaves "g" its key
  EXPECT_EQ(Order(c), "cdeg");
  EXPECT_EQ(c.Item("K1"), "g");
}

// Removed items give their places to the next ones, and a reference to an item
// holds while others come and go, also in a collection moved elsewhere.
TEST(Collection, ItemsStayWhereTheyAreWhileOthersComeAndGo) {
  Collection<std::string> c;
  const std::string& kept = c.Add("kept", "K");
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 100; ++i) c.Add(std::to_string(i), "k" + std::to_string(i));
    for (int i = 0; i < 100; ++i) c.Remove(2);
  }
  EXPECT_EQ(&c.Item("K"), &kept);
  Collection<std::string> moved(std::move(c));
  EXPECT_EQ(&moved.Item(1), &kept);
  EXPECT_EQ(moved.Count(), 1);
  EXPECT_EQ(c.Count(), 0);  // NOLINT(bugprone-use-after-move): left empty
  c.Add("new", "K");
  EXPECT_EQ(c.Item("k"), "new");
}

// Assigning a collection releases the items it held after the new ones are in
// place, in their order.
TEST(Collection, AssignedCollectionReleasesItsItemsAfterTakingTheNewOnes) {
  Collection<std::unique_ptr<Watch>> c;
  std::vector<int> seen;
  for (int i = 1; i <= 3; ++i) {
    c.Add(std::make_unique<Watch>())->onEnd = [&, i] { seen.push_back(i * 10 + c.Count()); };
  }
  Collection<std::unique_ptr<Watch>> other;
  other.Add(std::make_unique<Watch>());
  other.Add(std::make_unique<Watch>());
  c = std::move(other);
  EXPECT_EQ(seen, (std::vector<int>{12, 22, 32}));
  EXPECT_EQ(c.Count(), 2);
}

TEST(Collection, RemovedItemIsReleasedAfterTheCollectionIsConsistent) {
  Collection<std::unique_ptr<Watch>> c;
  c.Add(std::make_unique<Watch>(), "w");
  int countSeen = -1;
  c.Item("w")->onEnd = [&] { countSeen = c.Count(); };
  c.Remove("w");
  EXPECT_EQ(countSeen, 0);
}

}  // namespace
}  // namespace brevora
