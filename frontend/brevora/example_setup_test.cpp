// The first-run example: what it installs, that it lists in the window's
// terms, and that an existing desktop is never touched.
#include "frontend/brevora/example_setup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <thread>

#include "core/module_state.h"
#include "core/on_fresh_thread.h"
#include "core/session.h"
#include "frontend/brevora/command_text.h"
#include "frontend/brevora/suite_products.h"
#include "frontend/category_listing.h"
#include "frontend/tabrel_pc.h"
#include "frontend/user_choice.h"
#include "hotsync/device_identity.h"
#include "hotsync/user_list.h"
#include "platform/fs/files.h"
#include "platform/fs/folder_lock.h"
#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "platform/services/message_box.h"
#include "platform/services/service_slot.h"
#include "platform/text/case.h"
#include "slides/presentation.h"
#include "testing/run_program.h"
#include "testing/temp_home.h"

namespace brevora::frontend::program {
namespace {

using registry::Hive;

std::vector<std::string> Names(const std::vector<DocumentRow>& rows) {
  std::vector<std::string> names;
  for (const DocumentRow& row : rows) names.push_back(row.name);
  return names;
}

TEST(ExampleSetup, AFreshDesktopGetsAnExampleUserWithFilesInEveryMode) {
  ASSERT_TRUE(NeedsExample());
  const std::string root = InstallExample();
  EXPECT_EQ(fs::NativePath(root), testing::TempHome() + "/hotsync");
  EXPECT_FALSE(NeedsExample());
  // Nothing of the staging folder is left.
  std::vector<std::string> entries;
  for (const auto& e : std::filesystem::directory_iterator(testing::TempHome())) {
    entries.push_back(e.path().filename().string());
  }
  EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                          [](const std::string& n) { return n.starts_with("hotsync"); }),
            1);

  ASSERT_EQ(RecordSuiteProducts(), "");  // as every start does
  core::OnFreshThread([] {
    Ref<TabrelPC> app = MakeRef<TabrelPC>();
    app->SetUserID(1);
    EXPECT_EQ(app->UserName(), "Example");
    const std::vector<std::string> expected[3] = {
        {"Welcome Workbook"}, {"Welcome Document"}, {"Welcome Slides"}};
    const std::vector<std::string> business[3] = {
        {"Budget"}, {"Meeting Notes"}, {"Quarterly Review"}};
    DocumentLister lister;
    std::set<std::string> allNames;  // one handheld database per name: unique across the suite
    size_t files = 0;
    for (int16_t mode = 0; mode < 3; ++mode) {
      app->SetFileMode(mode);
      const std::string home = app->HomeDirectory();
      EXPECT_EQ(ListCategories(home), (std::vector<std::string>{"Business", "Unfiled"}));
      const std::vector<DocumentRow> unfiled =
          lister.List(app->Session(), home, "Unfiled", mode, true);
      EXPECT_EQ(Names(unfiled), expected[mode]);
      EXPECT_EQ(Names(lister.List(app->Session(), home, "Business", mode, true)), business[mode]);
      EXPECT_NE(unfiled[0].size, "");
      for (const char* category : {"Unfiled", "Business"}) {
        for (const std::string& name :
             Names(lister.List(app->Session(), home, category, mode, true))) {
          allNames.insert(text::LCase(name));
          ++files;
        }
      }
    }
    EXPECT_EQ(allNames.size(), files);
    // The presentations have their two slides.
    Ref<slides::Presentation> deck = MakeRef<slides::Presentation>();
    app->SetFileMode(2);
    ASSERT_TRUE(deck->OpenFromDisk(app->HomeDirectory() + "Business/Quarterly Review.pdb", true));
    EXPECT_EQ(deck->Slides()->Count(), 2);
    deck->ClosePresentation();
  });
}

// Two programs started at once set up one example: the set-up runs under the
// data folder's lock and only when it is still needed; what a set-up killed
// midway left is removed first, and nothing else.
TEST(ExampleSetup, IsMadeOnceAndCleansUpAfterAKilledOne) {
  const std::string home = testing::TempHome();
  std::filesystem::create_directories(home + "/hotsync.new-k1lled/Example/tabrel");
  std::filesystem::create_directories(home + "/hotsync.new-mine");
  const std::optional<std::string> root = InstallExampleIfNeeded();
  ASSERT_TRUE(root);
  EXPECT_EQ(fs::NativePath(*root), home + "/hotsync");
  EXPECT_FALSE(std::filesystem::exists(home + "/hotsync.new-k1lled"));
  EXPECT_TRUE(std::filesystem::exists(home + "/hotsync.new-mine"));
  EXPECT_EQ(InstallExampleIfNeeded(), std::nullopt);
}

// The data folder's name comes from the environment in UTF-8; the set-up
// works in the system's paths and converts at the edge.
TEST(ExampleSetup, AHomeWithAccentsGetsTheExampleToo) {
  const std::string home = testing::TempHome() + "/Jos\xC3\xA9";
  std::filesystem::create_directories(home);
  setenv("BREVORA_HOME", home.c_str(), 1);
  const std::optional<std::string> root = InstallExampleIfNeeded();
  ASSERT_TRUE(root);
  EXPECT_EQ(*root, fs::SystemPath(home) + "/hotsync");
  EXPECT_TRUE(std::filesystem::exists(home + "/hotsync/users.txt"));
  EXPECT_TRUE(
      std::filesystem::exists(home + "/hotsync/Example/tabrel/Unfiled/Welcome Workbook.tbr"));
}

// The HotSync folder is recorded by the data folder's variable, also in a
// home that an earlier build set up with the folder's plain path (the next
// start records it again): a copy of the home (BREVORA_HOME at the copy, the
// registry with it) names its own folder.
TEST(ExampleSetup, TheHotSyncFolderIsRecordedToFollowTheDataFolder) {
  const std::string key = "Software\\Palm Computing\\Pilot Desktop\\Core";
  const std::string root = InstallExample();
  const auto inCopy = [&](const std::string& name) {
    testing::InCopyOfHome(name, [&](const std::string& copy) {
      EXPECT_EQ(registry::QueryValue(Hive::CurrentUser, key, "Path"),
                registry::Value::ExpandString(copy + "/hotsync"))
          << name;
    });
  };
  inCopy("copy of a new home");
  registry::SetValue(Hive::CurrentUser, key, "Path", registry::Value::String(root));
  EXPECT_EQ(InstallExampleIfNeeded(), std::nullopt);
  inCopy("copy of an earlier build's home");
}

TEST(ExampleSetup, AnExistingDesktopIsLeftAlone) {
  registry::ImportRegedit("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Nokia]\n");
  EXPECT_FALSE(NeedsExample());
  registry::ImportRegedit(
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\U.S. Robotics\\Pilot Desktop]\n");
  registry::DeleteKey(Hive::CurrentUser, "Software\\Nokia");
  EXPECT_FALSE(NeedsExample());
}

TEST(ExampleSetup, AnExistingHotSyncFolderIsKeptAndRegistered) {
  const std::string root = testing::TempHome() + "/hotsync";
  fs::MakeFolder(root);
  fs::AtomicWrite(root + "/users.txt", std::string_view("4\tMine\tmine\n"));
  EXPECT_EQ(fs::NativePath(InstallExample()), root);
  const std::vector<uint8_t> users = fs::ReadWholeFile(root + "/users.txt");
  EXPECT_EQ(std::string(users.begin(), users.end()), "4\tMine\tmine\n");
  EXPECT_FALSE(std::filesystem::exists(root + "/Example"));
  EXPECT_FALSE(NeedsExample());
}

// Whether a process waits for the lock of the folder `path`: a blocked
// request on its inode in the kernel's list of locks.
bool SomeoneWaitsFor(const std::string& path) {
  struct stat folder {};
  if (stat(path.c_str(), &folder) != 0) return false;
  const std::string inode = ":" + std::to_string(folder.st_ino) + " ";
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    if (line.find("-> FLOCK") != std::string::npos && line.find(inode) != std::string::npos)
      return true;
  }
  return false;
}

// A HotSync of a new handheld that starts while the first run sets up the
// example, and so finds no user list yet, keeps the example's user: the user
// it adds is chosen once the set-up has let go of the data folder and the
// list is there, with an id of its own.
TEST(ExampleSetup, AHotSyncStartedDuringTheSetUpKeepsTheExampleUser) {
  const std::string device = testing::MakeTempDir("handheld");
  testing::ProgramResult sync;
  std::jthread hotsync;  // joined after the lock below is let go, however the test ends
  std::optional<fs::FolderLock> setUp(std::in_place, fs::DataDir());  // as the first run holds it
  hotsync = std::jthread([&] {
    sync = testing::RunProgram(HOTSYNC_PROGRAM, {"sync", "--device", device, "--user", "Hand"});
  });
  // It has found no user list and waits for the data folder.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!SomeoneWaitsFor(fs::NativePath(fs::DataDir())) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(SomeoneWaitsFor(fs::NativePath(fs::DataDir())))
      << "the HotSync never waited for the set-up";
  InstallExample();
  setUp.reset();
  hotsync.join();
  ASSERT_EQ(sync.status, 0) << sync.err;
  EXPECT_EQ(hotsync::ReadUsers(),
            (std::vector<hotsync::PalmUser>{{1, "Example", "Example"}, {2, "Hand", "Hand"}}));
  const auto identity = hotsync::ReadIdentity(device);
  ASSERT_TRUE(identity);
  EXPECT_EQ(identity->userId, 2);
}

// HotSyncs that refuse a new user, whatever the length of its name, leave the
// user list as the window reads it: the application object loads its users
// without a message, and the longest name the list takes is among them.
TEST(ExampleSetup, HotSyncsThatRefuseAUserLeaveTheUsersOfTheWindow) {
  InstallExample();
  const std::string longest(hotsync::kMaxUserNameLength, 'u');
  for (const std::size_t length : {51, 64, 255, 300, 5000}) {
    const std::string device = testing::MakeTempDir("handheld " + std::to_string(length));
    const testing::ProgramResult r = testing::RunProgram(
        HOTSYNC_PROGRAM, {"sync", "--device", device, "--user", std::string(length, 'u')});
    EXPECT_EQ(r.status, 1) << length;
    EXPECT_NE(r.err.find("at most 50 characters"), std::string::npos) << r.err;
  }
  const testing::ProgramResult r = testing::RunProgram(
      HOTSYNC_PROGRAM, {"sync", "--device", testing::MakeTempDir("handheld"), "--user", longest});
  ASSERT_EQ(r.status, 0) << r.err;

  auto box = std::make_shared<services::RecordingMessageBox>();
  services::ScopedService<services::MessageBox> scoped(services::InstallMessageBox, box);
  core::OnFreshThread([&] {
    Ref<TabrelPC> app = MakeRef<TabrelPC>();
    ASSERT_TRUE(app->Session());
    EXPECT_EQ(UserEntries(*app->Session()->GetUserManager()),
              (std::vector<UserEntry>{{"Example", 1}, {longest, 2}}));
  });
  EXPECT_TRUE(box->shown().empty()) << box->shown()[0].text;
}

TEST(CommandText, ArgumentsWithBlanksAreQuoted) {
  EXPECT_EQ(CommandText({}), "");
  EXPECT_EQ(CommandText({"/tmp/a.tbr"}), "/tmp/a.tbr");
  EXPECT_EQ(CommandText({"SERVERCONDUIT=Main", "/tmp/my file.tbr"}),
            "SERVERCONDUIT=Main \"/tmp/my file.tbr\"");
}

}  // namespace
}  // namespace brevora::frontend::program
