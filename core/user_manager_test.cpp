/*
 * Tests UserManager, which joins phone users read from registry entries with handheld users read
 * from a users file into one list, finds users by name or ID and holds a current user. Each test
 * seeds the registry and folders through the test support helpers first, then creates the manager,
 * so the seeding order decides what the manager sees. Data added after creation appears only after
 * ReloadUsers, which reads both sources again. LoadUsers only rebuilds the combined list from
 * users already read. The last test drives the same members by name through CallByName and
 * CreateObject, as a late-bound caller does.
 */
#include "core/user_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <functional>

#include "core/testing/users_test_support.h"
#include "hotsync/user_list.h"
#include "platform/automation/call_by_name.h"
#include "platform/automation/class_registry.h"
#include "platform/automation/convert.h"
#include "platform/error/error.h"
#include "platform/fs/files.h"
#include "platform/registry/registry.h"
#include "testing/caught_error.h"

namespace brevora::core {
namespace {

using ::brevora::testing::ErrorOf;

// Two phones and two Palm users.
void SeedPhonesAndPalmUsers() {
  registry::ImportRegedit(test::kNokiaSuite);
  test::SeedPalmDesktop(test::PalmFolder());
  // IDs 42 and 7 are the ones the lookup tests use. They are added in that order, so the list
  // order shows insertion order, not ID order.
  test::AddPalmUser(42, "smith j", "SmithJ");
  test::AddPalmUser(7, "Anna K", "AnnaK");
}

// Keeps the collection's order, so comparing the result checks order as well as content.
std::vector<std::string> NamesOf(const UserCollection& users) {
  std::vector<std::string> names;
  for (const Ref<DeviceUser>& user : users) names.push_back(user->UserName());
  return names;
}

TEST(UserManager, PhonesComeFirstThenPalmUsers) {
  SeedPhonesAndPalmUsers();
  auto manager = MakeRef<UserManager>();
  // The two phone entries come first, then the handheld users in the order AddPalmUser added them:
  // 42 ("smith j") before 7 ("Anna K").
  EXPECT_EQ(NamesOf(*manager->GetUsers()),
            (std::vector<std::string>{"Nokia 3650 Anna", "Ben's phone", "smith j", "Anna K"}));
  // GetUsers hands out the same collection object on each call, not a new one, so the two refs
  // compare equal.
  EXPECT_EQ(manager->GetUsers(), manager->GetUsers());  // the object itself
  EXPECT_TRUE(manager->GetNokiaDesktop()->IsInstalled());
  EXPECT_TRUE(manager->GetPalmDesktop()->IsInstalled());
}

TEST(UserManager, NothingInstalledGivesAnEmptyList) {
  // With nothing seeded, creation still succeeds: both desktops report not installed and the list
  // is empty.
  auto manager = MakeRef<UserManager>();
  EXPECT_EQ(manager->GetUsers()->Count(), 0);
  EXPECT_FALSE(manager->GetNokiaDesktop()->IsInstalled());
  EXPECT_FALSE(manager->GetPalmDesktop()->IsInstalled());
}

TEST(UserManager, GetUserByNameIgnoresCaseAndSurroundingBlanks) {
  SeedPhonesAndPalmUsers();
  auto manager = MakeRef<UserManager>();
  // A name must match a whole user name once blanks are trimmed and case is folded. "smith" is
  // only a prefix, and "smithj" is the third AddPalmUser argument with its case folded; neither
  // matches.
  const struct {
    const char* name;
    const char* found;  // nullptr: none
  } cases[] = {{"  SMITH J  ", "smith j"}, {"anna k", "Anna K"}, {"ben's PHONE", "Ben's phone"},
               {"smith", nullptr},         {"", nullptr},        {"smithj", nullptr}};
  for (const auto& c : cases) {
    Ref<DeviceUser> user = manager->GetUserByName(c.name);
    if (c.found) {
      // ASSERT stops the case before `user->` is used on a null ref.
      ASSERT_TRUE(user) << c.name;
      EXPECT_EQ(user->UserName(), c.found);
    } else {
      EXPECT_FALSE(user) << c.name;
    }
  }
}

TEST(UserManager, GetUserByIDFindsTheFirstMatch) {
  SeedPhonesAndPalmUsers();
  auto manager = MakeRef<UserManager>();
  ASSERT_TRUE(manager->GetUserByID(42));
  EXPECT_EQ(manager->GetUserByID(42)->UserName(), "smith j");
  // 34567890 is a phone's ID, since its type is kPhoneDevice, so one lookup searches phones and
  // handheld users alike.
  ASSERT_TRUE(manager->GetUserByID(34567890));
  EXPECT_EQ(manager->GetUserByID(34567890)->UserType(), DeviceUser::kPhoneDevice);
  EXPECT_FALSE(manager->GetUserByID(99));
}

TEST(UserManager, AnUnmatchedUserLeavesAnEmptyCurrentUser) {
  SeedPhonesAndPalmUsers();
  auto manager = MakeRef<UserManager>();
  // Before any SetCurrentUser, CurrentUser returns a placeholder user with UID 0, not a null ref.
  Ref<DeviceUser> empty = manager->CurrentUser();
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->UID(), 0);
  EXPECT_EQ(manager->CurrentUser(), empty);  // created once and kept

  manager->SetCurrentUser(manager->GetUserByID(42));
  EXPECT_EQ(manager->CurrentUser()->UID(), 42);
  // GetUserByID(99) gives a null ref; setting it leaves an empty user (UID 0, empty name) rather
  // than null.
  manager->SetCurrentUser(manager->GetUserByID(99));  // none: the current user is cleared
  EXPECT_EQ(manager->CurrentUser()->UID(), 0);
  EXPECT_EQ(manager->CurrentUser()->UserName(), "");
}

TEST(UserManager, NoDeDuplication) {
  registry::ImportRegedit(test::kNokiaSuite);
  test::SeedPalmDesktop(test::PalmFolder());
  // This handheld user has the same ID and name as a seeded phone. Both are kept: two phones plus
  // one handheld user give 3. Lookups return the phone because phones come first in the list.
  test::AddPalmUser(34567890, "Nokia 3650 Anna", "Anna");
  auto manager = MakeRef<UserManager>();
  ASSERT_EQ(manager->GetUsers()->Count(), 3);
  EXPECT_EQ(manager->GetUserByName("nokia 3650 anna")->UserType(), DeviceUser::kPhoneDevice);
  EXPECT_EQ(manager->GetUserByID(34567890)->UserType(), DeviceUser::kPhoneDevice);
}

TEST(UserManager, LoadUsersRebuildsOnlyTheCombinedList) {
  SeedPhonesAndPalmUsers();
  auto manager = MakeRef<UserManager>();
  Ref<UserCollection> before = manager->GetUsers();
  test::AddPalmUser(8, "Added later", "Later");  // the Palm list is not read again
  CallByName(manager, "LoadUsers", CallKind::Method);
  Ref<UserCollection> after = manager->GetUsers();
  // LoadUsers makes a new collection object but fills it with the user objects already held, so
  // Item(1) is the same object.
  EXPECT_NE(after, before);
  EXPECT_EQ(NamesOf(*after), NamesOf(*before));
  EXPECT_EQ(after->Item(1), before->Item(1));  // the same user objects
}

// A window reads the users when it opens: users and phones made since the
// manager was, a Palm Desktop set up since, and the current user kept.
TEST(UserManager, ReloadUsersReadsBothListsAgainAndKeepsTheCurrentUser) {
  // The manager is created before anything is seeded, so `none` is the placeholder current user.
  auto manager = MakeRef<UserManager>();  // nothing installed yet
  const Ref<DeviceUser> none = manager->CurrentUser();
  SeedPhonesAndPalmUsers();
  manager->ReloadUsers();
  EXPECT_EQ(NamesOf(*manager->GetUsers()),
            (std::vector<std::string>{"Nokia 3650 Anna", "Ben's phone", "smith j", "Anna K"}));
  EXPECT_TRUE(manager->GetPalmDesktop()->IsInstalled());
  EXPECT_TRUE(manager->GetNokiaDesktop()->IsInstalled());
  // The placeholder is not in the reloaded list, so the reload leaves the current user untouched.
  EXPECT_EQ(manager->CurrentUser(), none);  // an unlisted current user stays as it was

  manager->SetCurrentUser(manager->GetUserByID(7));
  const Ref<DeviceUser> anna = manager->CurrentUser();
  test::AddPalmUser(8, "Added later", "Later");
  registry::ImportRegedit(
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Nokia\\PCSuiteForNokia3650\\EPOCDevices\\Carl]\n"
      "\"DataPath\"=\"/phones/carl\"\n\"UID\"=\"77\"\n");
  // Carl comes from the registry import just above and lands after the earlier phones. User 8
  // lands after the earlier handheld users.
  manager->ReloadUsers();
  EXPECT_EQ(NamesOf(*manager->GetUsers()),
            (std::vector<std::string>{"Nokia 3650 Anna", "Ben's phone", "Carl", "smith j", "Anna K",
                                      "Added later"}));
  // The reload replaces the current user with the object that has the same ID in the new list: it
  // differs from `anna` but equals GetUserByID(7).
  EXPECT_NE(manager->CurrentUser(), anna);  // the new list's entry of that user
  EXPECT_EQ(manager->CurrentUser(), manager->GetUserByID(7));

  // A current user no longer listed stays current.
  fs::AtomicWrite(test::PalmFolder() + "/" + hotsync::kUsersFileName,
                  std::string_view("42\tsmith j\tSmithJ\n"));
  // The rewritten users file holds only user 42, so user 7 drops out of the list while it is still
  // the current user.
  const Ref<DeviceUser> gone = manager->CurrentUser();
  manager->ReloadUsers();
  EXPECT_EQ(NamesOf(*manager->GetUsers()),
            (std::vector<std::string>{"Nokia 3650 Anna", "Ben's phone", "Carl", "smith j"}));
  EXPECT_EQ(manager->CurrentUser(), gone);
}

TEST(UserManager, AFailedReloadKeepsTheListItHad) {
  SeedPhonesAndPalmUsers();
  auto manager = MakeRef<UserManager>();
  const Ref<UserCollection> before = manager->GetUsers();
  const Ref<UserCollection> palmBefore = manager->GetPalmDesktop()->GetUsers();
  // a name the user-data call can't hand out
  test::AppendUserLine(test::PalmFolder(), "9\t" + std::string(60, 'x') + "\tLong");
  // The 60-character name makes the reload raise this error. Both the combined list and the
  // handheld list then keep their earlier objects, so a failed read replaces nothing.
  const AutomationError e = ErrorOf([&] { manager->ReloadUsers(); });
  EXPECT_EQ(e.number(), 32760);
  EXPECT_EQ(e.source(), "frmSave.LoadUsers");
  EXPECT_EQ(manager->GetUsers(), before);
  EXPECT_EQ(manager->GetPalmDesktop()->GetUsers(), palmBefore);
}

// The server settings are not read again; in RivorOdurov mode the Palm list
// of the creation stays.
TEST(UserManager, AReloadKeepsTheServerSettings) {
  SeedPhonesAndPalmUsers();
  registry::ImportRegedit(test::kRivorOdurovUserKey);
  auto manager = MakeRef<UserManager>();
  PalmDesktop& palm = *manager->GetPalmDesktop();
  palm.SetIsServerMode(true);  // no friendly name: the Palm root stays
  test::AddPalmUser(8, "Added later", "Later");
  // With server mode on but no friendly name, the reload still reads the users file again: the two
  // seeded users plus user 8 give 3.
  manager->ReloadUsers();
  EXPECT_TRUE(palm.IsServerMode());
  EXPECT_EQ(palm.GetUsers()->Count(), 3);

  palm.SetRivorOdurovFriendlyName("Server A");
  const std::string root = palm.RegistryRoot();
  const Ref<UserCollection> list = palm.GetUsers();
  test::AddPalmUser(9, "Added last", "Last");
  // Once a friendly name is set, the reload keeps the mode, the name, the registry root and even
  // the list object, so user 9 does not appear.
  manager->ReloadUsers();
  EXPECT_TRUE(palm.IsRivorOdurovMode());
  EXPECT_EQ(palm.RivorOdurovFriendlyName(), "Server A");
  EXPECT_EQ(palm.RegistryRoot(), root);
  EXPECT_EQ(palm.GetUsers(), list);
}

TEST(UserManager, AMissingHotSyncFolderStillListsThePhones) {
  test::RecordedEventLog log;
  registry::ImportRegedit(test::kNokiaSuite);
  // The folder is not created, so the handheld side cannot be read.
  test::SeedPalmDesktop(testing::TempHome() + "/Gone", test::kUsRoboticsKey, /*create=*/false);
  // Creation does not fail here: the phones are still listed, and a single log entry records the
  // folder problem.
  auto manager = MakeRef<UserManager>();
  EXPECT_EQ(NamesOf(*manager->GetUsers()),
            (std::vector<std::string>{"Nokia 3650 Anna", "Ben's phone"}));
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_NE(log.entries()[0].find("Pilot Desktop is not configured properly."), std::string::npos);
}

TEST(UserManager, CreationNeverChangesTheCurrentDirectory) {
  SeedPhonesAndPalmUsers();
  char buffer[PATH_MAX];
  const std::string before = getcwd(buffer, sizeof buffer);
  auto manager = MakeRef<UserManager>();
  EXPECT_EQ(std::string(getcwd(buffer, sizeof buffer)), before);
  // 4 is the two phones plus the two handheld users; the check makes sure the manager really read
  // the seeded data.
  EXPECT_EQ(manager->GetUsers()->Count(), 4);
}

TEST(UserManager, AFailingPalmListFailsTheCreation) {
  test::SeedPalmDesktop(test::PalmFolder());
  // The same overlong name as in the failed-reload test, but present at creation: CreateObject by
  // prog id raises the same error and source.
  test::AppendUserLine(test::PalmFolder(), "42\t" + std::string(60, 'x') + "\tLong");
  const AutomationError e = ErrorOf([] { CreateObject(UserManager::kProgId); });
  EXPECT_EQ(e.number(), 32760);
  EXPECT_EQ(e.source(), "frmSave.LoadUsers");
}

TEST(UserManager, LateBoundAsThePhoneSyncEngineUsesIt) {
  SeedPhonesAndPalmUsers();
  Ref<Dispatch> manager = CreateObject("TabulynPC.UserManager");
  // The surrounding blanks and mixed case are handled by the same matching rules when the call
  // goes through dispatch.
  Variant user = CallByName(manager, "GetUserByName", CallKind::Method, " Nokia 3650 ANNA ");
  ASSERT_TRUE(user.IsObject());
  EXPECT_EQ(CStr(CallByName(ObjectOf(user), "Path", CallKind::Get)), "/phones/anna");
  EXPECT_FALSE(CallByName(manager, "GetUserByName", CallKind::Method, "nobody").AsObject());
  EXPECT_FALSE(CallByName(manager, "GetUserByID", CallKind::Method, int32_t{99}).AsObject());

  Variant byId = CallByName(manager, "GetUserByID", CallKind::Method, int32_t{7});
  // CurrentUser is a settable property; the Variant from GetUserByID goes in as is, and the get
  // returns that same object.
  CallByName(manager, "CurrentUser", CallKind::Set, byId);
  Variant current = CallByName(manager, "CurrentUser", CallKind::Get);
  EXPECT_EQ(current.AsObject(), byId.AsObject());
  // Setting Nothing does not leave a null current user: the get then yields a user whose UID is 0.
  CallByName(manager, "CurrentUser", CallKind::Set, Variant::Nothing());
  EXPECT_EQ(
      CallByName(ObjectOf(CallByName(manager, "CurrentUser", CallKind::Get)), "UID", CallKind::Get),
      Variant(int32_t{0}));
  // Passing an object that is not a user, here the manager itself, raises error 13.
  EXPECT_EQ(ErrorOf([&] { CallByName(manager, "CurrentUser", CallKind::Set, manager); }).number(),
            13);

  EXPECT_EQ(
      CallByName(ObjectOf(CallByName(manager, "GetUsers", CallKind::Get)), "Count", CallKind::Get),
      Variant(int32_t{4}));
  EXPECT_EQ(CallByName(ObjectOf(CallByName(manager, "PalmDesktop", CallKind::Get)), "IsInstalled",
                       CallKind::Get),
            Variant(true));
  EXPECT_EQ(CallByName(ObjectOf(CallByName(manager, "NokiaDesktop", CallKind::Get)), "IsInstalled",
                       CallKind::Get),
            Variant(true));
}

}  // namespace
}  // namespace brevora::core
