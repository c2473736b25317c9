/*
 * Tests PalmDesktop against seeded registry keys and a HotSync user list built by test helpers.
 * SeedPalmDesktop writes a root key's Core Path value and returns the folder. AddPalmUser adds an
 * id, name and folder through the list's writer. RecordedEventLog captures event-log entries. The
 * tests cover how the root is chosen, how users' paths are formed, how a missing or unreadable
 * folder and name are handled, and how server mode and the RivorOdurov friendly name switch the
 * root. ErrorOf returns the AutomationError a call raises, so its number, source and description
 * can be compared.
 */
#include "core/palm_desktop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <functional>

#include "core/registry_helpers.h"
#include "core/testing/users_test_support.h"
#include "platform/automation/call_by_name.h"
#include "platform/automation/convert.h"
#include "platform/error/error.h"
#include "platform/registry/registry.h"
#include "testing/caught_error.h"

namespace brevora::core {
namespace {

using registry::Hive;

using ::brevora::testing::ErrorOf;

// Returns "" when getcwd fails, for example when the path is longer than PATH_MAX.
std::string CurrentDirectory() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

// With no Palm Desktop key, the constructor never calls LoadUsers, so the collection created in
// the initializer stays empty.
TEST(PalmDesktop, NoPalmDesktopKeysMeansNotInstalledAndNoUsers) {
  auto palm = MakeRef<PalmDesktop>();
  EXPECT_FALSE(palm->IsInstalled());
  EXPECT_EQ(palm->GetUsers()->Count(), 0);
  EXPECT_FALSE(palm->IsServerMode());
  EXPECT_EQ(palm->RivorOdurovFriendlyName(), "");
  EXPECT_EQ(palm->Version(), 0);
}

TEST(PalmDesktop, ListsTheHotSyncUsers) {
  const std::string folder = test::SeedPalmDesktop(test::PalmFolder());
  test::AddPalmUser(42, "Smith J", "SmithJ");
  test::AddPalmUser(7, "Anna K", "AnnaK");
  auto palm = MakeRef<PalmDesktop>();
  ASSERT_TRUE(palm->IsInstalled());
  EXPECT_EQ(palm->RegistryRoot(), test::kUsRoboticsKey);
  Ref<UserCollection> users = palm->GetUsers();
  ASSERT_EQ(users->Count(), 2);
  EXPECT_EQ(users->Item(1)->UserName(), "Smith J");
  EXPECT_EQ(users->Item(1)->UID(), 42);
  // A user's path is the root folder, one '/', then the folder the user list records.
  EXPECT_EQ(users->Item(1)->Path(), folder + "/SmithJ");
  EXPECT_EQ(users->Item(1)->UserType(), DeviceUser::kPalmUser);
  EXPECT_EQ(users->Item(1)->IDString(), "");
  EXPECT_EQ(users->Item(2)->UserName(), "Anna K");
  EXPECT_EQ(users->Item(2)->UID(), 7);
  // HotSyncHome ends with a separator, while the users' paths join root and folder with exactly
  // one.
  EXPECT_EQ(palm->HotSyncHome(), folder + "/");
}

TEST(PalmDesktop, TheSecondRootKeyIsUsedWhenTheFirstIsMissing) {
  // Only the Palm Computing key exists, so InitRegistryRoot falls through from the U.S. Robotics
  // key to it.
  test::SeedPalmDesktop(test::PalmFolder(), test::kPalmComputingKey);
  test::AddPalmUser(1, "Only", "Only");
  auto palm = MakeRef<PalmDesktop>();
  EXPECT_TRUE(palm->IsInstalled());
  EXPECT_EQ(palm->RegistryRoot(), test::kPalmComputingKey);
  EXPECT_EQ(palm->GetUsers()->Count(), 1);
}

TEST(PalmDesktop, OneSeparatorBetweenRootAndUserFolder) {
  const std::string base = testing::TempHome() + "/Palm";
  const struct {
    std::string rootValue;
    std::string path;
    std::string home;
  } cases[] = {
      {base, base + "/SmithJ", base + "/"},
      {base + "\\", base + "/SmithJ", base + "/"},  // stored with '\', handed on with '/'
      {base + "/", base + "/SmithJ", base + "/"},
  };
  for (const auto& c : cases) {
    test::SeedPalmDesktop(c.rootValue);
    test::AddPalmUser(42, "Smith J", "SmithJ");
    auto palm = MakeRef<PalmDesktop>();
    ASSERT_EQ(palm->GetUsers()->Count(), 1) << c.rootValue;
    EXPECT_EQ(palm->GetUsers()->Item(1)->Path(), c.path);
    EXPECT_EQ(palm->HotSyncHome(), c.home);
  }
}

// A root recorded by the data folder's variable (as the first run records
// it) is the folder in the data folder of the moment.
TEST(PalmDesktop, ARootRecordedByTheDataFolderIsTheDataFoldersOwn) {
  const std::string folder = test::SeedPalmDesktop(test::PalmFolder());
  // The expandable value is expected to name the same folder once the variable is expanded.
  registry::SetValue(Hive::CurrentUser, std::string(test::kUsRoboticsKey) + "\\Core", "Path",
                     registry::Value::ExpandString("%BREVORA_DATA%/Palm"));
  test::AddPalmUser(42, "Smith J", "SmithJ");
  auto palm = MakeRef<PalmDesktop>();
  ASSERT_EQ(palm->GetUsers()->Count(), 1);
  EXPECT_EQ(palm->GetUsers()->Item(1)->Path(), folder + "/SmithJ");
  EXPECT_EQ(palm->HotSyncHome(), folder + "/");
}

TEST(PalmDesktop, ARootFolderLongerThanTheOldBufferStillFormsTheWholePath) {
  std::string folder = testing::TempHome() + "/";
  while (folder.size() < 300) folder += "a-rather-long-folder-name/";
  folder += "Palm";
  test::SeedPalmDesktop(folder);
  test::AddPalmUser(42, "Smith J", "SmithJ");
  auto palm = MakeRef<PalmDesktop>();
  ASSERT_EQ(palm->GetUsers()->Count(), 1);
  EXPECT_EQ(palm->GetUsers()->Item(1)->Path(), folder + "/SmithJ");
}

TEST(PalmDesktop, AMissingUsersFolderLeavesTheListEmptyAndIsLogged) {
  test::RecordedEventLog log;
  const std::string folder = testing::TempHome() + "/NoSuchFolder";
  // The folder is recorded but never created.
  test::SeedPalmDesktop(folder, test::kUsRoboticsKey, /*create=*/false);
  // HotSyncHome raises inside LoadUsers, which logs the description, empties the list and returns,
  // so creation succeeds.
  auto palm = MakeRef<PalmDesktop>();  // does not fail
  EXPECT_TRUE(palm->IsInstalled());
  EXPECT_EQ(palm->GetUsers()->Count(), 0);
  const std::string message =
      "Pilot Desktop is not configured properly.  The directory '" + folder +
      "/' found in key Path in Software\\U.S. Robotics\\Pilot Desktop is not present.";
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.entries()[0], message);

  const AutomationError e = ErrorOf([&] { palm->HotSyncHome(); });
  EXPECT_EQ(e.number(), 32760);
  EXPECT_EQ(e.source(), "TabrelPC.HotSyncHome");
  EXPECT_EQ(e.description(), message);
}

TEST(PalmDesktop, AnEmptyPathValueNamesNoFolder) {
  test::RecordedEventLog log;
  // An empty Path value is refused before any folder check, with the same 32760 error. The
  // constructor logs it once and leaves the list empty.
  test::SeedPalmDesktop("", test::kUsRoboticsKey, /*create=*/false);
  auto palm = MakeRef<PalmDesktop>();
  EXPECT_EQ(palm->GetUsers()->Count(), 0);
  const AutomationError e = ErrorOf([&] { palm->HotSyncHome(); });
  EXPECT_EQ(e.number(), 32760);
  EXPECT_EQ(e.source(), "TabrelPC.HotSyncHome");
  EXPECT_EQ(log.entries().size(), 1u);
}

TEST(PalmDesktop, LoadingUsersNeverChangesTheCurrentDirectory) {
  test::SeedPalmDesktop(test::PalmFolder());
  test::AddPalmUser(42, "Smith J", "SmithJ");
  const std::string elsewhere = testing::MakeTempDir("elsewhere");
  const std::string before = CurrentDirectory();
  // The current directory moves to a fresh folder before creation. The directory seen right after
  // must still be that folder, since LoadUsers works with absolute paths.
  ASSERT_EQ(chdir(elsewhere.c_str()), 0);
  auto palm = MakeRef<PalmDesktop>();
  const std::string during = CurrentDirectory();
  ASSERT_EQ(chdir(before.c_str()), 0);
  EXPECT_EQ(palm->GetUsers()->Count(), 1);
  EXPECT_EQ(during, elsewhere);
}

TEST(PalmDesktop, AnUnreadableUserNameFailsTheCreation) {
  const std::string folder = test::SeedPalmDesktop(test::PalmFolder());
  // AppendUserLine writes the line directly, so a 51-character name gets into the list even though
  // AddPalmUser would refuse it.
  test::AppendUserLine(folder, "42\t" + std::string(51, 'n') +
                                   "\tLong");  // longer than the 50-character name buffer
  const AutomationError e = ErrorOf([] { MakeRef<PalmDesktop>(); });
  // ReadUserData reports no name when the result does not fit the 50-character buffer. LoadUsers
  // raises 32760, and its catch keeps the source "frmSave.LoadUsers" and appends CR LF and the
  // progress text.
  EXPECT_EQ(e.number(), 32760);
  EXPECT_EQ(e.source(), "frmSave.LoadUsers");
  EXPECT_EQ(
      e.description(),
      "One of the user names could not be read.  Please check your user configuration using Palm "
      "desktop.\r\nReading the users of the directory " +
          folder + "/");
}

// The list's writer and this reader agree on the longest name: every name
// the writer takes is read whole, and the first one the reader could not
// read is refused by the writer.
TEST(PalmDesktop, EveryNameTheUserListTakesIsRead) {
  test::SeedPalmDesktop(test::PalmFolder());
  // The longest name is kMaxUserNameLength characters, 50 by the static_assert, ending in the
  // non-ASCII byte \xE9.
  const std::string longest = std::string(hotsync::kMaxUserNameLength - 1, 'n') + "\xE9";
  test::AddPalmUser(42, longest, "Longest");
  const AutomationError refused = ErrorOf(
      [] { test::AddPalmUser(43, std::string(hotsync::kMaxUserNameLength + 1, 'n'), "Long"); });
  EXPECT_EQ(refused.number(), 5);
  auto palm = MakeRef<PalmDesktop>();
  ASSERT_EQ(palm->GetUsers()->Count(), 1);
  EXPECT_EQ(palm->GetUsers()->Item(1)->UserName(), longest);
}

TEST(PalmDesktop, RivorOdurovInstalled) {
  EXPECT_FALSE(MakeRef<PalmDesktop>()->RivorOdurovInstalled());
  registry::ImportRegedit(test::kRivorOdurovUserKey);
  EXPECT_TRUE(MakeRef<PalmDesktop>()->RivorOdurovInstalled());
  // The user key is deleted first, so the third check sees only the HKEY_USERS default key.
  registry::DeleteKey(Hive::CurrentUser, "Software\\Vaderudo Diduzuzodoru");
  registry::ImportRegedit(test::kRivorOdurovDefaultKey);
  EXPECT_TRUE(MakeRef<PalmDesktop>()->RivorOdurovInstalled());
}

TEST(PalmDesktop, ABlankFriendlyNameChangesNothingElse) {
  test::SeedPalmDesktop(test::PalmFolder());
  registry::ImportRegedit(test::kRivorOdurovUserKey);
  auto palm = MakeRef<PalmDesktop>();
  // Trim leaves an empty name, so the setter returns early: no server mode, no write, and the root
  // is not read again.
  palm->SetRivorOdurovFriendlyName("    ");
  EXPECT_EQ(palm->RivorOdurovFriendlyName(), "");
  EXPECT_FALSE(palm->IsServerMode());
  EXPECT_FALSE(palm->IsRivorOdurovMode());
  EXPECT_FALSE(registry::QueryValue(Hive::CurrentUser, "Software\\Orvanex", "ZazerConduit"));
  EXPECT_EQ(palm->RegistryRoot(), test::kUsRoboticsKey);
}

TEST(PalmDesktop, AFriendlyNameTurnsOnServerModeAndIsStored) {
  test::SeedPalmDesktop(test::PalmFolder());
  registry::ImportRegedit(test::kRivorOdurovUserKey);
  const std::string usersFolder = testing::MakeTempDir("ServerUsers");
  SetRegistryString("Software\\Vaderudo Diduzuzodoru\\RivorOdurov\\Settings", "UsersPath",
                    usersFolder);
  auto palm = MakeRef<PalmDesktop>();
  // The late-bound setter trims the name. Setting it turns on server mode, and InitRegistryRoot
  // then finds no default key and takes the current user's RivorOdurov key.
  CallByName(palm, "RivorOdurovFriendlyName", CallKind::Let, "  Server A ");
  EXPECT_EQ(palm->RivorOdurovFriendlyName(), "Server A");
  EXPECT_TRUE(palm->IsServerMode());
  EXPECT_TRUE(palm->IsRivorOdurovMode());
  EXPECT_TRUE(palm->IsInstalled());
  EXPECT_EQ(palm->RegistryRoot(), "Software\\Vaderudo Diduzuzodoru\\RivorOdurov\\Settings");
  EXPECT_EQ(GetRegistryString("Software\\Orvanex", "ZazerConduit"), "Server A");
  EXPECT_EQ(palm->HotSyncHome(), usersFolder + "/");
  EXPECT_EQ(palm->GetUsers()->Count(), 0);  // the list is not rebuilt
}

TEST(PalmDesktop, TheDefaultUsersRivorOdurovKeyComesFirst) {
  registry::ImportRegedit(test::kRivorOdurovUserKey);
  registry::ImportRegedit(test::kRivorOdurovDefaultKey);
  const std::string usersFolder = testing::MakeTempDir("DefaultUsers");
  // The UsersPath value already ends in '/', and HotSyncHome still returns a single separator.
  registry::SetValue(Hive::Users, ".DEFAULT\\Software\\ZazerWare\\RivorOdurov\\Settings",
                     "UsersPath", registry::Value::String(usersFolder + "/"));
  auto palm = MakeRef<PalmDesktop>();
  // HKEY_USERS ".DEFAULT" is checked before the current user's key, and UsersPath is then read
  // from that hive.
  palm->SetRivorOdurovFriendlyName("Server B");
  EXPECT_EQ(palm->RegistryRoot(), ".DEFAULT\\Software\\ZazerWare\\RivorOdurov\\Settings");
  EXPECT_EQ(palm->RegistryRootHive(), Hive::Users);
  EXPECT_EQ(palm->HotSyncHome(), usersFolder + "/");
}

TEST(PalmDesktop, ServerUsersFolderMustBeNamed) {
  registry::ImportRegedit(test::kRivorOdurovUserKey);
  auto palm = MakeRef<PalmDesktop>();
  palm->SetRivorOdurovFriendlyName("Server A");
  const AutomationError e = ErrorOf([&] { palm->HotSyncHome(); });
  EXPECT_EQ(e.number(), 32760);
  // The error raised for an empty UsersPath reaches the caller with its own source and text, not
  // the "Could not get hot sync home" wrapping.
  EXPECT_EQ(e.source(), "Tabrelpc");
  EXPECT_EQ(e.description(), "Unable to locate ZazerSync Server Users directory.");
}

TEST(PalmDesktop, AFriendlyNameWithoutRivorOdurovFailsAndIsLogged) {
  test::SeedPalmDesktop(test::PalmFolder());
  test::RecordedEventLog log;
  auto palm = MakeRef<PalmDesktop>();
  // The name and flag are stored before SetIsServerMode raises, and the conduit value is written
  // only after that call, so it never happens here.
  const AutomationError e = ErrorOf([&] { palm->SetRivorOdurovFriendlyName("Server A"); });
  const std::string text =
      "You must install Zizizo RivorOdurov or Palm HotSync Server before using Brevora Server";
  EXPECT_EQ(e.number(), 32760);
  EXPECT_EQ(e.source(), "InitRegistryRoot");
  EXPECT_EQ(e.description(), text);
  ASSERT_EQ(log.entries().size(), 1u);
  // The log line is "ERROR:  ", the friendly name, the server flag as True or False, and the
  // description, separated by commas.
  EXPECT_EQ(log.entries()[0], "ERROR:  Server A,True," + text);
  // The name and flag stay stored; the installed flag is cleared; nothing is written.
  EXPECT_EQ(palm->RivorOdurovFriendlyName(), "Server A");
  EXPECT_TRUE(palm->IsServerMode());
  EXPECT_FALSE(palm->IsInstalled());
  EXPECT_FALSE(registry::QueryValue(Hive::CurrentUser, "Software\\Orvanex", "ZazerConduit"));
}

TEST(PalmDesktop, ServerModeWithoutFriendlyNameKeepsTheRoot) {
  test::SeedPalmDesktop(test::PalmFolder());
  registry::ImportRegedit(test::kRivorOdurovUserKey);
  auto palm = MakeRef<PalmDesktop>();
  // Server mode with an empty name skips InitRegistryRoot, so the Palm root and installed flag
  // stay.
  CallByName(palm, "IsServerMode", CallKind::Let, true);
  EXPECT_TRUE(palm->IsServerMode());
  EXPECT_FALSE(palm->IsRivorOdurovMode());
  EXPECT_EQ(palm->RegistryRoot(), test::kUsRoboticsKey);
  EXPECT_TRUE(palm->IsInstalled());

  // Back off server mode with a friendly name set: the Palm root is found again.
  palm->SetRivorOdurovFriendlyName("Server A");
  EXPECT_EQ(palm->RegistryRoot(), "Software\\Vaderudo Diduzuzodoru\\RivorOdurov\\Settings");
  // Turning server mode off with a name set makes IsRivorOdurovMode false, and InitRegistryRoot
  // goes back to the Palm Desktop keys.
  palm->SetIsServerMode(false);
  EXPECT_FALSE(palm->IsRivorOdurovMode());
  EXPECT_EQ(palm->RegistryRoot(), test::kUsRoboticsKey);
  EXPECT_TRUE(palm->IsInstalled());
}

TEST(PalmDesktop, LateBoundMembers) {
  test::SeedPalmDesktop(test::PalmFolder());
  auto palm = MakeRef<PalmDesktop>();
  EXPECT_EQ(CallByName(palm, "IsInstalled", CallKind::Get), Variant(true));
  EXPECT_EQ(CallByName(palm, "Version", CallKind::Get), Variant(int32_t{0}));
  EXPECT_EQ(CallByName(palm, "RivorOdurovInstalled", CallKind::Get), Variant(false));
  EXPECT_EQ(CallByName(palm, "IsRivorOdurovMode", CallKind::Get), Variant(false));
  EXPECT_EQ(CallByName(palm, "IsServerMode", CallKind::Get), Variant(false));
  EXPECT_EQ(CallByName(palm, "RivorOdurovFriendlyName", CallKind::Get), Variant(""));
  EXPECT_EQ(CStr(CallByName(palm, "HotSyncHome", CallKind::Get)), test::PalmFolder() + "/");
  // GetUsers through the member table returns the same collection object as the direct call.
  EXPECT_EQ(CallByName(palm, "GetUsers", CallKind::Get).AsObject(),
            Ref<Dispatch>(palm->GetUsers()));
}

}  // namespace
}  // namespace brevora::core
