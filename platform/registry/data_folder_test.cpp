// The data folder in registry values: what QueryValue gives for values naming
// it by its variable, which folders are recorded by it, and that such a value
// follows the data folder when it is moved.
#include "platform/registry/data_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "testing/temp_home.h"

namespace brevora::registry {
namespace {

constexpr Hive kUser = Hive::CurrentUser;
constexpr const char* kKey = "Software\\Brevora\\Folders";

TEST(DataFolder, ExpandableStringsNameTheDataFolderByItsVariableAlone) {
  const std::string data = fs::DataDir();
  const struct {
    Value stored;
    std::string read;  // QueryValue's text
  } cases[] = {
      {Value::ExpandString("%BREVORA_DATA%/hotsync"), data + "/hotsync"},
      {Value::ExpandString("%brevora_data%\\HotSync"), data + "\\HotSync"},
      {Value::ExpandString("%BREVORA_DATA%"), data},
      {Value::ExpandString("a%BREVORA_DATA%;%BREVORA_DATA%b"), "a" + data + ";" + data + "b"},
      {Value::ExpandString("%%BREVORA_DATA%%"), "%" + data + "%"},
      // Other variables, and what only looks like one, stay as written.
      {Value::ExpandString("%HOME%/hotsync"), "%HOME%/hotsync"},
      {Value::ExpandString("%BREVORA_DATA/x"), "%BREVORA_DATA/x"},
      {Value::ExpandString("BREVORA_DATA%/x"), "BREVORA_DATA%/x"},
      {Value::ExpandString("100%"), "100%"},
      {Value::ExpandString(""), ""},
      // A plain string is never expanded.
      {Value::String("%BREVORA_DATA%/hotsync"), "%BREVORA_DATA%/hotsync"},
  };
  for (const auto& c : cases) {
    SetValue(kUser, kKey, "Path", c.stored);
    const auto read = QueryValue(kUser, kKey, "Path");
    ASSERT_TRUE(read) << c.stored.text;
    EXPECT_EQ(read->type, c.stored.type) << c.stored.text;
    EXPECT_EQ(read->text, c.read) << c.stored.text;
  }
}

TEST(DataFolder, AFolderInsideTheDataFolderIsRecordedByTheVariable) {
  const std::string data = fs::DataDir();
  const struct {
    std::string path;
    Value recorded;
  } cases[] = {
      {data + "/hotsync", Value::ExpandString("%BREVORA_DATA%/hotsync")},
      {data + "\\Palm\\Users", Value::ExpandString("%BREVORA_DATA%\\Palm\\Users")},
      {data, Value::ExpandString("%BREVORA_DATA%")},
      // A sibling whose name starts as the data folder's, and folders elsewhere.
      {data + "x/hotsync", Value::String(data + "x/hotsync")},
      {"/media/disk/hotsync", Value::String("/media/disk/hotsync")},
      {"hotsync", Value::String("hotsync")},
      {"", Value::String("")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FolderValue(c.path), c.recorded) << c.path;
    SetValue(kUser, kKey, "Path", FolderValue(c.path));
    EXPECT_EQ(QueryValue(kUser, kKey, "Path")->text, c.path);
  }
  // The root as the data folder (BREVORA_HOME=/, its registry not touched
  // here): a folder in it is recorded with its separator, reads back as it
  // is, and names the same folder inside the data folder it is moved to.
  const struct {
    std::string path;
    Value recorded;
    std::string moved;  // read in this test's data folder
  } atRoot[] = {
      {"/hotsync", Value::ExpandString("%BREVORA_DATA%/hotsync"), data + "/hotsync"},
      {"/", Value::ExpandString("%BREVORA_DATA%"), data},
      {"\\Palm", Value::String("\\Palm"), "\\Palm"},
  };
  const std::string home = testing::TempHome();
  for (const auto& c : atRoot) {
    setenv("BREVORA_HOME", "/", 1);
    const Value recorded = FolderValue(c.path);
    const std::string read = ExpandDataFolder(recorded.text);
    setenv("BREVORA_HOME", home.c_str(), 1);
    EXPECT_EQ(recorded, c.recorded) << c.path;
    EXPECT_EQ(read, c.path);
    EXPECT_EQ(ExpandDataFolder(recorded.text), c.moved) << c.path;
  }
}

// The home moved (BREVORA_HOME at its new place, the registry with it): the
// value names the new place.
TEST(DataFolder, AValueRecordedByTheVariableFollowsAMovedDataFolder) {
  SetValue(kUser, kKey, "Path", FolderValue(fs::DataDir() + "/hotsync"));
  std::string moved;
  std::optional<Value> read;
  testing::InCopyOfHome("moved", [&](const std::string& copy) {
    moved = copy;
    read = QueryValue(kUser, kKey, "Path");
  });
  ASSERT_TRUE(read);
  EXPECT_EQ(read->text, moved + "/hotsync");
}

}  // namespace
}  // namespace brevora::registry
