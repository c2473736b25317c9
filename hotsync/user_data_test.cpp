#include "hotsync/user_data.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "hotsync/user_list.h"
#include "platform/error/error.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "testing/temp_home.h"

namespace brevora::hotsync {
namespace {

using registry::Hive;

std::string SeedRoot(const std::string& rootKey = "Software\\U.S. Robotics\\Pilot Desktop",
                     const std::string& folderName = "Palm") {
  const std::string folder = testing::TempHome() + "/" + folderName;
  fs::MakeFolder(folder);
  registry::ImportRegedit("REGEDIT4\n\n[HKEY_CURRENT_USER\\" + rootKey + "\\Core]\n");
  registry::SetValue(Hive::CurrentUser, rootKey + "\\Core", "Path",
                     registry::Value::String(folder));
  return folder;
}

void WriteUsersFile(const std::string& folder, const std::string& text) {
  std::ofstream(folder + "/" + kUsersFileName, std::ios::binary) << text;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(UserList, ParseKeepsWellFormedLinesAndSkipsTheRest) {
  const std::string text =
      "3\tSmith J\tSmithJ\n"
      "\n"
      "7\tAnna\tAnna\r\n"  // CR LF line end
      "8\tTwo fields only\n"
      "9\tExtra\tdir\tfield\n"
      "x1\tBad id\tdir\n"
      "-4\tNegative\tdir\n"
      "2147483648\tToo big\tdir\n"
      "10\t\tEmptyName\n"
      "11\tEscapes\t..\n"
      "12\tEscapes\ta/b\n"
      "13\tEscapes\ta\\b\n"
      "14\tNo dir\t\n"
      "3\tDuplicate id\tOther\n"
      "2147483647\tJos\xC3\xA9\tJose\n"
      "15\tBad utf8 \xFF\tdir\n"
      // The list's own file and its temporary files can't be users' folders.
      "17\tList\tusers.txt\n"
      "18\tList\tUSERS.TXT\n"
      "19\tList\t.users.txt.tmpk3x0a9zq\n"
      "20\tList\t.Users.Txt.TMPK3X0A9ZQ\n"
      "21\tC1\tc1\xC2\x9D\n"
      "16\tLast line without end\tLast";
  const std::vector<PalmUser> expected = {{3, "Smith J", "SmithJ"},
                                          {7, "Anna", "Anna"},
                                          {2147483647, "Jos\xE9", "Jose"},
                                          {16, "Last line without end", "Last"}};
  EXPECT_EQ(ParseUserList(text), expected);
  EXPECT_TRUE(ParseUserList("").empty());
  EXPECT_TRUE(ParseUserList(std::string("\0\x01\x02\xFF garbage\n\t\t\n", 16)).empty());
}

TEST(UserData, NoPilotDesktopMeansNoUsers) {
  EXPECT_EQ(UmGetUserCount(), 0);
  char buffer[255];
  int16_t length = sizeof buffer;
  EXPECT_EQ(UmGetRootDirectory(buffer, &length), 0);
  int32_t id = 99;
  EXPECT_EQ(UmGetUserID(0, &id), -1);
  EXPECT_EQ(id, 99);
}

TEST(UserData, MissingOrMalformedFileMeansNoUsers) {
  const std::string folder = SeedRoot();
  EXPECT_EQ(UmGetUserCount(), 0);
  WriteUsersFile(folder, "this is not a user list\n\x01\x02\x03");
  EXPECT_EQ(UmGetUserCount(), 0);
}

TEST(UserData, CallsReadTheListInItsOrder) {
  const std::string folder = SeedRoot();
  WriteUsersFile(folder, "42\tSmith J\tSmithJ\nbroken line\n7\tAnna K\tAnnaK\n");
  ASSERT_EQ(UmGetUserCount(), 2);
  int32_t first = 0, second = 0;
  EXPECT_EQ(UmGetUserID(0, &first), 0);
  EXPECT_EQ(UmGetUserID(1, &second), 0);
  EXPECT_EQ(first, 42);
  EXPECT_EQ(second, 7);
  EXPECT_EQ(UmGetUserID(2, &first), -1);
  EXPECT_EQ(UmGetUserID(-1, &first), -1);
  EXPECT_EQ(UmGetUserID(0, nullptr), -1);

  std::string name(50, ' ');
  int16_t length = 50;
  ASSERT_EQ(UmGetUserName(42, name.data(), &length), 7);
  EXPECT_EQ(length, 7);
  EXPECT_EQ(name.substr(0, 7), "Smith J");
  EXPECT_EQ(name[7], '\0');
  EXPECT_EQ(name[8], ' ');  // the rest of the buffer is left as it was

  std::string root(255, ' ');
  length = 255;
  const int16_t rootLength = UmGetRootDirectory(root.data(), &length);
  ASSERT_GT(rootLength, 0);
  EXPECT_EQ(root.substr(0, static_cast<size_t>(rootLength)), folder);

  std::string dir(255, ' ');
  length = 255;
  ASSERT_EQ(UmGetUserDirectory(7, dir.data(), &length), 5);
  EXPECT_EQ(dir.substr(0, 5), "AnnaK");
}

TEST(UserData, BufferConventions) {
  const std::string folder = SeedRoot();
  WriteUsersFile(folder, "1\tA rather long user name\tDir\n");
  // Too small: 0, the needed length reported, the buffer untouched.
  std::string small(5, '#');
  int16_t length = 5;
  EXPECT_EQ(UmGetUserName(1, small.data(), &length), 0);
  EXPECT_EQ(length, 23);
  EXPECT_EQ(small, "#####");
  // Exactly the size: no room for a NUL, none written.
  std::string exact(23, '#');
  length = 23;
  EXPECT_EQ(UmGetUserName(1, exact.data(), &length), 23);
  EXPECT_EQ(exact, "A rather long user name");
  // Unknown id, null buffer, no capacity.
  length = 50;
  char buffer[50];
  EXPECT_EQ(UmGetUserName(2, buffer, &length), 0);
  EXPECT_EQ(UmGetUserName(1, nullptr, &length), -1);
  EXPECT_EQ(UmGetUserName(1, buffer, nullptr), -1);
  length = 0;
  EXPECT_EQ(UmGetUserName(1, buffer, &length), -1);
  length = 50;
  EXPECT_EQ(UmGetUserDirectory(2, buffer, &length), 0);
}

TEST(UserData, TheUsRoboticsRootComesFirst) {
  SeedRoot("Software\\Palm Computing\\Pilot Desktop", "PalmComputing");
  EXPECT_EQ(RootDirectory(), testing::TempHome() + "/PalmComputing");
  SeedRoot("Software\\U.S. Robotics\\Pilot Desktop", "Robotics");
  EXPECT_EQ(RootDirectory(), testing::TempHome() + "/Robotics");
}

TEST(UserData, AnEmptyPathIsNoRoot) {
  registry::SetValue(Hive::CurrentUser, "Software\\U.S. Robotics\\Pilot Desktop\\Core", "Path",
                     registry::Value::String(""));
  EXPECT_EQ(RootDirectory(), std::nullopt);
  EXPECT_EQ(UmGetUserCount(), 0);
}

TEST(UserList, AddUserWritesTheSharedFile) {
  const std::string folder = SeedRoot();
  WriteUsersFile(folder, "1\tFirst\tFirst\nkept as it is\n2\tSecond\tSecond\n");
  AddUser({3, "Jos\xE9", "Jose"});
  AddUser({1, "First again", "First2"});  // replaces the line of id 1
  EXPECT_EQ(ReadFile(folder + "/users.txt"),
            "kept as it is\n2\tSecond\tSecond\n3\tJos\xC3\xA9\tJose\n1\tFirst again\tFirst2\n");
  const std::vector<PalmUser> expected = {
      {2, "Second", "Second"}, {3, "Jos\xE9", "Jose"}, {1, "First again", "First2"}};
  EXPECT_EQ(ReadUsers(), expected);
  EXPECT_EQ(UmGetUserCount(), 3);
}

// The list reads "007" as id 7 and keeps the first line of an id, so the line
// a new user of that id replaces goes however its digits are written.
TEST(UserList, AddUserReplacesAnIdWrittenWithLeadingZeros) {
  const std::string folder = SeedRoot();
  WriteUsersFile(folder, "007\tOld\tOld\r\n2\tSecond\tSecond\r\n");
  AddUser({7, "New", "New"});
  EXPECT_EQ(ReadFile(folder + "/users.txt"), "2\tSecond\tSecond\r\n7\tNew\tNew\n");
  const std::vector<PalmUser> expected = {{2, "Second", "Second"}, {7, "New", "New"}};
  EXPECT_EQ(ReadUsers(), expected);
}

// What the list takes, by the one check that AddUser and the HotSync host
// share: a name the user-data library's callers can read back (at most 50
// characters, no control characters), a folder name the file system holds, in
// a folder no longer than a path can be.
TEST(UserList, AddUserTakesOnlyWhatEveryReaderCanReadBack) {
  const std::string root = fs::SystemPath(SeedRoot());
  const struct {
    PalmUser user;
    std::string problem;  // "" when the list takes the user
  } cases[] = {
      {{1, std::string(kMaxUserNameLength, 'n'), "Dir"}, ""},
      {{1, std::string(kMaxUserNameLength, '\xE9'), "Dir"}, ""},
      {{1, "Name", std::string(NAME_MAX, 'd')}, ""},
      {{-1, "Name", "Dir"}, "A HotSync user's id can't be negative."},
      {{1, "", "Dir"}, "A HotSync user needs a name."},
      {{1, std::string(kMaxUserNameLength + 1, 'n'), "Dir"},
       "A HotSync user's name can have at most 50 characters; this one has 51."},
      {{1, std::string(5000, 'n'), "Dir"},
       "A HotSync user's name can have at most 50 characters; this one has 5000."},
      {{1, "Tab\tName", "Dir"},
       "A HotSync user's name can't hold a tab, a line break or another control character."},
      {{1, "Line\nName", "Dir"},
       "A HotSync user's name can't hold a tab, a line break or another control character."},
      {{1, std::string("Nul\0Name", 8), "Dir"},
       "A HotSync user's name can't hold a tab, a line break or another control character."},
      // The code page's undefined bytes are C1 controls.
      {{1, "u\x9DZ", "Dir"},
       "A HotSync user's name can't hold a tab, a line break or another control character."},
      {{1, "\x81\x8D\x8F\x90", "Dir"},
       "A HotSync user's name can't hold a tab, a line break or another control character."},
      {{1, "Name", ".."}, "The folder name .. can't be a HotSync user's folder."},
      {{1, "Name", "a/b"}, "The folder name a/b can't be a HotSync user's folder."},
      // The folder's name as the lines write names: no control character
      // that shows nothing, no backslash that reads as an escape.
      {{1, "Name", "a\\b"}, "The folder name a\\\\b can't be a HotSync user's folder."},
      {{1, "Name", "c1\x9D/x"}, "The folder name c1\\u009D/x can't be a HotSync user's folder."},
      {{1, "Name", ""}, "The folder name  can't be a HotSync user's folder."},
      // The entries of the HotSync folder itself, in any case.
      {{1, "Name", "users.txt"},
       "The folder name users.txt can't be a HotSync user's folder: it names one of the HotSync "
       "folder's own files."},
      {{1, "Name", "USERS.TXT"},
       "The folder name USERS.TXT can't be a HotSync user's folder: it names one of the HotSync "
       "folder's own files."},
      {{1, "Name", ".users.txt.tmpk3x0a9zq"},
       "The folder name .users.txt.tmpk3x0a9zq can't be a HotSync user's folder: it names one of "
       "the HotSync folder's own files."},
      {{1, "Name", ".Users.txt.TMPK3X0A9ZQ"},
       "The folder name .Users.txt.TMPK3X0A9ZQ can't be a HotSync user's folder: it names one of "
       "the HotSync folder's own files."},
      {{1, "Name", "users.txt2"}, ""},
      {{1, "Name", ".users.txt.tmp"}, ""},
      {{1, "Name", std::string(NAME_MAX + 1, 'd')},
       "The folder name " + std::string(NAME_MAX + 1, 'd') + " can't be a HotSync user's folder."},
      // 128 characters of two bytes each in UTF-8: more than a folder name holds.
      {{1, "Name", std::string(128, '\xE9')},
       "The folder name " + std::string(128, '\xE9') + " can't be a HotSync user's folder."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user.name.substr(0, 60) + " / " + c.user.directory.substr(0, 60));
    EXPECT_EQ(UserListProblem(c.user, root), c.problem);
    std::remove((fs::NativePath(root) + "/" + kUsersFileName).c_str());
    try {
      AddUser(c.user);
      EXPECT_EQ(c.problem, "");
      EXPECT_EQ(ReadUsers(), std::vector<PalmUser>{c.user});
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.number(), 5);
      EXPECT_EQ(e.description(), c.problem);
      EXPECT_TRUE(ReadUsers().empty());
    }
  }
  // The folder "<root>/Dir", as long as a path can be and one longer.
  const PalmUser user{1, "Name", "Dir"};
  EXPECT_EQ(UserListProblem(user, "/" + std::string(PATH_MAX - 6, 'r')), "");
  EXPECT_EQ(UserListProblem(user, "/" + std::string(PATH_MAX - 5, 'r')),
            "The folder of Name would be longer than a path can be.");
  EXPECT_EQ(UserListProblem({1, "Na\\me", "Dir"}, "/" + std::string(PATH_MAX - 5, 'r')),
            "The folder of Na\\\\me would be longer than a path can be.");
}

// A new user is added after every stored line, kept as it is; it takes the
// id it asks for when that is free, else the highest + 1, and a folder named
// after it when no user has that folder, else one after its id that no user
// has. A user of that name already listed,
// in any case, is the one given back, and nothing is written.
TEST(UserList, AddNewUserKeepsEveryLineAndChoosesAFreeIdAndFolder) {
  const std::string folder = SeedRoot();
  const std::string stored =
      "kept as it is\r\n4\tFirst\tShared\r\n5\tOther\tUSER12\r\n2\tSecond\tSecond";
  WriteUsersFile(folder, stored);
  const struct {
    std::string name;
    std::optional<int32_t> wanted;
    PalmUser user;
    std::string line;  // "" when nothing is added
  } cases[] = {
      {"Third", 9, {9, "Third", "Third"}, "9\tThird\tThird\n"},
      {"Fourth", 2, {10, "Fourth", "Fourth"}, "10\tFourth\tFourth\n"},
      {"Shared", std::nullopt, {11, "Shared", "User11"}, "11\tShared\tUser11\n"},
      // No plain folder name, and the folder after its id is another user's.
      {"A/B", std::nullopt, {12, "A/B", "User12-2"}, "12\tA/B\tUser12-2\n"},
      {"sECOND", 30, {2, "Second", "Second"}, ""},
  };
  std::string expected = stored + "\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AddNewUser(c.name, c.wanted), c.user);
    expected += c.line;
    EXPECT_EQ(ReadFile(folder + "/users.txt"), expected);
  }
  try {
    AddNewUser("Tab\tName", std::nullopt);
    ADD_FAILURE() << "a name the list can't take was added";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), 5);
    EXPECT_EQ(e.description(),
              "A HotSync user's name can't hold a tab, a line break or another control character.");
  }
  EXPECT_EQ(ReadFile(folder + "/users.txt"), expected);
}

TEST(UserList, AddUserWithoutRootRaises76) {
  try {
    AddUser({1, "Name", "Dir"});
    FAIL();
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), 76);
    EXPECT_EQ(e.description(), "Path not found");
  }
}

TEST(UserList, AddUserNeverDropsTheUsersOfAFileItCannotRead) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser reads every file";
  const std::string folder = SeedRoot();
  WriteUsersFile(folder, "1\tFirst\tFirst\n");
  const std::string path = folder + "/" + kUsersFileName;
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  try {
    AddUser({2, "Second", "Second"});
    ADD_FAILURE() << "an unreadable list was replaced";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), 70);
  }
  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  EXPECT_EQ(ReadFile(path), "1\tFirst\tFirst\n");
}

}  // namespace
}  // namespace brevora::hotsync
