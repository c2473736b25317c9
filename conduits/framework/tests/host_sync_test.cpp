// HotSyncs through the `hotsync` program with the TextTest plug-in: sync
// types, first sync, deletions, conflicts, alternate desktops, the action
// dialog, the log, and what faults of the handheld leave behind.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <thread>
#include <tuple>

#include "conduits/framework/tests/fault_sweeps.h"
#include "conduits/framework/tests/texttest_fixture.h"
#include "hotsync/conduit_api.h"
#include "hotsync/device_identity.h"
#include "hotsync/host/conduit_registry.h"
#include "hotsync/host/host_commands.h"
#include "hotsync/run_lock.h"
#include "hotsync/user_list.h"
#include "platform/registry/registry.h"
#include "platform/text/codepage.h"
#include "platform/windows/window_directory.h"
#include "testing/handheld_folder.h"
#include "testing/small_disk.h"
#include "testing/temp_home.h"

namespace brevora::texttest {
namespace {

using conduit::testing::Untimed;
using testing::DesktopText;
using testing::Handheld;
using testing::HostResult;
using testing::HostTest;
using testing::RunHotSync;
namespace stdfs = std::filesystem;

class Host : public HostTest {
 protected:
  // A first HotSync that leaves both sides in step with `files` (name, category ID).
  void InStep(const std::vector<std::pair<std::string, uint8_t>>& files) {
    for (const auto& [name, category] : files)
      PutHandheld(name, {category, false, false, name + " v1"});
    const HostResult first = Sync();
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_NE(LogFile().find("OK TextTest\n"), std::string::npos) << LogFile();
  }

  // The state before the HotSync under test, kept and put back.
  void Save() { saved_.Save(device_); }
  void Restore() {
    session_.reset();
    saved_.Restore();
  }

  std::vector<std::string> Leftovers() const {
    return conduit::testing::HotSyncLeftovers(device_, userFolder_);
  }

  conduit::testing::SavedHotSync saved_;
};

TEST_F(Host, AFirstSyncIntoAnEmptyFolderAndItsLog) {
  PutHandheld("Plan", {kBusiness, false, false, "the plan"});
  PutHandheld("Diary", {kPersonal, true, false, "dear diary"});
  const HostResult r = Sync();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Desktop("Business", "Plan"), DesktopText("the plan", false));
  EXPECT_EQ(Desktop("Personal", "Diary"), DesktopText("dear diary", false));
  EXPECT_EQ(HandheldCopy("Diary")->modified, false);

  PutDesktop("Business", "Plan", DesktopText("the plan, changed", true));
  PutHandheld("Notes", {kPersonal, true, false, "notes"});
  ASSERT_EQ(Sync().status, 0);
  const std::string golden =
      "--- HotSync of Alice <date> ---\n"
      "Info TextTest - Creating user workbook directory: " +
      desktop_ +
      "\n"
      "Info TextTest - sync configured to Synchronize (new desktop - Handheld overwrites desktop)\n"
      "Info TextTest - Copy Diary to PC.\n"
      "Info TextTest - Copy Plan to PC.\n"
      "OK TextTest\n"
      "--- HotSync of Alice <date> ---\n"
      "Info TextTest - sync configured to Synchronize\n"
      "Info TextTest - Copy Notes to PC.\n"
      "Info TextTest - Copy Plan to Device.\n"
      "OK TextTest\n";
  EXPECT_EQ(Untimed(LogFile()), golden);
  const auto identity = hotsync::ReadIdentity(device_);
  ASSERT_TRUE(identity);
  EXPECT_EQ(identity->userName, "Alice");
  EXPECT_EQ(identity->userId, kAlice);
  EXPECT_FALSE(identity->desktop.empty());
}

// Every file of the folders a HotSync looks at, as the file system has it:
// which file (inode), when it was last written, and its bytes.
std::map<std::string, std::tuple<uint64_t, int64_t, std::string>> FilesOf(
    const std::vector<std::string>& folders) {
  std::map<std::string, std::tuple<uint64_t, int64_t, std::string>> files;
  for (const std::string& folder : folders) {
    for (const auto& entry : stdfs::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      struct stat st {};
      EXPECT_EQ(stat(entry.path().c_str(), &st), 0) << entry.path();
      std::ifstream in(entry.path(), std::ios::binary);
      files[entry.path()] = {st.st_ino, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
                             std::string(std::istreambuf_iterator<char>(in), {})};
    }
  }
  return files;
}

TEST_F(Host, AHotSyncThatFindsNothingChangedWritesNothingButItsLog) {
  InStep({{"Plan", kBusiness}, {"Diary", kPersonal}, {"Notes", kUnfiled}});
  ASSERT_EQ(Sync().status, 0);  // the first HotSync's own changes are in step now too
  const std::vector<std::string> folders = {device_, userFolder_,
                                            brevora::testing::TempHome() + "/registry"};
  auto before = FilesOf(folders);
  const std::string log = userFolder_ + "hotsync.log";
  ASSERT_TRUE(before.erase(log));
  const HostResult r = Sync();
  ASSERT_EQ(r.status, 0) << r.err;
  auto after = FilesOf(folders);
  ASSERT_TRUE(after.erase(log));
  EXPECT_EQ(after, before);
  EXPECT_EQ(LastRun(), (std::vector<std::string>{"--- HotSync of Alice <date> ---",
                                                 "Info TextTest - sync configured to Synchronize",
                                                 "OK TextTest"}));

  // A change afterwards is made as before, the pending state written first.
  PutDesktop("Business", "Plan", DesktopText("the plan, changed", true));
  ASSERT_EQ(Sync().status, 0);
  EXPECT_EQ(HandheldCopy("Plan"), (Handheld{kBusiness, false, false, "the plan, changed"}));
  EXPECT_NE(FilesOf({device_}).at(device_ + "/MainTextTestDB.pdb"),
            before.at(device_ + "/MainTextTestDB.pdb"));
}

TEST_F(Host, SyncTypesZeroToSeven) {
  InStep({{"Plan", kBusiness}, {"Diary", kPersonal}});
  struct Case {
    int32_t type;
    std::string line;
  };
  const Case cases[] = {
      {0, "Info TextTest - sync configured to Synchronize"},
      {1, "Info TextTest - sync configured to Synchronize (alternate desktop)"},
      {2, "Info TextTest - sync configured to Device overwrites desktop"},
      {3, "Info TextTest - sync configured to Desktop overwrites device"},
      {4, "OK TextTest - Installed"},
      {5, "Info TextTest - Default: Synchronize the workbooks..."},
      {6, "OK TextTest - sync configured to do nothing"},
      {7, "Info TextTest - Default: Synchronize the workbooks..."},
  };
  for (const Case& c : cases) {
    SetOnce(c.type);
    // A desktop-only file and a handheld-only one, both changed: what each
    // type does with them tells the mode.
    PutDesktop("Business", "FromDesktop", DesktopText("desktop side", true));
    PutHandheld("FromHandheld", {kBusiness, true, false, "handheld side"});
    const HostResult r = Sync();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(LastRunHas(c.line)) << c.type << ::testing::PrintToString(LastRun());
    const bool desktopKept = Desktop("Business", "FromDesktop").has_value();
    const bool handheldKept = HandheldCopy("FromHandheld").has_value();
    const bool synchronized = HandheldCopy("FromDesktop") && Desktop("Business", "FromHandheld");
    switch (c.type) {
      case 2:  // the handheld overwrites: the desktop-only file goes
        EXPECT_FALSE(desktopKept);
        EXPECT_TRUE(Desktop("Business", "FromHandheld"));
        break;
      case 3:  // the desktop overwrites: the handheld-only file goes
        EXPECT_FALSE(handheldKept);
        EXPECT_TRUE(HandheldCopy("FromDesktop"));
        break;
      case 4:
      case 6:  // nothing happens
        EXPECT_FALSE(HandheldCopy("FromDesktop"));
        EXPECT_FALSE(Desktop("Business", "FromHandheld"));
        break;
      default:
        EXPECT_TRUE(synchronized) << c.type;
    }
    // The one-time choice is used up.
    EXPECT_FALSE(hotsync::host::ReadSyncAction(kAlice, "TextTest").once) << c.type;
    // Back in step for the next case.
    stdfs::remove(desktop_ + "Business/FromDesktop.ttx");
    stdfs::remove(desktop_ + "Business/FromHandheld.ttx");
    session_.reset();
    stdfs::remove(device_ + "/FromDesktop.pdb");
    stdfs::remove(device_ + "/FromHandheld.pdb");
  }
}

// A sync type the conduit does not know, as the registry may hold any number:
// the conduit synchronizes, and from another desktop that synchronize is the
// slow one. A fast one would take a file the other desktop put on the
// handheld (marked as changed nowhere) for one deleted here, and delete it.
TEST_F(Host, ATypeTheConduitDoesNotKnowSynchronizesSlowlyFromAnotherDesktop) {
  InStep({{"Plan", kBusiness}});
  for (const int32_t type : {5, 7, -1, 255, INT32_MAX, INT32_MIN}) {
    for (const bool permanent : {false, true}) {
      SCOPED_TRACE(std::to_string(type) + (permanent ? " for every HotSync" : " once"));
      hotsync::host::SyncAction action;
      (permanent ? action.permanent : action.once) = type;
      hotsync::host::WriteSyncAction(kAlice, "TextTest", action);
      FromAnotherDesktop();
      PutHandheld("Other", {kPersonal, false, false, "from the other desktop"});
      HostResult r = Sync();
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_TRUE(LastRunHas("Info TextTest - sync configured to Synchronize (alternate desktop)"))
          << ::testing::PrintToString(LastRun());
      EXPECT_TRUE(HandheldCopy("Other"));
      EXPECT_EQ(Desktop("Personal", "Other"), DesktopText("from the other desktop", false));
      EXPECT_FALSE(hotsync::host::ReadSyncAction(kAlice, "TextTest").alternateDesktop);

      // From this desktop: the conduit's own default, a synchronize.
      if (!permanent) hotsync::host::WriteSyncAction(kAlice, "TextTest", action);
      PutDesktop("Business", "Plan", DesktopText("changed here", true));
      r = Sync();
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_TRUE(LastRunHas("Info TextTest - Default: Synchronize the workbooks..."))
          << ::testing::PrintToString(LastRun());
      EXPECT_EQ(HandheldCopy("Plan")->body, "changed here");
      EXPECT_TRUE(HandheldCopy("Other"));
      EXPECT_FALSE(hotsync::host::ReadSyncAction(kAlice, "TextTest").once);

      stdfs::remove(desktop_ + "Personal/Other.ttx");
      session_.reset();
      stdfs::remove(device_ + "/Other.pdb");
    }
  }
}

TEST_F(Host, DeletionsOnEitherSideAreCarriedOver) {
  InStep({{"Plan", kBusiness}, {"Diary", kPersonal}});
  stdfs::remove(desktop_ + "Business/Plan.ttx");
  session_.reset();
  stdfs::remove(device_ + "/Diary.pdb");
  ASSERT_EQ(Sync().status, 0);
  EXPECT_FALSE(HandheldCopy("Plan"));
  EXPECT_FALSE(Desktop("Personal", "Diary"));
}

TEST_F(Host, ConflictsGoByThePrevailSetting) {
  InStep({{"Plan", kBusiness}});
  PutDesktop("Business", "Plan", DesktopText("desktop change", true));
  PutHandheld("Plan", {kBusiness, true, false, "handheld change"});
  ASSERT_EQ(Sync().status, 0);
  EXPECT_TRUE(LastRunHas(
      "Info TextTest - Plan modified on desktop and device.  Device overwriting desktop."));
  EXPECT_EQ(Desktop("Business", "Plan"), DesktopText("handheld change", false));

  registry::SetValue(registry::Hive::CurrentUser, "Software\\Brevora\\TextTest", "SyncPrevail",
                     registry::Value::DWord(1));
  PutDesktop("Business", "Plan", DesktopText("desktop change", true));
  PutHandheld("Plan", {kBusiness, true, false, "handheld change"});
  ASSERT_EQ(Sync().status, 0);
  EXPECT_TRUE(LastRunHas(
      "Info TextTest - Plan modified on desktop and device.  Desktop overwriting device."));
  EXPECT_EQ(HandheldCopy("Plan")->body, "desktop change");
  EXPECT_EQ(Desktop("Business", "Plan"), DesktopText("desktop change", false));
}

TEST_F(Host, AFileMovedToAnotherCategory) {
  InStep({{"Plan", kBusiness}});
  PutHandheld("Plan", {kPersonal, false, false, "Plan v1"});
  ASSERT_EQ(Sync().status, 0);
  EXPECT_TRUE(LastRunHas(
      "Info TextTest - Plan modified on desktop and device.  Device overwriting desktop."));
  EXPECT_FALSE(Desktop("Business", "Plan"));
  EXPECT_EQ(Desktop("Personal", "Plan"), DesktopText("Plan v1", false));
}

TEST_F(Host, AnotherDesktopMakesASlowSync) {
  InStep({{"Plan", kBusiness}});
  // The handheld comes back from another desktop with a different text,
  // marked as changed nowhere.
  PutHandheld("Plan", {kBusiness, false, false, "from the other desktop"});
  auto identity = *hotsync::ReadIdentity(device_);
  identity.desktop = "00000000000000ff";
  hotsync::WriteIdentity(device_, identity);
  ASSERT_EQ(Sync().status, 0);
  EXPECT_TRUE(LastRunHas("Info TextTest - sync configured to Synchronize (alternate desktop)"));
  EXPECT_EQ(Desktop("Business", "Plan"), DesktopText("from the other desktop", false));
  ASSERT_EQ(Sync().status, 0);
  EXPECT_TRUE(LastRunHas("Info TextTest - sync configured to Synchronize"));
}

// A HotSync in which the conduit failed still makes the handheld name this
// desktop: the next ones are normal HotSyncs, so a file deleted on the desktop
// is deleted on the handheld (a HotSync with an alternate desktop would bring
// it back from there), on a handheld's first HotSync as on one from another
// desktop.
TEST_F(Host, AHotSyncInWhichAConduitFailedLeavesTheNextOnesNormal) {
  for (const bool first : {true, false}) {
    SCOPED_TRACE(first ? "a first HotSync" : "a HotSync from another desktop");
    session_.reset();
    stdfs::remove_all(device_);
    stdfs::create_directories(device_);
    stdfs::remove_all(desktop_);
    if (first) {
      PutHandheld("Plan", {kBusiness, false, false, "the plan"});
      PutHandheld("Diary", {kPersonal, false, false, "dear diary"});
    } else {
      InStep({{"Plan", kBusiness}, {"Diary", kPersonal}});
      FromAnotherDesktop();
    }
    // A desktop file the conduit can't read: it fails every HotSync.
    PutDesktop("Business", "Broken", "not a desktop file");
    EXPECT_EQ(Sync().status, hotsync::host::kConduitFailedStatus);
    EXPECT_TRUE(LastRunHas("Failed TextTest"));
    EXPECT_EQ(hotsync::ReadIdentity(device_)->desktop, hotsync::host::DesktopId());
    ASSERT_TRUE(Desktop("Business", "Plan"));

    stdfs::remove(desktop_ + "Business/Plan.ttx");
    for (int run = 0; run < 2; ++run) {
      EXPECT_EQ(Sync().status, hotsync::host::kConduitFailedStatus);
      EXPECT_TRUE(LastRunHas("Info TextTest - sync configured to Synchronize"))
          << ::testing::PrintToString(LastRun());
      EXPECT_FALSE(Desktop("Business", "Plan")) << run;
      EXPECT_FALSE(HandheldCopy("Plan")) << run;
      EXPECT_TRUE(Desktop("Personal", "Diary")) << run;
      EXPECT_TRUE(HandheldCopy("Diary")) << run;
    }
  }
}

// The handheld failing in a HotSync with an alternate desktop: the conduit may
// have kept nothing of it, so its next HotSync is one with an alternate
// desktop again, and only the one after that is a normal one.
TEST_F(Host, AHandheldThatFailedOwesTheConduitItsAlternateDesktop) {
  InStep({{"Plan", kBusiness}});
  FromAnotherDesktop();
  ASSERT_EQ(Sync({"--cut-list", "1"}).status, hotsync::host::kConduitFailedStatus);
  EXPECT_TRUE(hotsync::host::ReadSyncAction(kAlice, "TextTest").alternateDesktop);
  ASSERT_EQ(Sync().status, 0);
  EXPECT_TRUE(LastRunHas("Info TextTest - sync configured to Synchronize (alternate desktop)"));
  EXPECT_FALSE(hotsync::host::ReadSyncAction(kAlice, "TextTest").alternateDesktop);
  ASSERT_EQ(Sync().status, 0);
  EXPECT_TRUE(LastRunHas("Info TextTest - sync configured to Synchronize"));
}

// One HotSync at a time of a handheld, and of a user's folders: while another
// process holds either lock, a HotSync says so, exits 4 and touches nothing.
TEST_F(Host, AHotSyncOfAHandheldOrUserThatIsSyncingIsRefused) {
  InStep({{"Plan", kBusiness}});
  PutDesktop("Business", "Plan", DesktopText("changed on the desktop", true));
  const auto before = State();
  const std::string log = LogFile();
  const struct {
    std::string folder;
    std::string message;
  } cases[] = {
      {device_,
       "hotsync: Another HotSync of this handheld is running. Nothing was synchronized; try again "
       "when "
       "it has finished.\n"},
      {userFolder_,
       "hotsync: Another HotSync of Alice is running. Nothing was synchronized; try again when it "
       "has finished.\n"},
  };
  for (const auto& c : cases) {
    const auto other = hotsync::RunLock::TryTake(c.folder);
    ASSERT_TRUE(other);
    const HostResult r = Sync();
    EXPECT_EQ(r.status, hotsync::host::kBusyStatus);
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(LogFile(), log);
  }
  ASSERT_EQ(Sync().status, 0);
  EXPECT_EQ(HandheldCopy("Plan")->body, "changed on the desktop");
  EXPECT_NE(RunHotSync({"--help"})
                .out.find("4 another HotSync of this handheld or of its user is running"),
            std::string::npos);
}

// Two HotSyncs of one handheld started at once: one runs, the other says that
// it can't (or, when the first was done already, runs after it); nothing is
// lost and a third ends where one HotSync alone would have.
TEST_F(Host, TwoHotSyncsAtOnceLoseNothing) {
  std::vector<std::pair<std::string, uint8_t>> files;
  for (int i = 0; i < 60; ++i)
    files.emplace_back("File" + std::to_string(i), i % 2 ? kBusiness : kPersonal);
  InStep(files);
  for (int i = 0; i < 60; i += 3) {
    const auto& [name, category] = files[static_cast<std::size_t>(i)];
    PutDesktop(category == kBusiness ? "Business" : "Personal", name,
               DesktopText(name + " desktop v2", true));
    PutHandheld(files[static_cast<std::size_t>(i + 1)].first,
                {files[static_cast<std::size_t>(i + 1)].second, true, false, "handheld v2"});
  }
  for (int i = 0; i < 60; ++i)
    PutDesktop("Work", "New" + std::to_string(i), DesktopText("new " + std::to_string(i), true));
  Save();
  ASSERT_EQ(Sync().status, 0);
  const auto expected = State();
  for (int trial = 0; trial < 3; ++trial) {
    Restore();
    HostResult results[2];
    const std::vector<std::string> args = {"sync", "--device", device_, "--user", "Alice"};
    std::thread second([&] { results[1] = RunHotSync(args); });
    results[0] = RunHotSync(args);
    second.join();
    int ran = 0;
    for (const HostResult& r : results) {
      if (r.status == 0) {
        ++ran;
      } else {
        EXPECT_EQ(r.status, hotsync::host::kBusyStatus) << r.err;
        EXPECT_NE(r.err.find("Another HotSync of this handheld is running."), std::string::npos)
            << r.err;
      }
    }
    EXPECT_GE(ran, 1);
    EXPECT_EQ(State(), expected) << trial;
    ASSERT_EQ(Sync().status, 0);
    EXPECT_EQ(State(), expected) << trial;
    EXPECT_TRUE(Leftovers().empty()) << ::testing::PrintToString(Leftovers());
  }
}

// First HotSyncs of new handhelds at once, each a process of its own: every
// user is listed once with an id of its own, and each handheld's identity
// names its own user by that id. Half of the handhelds come from another
// desktop whose identities all ask for the same id: one gets it, the others
// new ones.
TEST_F(Host, NewHandheldsSyncingAtOnceKeepEveryUser) {
  InStep({{"Plan", kBusiness}});
  constexpr int kAtOnce = 8;
  std::map<std::string, std::string> deviceOf;  // user -> handheld
  for (int round = 0; round < 3; ++round) {
    std::vector<std::string> names;
    for (int i = 0; i < kAtOnce; ++i) {
      const std::string name = "User " + std::to_string(round) + "-" + std::to_string(i);
      const std::string device = brevora::testing::MakeTempDir("handheld " + name);
      if (i % 2) {
        std::ofstream(device + "/" + hotsync::kIdentityFileName, std::ios::binary)
            << "brevora-handheld 1\nuser " << name << "\nuserid 40\n";
      }
      deviceOf[name] = device;
      names.push_back(name);
    }
    HostResult results[kAtOnce];
    std::vector<std::thread> syncs;
    for (int i = 0; i < kAtOnce; ++i) {
      syncs.emplace_back([&, i] {
        const std::string& name = names[static_cast<std::size_t>(i)];
        results[i] = i % 2 ? RunHotSync({"sync", "--device", deviceOf[name]})
                           : RunHotSync({"sync", "--device", deviceOf[name], "--user", name});
      });
    }
    for (std::thread& t : syncs) t.join();
    for (const HostResult& r : results) EXPECT_EQ(r.status, 0) << r.err;
  }
  const std::vector<hotsync::PalmUser> users = hotsync::ReadUsers();
  // Every line of the list is a user the reader takes: none of the same id.
  const std::string stored =
      brevora::testing::FileText(*hotsync::RootDirectory() + "/" + hotsync::kUsersFileName);
  EXPECT_EQ(static_cast<std::size_t>(std::count(stored.begin(), stored.end(), '\n')), users.size());
  std::set<int32_t> ids;
  std::set<std::string> listed;
  for (const hotsync::PalmUser& u : users) {
    ids.insert(u.id);
    listed.insert(u.name);
    if (u.name == "Alice") continue;
    const auto identity = hotsync::ReadIdentity(deviceOf[u.name]);
    ASSERT_TRUE(identity) << u.name;
    EXPECT_EQ(*identity, (hotsync::DeviceIdentity{u.name, u.id, identity->desktop}));
  }
  EXPECT_EQ(ids.size(), users.size());
  EXPECT_EQ(listed.size(), deviceOf.size() + 1);
  for (const auto& [name, device] : deviceOf) EXPECT_TRUE(listed.contains(name)) << name;
}

// What killed HotSyncs left, the temporary files of their writes, the next
// HotSync removes: in the device folder, the user's folder and the category
// folders. Nothing else: the lock, other hidden files, other names.
TEST_F(Host, WhatKilledHotSyncsLeftTheNextOneRemoves) {
  InStep({{"Plan", kBusiness}});
  const auto put = [](const std::string& path) { std::ofstream(path, std::ios::binary) << "left"; };
  const std::vector<std::string> leftovers = {
      device_ + "/.Plan.pdb.0a1b2c3d.tmp", device_ + "/.identity.txt.tmp0a1b2c3d",
      userFolder_ + ".hotsync.log.00ff00ff.tmp", desktop_ + "Business/.Plan.ttx.tmpk3x0a9zq",
      desktop_ + "Business/.Gone.ttx.tmp00000000"};
  const std::vector<std::string> kept = {
      device_ + "/.notes", device_ + "/.Plan.pdb.tmp", desktop_ + "Business/.Plan.ttx",
      desktop_ + "Business/.Plan.txt.tmpk3x0a9zq", userFolder_ + ".profile"};
  for (const auto& path : leftovers) put(path);
  for (const auto& path : kept) put(path);
  ASSERT_EQ(Sync().status, 0);
  for (const auto& path : leftovers) EXPECT_FALSE(stdfs::exists(path)) << path;
  for (const auto& path : kept) EXPECT_TRUE(stdfs::exists(path)) << path;
  EXPECT_TRUE(stdfs::exists(device_ + "/.hotsync.lock"));
  EXPECT_EQ(Desktop("Business", "Plan"), DesktopText("Plan v1", false));
}

// The first HotSyncs of a desktop, asking for its id at the same moment (each
// a process of its own), all get the one id the desktop records: their
// handhelds name one desktop.
TEST(DesktopId, RunsThatAskAtOnceGetTheOneRecorded) {
  constexpr int kRuns = 8;
  int go[2];
  int answers[2];
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(answers), 0);
  std::vector<pid_t> runs;
  for (int i = 0; i < kRuns; ++i) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(go[1]);
      char c;
      [[maybe_unused]] const ssize_t started = read(go[0], &c, 1);  // the end of the pipe
      std::string id;
      try {
        id = hotsync::host::DesktopId();
      } catch (...) {
      }
      id += '\n';
      [[maybe_unused]] const ssize_t written = write(answers[1], id.data(), id.size());
      _exit(0);
    }
    runs.push_back(pid);
  }
  close(go[0]);
  close(go[1]);  // every run goes at once
  close(answers[1]);
  std::string ids;
  char buffer[512];
  for (ssize_t n; (n = read(answers[0], buffer, sizeof buffer)) > 0;) ids.append(buffer, n);
  close(answers[0]);
  for (const pid_t pid : runs) waitpid(pid, nullptr, 0);
  const auto recorded =
      registry::QueryValue(registry::Hive::CurrentUser, hotsync::host::kHotSyncKey, "DesktopID");
  ASSERT_TRUE(recorded);
  std::string expected;
  for (int i = 0; i < kRuns; ++i) expected += recorded->text + "\n";
  EXPECT_EQ(ids, expected);
}

TEST_F(Host, TheActionDialogsAnswerIsKept) {
  InStep({{"Plan", kBusiness}});
  HostResult r = RunHotSync(
      {"configure", "--user", "alice", "--conduit", "texttest", "--choice", "2", "--default"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "TextTest: Handheld overwrites Desktop for every HotSync.\n");
  r = RunHotSync({"configure", "--user", "Alice", "--conduit", "TextTest", "--choice", "1"});
  EXPECT_EQ(r.out, "TextTest: Desktop overwrites handheld for the next HotSync.\n");
  ASSERT_EQ(Sync().status, 0);
  EXPECT_TRUE(LastRunHas("Info TextTest - sync configured to Desktop overwrites device"));
  ASSERT_EQ(Sync().status, 0);
  EXPECT_TRUE(LastRunHas("Info TextTest - sync configured to Device overwrites desktop"));
  r = RunHotSync({"configure", "--user", "Alice", "--conduit", "TextTest", "--cancel"});
  EXPECT_EQ(r.out, "TextTest: nothing changed.\n");
  // Without a terminal and without an answer, the dialog is cancelled.
  r = RunHotSync({"configure", "--user", "Alice", "--conduit", "TextTest"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(hotsync::host::ReadSyncAction(kAlice, "TextTest").permanent, 2);
}

// Every file under `folder`, by its path, with its bytes (a folder as its
// path and '/').
std::map<std::string, std::string> Tree(const std::string& folder) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : stdfs::recursive_directory_iterator(folder)) {
    if (entry.is_directory()) {
      tree[entry.path().string() + "/"] = "";
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    tree[entry.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return tree;
}

// A user that the HotSync user list can't take, as a new handheld names it,
// is refused before anything is written for it: not listed, no folder, no
// settings, no identity on the handheld (only the lock of the run that
// refused it). The longest name the list takes synchronizes.
TEST_F(Host, AUserTheUserListCantTakeIsRefusedBeforeAnythingIsWritten) {
  InStep({{"Plan", kBusiness}});
  const std::string home = brevora::testing::TempHome();
  const auto before = Tree(home + "/hotsync");
  const auto registryBefore = Tree(home + "/registry");
  const struct {
    std::string name;
    std::string problem;
  } cases[] = {
      {std::string(51, 'u'),
       "A HotSync user's name can have at most 50 characters; this one has 51."},
      {std::string(64, 'u'),
       "A HotSync user's name can have at most 50 characters; this one has 64."},
      {std::string(255, 'u'),
       "A HotSync user's name can have at most 50 characters; this one has 255."},
      {std::string(300, 'u'),
       "A HotSync user's name can have at most 50 characters; this one has 300."},
      {std::string(5000, 'u'),
       "A HotSync user's name can have at most 50 characters; this one has 5000."},
      {"Bob\tSmith",
       "A HotSync user's name can't hold a tab, a line break or another control character."},
      // The code page's undefined bytes are C1 controls.
      {"u\xC2\x9DZ",
       "A HotSync user's name can't hold a tab, a line break or another control character."},
      {"C1\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90",
       "A HotSync user's name can't hold a tab, a line break or another control character."},
      // A name that is one of the HotSync folder's own files, in any case.
      {"users.txt",
       "The folder name users.txt can't be a HotSync user's folder: it names one of the HotSync "
       "folder's own files."},
      {"USERS.TXT",
       "The folder name USERS.TXT can't be a HotSync user's folder: it names one of the HotSync "
       "folder's own files."},
      {".users.txt.tmpk3x0a9zq",
       "The folder name .users.txt.tmpk3x0a9zq can't be a HotSync user's folder: it names one of "
       "the HotSync folder's own files."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.substr(0, 60));
    const std::string device = brevora::testing::MakeTempDir("new handheld");
    const HostResult r = RunHotSync({"sync", "--device", device, "--user", c.name});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "hotsync: " + c.problem + " Nothing was synchronized.\n");
    EXPECT_EQ(Tree(home + "/hotsync"), before);
    EXPECT_EQ(Tree(home + "/registry"), registryBefore);
    EXPECT_EQ(brevora::testing::FolderEntries(device), std::vector<std::string>{".hotsync.lock"});
    stdfs::remove_all(device);
  }

  // A name put in the list by hand that the handheld's identity can't hold:
  // refused before any conduit runs for it.
  const std::string handListed(hotsync::kMaxIdentityUserName + 1, 'h');
  std::ofstream(home + "/hotsync/users.txt", std::ios::app) << "9\t" << handListed << "\tHand\n";
  const auto handListedBefore = Tree(home + "/hotsync");
  const std::string handheld = brevora::testing::MakeTempDir("hand-listed handheld");
  const HostResult refused = RunHotSync({"sync", "--device", handheld, "--user", handListed});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "hotsync: The handheld's identity can't hold this user name or id. Nothing was "
            "synchronized.\n");
  EXPECT_EQ(Tree(home + "/hotsync"), handListedBefore);
  EXPECT_EQ(brevora::testing::FolderEntries(handheld), std::vector<std::string>{".hotsync.lock"});

  const std::string longest(hotsync::kMaxUserNameLength, 'u');
  const std::string device = brevora::testing::MakeTempDir("new handheld");
  const HostResult r = RunHotSync({"sync", "--device", device, "--user", longest});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(hotsync::ReadUsers().back(), (hotsync::PalmUser{10, longest, longest}));
  EXPECT_EQ(hotsync::ReadIdentity(device)->userName, longest);

  // A user that an earlier build listed with the list itself for its folder
  // is no user of the list: its name is refused as a new user's is.
  std::ofstream(home + "/hotsync/users.txt", std::ios::app) << "11\tusers.txt\tusers.txt\n";
  const auto ownListed = Tree(home + "/hotsync");
  for (const std::string name : {"users.txt", "USERS.TXT"}) {
    const std::string handheld = brevora::testing::MakeTempDir("handheld of " + name);
    const HostResult r = RunHotSync({"sync", "--device", handheld, "--user", name});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "hotsync: The folder name " + name +
                         " can't be a HotSync user's folder: it names one of the HotSync folder's "
                         "own files. Nothing was synchronized.\n");
    EXPECT_EQ(Tree(home + "/hotsync"), ownListed);
  }
}

// The run's heading names its user as the lines name files: a backslash
// doubled (the user list takes no control character, C1 ones neither).
TEST_F(Host, TheHeadingNamesTheUserAsLinesNameFiles) {
  const struct {
    std::string user;
    std::string heading;
  } cases[] = {
      {"Back\\slash", "--- HotSync of Back\\\\slash <date> ---"},
  };
  int handhelds = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heading);
    const std::string device =
        brevora::testing::MakeTempDir("handheld " + std::to_string(++handhelds));
    const HostResult r = RunHotSync({"sync", "--device", device, "--user", c.user});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string folder = brevora::testing::TempHome() + "/hotsync/" +
                               text::CpToUtf8(hotsync::ReadUsers().back().directory);
    std::ifstream in(folder + "/hotsync.log", std::ios::binary);
    const std::string log =
        conduit::testing::Untimed(std::string(std::istreambuf_iterator<char>(in), {}));
    EXPECT_EQ(log.substr(0, log.find('\n')), c.heading) << log;
  }
}

// A full disk on the desktop, in the three ways it can meet a HotSync: the
// conduit can't copy a file to the PC (it logs "Out of Disk Space on PC." and
// fails), the host can't save what the run changed of its own state (here
// the one-time action that the run used up), or both. A conduit's failure is
// the run's outcome, 3, whatever its cause and whatever else failed; the host
// failing alone is 1; each failure of the host has its line on stderr. Once
// there is room again, the next HotSync brings what the full one could not.
class FullDesktopDisk : public Host {
 protected:
  struct Case {
    bool conduitFails;  // the conduit has no room for the file it copies
    bool hostFails;     // the host has no room for its settings
    int status;
  };
  static constexpr Case kCases[] = {{true, true, 3}, {true, false, 3}, {false, true, 1}};
  static constexpr std::size_t kBigFile = 24 * 1024;

  // Runs every case: `full` runs the HotSync with the disk as full as the
  // case says, and leaves room for the next one.
  template <class FullSync>
  void RunCases(FullSync full) {
    InStep({{"Plan", kBusiness}});
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.conduitFails ? "the conduit" : "") +
                   (c.conduitFails && c.hostFails ? " and " : "") +
                   (c.hostFails ? "the host" : "") + " without room");
      const std::string name = "New" + std::to_string(&c - kCases);
      const std::string body = c.conduitFails ? std::string(kBigFile, 'b') : "small";
      PutHandheld(name, {kPersonal, true, false, body});
      if (c.hostFails) SetOnce(0);
      const HostResult r = full(c);
      EXPECT_EQ(r.status, c.status) << r.err;
      std::string err;
      if (c.hostFails)
        err += "hotsync: TextTest's HotSync settings could not be saved: Disk full\n";
      if (c.conduitFails) {
        err += "hotsync: a conduit failed; " + userFolder_ + "hotsync.log says which and why\n";
      }
      EXPECT_EQ(r.err, err);
      EXPECT_EQ(LastRunHas("Info TextTest - Out of Disk Space on PC."), c.conduitFails)
          << ::testing::PrintToString(LastRun());
      EXPECT_EQ(LastRunHas("Failed TextTest"), c.conduitFails);
      EXPECT_EQ(Desktop("Personal", name).has_value(), !c.conduitFails);

      const HostResult next = Sync();
      EXPECT_EQ(next.status, 0) << next.err;
      EXPECT_EQ(Desktop("Personal", name), DesktopText(body, false));
      EXPECT_FALSE(hotsync::host::ReadSyncAction(kAlice, "TextTest").once);
    }
  }
};

// The full disk stood in for by a limit on the size of the files the run
// writes: a big file for the conduit, and for the host a registry grown past
// the limit; the log and the small files stay below it.
TEST_F(FullDesktopDisk, UnderAFileSizeLimit) {
  constexpr const char* kNotes = "Software\\Brevora\\Notes";
  RunCases([&](const Case& c) {
    if (c.hostFails) {
      registry::SetValue(registry::Hive::CurrentUser, kNotes, "Padding",
                         registry::Value::String(std::string(kBigFile, 'p')));
    }
    const HostResult r = SyncWithFileSizeLimit(kBigFile / 2);
    registry::DeleteKey(registry::Hive::CurrentUser, kNotes);
    return r;
  });
}

// A small disk that is filled, under the conduit's folder and under the
// registry, where this machine lets a test mount one.
TEST_F(FullDesktopDisk, OnASmallDisk) {
  if (const auto why = brevora::testing::SmallDisk::WhyUnavailable())
    GTEST_SKIP() << "no small disk to fill: " << *why;
  stdfs::create_directories(desktop_);
  brevora::testing::SmallDisk desktop(desktop_, 1 << 20);
  brevora::testing::SmallDisk registryDisk(brevora::testing::TempHome() + "/registry", 1 << 20);
  RunCases([&](const Case& c) {
    if (c.conduitFails) desktop.Fill();
    if (c.hostFails) registryDisk.Fill();
    const HostResult r = Sync();
    desktop.Empty();
    registryDisk.Empty();
    return r;
  });
}

// A desktop disk that fills only while the files a HotSync copied to the
// handheld are marked unchanged: the copies are made and the run ends well,
// each file it could not mark has its line, naming the file and the cause;
// the next HotSync, with room again, copies them again.
TEST_F(Host, FilesThatCantBeMarkedUnchangedOnAFullDiskAreNamed) {
  if (const auto why = brevora::testing::SmallDisk::WhyUnavailable())
    GTEST_SKIP() << "no small disk to fill: " << *why;
  InStep({{"Plan", kBusiness}});
  brevora::testing::SmallDisk desktop(desktop_, 1 << 20);
  const std::string body(16 * 1024, 'b');
  for (const std::string name : {"First", "Second"})
    PutDesktop("Business", name, DesktopText(name + body, true));
  desktop.Fill(8 * 1024);
  const HostResult full = Sync();
  desktop.Empty();
  EXPECT_EQ(full.status, 0) << full.err;
  EXPECT_TRUE(LastRunHas("OK TextTest")) << ::testing::PrintToString(LastRun());
  for (const std::string name : {"First", "Second"}) {
    EXPECT_TRUE(LastRunHas("FileError IO Error. Could not mark '" + desktop_ + "Business/" + name +
                           ".ttx' as unchanged: Disk full"))
        << ::testing::PrintToString(LastRun());
    EXPECT_EQ(HandheldCopy(name)->body, name + body);
    EXPECT_EQ(Desktop("Business", name), DesktopText(name + body, true));
  }
  const HostResult next = Sync();
  EXPECT_EQ(next.status, 0) << next.err;
  for (const std::string name : {"First", "Second"}) {
    EXPECT_TRUE(LastRunHas("Info TextTest - Copy " + name + " to Device."))
        << ::testing::PrintToString(LastRun());
    EXPECT_EQ(Desktop("Business", name), DesktopText(name + body, false));
  }
}

// A conduit that can't be run (its library gone, as when an installed prefix
// is moved, or its folder's path too long for a conduit) is logged as failed,
// and the run's status follows the log: 3, as for a conduit that failed in
// its run, alone or beside one. The usage says which status is which.
TEST_F(Host, AConduitThatCantRunIsLoggedAsFailedAndTheStatusSaysSo) {
  InStep({{"Plan", kBusiness}});
  const std::string plugin = hotsync::host::FindConduit("TextTest")->library;
  // The shortest folder name that makes the conduit's path (with its final
  // '/') too long for the conduit's field with its NUL.
  const std::string deep(kConduitPathSize - 1 - userFolder_.size(), 'd');
  struct Case {
    hotsync::host::ConduitRegistration conduit;
    std::string why;
  };
  const Case cases[] = {
      {{"Gone", "/nonexistent/libgone.so", "gone", "Gone"},
       "it could not be loaded: /nonexistent/libgone.so: cannot open shared object file: No such "
       "file or directory"},
      // The loader's text names the library as a line names a path.
      {{"Lost", "/nonexistent/lib\x1B[2Jlost\n.so", "lost", "Lost"},
       "it could not be loaded: /nonexistent/lib\\u001B[2Jlost\\u000A.so: cannot open shared "
       "object file: No such file or directory"},
      {{"Deep", plugin, deep, "Deep"},
       "its folder's path is too long: " + userFolder_ + deep + "/"},
  };
  const std::string failed =
      "hotsync: a conduit failed; " + userFolder_ + "hotsync.log says which and why\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.conduit.name);
    hotsync::host::RegisterConduit(c.conduit);
    const std::string skipped = "hotsync: " + c.conduit.name + ": " + c.why + "\n";
    HostResult r = Sync();
    EXPECT_EQ(r.status, hotsync::host::kConduitFailedStatus);
    EXPECT_EQ(r.err, skipped + failed);
    EXPECT_TRUE(LastRunHas("Failed " + c.conduit.name + " - " + c.why)) << LogFile();
    EXPECT_TRUE(LastRunHas("OK TextTest"));

    PutDesktop("Business", "Broken", "not a desktop file");
    r = Sync();
    EXPECT_EQ(r.status, hotsync::host::kConduitFailedStatus);
    EXPECT_EQ(r.err, skipped + failed);
    EXPECT_TRUE(LastRunHas("Failed TextTest"));
    stdfs::remove(DesktopPath("Business", "Broken"));
    registry::DeleteKey(registry::Hive::CurrentUser,
                        std::string(hotsync::host::kHotSyncKey) + "\\Conduits\\" + c.conduit.name);
  }

  const std::string usage = RunHotSync({"--help"}).out;
  EXPECT_NE(usage.find("1 hotsync failed, no conduit did (stderr says why)"), std::string::npos)
      << usage;
  EXPECT_NE(usage.find("3 a conduit failed, whatever the cause (one that could not be loaded too)"),
            std::string::npos)
      << usage;
}

// The paths a failed HotSync names on stderr are the system's, their letters
// past ASCII in UTF-8 as the folders have them: a device folder that is
// missing, one whose lock file can't be made, and the log of a user whose
// folder has such a name.
TEST_F(Host, PathsOnStderrKeepTheirLetters) {
  const std::string cafe = "Caf\xC3\xA9";
  const std::string missing = device_ + "/" + cafe;
  const std::string locked = brevora::testing::MakeTempDir(cafe);
  stdfs::create_directory(locked + "/" + hotsync::kRunLockFileName);
  const std::string fresh = brevora::testing::MakeTempDir("fresh handheld");
  hotsync::host::RegisterConduit({"Gone", "/nonexistent/libgone.so", "gone", "Gone"});
  const struct {
    std::string device;
    std::string user;
    int status;
    std::string err;
  } cases[] = {
      {missing, "Alice", 1,
       "hotsync: The device folder " + missing + " can't be opened: No such file or directory\n"},
      {locked, "Alice", 1,
       "hotsync: The lock file " + locked + "/.hotsync.lock can't be made: Is a directory\n"},
      {fresh, cafe, hotsync::host::kConduitFailedStatus,
       "hotsync: Gone: it could not be loaded: /nonexistent/libgone.so: cannot open shared object "
       "file: No such file or directory\nhotsync: a conduit failed; " +
           brevora::testing::TempHome() + "/hotsync/" + cafe + "/hotsync.log says which and why\n"},
  };
  for (const auto& c : cases) {
    const HostResult r = RunHotSync({"sync", "--device", c.device, "--user", c.user});
    EXPECT_EQ(r.status, c.status) << c.device;
    EXPECT_EQ(r.err, c.err);
  }
}

// What the lines on stderr of register, configure and sync name is written
// as the log writes names: the loader's text naming a library, a conduit's
// name, a recorded HotSync folder (with '/', as the system's paths are).
TEST_F(Host, NamesOnStderrAreWrittenAsTheLogWritesThem) {
  ASSERT_EQ(Sync().status, 0);
  // A file that is no library, so that the loader names it.
  const std::string folder = brevora::testing::MakeTempDir("libraries");
  const std::string library = folder + "/lib\x1B[2Jlost\n.so";
  std::ofstream(library) << std::string(100, 'x');
  const std::string loader = folder + "/lib\\u001B[2Jlost\\u000A.so: invalid ELF header";
  hotsync::host::RegisterConduit({"Lost", library, "lost", "Lost"});
  const std::string root = "/nowhere\\hot\x1Bsync";
  const auto registerAs = [&library](const std::string& name, const std::string& directory) {
    return std::vector<std::string>{"register",    "--name",  name,        "--library", library,
                                    "--directory", directory, "--creator", "Lost"};
  };
  const std::string controlName =
      "hotsync: A conduit's name can't hold a tab, a line break or another control character.\n";
  const struct {
    std::vector<std::string> args;
    bool recordRoot;
    std::string err;
  } cases[] = {
      {{"register", "--name", "Lost", "--library", library, "--directory", "lost", "--creator",
        "Lost"},
       false,
       "hotsync: " + loader + "\n"},
      {{"configure", "--user", "Alice", "--conduit", "Lost"},
       false,
       "hotsync: Lost: " + loader + "\n"},
      // A conduit's name holds no control character, C1 ones neither (the
      // code page's undefined bytes); its directory neither. Other names
      // that are not plain keep their rule.
      {registerAs("Lo\xC2\x9Dst", "lost"), false, controlName},
      {registerAs("To\xC2\x8Dm", "lost"), false, controlName},
      {registerAs("T\tb", "lost"), false, controlName},
      {registerAs("To\x1Bm", "lost"), false, controlName},
      {registerAs("Lo\\st", "lost"), false,
       "hotsync: A conduit's name must be a plain name without '\\'.\n"},
      {registerAs("Lost", "lo\x1Bst"), false,
       "hotsync: A conduit's directory can't hold a tab, a line break or another control "
       "character.\n"},
      {registerAs("Lost", "lo/st"), false,
       "hotsync: A conduit's directory must be a plain folder name.\n"},
      {{"configure", "--user", "Alice", "--conduit", "Lo\xC2\x9Dst"},
       false,
       "hotsync: No conduit is registered as Lo\\u009Dst.\n"},
      {{"sync", "--device", device_, "--user", "Alice"},
       true,
       "hotsync: The HotSync folder '/nowhere/hot\\u001Bsync' is not present.\n"},
  };
  const std::string key = "Software\\Palm Computing\\Pilot Desktop\\Core";
  const auto recorded = registry::QueryValue(registry::Hive::CurrentUser, key, "Path");
  for (const auto& c : cases) {
    if (c.recordRoot)
      registry::SetValue(registry::Hive::CurrentUser, key, "Path", registry::Value::String(root));
    const HostResult r = RunHotSync(c.args);
    registry::SetValue(registry::Hive::CurrentUser, key, "Path", *recorded);
    EXPECT_EQ(r.status, 1) << c.args[0];
    EXPECT_EQ(r.err, c.err);
  }
}

TEST_F(Host, BadCommandsAndUnknownNames) {
  EXPECT_EQ(RunHotSync({}).status, 2);
  EXPECT_EQ(RunHotSync({"sync"}).status, 2);
  EXPECT_EQ(RunHotSync({"sync", "--device", device_, "--fail-call", "0"}).status, 2);
  EXPECT_EQ(RunHotSync({"frobnicate"}).status, 2);
  EXPECT_EQ(
      RunHotSync({"configure", "--user", "Nobody", "--conduit", "TextTest", "--cancel"}).status, 1);
  EXPECT_EQ(RunHotSync({"register", "--name", "Bad", "--library", "/nonexistent.so", "--directory",
                        "Bad", "--creator", "Badd"})
                .status,
            1);
  const HostResult noUser = RunHotSync({"sync", "--device", device_});
  EXPECT_EQ(noUser.status, 1);
  EXPECT_EQ(noUser.err, "hotsync: This handheld has no user yet: name one with --user.\n");
  EXPECT_EQ(RunHotSync({"sync", "--device", device_ + "/missing", "--user", "Alice"}).status, 1);
  ASSERT_EQ(Sync().status, 0);
  const HostResult other = RunHotSync({"sync", "--device", device_, "--user", "Bob"});
  EXPECT_EQ(other.status, 1);
  EXPECT_EQ(other.err, "hotsync: This handheld belongs to Alice, not Bob.\n");
  // The handheld's name reaches the terminal written as the log writes names:
  // no backslash that reads as an escape.
  std::ofstream(device_ + "/" + hotsync::kIdentityFileName, std::ios::binary)
      << "brevora-handheld 1\nuser Al\\ce\\x\nuserid 1\n";
  EXPECT_EQ(RunHotSync({"sync", "--device", device_, "--user", "Bob"}).err,
            "hotsync: This handheld belongs to Al\\\\ce\\\\x, not Bob.\n");
}

// A handheld whose identity names a user this desktop can't take is refused
// saying what is wrong with the name, and how to go on: --user gives it a user
// of this desktop, as a new handheld gets one, and its identity names that
// user from then on. A handheld whose user has no name is one without a user.
TEST_F(Host, AHandheldUserTheDesktopCantTakeIsRefusedSayingWhyUntilUserNamesOne) {
  InStep({{"Plan", kBusiness}});
  const std::string home = brevora::testing::TempHome();
  const std::string control =
      "A HotSync user's name can't hold a tab, a line break or another control character.";
  const std::string wayOut =
      " Give the handheld a user of this desktop with --user <name>. Nothing was synchronized.";
  const struct {
    std::string name;  // as the identity file holds it
    std::string err;   // without --user
  } cases[] = {
      {"Esc\x1B[2J", "This handheld belongs to Esc\\u001B[2J. " + control + wayOut},
      {"Car\rriage", "This handheld belongs to Car\\u000Driage. " + control + wayOut},
      {"u\xC2\x9DZ", "This handheld belongs to u\\u009DZ. " + control + wayOut},
      {"Not UTF-8 \xFF\xFE",
       "This handheld belongs to Not UTF-8 \\xFF\\xFE. A HotSync user's name can't hold bytes "
       "that are not UTF-8." +
           wayOut},
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
       "This handheld belongs to \\u65E5\\u672C\\u8A9E. A HotSync user's name can't hold a "
       "character the code page lacks." +
           wayOut},
      {std::string(64, 'u'), "This handheld belongs to " + std::string(64, 'u') +
                                 ". A HotSync user's name can have at most 50 characters; this "
                                 "one has 64." +
                                 wayOut},
      {"", "This handheld has no user yet: name one with --user."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const std::string device = brevora::testing::MakeTempDir("named handheld");
    const std::string identity = "brevora-handheld 1\nuser " + c.name + "\nuserid 5\n";
    std::ofstream(device + "/" + hotsync::kIdentityFileName, std::ios::binary) << identity;
    const auto before = Tree(home + "/hotsync");
    const auto registryBefore = Tree(home + "/registry");
    const HostResult refused = RunHotSync({"sync", "--device", device});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "hotsync: " + c.err + "\n");
    EXPECT_EQ(Tree(home + "/hotsync"), before);
    EXPECT_EQ(Tree(home + "/registry"), registryBefore);
    EXPECT_EQ(brevora::testing::FolderEntries(device),
              (std::vector<std::string>{".hotsync.lock", hotsync::kIdentityFileName}));
    EXPECT_EQ(brevora::testing::FileText(device + "/" + hotsync::kIdentityFileName), identity);

    const HostResult named = RunHotSync({"sync", "--device", device, "--user", "Tom"});
    ASSERT_EQ(named.status, 0) << named.err;
    std::vector<hotsync::PalmUser> toms;
    for (const hotsync::PalmUser& u : hotsync::ReadUsers()) {
      if (u.name == "Tom") toms.push_back(u);
    }
    ASSERT_EQ(toms.size(), 1u);
    const auto written = hotsync::ReadIdentity(device);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->userName, "Tom");
    EXPECT_EQ(written->userId, toms[0].id);
    EXPECT_EQ(RunHotSync({"sync", "--device", device}).status, 0);
    stdfs::remove_all(device);
  }
  // The handheld of a user this desktop takes stays that user's.
  const std::string device = brevora::testing::MakeTempDir("Alice's handheld");
  std::ofstream(device + "/" + hotsync::kIdentityFileName, std::ios::binary)
      << "brevora-handheld 1\nuser Alice\nuserid 1\n";
  const HostResult other = RunHotSync({"sync", "--device", device, "--user", "Tom"});
  EXPECT_EQ(other.status, 1);
  EXPECT_EQ(other.err, "hotsync: This handheld belongs to Alice, not Tom.\n");
}

TEST_F(Host, TheDesktopWindowGetsTheRefreshClick) {
  windows::RegisteredWindow window("ThunderRT5Form", "Brevora Desktop",
                                   {{"ThunderRT5CommandButton", "Refresh"}});
  ASSERT_EQ(Sync().status, 0);
  pollfd p{window.fd(), POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 5000), 1);
  std::vector<windows::WindowMessage> received;
  window.HandlePending([&](const windows::WindowMessage& m) { received.push_back(m); });
  EXPECT_EQ(received, std::vector<windows::WindowMessage>{
                          windows::WindowMessage::Click("ThunderRT5CommandButton", "Refresh")});
}

// What the faults of the handheld (fault_sweeps.h) do to a HotSync of text
// files that changed on both sides in every way: changed, new, deleted and
// moved files, a new folder and a new label.
class TextTestFaults : public Host {
 public:
  static constexpr const char* kProduct = "TextTest";
  static std::vector<uint64_t> RoomSizes() {
    std::vector<uint64_t> sizes;
    for (uint64_t room = 0; room < 10000; room += 40) sizes.push_back(room);
    return sizes;
  }
  static constexpr int kFullRuns = 11;

  void Prepare() {
    InStep({{"Same", kBusiness},
            {"DeskChanged", kBusiness},
            {"HandChanged", kBusiness},
            {"Both", kBusiness},
            {"DeskDeleted", kBusiness},
            {"HandDeleted", kBusiness},
            {"Moved", kBusiness}});
    PutDesktop("Business", "DeskChanged", DesktopText("DeskChanged v2", true));
    PutHandheld("HandChanged", {kBusiness, true, false, "HandChanged v2"});
    PutDesktop("Business", "Both", DesktopText("Both desktop v2", true));
    PutHandheld("Both", {kBusiness, true, false, "Both handheld v2"});
    PutDesktop("Business", "DeskNew", DesktopText("DeskNew v1", true));
    PutHandheld("HandNew", {kPersonal, true, false, "HandNew v1"});
    stdfs::remove(desktop_ + "Business/DeskDeleted.ttx");
    session_.reset();
    stdfs::remove(device_ + "/HandDeleted.pdb");
    PutHandheld("Moved", {kPersonal, false, false, "Moved v1"});
    PutDesktop("Work", "InNewFolder", DesktopText("InNewFolder v1", true));
    AddHandheldCategory(3, "Travel");
    PutHandheld("InNewLabel", {3, true, false, "InNewLabel v1"});
  }

  testing::Snapshot Outcome() const { return State(); }

  // Every text that the uninterrupted HotSync keeps is still somewhere.
  void ExpectNothingLost(const testing::Snapshot& uninterrupted, const std::string& what) const {
    std::set<std::string> present;
    const auto now = State();
    for (const auto& [path, text] : now.desktop)
      present.insert(text.substr(std::min<std::size_t>(text.size(), 6)));
    for (const auto& [name, db] : now.handheld) {
      if (const auto h = testing::ReadHandheld(db)) present.insert(h->body);
    }
    for (const auto& [path, text] : uninterrupted.desktop) {
      if (text.empty()) continue;
      EXPECT_TRUE(present.contains(text.substr(6))) << what << ": " << path << " lost";
    }
  }

  // Every text database of the handheld holds together.
  void ExpectNoHalfDatabase(const std::string& what) const {
    for (const auto& [name, db] : State().handheld) {
      if (db.type == "Text") {
        EXPECT_TRUE(testing::ReadHandheld(db)) << what << ": " << name << " is half written";
      }
    }
  }
};

}  // namespace
}  // namespace brevora::texttest

namespace brevora::conduit::testing {

INSTANTIATE_TYPED_TEST_SUITE_P(TextTest, FaultSweeps, FaultSweepsOf<texttest::TextTestFaults>,
                               FaultSweepNames);

}  // namespace brevora::conduit::testing
