// Sending one file to a target of each kind: launchers, programs, folders and
// what nothing can be sent to.
#include "phonesync/send_target.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "phonesync/library_folder.h"
#include "phonesync/testing/sync_test_support.h"
#include "platform/fs/files.h"
#include "testing/temp_home.h"

namespace brevora::bvsync {
namespace {

namespace stdfs = std::filesystem;
using Words = std::vector<std::string>;

// Reads a file's bytes into a string, so file contents can be compared with plain text.
std::string Read(const std::string& path) {
  const auto bytes = fs::ReadWholeFile(path);
  return std::string(bytes.begin(), bytes.end());
}

// LauncherArguments puts the program first, then the words split from the argument text, then the
// file. Blank or all-space text adds no words, and double quotes keep "my phone" as one word with
// the quotes removed.
TEST(SendTarget, LauncherArgumentsTable) {
  struct Case {
    const char* arguments;
    Words words;
  };
  const Case cases[] = {
      {"", {"/bin/send", "/home/a/deck.pdb"}},
      {"    ", {"/bin/send", "/home/a/deck.pdb"}},
      {"-v", {"/bin/send", "-v", "/home/a/deck.pdb"}},
      {" --to \"my phone\" ", {"/bin/send", "--to", "my phone", "/home/a/deck.pdb"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LauncherArguments("/bin/send", c.arguments, "/home/a/deck.pdb"), c.words)
        << c.arguments;
  }
  // Backslashes in the program and file paths come out as forward slashes.
  EXPECT_EQ(LauncherArguments("\\bin\\send", "", "\\home\\a\\deck.pdb"),
            (Words{"/bin/send", "/home/a/deck.pdb"}));
}

// KindOfTarget goes by the path. A ".desktop" ending in any letter case is a Launcher, even when
// no file exists. An executable file, or a link to one, is a Program. Plain files, folders, links
// to either, and missing paths are all Other.
TEST(SendTarget, KindFollowsFromThePath) {
  const std::string dir = testing::MakeTempDir("kinds");
  test::WriteText(dir + "/phone.desktop", "");
  test::WriteText(dir + "/plain.txt", "x");
  test::WriteText(dir + "/tool", "#!/bin/sh\n");
  // The executable bits are what make "tool" a Program; "plain.txt" has none of them and stays
  // Other.
  chmod((dir + "/tool").c_str(), 0755);
  stdfs::create_directory(dir + "/folder");
  stdfs::create_symlink(dir + "/tool", dir + "/link to tool");
  stdfs::create_symlink(dir + "/folder", dir + "/link to folder");
  stdfs::create_symlink(dir + "/plain.txt", dir + "/link to plain");
  const std::pair<const char*, TargetKind> cases[] = {
      {"/phone.desktop", TargetKind::Launcher}, {"/Missing.DESKTOP", TargetKind::Launcher},
      {"/tool", TargetKind::Program},           {"/link to tool", TargetKind::Program},
      {"/plain.txt", TargetKind::Other},        {"/link to plain", TargetKind::Other},
      {"/folder", TargetKind::Other},           {"/link to folder", TargetKind::Other},
      {"/missing", TargetKind::Other},
  };
  for (const auto& [name, kind] : cases) EXPECT_EQ(KindOfTarget(dir + name), kind) << name;
}

// Each test gets its own temporary folder, and each deck holds text naming the deck, so copies can
// be told apart.
class SendFileTest : public ::testing::Test {
 protected:
  std::string Deck(const std::string& name) {
    const std::string path = dir_ + "/" + name;
    test::WriteText(path, "deck bytes of " + name);
    return path;
  }
  std::string dir_ = testing::MakeTempDir("send");
};

TEST_F(SendFileTest, LauncherRunsItsProgramWithItsWordsThenTheFileInTheLibraryFolder) {
  // The probe records each run of SEND_PROBE, with its arguments and its working folder, for
  // inspection after SendFile returns.
  test::ProbeScript probe;
  const std::string launcher = dir_ + "/Phone.desktop";
  // The Exec line ends in %f, yet the expected words hold the deck path only once, as the last
  // word.
  test::WriteLauncher(launcher, std::string(SEND_PROBE) + " --to \"my phone\" %f");
  // The space in the deck's name checks that its path reaches the program as one word.
  const std::string deck = Deck("Q3 review.pdb");
  EXPECT_TRUE(SendFile(launcher, TargetKind::Launcher, deck));
  const auto runs = probe.Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].arguments, (Words{SEND_PROBE, "--to", "my phone", deck}));
  // The program runs in the library folder, not in the folder that holds the deck or the launcher.
  EXPECT_EQ(runs[0].folder, LibraryFolder());
}

// An unresolved launcher starts nothing; a program that is missing, fails or
// dies is no success.
TEST_F(SendFileTest, FailedSends) {
  const std::string deck = Deck("deck.pdb");
  struct Case {
    const char* what;
    std::string launcherText;  // "" for no launcher file at all
    std::vector<std::string> actions;
    // How many times the probe is expected to have started.
    size_t runs;
  };
  // The first four cases fail before any program starts, so they have no runs. The last two start
  // the probe, which exits with 1 or is killed, and SendFile still returns false.
  const Case cases[] = {
      {"no launcher", "", {}, 0},
      {"no Exec line", "[Desktop Entry]\nName=Phone\n", {}, 0},
      {"broken quoting", "[Desktop Entry]\nExec=\"" + std::string(SEND_PROBE) + "\n", {}, 0},
      {"missing program", "[Desktop Entry]\nExec=" + dir_ + "/no such sender %f\n", {}, 0},
      {"exit 1", "[Desktop Entry]\nExec=" + std::string(SEND_PROBE) + "\n", {"1"}, 1},
      {"killed", "[Desktop Entry]\nExec=" + std::string(SEND_PROBE) + "\n", {"kill"}, 1},
  };
  for (const Case& c : cases) {
    // A fresh probe for each case, with that case's actions, so run counts do not carry over
    // between cases.
    test::ProbeScript probe(c.actions);
    const std::string launcher = dir_ + "/" + c.what + ".desktop";
    // With no text, no file is written, so the "no launcher" path does not exist.
    if (!c.launcherText.empty()) test::WriteText(launcher, c.launcherText);
    EXPECT_FALSE(SendFile(launcher, TargetKind::Launcher, deck)) << c.what;
    EXPECT_EQ(probe.Runs().size(), c.runs) << c.what;
  }
}

// A program gets the file as one argument, whatever its name holds; no shell
// ever sees it.
TEST_F(SendFileTest, ProgramGetsTheFileWhole) {
  test::ProbeScript probe;
  const std::string program = dir_ + "/Bluetooth sender";
  // The link's name has a space; KindOfTarget follows the link to the executable probe and calls
  // it a Program.
  stdfs::create_symlink(SEND_PROBE, program);
  // The name holds quotes, $( ), backticks and &. A shell reading it would run touch and make x or
  // y.
  const std::string deck = Deck("say \"hi\" $(touch x); `touch y` & a.pdb");
  EXPECT_TRUE(SendFile(program, KindOfTarget(program), deck));
  const auto runs = probe.Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].arguments, (Words{program, deck}));
  // The library folder, the test folder and the temporary home are checked for x and y, the files
  // those commands would make in a working folder.
  for (const std::string& folder : {LibraryFolder(), dir_, testing::TempHome()}) {
    EXPECT_FALSE(stdfs::exists(folder + "/x")) << folder;
    EXPECT_FALSE(stdfs::exists(folder + "/y")) << folder;
  }
}

// Another target takes a copy when it is a folder or a link to one; a plain
// file is never written to.
TEST_F(SendFileTest, AnotherTargetIsCopiedOnlyIntoAFolder) {
  const std::string deck = Deck("deck.pdb");
  const std::string folder = testing::MakeTempDir("phone folder");
  // A folder target gets a copy named after the deck.
  EXPECT_TRUE(SendFile(folder, TargetKind::Other, deck));
  EXPECT_EQ(Read(folder + "/deck.pdb"), "deck bytes of deck.pdb");

  // Sent again after a change: the earlier copy is replaced whole.
  test::WriteText(deck, "changed deck");
  stdfs::create_symlink(folder, dir_ + "/link to phone folder");
  // The target here is a link to the folder; the link is followed and the copy lands in the real
  // folder.
  EXPECT_TRUE(SendFile(dir_ + "/link to phone folder", TargetKind::Other, deck));
  EXPECT_EQ(Read(folder + "/deck.pdb"), "changed deck");
  // The earlier copy is overwritten in place, and nothing else is left beside it.
  EXPECT_EQ(fs::ListEntries(folder).size(), 1u) << "no temporary file left";

  const std::string plain = dir_ + "/Mail Recipient.mail";
  test::WriteText(plain, "not to be touched");
  // A plain file is refused and left as it was; a missing path is refused and not created.
  EXPECT_FALSE(SendFile(plain, TargetKind::Other, deck));
  EXPECT_EQ(Read(plain), "not to be touched");
  EXPECT_FALSE(SendFile(dir_ + "/missing", TargetKind::Other, deck));
  EXPECT_FALSE(stdfs::exists(dir_ + "/missing"));

  // A folder already bearing the deck's name blocks the copy, and so does a deck that does not
  // exist.
  stdfs::create_directory(folder + "/other.pdb");
  EXPECT_FALSE(SendFile(folder, TargetKind::Other, Deck("other.pdb"))) << "a folder of that name";
  EXPECT_FALSE(SendFile(folder, TargetKind::Other, dir_ + "/gone.pdb")) << "no file to send";
}

}  // namespace
}  // namespace brevora::bvsync
