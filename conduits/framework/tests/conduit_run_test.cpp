// Runs of the framework, in process, with the TextTest conduit.
#include <gtest/gtest.h>
#include <poll.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "conduits/framework/category_block.h"
#include "conduits/framework/conduit_run.h"
#include "conduits/framework/sync_state.h"
#include "conduits/framework/test_conduit/text_conduit.h"
#include "conduits/framework/tests/texttest_fixture.h"
#include "hotsync/conduit_api.h"
#include "hotsync/hotsync_log.h"
#include "platform/fs/files.h"
#include "platform/registry/registry.h"
#include "platform/windows/window_directory.h"
#include "testing/temp_home.h"

namespace brevora::texttest {

using conduit::CategoryBlock;
using conduit::ConverterBridge;
using conduit::GetSyncMode;
using conduit::SyncMode;
using conduit::SyncState;
namespace {

using brevora::testing::TestDatabase;
using testing::DesktopText;
using testing::Handheld;
using testing::TextTest;
namespace stdfs = std::filesystem;

// Exact whole-line match over a list of log lines.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The main database's sync state and categories as the device holds them.
struct MainState {
  // Parsed from the main database's sortInfo bytes.
  SyncState state;
  // Parsed from the main database's appInfo bytes.
  CategoryBlock categories;
};

class Runs : public TextTest {
 protected:
  // Returns nullopt when the main database is missing or either block fails to parse.
  // EXPECT_TRUE(Main()) therefore checks both that the database exists and that it is well formed.
  std::optional<MainState> Main() const {
    const auto db = HandheldDatabase("MainTextTestDB");
    if (!db) return std::nullopt;
    // The database keeps its blocks as chars; the parsers take a span of bytes over the same
    // memory.
    const auto state = SyncState::Parse(
        std::span(reinterpret_cast<const uint8_t*>(db->sortInfo.data()), db->sortInfo.size()));
    const auto block = CategoryBlock::Parse(
        std::span(reinterpret_cast<const uint8_t*>(db->appInfo.data()), db->appInfo.size()));
    if (!state || !block) return std::nullopt;
    return MainState{*state, *block};
  }

  // A completed first run, so that the next one is an ordinary one.
  void FirstRun() {
    // The desktop folder and one category folder exist before the run.
    stdfs::create_directories(desktop_ + "Unfiled");
    Run(kSyncTypeSynchronize);
    // A first run that didn't end as done would make every later check meaningless. The log texts
    // are printed to show why it failed.
    ASSERT_EQ(LogActivities().back(), kLogConduitDone) << ::testing::PrintToString(LogTexts());
    // After this, only the next run's entries remain in the log.
    ClearLog();
  }
};

// A table of what GetSyncMode returns for each sync type with and without a new desktop: the mode,
// the value it writes into slow, and the one log line it produces.
TEST_F(Runs, SyncModesAndTheirLines) {
  struct Case {
    int32_t type;
    bool newDesktop;
    SyncMode mode;
    bool slow;
    std::string line;
  };
  const std::string kNew =
      "TextTest - sync configured to Synchronize (new desktop - Handheld overwrites desktop)";
  const Case cases[] = {
      {0, true, SyncMode::HandheldOverwrites, false, kNew},
      {0, false, SyncMode::Synchronize, false, "TextTest - sync configured to Synchronize"},
      {1, true, SyncMode::HandheldOverwrites, true, kNew},
      {1, false, SyncMode::Synchronize, true,
       "TextTest - sync configured to Synchronize (alternate desktop)"},
      {2, false, SyncMode::HandheldOverwrites, false,
       "TextTest - sync configured to Device overwrites desktop"},
      {3, true, SyncMode::DesktopOverwrites, false,
       "TextTest - sync configured to Desktop overwrites device"},
      {6, false, SyncMode::DoNothing, false, "TextTest - sync configured to Do Nothing"},
      {5, false, SyncMode::Synchronize, false, "TextTest - Default: Synchronize the workbooks..."},
      {7, true, SyncMode::Synchronize, false, "TextTest - Default: Synchronize the workbooks..."},
  };
  for (const Case& c : cases) {
    ClearLog();
    // slow starts as the opposite of the expected value. The check below then proves that
    // GetSyncMode wrote it, not that it was left unchanged.
    bool slow = !c.slow;
    EXPECT_EQ(GetSyncMode(TextTestProduct(), c.type, c.newDesktop, slow), c.mode) << c.type;
    EXPECT_EQ(slow, c.slow) << c.type;
    // The log is cleared for every case, so each call must log exactly one line.
    EXPECT_EQ(LogTexts(), std::vector<std::string>{c.line});
  }
}

// There is no FirstRun, so desktop_ doesn't exist. The log must show the folder being created, the
// new-desktop mode, the copy, and a final "TextTest" entry.
TEST_F(Runs, AFirstRunIntoAMissingFolderTakesTheHandheldsFiles) {
  PutHandheld("Plan", {kBusiness, false, false, "the plan"});
  Run(kSyncTypeSynchronize);
  EXPECT_EQ(
      LogTexts(),
      (std::vector<std::string>{
          "TextTest - Creating user workbook directory: " + desktop_,
          "TextTest - sync configured to Synchronize (new desktop - Handheld overwrites desktop)",
          "TextTest - Copy Plan to PC.", "TextTest"}));
  EXPECT_EQ(LogActivities().back(), kLogConduitDone);
  EXPECT_EQ(Desktop("Business", "Plan"), DesktopText("the plan", false));
  // All three default category folders are created, although only Business receives a file.
  for (const char* category : {"Unfiled", "Business", "Personal"}) {
    EXPECT_TRUE(stdfs::is_directory(desktop_ + category)) << category;
  }
  // The main database holds the same state that the failure test expects after a completed run.
  EXPECT_EQ(Main()->state, (SyncState{1, 0, 0, 0, 0}));
}

// Neither type touches any files: each run logs exactly one entry and creates no database on the
// device.
TEST_F(Runs, InstallAndDoNothingOnlyLog) {
  Run(kSyncTypeInstall);
  Run(kSyncTypeDoNothing);
  const auto entries = log_->entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], (hotsync::LogEntry{"TextTest - Installed", kLogConduitDone, true}));
  EXPECT_EQ(entries[1], (hotsync::LogEntry{"TextTest - sync configured to do nothing",
                                           kLogConduitDone, false}));
  EXPECT_TRUE(brevora::testing::DatabaseNames(device_).empty());
}

// A desktop folder that holds only EXAMPLES still counts as new, so the handheld overwrites it and
// the EXAMPLES folder is removed.
TEST_F(Runs, AFolderWithOnlyExamplesIsANewDesktop) {
  stdfs::create_directories(desktop_ + "EXAMPLES");
  PutDesktop("EXAMPLES", "Sample", DesktopText("sample", false));
  PutHandheld("Plan", {kBusiness, false, false, "the plan"});
  Run(kSyncTypeSynchronize);
  EXPECT_TRUE(Contains(
      LogTexts(),
      "TextTest - sync configured to Synchronize (new desktop - Handheld overwrites desktop)"));
  // Handheld overwrites desktop: the desktop-only category is emptied of the product's files.
  EXPECT_FALSE(stdfs::exists(desktop_ + "EXAMPLES"));
  EXPECT_EQ(Desktop("Business", "Plan"), DesktopText("the plan", false));
}

// The registry values sit under the product's key. A nonzero UseHomePath (7 here) makes the run
// use HomePath. The first log line names that folder, the file lands there, and desktop_ is never
// created.
TEST_F(Runs, TheHomePathOverridesTheFolderWhenUseHomePathIsSet) {
  const std::string home = brevora::testing::MakeTempDir("home-path") + "/";
  registry::SetValue(registry::Hive::CurrentUser, "Software\\Brevora\\TextTest", "UseHomePath",
                     registry::Value::DWord(7));
  registry::SetValue(registry::Hive::CurrentUser, "Software\\Brevora\\TextTest", "HomePath",
                     registry::Value::String(home));
  PutHandheld("Plan", {kBusiness, false, false, "the plan"});
  Run(kSyncTypeSynchronize);
  EXPECT_EQ(LogTexts()[0],
            "TextTest - Sync set to override user directory and use workbook path: " + home);
  EXPECT_TRUE(stdfs::exists(home + "Business/Plan.ttx"));
  EXPECT_FALSE(stdfs::exists(desktop_));

  // An existing but empty home folder is a new desktop too: nothing on the
  // handheld is deleted for being absent there.
  ClearLog();
  // A second, empty home folder is again a new desktop. Plan stays on the handheld and is copied
  // into the new folder.
  const std::string other = brevora::testing::MakeTempDir("other-home") + "/";
  registry::SetValue(registry::Hive::CurrentUser, "Software\\Brevora\\TextTest", "HomePath",
                     registry::Value::String(other));
  Run(kSyncTypeSynchronize);
  EXPECT_TRUE(Contains(
      LogTexts(),
      "TextTest - sync configured to Synchronize (new desktop - Handheld overwrites desktop)"));
  EXPECT_TRUE(HandheldCopy("Plan"));
  EXPECT_TRUE(stdfs::exists(other + "Business/Plan.ttx"));

  ClearLog();
  registry::SetValue(registry::Hive::CurrentUser, "Software\\Brevora\\TextTest", "HomePath",
                     registry::Value::String("/" + std::string(300, 'p')));
  Run(kSyncTypeSynchronize);
  EXPECT_EQ(LogActivities().back(), kLogConduitFailed);
}

// The old database is named OldTextTestDB, with type Main, creator TxtT and a category block whose
// label 3 is "Travel". After the run it is gone, the main database carries the label, and a folder
// is made for it.
TEST_F(Runs, TheOlderMainDatabaseIsMigrated) {
  CategoryBlock old = CategoryBlock::Defaults();
  old.labels[3] = "Travel";
  TestDatabase oldDb = brevora::testing::Database("OldTextTestDB");
  oldDb.type = "Main";
  oldDb.creator = "TxtT";
  const auto bytes = old.Bytes();
  oldDb.appInfo.assign(bytes.begin(), bytes.end());
  PutHandheld(oldDb);
  Run(kSyncTypeSynchronize);
  EXPECT_FALSE(HandheldDatabase("OldTextTestDB"));
  ASSERT_TRUE(Main());
  EXPECT_EQ(Main()->categories.labels[3], "Travel");
  EXPECT_TRUE(stdfs::is_directory(desktop_ + "Travel"));
}

TEST_F(Runs, WhatCantBeReadIsLeftAloneOnBothSides) {
  FirstRun();
  // A damaged handheld file, a database of an unknown version, one of a
  // version too old, a name with a separator, one that is not a one-record
  // database; each with a desktop namesake where that can be.
  session_.reset();
  // Bytes that are not in database format at all.
  std::ofstream(device_ + "/Broken.pdb") << "not a database";
  PutDesktop("Business", "Broken", DesktopText("desktop broken", false));
  // The fifth field sets the database version; 7 must be logged as an unknown version.
  PutHandheld("Future", {kBusiness, false, false, "future", 7});
  PutDesktop("Business", "Future", DesktopText("desktop future", false));
  PutHandheld("Ancient", {kBusiness, true, false, "ancient", 1});
  PutHandheld("a/b", {kBusiness, true, false, "slash"});
  Handheld two{kBusiness, true, false, "two"};
  TestDatabase twoRecords = testing::HandheldDatabase("Two", two);
  // A second record turns this into a two-record database, which the run must refuse.
  twoRecords.records.push_back({kBusiness, 2, "-\nmore"});
  PutHandheld(twoRecords);
  PutDesktop("Business", "Two", DesktopText("desktop two", false));
  PutDesktop("Business", "Unreadable", "no header at all");
  // A 32-character name, which the run must refuse as a handheld database name.
  PutDesktop("Business", std::string(32, 'L'), DesktopText("long", true));
  // Taken before the run, so the comparisons below can show that nothing was touched.
  const auto before = State();

  Run(kSyncTypeSynchronize);
  // The desktop side is compared byte for byte, folders included.
  EXPECT_EQ(State().desktop, before.desktop);
  for (const auto& [name, db] : before.handheld) {
    // The main database is left out because the run rewrites its sync state.
    if (name != "MainTextTestDB") {
      EXPECT_EQ(HandheldDatabase(name), db) << name;
    }
  }
  const auto log = LogTexts();
  // Each skipped item counts as a failure of the run, while the run itself still goes to its end.
  EXPECT_EQ(LogActivities().back(), kLogConduitFailed);
  EXPECT_TRUE(Contains(
      log, "TextTest - Broken: the handheld's copy can't be read -- left as it is on both sides."));
  EXPECT_TRUE(Contains(
      log, "TextTest - Future: database version 7 is not known -- left as it is on both sides."));
  EXPECT_TRUE(Contains(log,
                       "TextTest - a/b: this name can't be a desktop file name -- please rename it "
                       "on the handheld."));
  EXPECT_TRUE(Contains(log, "TextTest - Two: the handheld's copy holds 2 records, not one."));
  EXPECT_TRUE(Contains(log, "TextTest - Could not read header for:Unreadable"));
  EXPECT_TRUE(Contains(log, "TextTest - " + std::string(32, 'L') +
                                ": this name can't be a handheld database name -- left as it is."));
}

TEST_F(Runs, NamesTheCodePageCantHoldAreLoggedAndLeftAlone) {
  // Characters the code page lacks and a byte that is not UTF-8, in a file
  // name, in a folder name, and in a category the handheld removed (whose
  // folder the run empties); beside them a file that synchronizes. Each name
  // is logged so that it can be told from any other: what the code page
  // lacks as \u or \x codes, and a backslash of the name doubled, in every
  // line (the names the code page holds are refused by the name rule).
  const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";
  const std::string chinese = "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97";
  const std::string why =
      ": this name has characters the handheld can't hold (written here as \\u and \\x codes) -- "
      "left as it is.";
  // One case: the sync type, the folder and file name that are put on the desktop, and the log
  // line expected for them.
  struct Case {
    int32_t type;
    std::string folder;
    std::string name;
    std::string line;
  };
  // The literals "Plan\xFF" "B" and "Tr\xFF" "avel" are split because a hex escape goes on through
  // every hex digit, so \xFFB or \xFFa would parse as a single escape. A backslash that is really
  // in a name appears doubled in the expected line.
  const Case cases[] = {
      {kSyncTypeSynchronize, "Business", japanese, "TextTest - \\u65E5\\u672C\\u8A9E" + why},
      {kSyncTypeSynchronize, "Business", chinese, "TextTest - \\u4E2D\\u6587\\u5B57" + why},
      {kSyncTypeSynchronize, "Business",
       "Plan\xFF"
       "B",
       "TextTest - Plan\\xFFB" + why},
      {kSyncTypeSynchronize, "Business", "\xE6\x97\xA5\\x41", "TextTest - \\u65E5\\\\x41" + why},
      {kSyncTypeSynchronize, "Business", "\\u65E5",
       "TextTest - \\\\u65E5: this name can't be a handheld database name -- left as it is."},
      {kSyncTypeDesktopOverwrites, "Personal", "caf\xC3\xA9 \xE2\x98\x95",
       "TextTest - caf\xE9 \\u2615" + why},
      {kSyncTypeSynchronize,
       "Tr\xFF"
       "avel",
       "Plan", "TextTest - The folder Tr\\xFFavel" + why},
      {kSyncTypeSynchronize, "Tr\\xFFavel", "Plan",
       "TextTest - The folder Tr\\\\xFFavel can't be a handheld category -- it was left as it is."},
      {kSyncTypeHandheldOverwrites, "Work", japanese, "TextTest - \\u65E5\\u672C\\u8A9E" + why},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Every case starts from an empty desktop and device, so files from earlier cases can't change
    // the outcome. The device folder is recreated because FirstRun needs it to exist.
    stdfs::remove_all(desktop_);
    stdfs::remove_all(device_);
    stdfs::create_directories(device_);
    FirstRun();
    PutDesktop(c.folder, c.name, DesktopText("unnamed", true));
    PutDesktop("Business", "Other", DesktopText("other", true));
    Run(c.type);
    EXPECT_TRUE(Contains(LogTexts(), c.line)) << ::testing::PrintToString(LogTexts());
    EXPECT_EQ(LogActivities().back(), kLogConduitFailed);
    EXPECT_EQ(Desktop(c.folder, c.name), DesktopText("unnamed", true)) << "left as it is";
    // Handheld-overwrites sends nothing to the handheld, so Other is checked only for the other
    // types.
    if (c.type != kSyncTypeHandheldOverwrites) {
      EXPECT_EQ(HandheldCopy("Other")->body, "other") << "the rest is synchronized";
    }
    // Nothing on the handheld bears a name made of the logged one.
    for (const std::string& name : brevora::testing::DatabaseNames(device_)) {
      // No database name may contain '?' or '\\'. This checks that no substitute character or
      // escape from the logged form ended up in a name.
      EXPECT_EQ(name.find_first_of("?\\"), std::string::npos) << name;
    }
    ClearLog();
  }
}

// The (text, 17) constructor keeps the embedded NUL, which a plain C string would cut off: "line
// one\nline\0two" is 8+1+4+1+3 = 17 bytes.
TEST_F(Runs, BadDataFoundInACopyLeavesBothSidesAndTheNextRunIsFresh) {
  FirstRun();
  PutHandheld("Plan", {kBusiness, false, false, "plan v1"});
  PutDesktop("Business", "Plan", DesktopText(std::string("line one\nline\0two", 17), true));
  PutDesktop("Business", "Other", DesktopText("other", true));
  Run(kSyncTypeSynchronize);
  EXPECT_TRUE(Contains(LogTexts(), "TextTest - Plan: " + desktop_ +
                                       "Business/Plan.ttx, line 5: a NUL byte in the text."));
  EXPECT_EQ(LogActivities().back(), kLogConduitFailed);
  // The handheld copy is unchanged and the bad desktop file stays as it was, while the other files
  // still synchronize.
  EXPECT_EQ(HandheldCopy("Plan"), (Handheld{kBusiness, false, false, "plan v1"}));
  EXPECT_EQ(Desktop("Business", "Plan"), DesktopText(std::string("line one\nline\0two", 17), true));
  EXPECT_TRUE(HandheldCopy("Other"));  // the others are synchronized

  // Put right, the next run in the same process ends well: nothing of the
  // last run's state is left over.
  ClearLog();
  // With the NUL removed, the same process must finish a clean run, which shows that the previous
  // run's failure was not carried over.
  PutDesktop("Business", "Plan", DesktopText("line one\nline two", true));
  Run(kSyncTypeSynchronize);
  EXPECT_EQ(LogActivities().back(), kLogConduitDone);
  EXPECT_EQ(HandheldCopy("Plan")->body, "line one\nline two");
}

TEST_F(Runs, TheHandheldsListIsReadToItsEnd) {
  FirstRun();
  // The direct PutDatabase calls below don't close the session themselves, so it is closed here.
  session_.reset();
  // 1100 databases, so the run has to read the device's database list all the way to its end.
  for (int i = 0; i < 1100; ++i) {
    brevora::testing::PutDatabase(
        device_, testing::HandheldDatabase("N" + std::to_string(i), {kPersonal, true, false, "n"}));
  }
  Run(kSyncTypeSynchronize);
  EXPECT_EQ(LogActivities().back(), kLogConduitDone);
  // Every database produced a file in Personal, so none was lost from the list.
  EXPECT_EQ(
      std::distance(stdfs::directory_iterator(desktop_ + "Personal"), stdfs::directory_iterator()),
      1100);
}

// Memo belongs to another program; the desktop files take its name, the main database's name, and
// a reserved name. None of them may be written to the handheld, and the run ends as failed.
TEST_F(Runs, NamesOtherDatabasesHoldAreNeverWrittenOver) {
  FirstRun();
  TestDatabase memo = brevora::testing::Database("Memo", {{0, 1, "a memo of another program"}});
  PutHandheld(memo);
  PutDesktop("Business", "Memo", DesktopText("a text file", true));
  PutDesktop("Business", "MainTextTestDB", DesktopText("pretends to be the main database", true));
  PutDesktop("Business", "TextTest1DB", DesktopText("a reserved name", true));
  Run(kSyncTypeSynchronize);
  EXPECT_EQ(HandheldDatabase("Memo"), memo);
  EXPECT_FALSE(HandheldDatabase("TextTest1DB"));
  EXPECT_TRUE(Main());
  EXPECT_EQ(Desktop("Business", "Memo"), DesktopText("a text file", true));
  EXPECT_EQ(Desktop("Business", "MainTextTestDB"),
            DesktopText("pretends to be the main database", true));
  EXPECT_EQ(LogActivities().back(), kLogConduitFailed);
}

TEST_F(Runs, CategoriesMatchWithoutCaseAndKeepTheDesktopSpelling) {
  FirstRun();
  // Renaming the folder to lower case, so the run must match it to the Business category
  // regardless of case.
  stdfs::rename(desktop_ + "Business", desktop_ + "business");
  PutDesktop("business", "Plan", DesktopText("plan", true));
  PutHandheld("Notes", {kBusiness, true, false, "notes"});
  Run(kSyncTypeSynchronize);
  EXPECT_EQ(HandheldCopy("Plan"), (Handheld{kBusiness, false, false, "plan"}));
  // The handheld's file goes into the existing lower-case folder, no "Business" folder is created,
  // and the label keeps the spelling "Business".
  EXPECT_EQ(Desktop("business", "Notes"), DesktopText("notes", false));
  EXPECT_FALSE(stdfs::exists(desktop_ + "Business"));
  EXPECT_EQ(Main()->categories.labels[kBusiness], "Business");
  EXPECT_EQ(LogActivities().back(), kLogConduitDone);
}

// The handheld copy moved to Personal and changed. The desktop file is rewritten in Personal and
// the Business copy is removed.
TEST_F(Runs, ACopyThatChangesCategoryLeavesNoOldCopy) {
  FirstRun();
  PutDesktop("Business", "Plan", DesktopText("plan", false));
  PutHandheld("Plan", {kPersonal, true, false, "plan, moved and changed"});
  Run(kSyncTypeSynchronize);
  EXPECT_EQ(Desktop("Personal", "Plan"), DesktopText("plan, moved and changed", false));
  EXPECT_FALSE(Desktop("Business", "Plan"));
  EXPECT_EQ(HandheldCopy("Plan"), (Handheld{kPersonal, false, false, "plan, moved and changed"}));
}

TEST_F(Runs, ALabelThatCantBeAFolderIsLeftAlone) {
  FirstRun();
  CategoryBlock block = CategoryBlock::Defaults();
  // Labels ".." and "a/b" can't be folder names. Category 9 below has no label at all.
  block.labels[4] = "..";
  block.labels[5] = "a/b";
  TestDatabase main = *HandheldDatabase("MainTextTestDB");
  const auto bytes = block.Bytes();
  main.appInfo.assign(bytes.begin(), bytes.end());
  PutHandheld(main);
  PutHandheld("Up", {4, true, false, "up"});
  PutHandheld("Slash", {5, true, false, "slash"});
  // A desktop file of the same name elsewhere is left alone with it.
  PutDesktop("Business", "Up", DesktopText("up on the desktop", false));
  // So are a file in a category without a name, and its desktop namesake.
  PutHandheld("Nameless", {9, false, false, "nameless"});
  PutDesktop("Personal", "Nameless", DesktopText("nameless on the desktop", false));
  // And a folder that can't be a category, with a namesake on the handheld.
  PutDesktop("A very long category", "Plan", DesktopText("plan", true));
  PutHandheld("Plan", {kBusiness, false, false, "plan on the handheld"});
  const auto before = State();
  Run(kSyncTypeSynchronize);
  // Every item named above is left exactly as it was on both sides.
  EXPECT_EQ(State().desktop, before.desktop);
  for (const char* name : {"Up", "Slash", "Nameless", "Plan"}) {
    EXPECT_EQ(HandheldDatabase(name), before.handheld.at(name)) << name;
  }
  EXPECT_EQ(Main()->categories.labels[4], "..");
  // The label "a/b" must not have produced a folder "a" with a subfolder "b".
  EXPECT_FALSE(stdfs::exists(desktop_ + "a"));
  EXPECT_EQ(LogActivities().back(), kLogConduitFailed);
  const auto log = LogTexts();
  EXPECT_TRUE(Contains(
      log, "TextTest - The category a/b can't be a desktop folder -- it was left as it is."));
  EXPECT_TRUE(Contains(log,
                       "TextTest - The folder A very long category can't be a handheld category -- "
                       "it was left as it is."));
  EXPECT_TRUE(Contains(
      log, "TextTest - Nameless: its category has no name -- left as it is on both sides."));
}

TEST_F(Runs, EmptyingADesktopOnlyCategoryRemovesOnlyTheProductsFiles) {
  FirstRun();
  PutDesktop("Work", "Plan", DesktopText("plan", true));
  // A file without the product's extension, so the Work folder must survive with this file in it.
  std::ofstream(desktop_ + "Work/letter.doc") << "not ours";
  // Gone holds only the product's file, so emptying it removes the folder too.
  PutDesktop("Gone", "Old", DesktopText("old", false));
  // Handheld-overwrites empties the categories that exist only on the desktop.
  Run(kSyncTypeHandheldOverwrites);
  EXPECT_FALSE(Desktop("Work", "Plan"));
  EXPECT_TRUE(stdfs::exists(desktop_ + "Work/letter.doc"));
  EXPECT_FALSE(stdfs::exists(desktop_ + "Gone"));
}

TEST_F(Runs, DesktopOverwritesNeverClearsUnfiled) {
  FirstRun();
  // With the Unfiled folder gone, desktop-overwrites still keeps Unfiled as a category, and it
  // deletes the Unfiled file that has no desktop copy.
  stdfs::remove_all(desktop_ + "Unfiled");
  PutHandheld("Loose", {kUnfiled, true, false, "loose"});
  Run(kSyncTypeDesktopOverwrites);
  EXPECT_FALSE(HandheldCopy("Loose"));
  EXPECT_EQ(Main()->categories.labels[0], "Unfiled");
  EXPECT_EQ(Main()->categories.labels[1], "Business");
}

TEST_F(Runs, SeventeenCategoriesAreTooManySixteenPass) {
  FirstRun();
  // Together with the three default categories, 13 more folders make 16, which must pass.
  for (int i = 0; i < 13; ++i) stdfs::create_directories(desktop_ + "Cat" + std::to_string(i));
  PutDesktop("Cat0", "Plan", DesktopText("plan", true));
  Run(kSyncTypeSynchronize);
  EXPECT_EQ(LogActivities().back(), kLogConduitDone);
  EXPECT_TRUE(HandheldCopy("Plan"));

  ClearLog();
  // A 14th new folder makes 17 categories, so the run fails and sends nothing.
  stdfs::create_directories(desktop_ + "Cat13");
  PutDesktop("Cat13", "Late", DesktopText("late", true));
  Run(kSyncTypeSynchronize);
  EXPECT_TRUE(Contains(
      LogTexts(), "TextTest - There are too many categories.  A maximum of 15 are supported."));
  EXPECT_EQ(LogActivities().back(), kLogConduitFailed);
  EXPECT_FALSE(HandheldCopy("Late"));
  // Labels 3 to 15 hold the first run's 13 folders. In name order (Cat0, Cat1, Cat10, Cat11,
  // Cat12, Cat2 … Cat9), Cat9 is the 13th and lands at 15.
  EXPECT_EQ(Main()->categories.labels[15], "Cat9");  // written by the first run, not by this one
}

// The next synchronize: type 0, 1, or a number no type has, which the conduit
// runs as its default synchronize.
class RunsAfterAFailure : public Runs, public ::testing::WithParamInterface<int32_t> {};

TEST_P(RunsAfterAFailure, AFailedRunIsRepeatedByTheNextSynchronize) {
  FirstRun();
  PutDesktop("Business", "Plan", DesktopText("plan", true));
  PutHandheld("Notes", {kBusiness, true, false, "notes"});
  // Desktop overwrites handheld, broken off at its first database write.
  // Room for the pending state (10 bytes), not for the category block.
  hotsync::Faults faults;
  // Allows 10 bytes of device writes. The pending state fits, the category block doesn't, so the
  // run records DesktopOverwrites as pending and stops before changing any files.
  faults.deviceFullAfter = 10;
  Run(kSyncTypeDesktopOverwrites, faults);
  EXPECT_EQ(LogActivities().back(), kLogConduitFailed);
  EXPECT_EQ(Main()->state.pendingMode, static_cast<uint16_t>(SyncMode::DesktopOverwrites));
  EXPECT_EQ(Desktop("Business", "Plan"), DesktopText("plan", true));

  // A synchronize takes the pending mode without asking for one.
  ClearLog();
  // Whichever synchronize type is given, the pending mode runs without logging any of the usual
  // mode lines. The handheld then matches the desktop, and the state shows the completed run.
  Run(GetParam());
  for (const char* line : {"TextTest - sync configured to Synchronize",
                           "TextTest - sync configured to Synchronize (alternate desktop)",
                           "TextTest - Default: Synchronize the workbooks..."}) {
    EXPECT_FALSE(Contains(LogTexts(), line)) << line;
  }
  EXPECT_EQ(LogActivities().back(), kLogConduitDone);
  EXPECT_EQ(HandheldCopy("Plan"), (Handheld{kBusiness, false, false, "plan"}));
  EXPECT_FALSE(HandheldCopy("Notes"));  // desktop overwrote the handheld
  EXPECT_EQ(Main()->state, (SyncState{1, 0, 0, 0, 0}));
}

// -1 and INT32_MAX are not sync types, and the conduit runs them as its default synchronize.
INSTANTIATE_TEST_SUITE_P(SyncTypes, RunsAfterAFailure,
                         ::testing::Values(kSyncTypeSynchronize, kSyncTypeSlow, 5, 7, -1,
                                           INT32_MAX));

TEST_F(Runs, ACutListFailsTheRunBeforeAnyFileStep) {
  FirstRun();
  for (int i = 0; i < 5; ++i) PutHandheld("N" + std::to_string(i), {kBusiness, false, false, "n"});
  PutDesktop("Business", "Plan", DesktopText("plan", true));
  const auto before = State();
  hotsync::Faults faults;
  // The device's list of databases is cut after 3 entries, while more databases than that exist.
  // The run must fail before any file step, so the state is unchanged.
  faults.cutListAfter = 3;
  Run(kSyncTypeSynchronize, faults);
  EXPECT_EQ(State(), before);
  EXPECT_TRUE(Contains(
      LogTexts(), "TextTest - The list of the handheld's databases could not be read to its end."));
  EXPECT_EQ(LogActivities().back(), kLogConduitFailed);
}

// A converter that records its calls and writes what the test says.
class RecordingBridge : public ConverterBridge {
 public:
  bool OfficeToDesktop(const std::string& office, const std::string& desktop,
                       const std::string& options) override {
    calls.push_back("in " + office + " " + desktop + " " + options);
    if (succeed)
      std::ofstream(desktop, std::ios::binary) << DesktopText("converted in", false, linkLine);
    return succeed;
  }
  bool DesktopToOffice(const std::string& desktop, const std::string& office,
                       const std::string& options) override {
    calls.push_back("out " + desktop + " " + office + " " + options);
    if (succeed) std::ofstream(office) << "converted out";
    return succeed;
  }
  bool succeed = true;
  std::string linkLine;
  std::vector<std::string> calls;
};

TEST_F(Runs, LinkedOfficeFilesAreKeptInStepThroughTheConverter) {
  FirstRun();
  auto bridge = std::make_shared<RecordingBridge>();
  InstallTestBridge(bridge);
  const std::string office = brevora::testing::MakeTempDir("office") + "/plan.txt";
  std::ofstream(office) << "office text";
  // FileDateTime is in days; multiplying by 86400 gives seconds. officeTime - 1 is one day
  // earlier, so the office file is newer than the link date.
  const double officeTime = fs::FileDateTime(office);
  // The link date is a day older than the office file: it is converted in.
  const int64_t older = std::llround((officeTime - 1) * 86400);
  bridge->linkLine = "link 0 2 " + std::to_string(older) + " " + office;
  PutDesktop("Business", "Plan", DesktopText("plan", false, bridge->linkLine));
  Run(kSyncTypeSynchronize);
  ASSERT_EQ(bridge->calls.size(), 1u);
  // Exactly one conversion in, from the office file to the desktop file.
  EXPECT_EQ(bridge->calls[0], "in " + office + " " + desktop_ + "Business/Plan.ttx 1");
  EXPECT_EQ(HandheldCopy("Plan")->body, "converted in");

  // A failed conversion marks nothing: the unmodified file stays where it is.
  ClearLog();
  bridge->calls.clear();
  // If the conversion fails, the handheld keeps its previous body and the failure is logged.
  bridge->succeed = false;
  PutDesktop("Business", "Plan", DesktopText("plan again", false, bridge->linkLine));
  Run(kSyncTypeSynchronize);
  EXPECT_EQ(bridge->calls.size(), 1u);
  EXPECT_EQ(HandheldCopy("Plan")->body, "converted in");
  EXPECT_TRUE(
      Contains(LogTexts(), "TextTest - Linked file '" + office + "' could not be converted."));
  // Rewritten without a link, so later runs don't try this conversion again.
  PutDesktop("Business", "Plan", DesktopText("plan again", false));

  // Out to the office file: its time is set to the link date only when the
  // conversion succeeded.
  bridge->calls.clear();
  const std::string out = brevora::testing::MakeTempDir("office") + "/out.txt";
  // 3,800,000,000 seconds is above the int32 maximum of 2,147,483,647, so the date needs 64 bits.
  const int64_t date = 3'800'000'000;
  const std::string link = "link 1 3 " + std::to_string(date) + " " + out;
  TestDatabase db = testing::HandheldDatabase("Report", {kBusiness, true, false, "report"});
  db.records[0].data = link + "\nreport";
  PutHandheld(db);
  Run(kSyncTypeSynchronize);
  EXPECT_EQ(bridge->calls,
            std::vector<std::string>{"out " + desktop_ + "Business/Report.ttx " + out + " 3"});
  // A failed conversion out creates no office file.
  EXPECT_FALSE(stdfs::exists(out));
  bridge->succeed = true;
  bridge->calls.clear();
  PutHandheld(db);
  Run(kSyncTypeSynchronize);
  ASSERT_EQ(bridge->calls.size(), 1u);
  // After a successful conversion, the office file's time, turned from days into seconds, equals
  // the link date.
  EXPECT_EQ(std::llround(fs::FileDateTime(out) * 86400), date);

  // A link to a file that is not an office file is never converted.
  bridge->calls.clear();
  // A link whose target has a .sh extension must never reach the converter, and no file may be
  // created at that path.
  const std::string script = brevora::testing::MakeTempDir("office") + "/evil.sh";
  db.records[0].data = "link 1 0 " + std::to_string(date) + " " + script + "\nreport";
  PutHandheld(db);
  Run(kSyncTypeSynchronize);
  EXPECT_TRUE(bridge->calls.empty());
  EXPECT_FALSE(stdfs::exists(script));
  // Removes the bridge so no later test uses it.
  InstallTestBridge(nullptr);
}

TEST_F(Runs, TheDesktopWindowIsAskedToRefresh) {
  // Two windows with the same class and button but different titles. Only the one titled "Brevora
  // Desktop" may receive the click.
  windows::RegisteredWindow window("ThunderRT5Form", "Brevora Desktop",
                                   {{"ThunderRT5CommandButton", "Refresh"}});
  windows::RegisteredWindow other("ThunderRT5Form", "Brevora Server",
                                  {{"ThunderRT5CommandButton", "Refresh"}});
  Run(kSyncTypeSynchronize);
  pollfd p{window.fd(), POLLIN, 0};
  // Waits up to 5000 ms for a message to arrive on the window's descriptor.
  ASSERT_EQ(poll(&p, 1, 5000), 1);
  std::vector<windows::WindowMessage> received;
  window.HandlePending([&](const windows::WindowMessage& m) { received.push_back(m); });
  EXPECT_EQ(received, std::vector<windows::WindowMessage>{
                          windows::WindowMessage::Click("ThunderRT5CommandButton", "Refresh")});
  // HandlePending returns how many messages it handled; the other window got none.
  EXPECT_EQ(other.HandlePending([](const windows::WindowMessage&) {}), 0u);
}

TEST_F(Runs, DeviceFullMidCopyLeavesNoHalfDatabase) {
  FirstRun();
  for (int i = 0; i < 4; ++i)
    PutDesktop("Business", "F" + std::to_string(i), DesktopText(std::string(100, 'a' + i), true));
  hotsync::Faults faults;
  // The pending state (10) and the category block (278), then per file a new
  // database (78), its default block (4), its record (102) and its block (4):
  // two files fit, the third breaks off.
  faults.deviceFullAfter = 10 + 278 + 2 * (78 + 4 + 102 + 4) + 50;
  Run(kSyncTypeSynchronize, faults);
  EXPECT_TRUE(Contains(LogTexts(), "TextTest - Out of Memory on Device."));
  int complete = 0;
  for (int i = 0; i < 4; ++i) {
    const std::string name = "F" + std::to_string(i);
    EXPECT_EQ(Desktop("Business", name),
              DesktopText(std::string(100, 'a' + i), HandheldCopy(name) ? false : true));
    if (const auto db = HandheldDatabase(name)) {
      // Any database that exists at all must be readable as a complete copy.
      ASSERT_TRUE(HandheldCopy(name)) << name << " is half written";
      ++complete;
    }
  }
  EXPECT_EQ(complete, 2);
  ClearLog();
  // A fault-free run afterwards brings all four files to the handheld.
  Run(kSyncTypeSynchronize);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(HandheldCopy("F" + std::to_string(i)));
}

}  // namespace
}  // namespace brevora::texttest
