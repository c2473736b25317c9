// A data folder moved, copied and removed, with the real programs, each run
// on the home it is given (BREVORA_HOME) and without a display: the first run
// of brevora sets up the example, then HotSyncs of it. A copy HotSyncs its own
// files and never touches the original; the copy moved elsewhere once the
// original is gone HotSyncs too; a HotSync folder that is gone is named, and
// the run touches nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "testing/handheld_folder.h"
#include "testing/run_program.h"
#include "testing/spawn.h"
#include "testing/temp_home.h"

namespace brevora::journey {
namespace {

namespace fsys = std::filesystem;

using Outcome = testing::ProgramResult;
using testing::FileText;

Outcome HotSync(const std::string& home, const std::string& device) {
  return testing::RunWithoutDisplay(HOTSYNC_PROGRAM,
                                    {"sync", "--device", device, "--user", "Example"}, home);
}

// A home with the first run's example, HotSynced once to `device`.
void SetUpHome(const std::string& home, const std::string& device) {
  fsys::create_directories(home);
  const Outcome first = testing::RunWithoutDisplay(BREVORA_PROGRAM, {}, home);
  ASSERT_EQ(first.status, 2) << first.err;  // set up, then no display
  ASSERT_NE(first.out.find("first run"), std::string::npos) << first.out;
  const Outcome sync = HotSync(home, device);
  ASSERT_EQ(sync.status, 0) << sync.err;
}

// Every file and folder below `root`: relative path -> bytes ("/" for a folder).
std::map<std::string, std::string> Contents(const std::string& root) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fsys::recursive_directory_iterator(root)) {
    const std::string name = fsys::relative(entry.path(), root).string();
    contents[name] = entry.is_directory() ? "/" : FileText(entry.path());
  }
  return contents;
}

// A workbook of the example put in the home's Business category under `name`,
// marked changed since the last HotSync (its first line "1").
void AddWorkbook(const std::string& home, const std::string& name) {
  const fsys::path business = fsys::path(home) / "hotsync/Example/tabrel/Business";
  std::string bytes = FileText(business / "Budget.tbr");
  ASSERT_FALSE(bytes.empty());
  bytes[0] = '1';
  std::ofstream(business / (name + ".tbr"), std::ios::binary) << bytes;
}

bool OnDevice(const std::string& device, const std::string& name) {
  const std::vector<std::string> names = testing::DatabaseNames(device);
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(MovedHome, ACopyWorksOnItsOwnFilesAndSoDoesTheCopyMovedOnceTheOriginalIsGone) {
  const std::string homes = testing::MakeTempDir("homes");
  const std::string original = homes + "/original";
  ASSERT_NO_FATAL_FAILURE(SetUpHome(original, testing::MakeTempDir("original's handheld")));

  // A copy, with a workbook of its own, HotSynced to a handheld of its own.
  const std::string copy = homes + "/copy";
  ASSERT_EQ(testing::SpawnAndWait("cp", {"-a", original, copy}, {}), 0);
  AddWorkbook(copy, "Copy Only");
  const auto before = Contents(original);
  const std::string device = testing::MakeTempDir("copy's handheld");
  const Outcome sync = HotSync(copy, device);
  ASSERT_EQ(sync.status, 0) << sync.err;
  EXPECT_TRUE(OnDevice(device, "Copy Only"));
  EXPECT_TRUE(OnDevice(device, "Budget"));
  EXPECT_EQ(Contents(original), before) << "the copy's HotSync touched the original";

  // The original gone, the copy moved elsewhere: it HotSyncs its files.
  fsys::remove_all(original);
  const std::string moved = homes + "/elsewhere/moved";
  fsys::create_directories(homes + "/elsewhere");
  fsys::rename(copy, moved);
  AddWorkbook(moved, "Moved Only");
  const Outcome again = HotSync(moved, device);
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(OnDevice(device, "Moved Only"));
  EXPECT_FALSE(fsys::exists(original));
  EXPECT_FALSE(fsys::exists(copy));
}

TEST(MovedHome, AHotSyncFolderThatIsGoneIsNamedAndNothingIsTouched) {
  const std::string home = testing::MakeTempDir("homes") + "/home";
  const std::string device = testing::MakeTempDir("handheld");
  ASSERT_NO_FATAL_FAILURE(SetUpHome(home, device));
  fsys::rename(home + "/hotsync", home + "/hotsync.away");
  const auto homeBefore = Contents(home);
  const auto deviceBefore = Contents(device);
  const Outcome sync = HotSync(home, device);
  EXPECT_EQ(sync.status, 1);
  EXPECT_EQ(sync.err, "hotsync: The HotSync folder '" + home + "/hotsync' is not present.\n");
  EXPECT_EQ(Contents(home), homeBefore);
  EXPECT_EQ(Contents(device), deviceBefore);
}

}  // namespace
}  // namespace brevora::journey
