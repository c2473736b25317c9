/*
 * Tests the path helpers on system paths and the per-user roots taken from the environment. The
 * name tests run tables of paths through the splitters, with '\' and '/' both counted as
 * separators; the form test checks the code-page and UTF-8 conversions and error 52. The root
 * tests keep the variables they change under EnvGuard and make folders with TempHome and
 * MakeTempDir. They check that every call reads the environment again, that an unusable root is
 * refused with one sentence naming its variable, and that a refused root makes nothing on disk.
 */
#include "platform/fs/paths.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/error/error.h"
#include "testing/env_guard.h"
#include "testing/temp_home.h"
#include "testing/working_folder.h"

namespace brevora::fs {
namespace {

TEST(Paths, NameParts) {
  struct Case {
    const char* path;
    const char* name;
    const char* folder;
    const char* extension;
  };
  const Case cases[] = {
      {"C:\\a\\b.tbr", "b.tbr", "C:\\a\\", ".tbr"},
      {"a/b\\c.x.y", "c.x.y", "a/b\\", ".y"},
      {"/home/u/notes", "notes", "/home/u/", ""},
      {"dir.d/file", "file", "dir.d/", ""},
      {"folder/", "", "folder/", ""},
      {"plain.TXT", "plain.TXT", "", ".TXT"},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileNamePart(c.path), c.name) << c.path;
    EXPECT_EQ(FolderPart(c.path), c.folder) << c.path;
    EXPECT_EQ(ExtensionPart(c.path), c.extension) << c.path;
  }
}

TEST(Paths, PiecesOnTheWholeText) {
  // Unlike the name tests, these take the whole text where the mark is missing: "Budget" is its
  // own path part and extension, and in "C:\a.dir\Budget" the full stop in the folder splits the
  // text.
  const struct {
    const char* path;
    const char* pathPart;
    const char* filePart;
    const char* extension;
    const char* stripped;
  } cases[] = {
      {"C:\\a\\b.tbr", "C:\\a\\", "b.tbr", "tbr", "C:\\a\\b"},
      {"Budget", "Budget", "Budget", "Budget", "Budget"},
      {"C:\\a.dir\\Budget", "C:\\a.dir\\", "Budget", "dir\\Budget", "C:\\a"},
      {"Budget.2003.tbr", "Budget.2003.tbr", "Budget.2003.tbr", "tbr", "Budget.2003"},
      {"C:\\a\\", "C:\\a\\", "", "C:\\a\\", "C:\\a\\"},
      {"", "", "", "", ""},
      {"/home/u/Palm/b.tbr", "/home/u/Palm/", "b.tbr", "tbr", "/home/u/Palm/b"},
      {"/home/u\\Palm\\x.scv", "/home/u\\Palm\\", "x.scv", "scv", "/home/u\\Palm\\x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PathPartOrWhole(c.path), c.pathPart) << c.path;
    EXPECT_EQ(FileNamePart(c.path), c.filePart) << c.path;
    EXPECT_EQ(ExtensionOrWhole(c.path), c.extension) << c.path;
    EXPECT_EQ(StripExtension(c.path), c.stripped) << c.path;
  }
}

TEST(Paths, StripQuotes) {
  EXPECT_EQ(StripQuotes("\"C:\\My Files\\a.tbr\""), "C:\\My Files\\a.tbr");
  // Every double quote goes, not only an outer pair.
  EXPECT_EQ(StripQuotes("a\"\"b"), "ab");
  EXPECT_EQ(StripQuotes(""), "");
}

TEST(Paths, JoinPutsOneSeparatorBetween) {
  EXPECT_EQ(JoinPath("a", "b"), "a/b");
  EXPECT_EQ(JoinPath("a/", "b"), "a/b");
  // Leading separators of the name go and the folder's own '\' stands, so no '/' is added.
  EXPECT_EQ(JoinPath("a\\", "\\b"), "a\\b");
  EXPECT_EQ(JoinPath("", "b"), "b");
  EXPECT_EQ(JoinPath("/", "etc"), "/etc");
}

TEST(Paths, WithSeparatorEndsWithOneSeparator) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\Palm", "C:\\Palm/"},
      {"C:\\Palm\\", "C:\\Palm\\"},
      {"/home/u/Palm/", "/home/u/Palm/"},
      {"/home/u/Palm", "/home/u/Palm/"},
      {"", "/"},
  };
  for (const auto& [folder, expected] : cases) EXPECT_EQ(WithSeparator(folder), expected) << folder;
}

TEST(Paths, WithSlashesChangesOnlyTheSeparators) {
  const std::pair<const char*, const char*> cases[] = {
      {"/home/u/hotsync\\Example\\slidr\\Business/Odd.pdb",
       "/home/u/hotsync/Example/slidr/Business/Odd.pdb"},
      {"C:\\Data\\x.xls", "C:/Data/x.xls"},
      {"/home/u/caf\xE9 \"q\"\\", "/home/u/caf\xE9 \"q\"/"},
      {"/home/u/Palm/", "/home/u/Palm/"},
      {"", ""},
  };
  for (const auto& [path, expected] : cases) {
    EXPECT_EQ(WithSlashes(path), expected) << path;
    // Both forms name one native path, since NativePath turns each '\' into '/' as well.
    EXPECT_EQ(NativePath(WithSlashes(path)), NativePath(path)) << path;  // the same file
  }
}

TEST(Paths, PlainNames) {
  for (const char* good : {"a", "Budget.tbr", "...x", "a..b", ".hidden", "with space", "caf\xE9",
                           "~", "\x80\x8A\x9F\xA0\xFF"}) {
    EXPECT_TRUE(IsPlainName(good)) << good;
  }
  for (const std::string& bad : std::vector<std::string>{
           "", ".", "..", "a/b", "a\\b", "../x", std::string("a\0b", 3), "a\tb", "line\n", "\x1F",
           "del\x7F", "c1\x81", "c1\x8Dx.tbr", "\x8F", "\x90", "u\x9DZ"}) {
    EXPECT_FALSE(IsPlainName(bad)) << bad;
  }
}

TEST(Paths, NativeAndSystemForms) {
  // The separators become '/' and the one code-page byte becomes two UTF-8 bytes; SystemPath
  // undoes it.
  EXPECT_EQ(NativePath("dir\\sub/caf\xE9.tbr"), "dir/sub/caf\xC3\xA9.tbr");
  EXPECT_EQ(SystemPath("dir/caf\xC3\xA9"), "dir/caf\xE9");
  try {
    // One character outside the code page is enough to raise 52.
    SystemPath("dir/\xE4\xB8\xAD");
    FAIL() << "a name outside the code page must be refused";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), 52);
    EXPECT_EQ(e.description(), "Bad file name or number");
  }
}

using testing::EnvGuard;

TEST(Paths, RootsFollowTheEnvironmentOnEveryCall) {
  EnvGuard env({"BREVORA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR",
                "XDG_DATA_HOME", "TMPDIR"});
  // The expectations below show each root taken from TempHome's folder, and TMPDIR from its tmp
  // folder.
  const std::string home = testing::TempHome();
  EXPECT_EQ(ConfigDir(), home);
  EXPECT_EQ(StateDir(), home);
  EXPECT_EQ(DataDir(), home);
  EXPECT_EQ(RuntimeDir(), home + "/run");
  EXPECT_EQ(TempDir(), home + "/tmp/");

  const std::string other = testing::MakeTempDir("other");
  setenv("BREVORA_HOME", other.c_str(), 1);
  // A trailing '/' on TMPDIR comes back once: TempDir strips trailing separators, then adds one.
  setenv("TMPDIR", (other + "/").c_str(), 1);
  EXPECT_EQ(ConfigDir(), other);
  EXPECT_EQ(TempDir(), other + "/");

  // Without BREVORA_HOME each root is its XDG variable's folder with "/brevora" added, runtime
  // too, since XDG_RUNTIME_DIR is absolute.
  unsetenv("BREVORA_HOME");
  setenv("XDG_CONFIG_HOME", (home + "/xdg-config").c_str(), 1);
  setenv("XDG_STATE_HOME", (home + "/xdg-state").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (home + "/xdg-run").c_str(), 1);
  setenv("XDG_DATA_HOME", (home + "/xdg-data").c_str(), 1);
  unsetenv("TMPDIR");
  EXPECT_EQ(ConfigDir(), home + "/xdg-config/brevora");
  EXPECT_EQ(StateDir(), home + "/xdg-state/brevora");
  EXPECT_EQ(RuntimeDir(), home + "/xdg-run/brevora");
  EXPECT_EQ(DataDir(), home + "/xdg-data/brevora");
  EXPECT_EQ(TempDir(), "/tmp/");
  // Created on demand.
  EXPECT_TRUE(std::filesystem::is_directory(home + "/xdg-config/brevora"));
  EXPECT_TRUE(std::filesystem::is_directory(home + "/xdg-run/brevora"));
}

// A root whose path holds a backslash would be made elsewhere ('\' is a
// separator to the system), one whose path is relative would be made from
// the working folder: each is refused, named, and nothing is made, by the
// check of every root that comes from it (the runtime root without
// $XDG_RUNTIME_DIR comes from the state root's) and by that root itself.
// The same goes for a path the code page can't hold. $TMPDIR is none of the
// roots; TempDir refuses it alone.
TEST(Paths, ARootThePathsCantHoldIsRefusedAndNothingIsMade) {
  EnvGuard env({"BREVORA_HOME", "HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR",
                "XDG_DATA_HOME", "TMPDIR"});
  const std::string base = testing::MakeTempDir("roots");
  // Run from base, so that a relative root, if made, would land there and fail the last check.
  const testing::WorkingFolder working(base);  // where a relative root would be made
  using enum UserRoot;
  const std::initializer_list<UserRoot> every = {kConfig, kState, kData, kRuntime};
  const auto rootDir = [](UserRoot root) {
    switch (root) {
      case kConfig:
        return ConfigDir();
      case kState:
        return StateDir();
      case kData:
        return DataDir();
      case kRuntime:
        break;
    }
    return RuntimeDir();
  };
  const std::string backslash =
      " can't be used: a backslash in its path would be taken for a "
      "separator.";
  const std::string relative =
      " can't be used: it is not an absolute path, so it would depend on the folder a program is "
      "started in.";
  // A user with a home that is fine and no other variable set.
  const auto asFreshUser = [&base] {
    for (const char* variable : {"BREVORA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME",
                                 "XDG_RUNTIME_DIR", "XDG_DATA_HOME", "TMPDIR"}) {
      unsetenv(variable);
    }
    // An absolute HOME, so that only the variable a case sets can make a root unusable.
    setenv("HOME", (base + "/home").c_str(), 1);
  };
  const struct {
    const char* variable;
    std::string value;
    // XDG_STATE_HOME refuses runtime as well, since without XDG_RUNTIME_DIR the runtime root comes
    // from the state root's variable; BREVORA_HOME and HOME refuse all four.
    std::vector<UserRoot> refused;  // the roots it makes unusable
    std::string problem;
  } cases[] = {
      {"BREVORA_HOME", base + "/a\\b", every,
       "The folder '" + base + "/a\\\\b' named by BREVORA_HOME" + backslash},
      {"BREVORA_HOME", base + "/\xE6\x97\xA5", every,
       "The folder '" + base +
           "/\\u65E5' named by BREVORA_HOME can't be used: its path has characters this system "
           "can't hold."},
      {"BREVORA_HOME", "data", every, "The folder 'data' named by BREVORA_HOME" + relative},
      {"HOME", "home", every, "The folder 'home' named by HOME" + relative},
      {"XDG_DATA_HOME",
       base + "/d\\",
       {kData},
       "The folder '" + base + "/d\\\\' named by XDG_DATA_HOME" + backslash},
      {"XDG_STATE_HOME",
       base + "/s\\t",
       {kState, kRuntime},
       "The folder '" + base + "/s\\\\t' named by XDG_STATE_HOME" + backslash},
      {"XDG_RUNTIME_DIR",
       base + "/r\\",
       {kRuntime},
       "The folder '" + base + "/r\\\\' named by XDG_RUNTIME_DIR" + backslash},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // Each case starts from the fresh user, so the previous case's variable can't carry over.
    asFreshUser();
    setenv(c.variable, c.value.c_str(), 1);
    for (const UserRoot root : every) {
      SCOPED_TRACE(static_cast<int>(root));
      const bool refused = std::ranges::find(c.refused, root) != c.refused.end();
      // Only the check: a root the variable doesn't feed must report "" here.
      EXPECT_EQ(UserFoldersProblem({root}), refused ? c.problem : "");
      if (!refused) continue;
      try {
        // The getter must raise the same sentence as error 52 instead of making the folder.
        rootDir(root);
        ADD_FAILURE() << "no error";
      } catch (const AutomationError& e) {
        EXPECT_EQ(e.number(), 52);
        EXPECT_EQ(e.description(), c.problem);
      }
    }
    // All four at once give the same sentence, as each case has one bad variable.
    EXPECT_EQ(UserFoldersProblem(every), c.problem);
  }
  asFreshUser();
  setenv("TMPDIR", (base + "/t\\").c_str(), 1);
  // TMPDIR is not a root, so the check of every root passes while TempDir refuses it.
  EXPECT_EQ(UserFoldersProblem(every), "");
  try {
    TempDir();
    ADD_FAILURE() << "no error";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), 52);
    EXPECT_EQ(e.description(), "The folder '" + base + "/t\\\\' named by TMPDIR" + backslash);
  }
  // Nothing was made under base: no refused root, and no relative one in the working folder.
  EXPECT_EQ(testing::FolderEntries(base), std::vector<std::string>{});
}

}  // namespace
}  // namespace brevora::fs
