// The HotSync folder as the desktop records it, seen from a copy of the home
// (BREVORA_HOME at the copy, the registry with it): the folders the desktop
// sets up by itself follow the data folder, a user's own folder stays; and the
// values of earlier builds recorded again to follow it: exactly the folders
// the desktop set up by itself, and nothing else.
#include "hotsync/root_record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "hotsync/user_list.h"
#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "testing/temp_home.h"

namespace brevora::hotsync {
namespace {

using registry::Hive;
using registry::Value;

std::optional<Value> Recorded() {
  return registry::QueryValue(Hive::CurrentUser, kRootRecordKey, "Path");
}

// The recorded value as a copy of the home named `copyName` reads it, and
// that copy's data folder.
struct InCopy {
  std::optional<Value> recorded;
  std::string data;
};

InCopy ReadInCopy(const std::string& copyName) {
  InCopy read;
  testing::InCopyOfHome(copyName, [&](const std::string&) { read = {Recorded(), fs::DataDir()}; });
  return read;
}

TEST(RootRecord, TheDesktopsOwnFoldersFollowTheDataFolderAndAUsersStays) {
  const std::string data = fs::DataDir();
  for (const std::string& root : {OwnRootDirectory(), EarlierHostRootDirectory()}) {
    ASSERT_EQ(root.rfind(data + "/", 0), 0u) << root;  // BREVORA_HOME: state is data
    RecordRootDirectory(root);
    EXPECT_EQ(RootDirectory(), root);
    const InCopy copy = ReadInCopy("copy of " + fs::FileNamePart(root));
    EXPECT_EQ(copy.recorded, Value::ExpandString(copy.data + root.substr(data.size())));
  }
  RecordRootDirectory("/media/disk/hotsync");
  EXPECT_EQ(ReadInCopy("copy of a user's").recorded, Value::String("/media/disk/hotsync"));
}

TEST(RootRecord, AnEarlierBuildsPlainDefaultIsRecordedAgainAndNothingElse) {
  const std::string data = fs::DataDir();
  const struct {
    std::optional<Value> stored;
    std::optional<std::string> followed;  // the folder in the data folder it follows
  } cases[] = {
      {Value::String(data + "/hotsync"), "/hotsync"},
      {Value::String(data + "/HotSync"), "/HotSync"},
      // Not exactly a default: a user's own folder, a missing one, another form.
      {Value::String(data + "/hotsync/"), std::nullopt},
      {Value::String(data + "/Palm"), std::nullopt},
      {Value::String("/media/unmounted/hotsync"), std::nullopt},
      {Value::String("/old/home/hotsync"), std::nullopt},
      {Value::ExpandString("%HOME%/hotsync"), std::nullopt},
      {Value::DWord(1), std::nullopt},
      {std::nullopt, std::nullopt},
  };
  int row = 0;
  for (const auto& c : cases) {
    const std::string what = c.stored ? c.stored->text : "no value";
    registry::DeleteValue(Hive::CurrentUser, kRootRecordKey, "Path");
    if (c.stored) registry::SetValue(Hive::CurrentUser, kRootRecordKey, "Path", *c.stored);
    UpdateRecordedRootDirectory();
    const InCopy copy = ReadInCopy("copy " + std::to_string(++row));
    if (c.followed) {
      EXPECT_EQ(copy.recorded, Value::ExpandString(copy.data + *c.followed)) << what;
    } else {
      EXPECT_EQ(copy.recorded, c.stored) << what;
    }
  }
}

// The record is written under the key it is read from: the first Pilot
// Desktop key that exists, an older desktop's among them.
TEST(RootRecord, IsSetUpUnderTheKeyItIsReadFrom) {
  registry::ImportRegedit(
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\U.S. Robotics\\Pilot Desktop]\n");
  EXPECT_EQ(RootRecordKey(), "Software\\U.S. Robotics\\Pilot Desktop\\Core");
  EXPECT_EQ(RootDirectory(), std::nullopt);
  const std::string root = SetUpRootDirectory();
  EXPECT_EQ(root, OwnRootDirectory());
  EXPECT_EQ(RootDirectory(), root);
  EXPECT_TRUE(std::filesystem::is_directory(fs::NativePath(root)));
  EXPECT_EQ(Recorded(), std::nullopt);  // nothing under the key no one reads
}

// A registry that can't be written (its lock a folder): the plain value stays
// and is used, and the start goes on.
TEST(RootRecord, AnEarlierBuildsPlainDefaultStaysWhereTheRegistryCantBeWritten) {
  const std::string root = OwnRootDirectory();
  registry::SetValue(Hive::CurrentUser, kRootRecordKey, "Path", Value::String(root));
  const std::string lock = testing::TempHome() + "/registry/HKEY_CURRENT_USER.reg.lock";
  std::filesystem::remove(lock);
  std::filesystem::create_directory(lock);
  EXPECT_NO_THROW(UpdateRecordedRootDirectory());
  EXPECT_EQ(Recorded(), Value::String(root));
  EXPECT_EQ(RootDirectory(), root);
  std::filesystem::remove(lock);
}

}  // namespace
}  // namespace brevora::hotsync
