#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "hotsync/device_identity.h"
#include "testing/temp_home.h"

namespace brevora::hotsync {
namespace {

TEST(DeviceIdentity, TheFileRoundTrips) {
  const DeviceIdentity alice{"Alice Caf\xE9", 42, "0123456789abcdef"};
  const auto text = FormatIdentity(alice);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text,
            "brevora-handheld 1\nuser Alice Caf\xC3\xA9\nuserid 42\ndesktop 0123456789abcdef\n");
  EXPECT_EQ(ParseIdentity(*text), alice);
  const DeviceIdentity fresh{"Bob", 0, ""};
  EXPECT_EQ(FormatIdentity(fresh), "brevora-handheld 1\nuser Bob\nuserid 0\n");
  EXPECT_EQ(ParseIdentity(*FormatIdentity(fresh)), fresh);

  const std::string folder = testing::MakeTempDir("device");
  EXPECT_EQ(ReadIdentity(folder), std::nullopt);
  WriteIdentity(folder, alice);
  EXPECT_EQ(ReadIdentity(folder), alice);
  EXPECT_THROW(WriteIdentity(folder, {"", 1, ""}), std::exception);
  EXPECT_EQ(ReadIdentity(folder), alice);
}

const std::string kGood = "brevora-handheld 1\nuser Alice\nuserid 42\ndesktop 0123456789abcdef\n";

// kGood with its first `from` replaced by `to`.
std::string Replaced(const std::string& from, const std::string& to) {
  std::string text = kGood;
  text.replace(text.find(from), from.size(), to);
  return text;
}

// A file not of the form is no identity, and says nothing of a user.
TEST(DeviceIdentity, AnythingElseIsNoIdentity) {
  const std::string refused[] = {
      "",
      kGood.substr(0, kGood.size() - 1),
      Replaced("brevora-handheld 1", "brevora-handheld 2"),
      Replaced("user Alice", "user"),
      Replaced("user Alice", "name Alice"),
      Replaced("userid 42", "userid -1"),
      Replaced("userid 42", "userid 042"),
      Replaced("userid 42", "userid 2147483648"),
      Replaced("desktop 0123456789abcdef", "desktop 0123456789ABCDEF"),
      Replaced("desktop 0123456789abcdef", "desktop 0123"),
      kGood + "extra\n",
      kGood + std::string(4096, ' '),
      // A bad name in a file that is not whole either.
      Replaced("userid 42\n", "").replace(kGood.find("Alice"), 5, "Al\tice"),
  };
  for (const std::string& text : refused) {
    std::string problem = "left from before";
    EXPECT_EQ(ParseIdentity(text, &problem), std::nullopt) << text;
    EXPECT_EQ(problem, "") << text;
  }
  const std::string folder = testing::MakeTempDir("device");
  std::ofstream(folder + "/identity.txt") << "garbage";
  std::string problem;
  EXPECT_EQ(ReadIdentity(folder, &problem), std::nullopt);
  EXPECT_EQ(problem, "");
}

// A file of the form whose user name alone is refused names a user this
// desktop can't take: the reader says why, naming the name as the log writes
// names, with the sentence the user list gives for it.
TEST(DeviceIdentity, AUserNameRefusedSaysWhy) {
  const std::string control =
      "A HotSync user's name can't hold a tab, a line break or another control character.";
  const struct {
    std::string name;  // UTF-8, as the file holds it
    std::string problem;
  } cases[] = {
      {"Al\tice", "This handheld belongs to Al\\u0009ice. " + control},
      {"Al\rice", "This handheld belongs to Al\\u000Dice. " + control},
      {"esc\x1B[2J", "This handheld belongs to esc\\u001B[2J. " + control},
      {"del\x7F", "This handheld belongs to del\\u007F. " + control},
      {"u\xC2\x9DZ", "This handheld belongs to u\\u009DZ. " + control},
      {"\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90",
       "This handheld belongs to \\u0081\\u008D\\u008F\\u0090. " + control},
      // No name: a handheld without a user, as one without an identity.
      {"", ""},
      {std::string(64, 'a'), "This handheld belongs to " + std::string(64, 'a') +
                                 ". A HotSync user's name can have at most 50 characters; this "
                                 "one has 64."},
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
       "This handheld belongs to \\u65E5\\u672C\\u8A9E. A HotSync user's name can't hold a "
       "character the code page lacks."},
      {"byte\xFF",
       "This handheld belongs to byte\\xFF. A HotSync user's name can't hold bytes "
       "that are not UTF-8."},
      {"back\\slash\xFF",
       "This handheld belongs to back\\\\slash\\xFF. A HotSync user's name can't hold bytes "
       "that are not UTF-8."},
  };
  const std::string folder = testing::MakeTempDir("device");
  for (const auto& c : cases) {
    const std::string text = Replaced("user Alice", "user " + c.name);
    std::string problem;
    EXPECT_EQ(ParseIdentity(text, &problem), std::nullopt) << c.problem;
    EXPECT_EQ(problem, c.problem);
    EXPECT_EQ(ParseIdentity(text), std::nullopt);
    std::ofstream(folder + "/identity.txt", std::ios::binary) << text;
    problem.clear();
    EXPECT_EQ(ReadIdentity(folder, &problem), std::nullopt);
    EXPECT_EQ(problem, c.problem);
  }
  // A name the file's form takes leaves the problem empty.
  std::string problem = "left from before";
  EXPECT_TRUE(ParseIdentity(Replaced("user Alice", "user Ren\xC3\xA9 \xE2\x82\xAC"), &problem));
  EXPECT_EQ(problem, "");
}

}  // namespace
}  // namespace brevora::hotsync
