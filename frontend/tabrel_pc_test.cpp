/*
 * Exercises the application object's members directly and through late-bound calls by name:
 * session binding, file mode, title, choosing the current user, pool shutdown and the home folder.
 * Each test body runs on a fresh thread, so the thread's global session and user list start empty.
 * Registry values are written before or between cases and read back through the helpers below. The
 * home-folder tests add a user with a temporary folder and select it by name. They then change the
 * file mode or the custom-folder settings and check both the returned path and what exists on
 * disk.
 */
#include "frontend/tabrel_pc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/module_state.h"
#include "core/on_fresh_thread.h"
#include "core/session.h"
#include "core/user_manager.h"
#include "platform/automation/call_by_name.h"
#include "platform/automation/class_registry.h"
#include "platform/automation/convert.h"
#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "testing/caught_error.h"
#include "testing/temp_home.h"

namespace brevora::frontend {
namespace {

using core::GlobalSession;
using core::OnFreshThread;
using core::Session;
using registry::Hive;

// Registry key under the current user that holds the custom home-folder settings; the tests write
// and read it directly to see what the object stores and honours.
constexpr const char* kSettingsKey = "Software\\Orvanex\\Tabulyn";

using ::brevora::testing::ErrorOf;

// Adds a user with this folder to the thread's user list.
Ref<core::DeviceUser> AddUser(Session& session, int32_t id, std::string name, std::string path) {
  Ref<core::DeviceUser> user = MakeRef<core::DeviceUser>();
  user->SetUID(id);
  user->SetUserName(std::move(name));
  user->SetPath(std::move(path));
  // Adding the user to the session's own list is what lets SetCurrentUser find it by name later.
  session.GetUserManager()->GetUsers()->Add(user);
  return user;
}

// Writes both custom-folder values at once, with the switch as a 32-bit word; a case that needs
// the switch absent must write HomePath alone instead.
void SetHomeValues(const std::string& homePath, int useHomePath) {
  registry::SetValue(Hive::CurrentUser, kSettingsKey, "HomePath",
                     registry::Value::String(homePath));
  registry::SetValue(Hive::CurrentUser, kSettingsKey, "UseHomePath",
                     registry::Value::DWord(static_cast<uint32_t>(useHomePath)));
}

// Gives a marker text no stored path could equal when the value is missing, so a failed comparison
// shows the value was never written.
std::string StoredHomePath() {
  auto v = registry::QueryValue(Hive::CurrentUser, kSettingsKey, "HomePath");
  return v ? v->text : "<none>";
}

TEST(TabrelPC, TakesTheGlobalSessionUntilAnotherIsSet) {
  OnFreshThread([] {
    Ref<Dispatch> app = CreateObject("TabulynPC.TabrelPC");
    ASSERT_TRUE(RefCast<TabrelPC>(app));
    // A new object starts bound to the thread's global session.
    EXPECT_EQ(RefCast<TabrelPC>(app)->Session(), GlobalSession());
    Ref<Session> other = MakeRef<Session>();
    CallByName(app, "Session", CallKind::Set, other);
    EXPECT_EQ(CallByName(app, "Session", CallKind::Get), Variant(other));
    // Setting an object that is not a session and setting a plain string both fail, each with its
    // own error number.
    EXPECT_EQ(ErrorOf([&] { CallByName(app, "Session", CallKind::Set, app); }).number(), 13);
    EXPECT_EQ(ErrorOf([&] { CallByName(app, "Session", CallKind::Set, "x"); }).number(), 424);
    // Once the session is cleared, members that need it raise 91, the unset-object error that the
    // wrapped SetFileMode test shows as text.
    CallByName(app, "Session", CallKind::Set, Variant::Nothing());
    EXPECT_EQ(ErrorOf([&] { CallByName(app, "ApplicationTitle", CallKind::Get); }).number(), 91);
  });
}

TEST(TabrelPC, SetFileModeTakesOnlyTheThreeModes) {
  OnFreshThread([] {
    Ref<TabrelPC> app = MakeRef<TabrelPC>();
    // Modes 0, 1 and 2 are accepted and each call answers true; the last one leaves mode 2 in
    // place for the checks below.
    for (int16_t mode : {0, 1, 2}) {
      EXPECT_EQ(CallByName(app, "SetFileMode", CallKind::Method, mode), Variant(true));
      EXPECT_EQ(app->Session()->FileMode(), mode);
    }
    // Out-of-range values, up to the 16-bit maximum, raise 32760 with the setter as source, and
    // the session keeps mode 2 after each.
    for (int16_t mode : {3, -1, 7, 32767}) {
      const AutomationError e = ErrorOf([&] { app->SetFileMode(mode); });
      EXPECT_EQ(e.number(), 32760) << mode;
      EXPECT_EQ(e.source(), "TabrelPC.SetFileMode");
      EXPECT_EQ(e.description(), "Invalid File Mode.");
      EXPECT_EQ(app->Session()->FileMode(), 2);
    }
  });
}

TEST(TabrelPC, ApplicationTitleFollowsRivorOdurovMode) {
  // Creates an empty server settings key, so only the session's flags decide the title.
  registry::ImportRegedit(
      "REGEDIT4\n\n"
      "[HKEY_CURRENT_USER\\Software\\Vaderudo Diduzuzodoru\\RivorOdurov\\Settings]\n");
  OnFreshThread([] {
    Ref<TabrelPC> app = MakeRef<TabrelPC>();
    EXPECT_EQ(app->ApplicationTitle(), "Brevora Desktop");
    app->Session()->SetIsServerMode(true);  // server mode without a conduit name
    EXPECT_EQ(app->ApplicationTitle(), "Brevora Desktop");
    // The title switches to the server form only once a friendly name is set as well as server
    // mode.
    app->Session()->SetRivorOdurovFriendlyName("Srv");
    EXPECT_EQ(CallByName(app, "ApplicationTitle", CallKind::Get), Variant("Brevora Server"));
  });
}

TEST(TabrelPC, SetCurrentUserSelectsByNameAndAlwaysAnswersFalse) {
  OnFreshThread([] {
    Ref<TabrelPC> app = MakeRef<TabrelPC>();
    Session& session = *app->Session();
    AddUser(session, 4, "Anna", "/a");
    AddUser(session, 5, "Bert", "/b");
    // A blank name leaves the chosen user untouched, yet the call still answers false.
    session.SetUserName("Anna");
    EXPECT_EQ(CallByName(app, "SetCurrentUser", CallKind::Method, ""), Variant(false));
    EXPECT_EQ(session.UserName(), "Anna");
    // The lookup ignores surrounding blanks and letter case and selects user 5, but the answer
    // stays false.
    EXPECT_FALSE(app->SetCurrentUser(" BERT "));
    EXPECT_EQ(session.UserID(), 5);
    // An unknown name clears the current user, so the session's name then reads empty.
    EXPECT_FALSE(app->SetCurrentUser("Nobody"));
    EXPECT_EQ(session.UserName(), "");
    app->SetSession(nullptr);  // errors end the call silently
    EXPECT_FALSE(app->SetCurrentUser("Anna"));
  });
}

TEST(TabrelPC, ShutdownPoolingDropsThisThreadsPool) {
  OnFreshThread([] {
    Ref<TabrelPC> app = MakeRef<TabrelPC>();
    core::SetServerPool(MakeRef<TabrelPC>());  // any object stands for the pool here
    // The member clears the pool of the calling thread, so the check has to run on that same
    // thread.
    CallByName(app, "ShutdownPooling", CallKind::Method);
    EXPECT_FALSE(core::ServerPool());
  });
}

// Modes 0 to 2 each add their own subfolder under the user's folder; any other mode, here 7, gives
// the user's folder itself with a trailing separator.
TEST(TabrelPC, HomeDirectoryIsTheUsersFolderForTheFileMode) {
  const std::string user = testing::MakeTempDir("Anna");
  const struct {
    int32_t mode;
    std::string expected;
  } cases[] = {
      {0, user + "/tabrel/"}, {1, user + "/scriv/"}, {2, user + "/slidr/"}, {7, user + "/"}};
  OnFreshThread([&] {
    Ref<TabrelPC> app = MakeRef<TabrelPC>();
    AddUser(*app->Session(), 4, "Anna", user);
    app->SetCurrentUser("Anna");
    for (const auto& c : cases) {
      app->Session()->SetFileMode(c.mode);
      EXPECT_EQ(app->HomeDirectory(), c.expected) << c.mode;
      // The returned folder is created on demand, so it exists once the call returns.
      EXPECT_TRUE(std::filesystem::is_directory(fs::NativePath(c.expected))) << c.mode;
    }
    // Asked again, the folder is simply there.
    app->Session()->SetFileMode(0);
    EXPECT_EQ(CallByName(app, "HomeDirectory", CallKind::Get), Variant(user + "/tabrel/"));
  });
}

TEST(TabrelPC, HomeDirectoryUsesTheCustomFolderOnlyWhenSwitchedOn) {
  const std::string user = testing::MakeTempDir("Anna");
  const std::string custom = testing::MakeTempDir("Custom");
  const struct {
    const char* name;
    std::string homePath;
    int use;  // -1: "UseHomePath" absent
    std::string expected;
  } cases[] = {
      {"on, no separator", custom, 1, custom + "/"},
      {"on, with backslash", custom + "\\", 5, custom + "/"},
      {"on, with slash", custom + "/", 1, custom + "/"},
      {"switched off", custom, 0, user + "/tabrel/"},
      {"switch absent", custom, -1, user + "/tabrel/"},
      {"empty path", "", 1, user + "/tabrel/"},
  };
  OnFreshThread([&] {
    Ref<TabrelPC> app = MakeRef<TabrelPC>();
    AddUser(*app->Session(), 4, "Anna", user);
    app->SetCurrentUser("Anna");
    for (const auto& c : cases) {
      // Each case wipes the key first so values from the previous case cannot leak. The custom
      // folder wins only when the switch is nonzero (5 counts as on) and the path is not empty. A
      // trailing backslash or slash becomes a single slash.
      registry::DeleteKey(Hive::CurrentUser, kSettingsKey);
      if (c.use < 0) {
        registry::SetValue(Hive::CurrentUser, kSettingsKey, "HomePath",
                           registry::Value::String(c.homePath));
      } else {
        SetHomeValues(c.homePath, c.use);
      }
      EXPECT_EQ(app->HomeDirectory(), c.expected) << c.name;
    }
  });
}

TEST(TabrelPC, HomeDirectoryReportsAMissingCustomFolder) {
  const std::string gone = testing::MakeTempDir("gone");
  // Creating and then removing the folder yields a path that is sure not to exist.
  std::filesystem::remove(gone);
  SetHomeValues(gone, 1);
  OnFreshThread([&] {
    // The error comes even with no current user, because the custom folder is checked first; the
    // message names the stored path with a separator added.
    const AutomationError e = ErrorOf([] { MakeRef<TabrelPC>()->HomeDirectory(); });
    EXPECT_EQ(e.number(), 32760);
    EXPECT_EQ(e.source(), "TabrelPC.HomeDirectory");
    EXPECT_EQ(e.description(), "Brevora is not configured properly.  The directory '" + gone +
                                   "/' found in key HomePath in Software\\Orvanex\\Tabulyn is "
                                   "not present.");
  });
}

TEST(TabrelPC, HomeDirectoryNeedsTheUsersFolderAndAUser) {
  const std::string missing = testing::TempHome() + "/no-such-user";
  OnFreshThread([&] {
    Ref<TabrelPC> app = MakeRef<TabrelPC>();
    // No current user: no folder is made anywhere.
    AutomationError e = ErrorOf([&] { app->HomeDirectory(); });
    EXPECT_EQ(e.number(), 32760);
    EXPECT_EQ(e.source(), "TabrelPC.HomeDirectory");
    // Only the prefix is fixed; the text after the line break comes from the failure underneath.
    EXPECT_EQ(e.description().rfind("Error getting home directory.\r\n", 0), 0u) << e.description();
    // The user's folder itself is not made: one level only.
    AddUser(*app->Session(), 4, "Anna", missing);
    app->SetCurrentUser("Anna");
    e = ErrorOf([&] { app->HomeDirectory(); });
    EXPECT_EQ(e.number(), 32760);
    EXPECT_EQ(e.description(), "Error getting home directory.\r\nPath not found");
    EXPECT_FALSE(std::filesystem::exists(missing));
  });
}

TEST(TabrelPC, LettingHomeDirectoryStoresAnExistingFolderWithASeparator) {
  const std::string user = testing::MakeTempDir("Anna");
  const std::string custom = testing::MakeTempDir("Custom");
  OnFreshThread([&] {
    Ref<TabrelPC> app = MakeRef<TabrelPC>();
    AddUser(*app->Session(), 4, "Anna", user);
    app->SetCurrentUser("Anna");
    // Letting the property stores the folder with a separator appended.
    CallByName(app, "HomeDirectory", CallKind::Let, custom);
    EXPECT_EQ(StoredHomePath(), custom + "/");
    // "UseHomePath" is not touched, so the custom folder is not in use yet.
    EXPECT_FALSE(registry::QueryValue(Hive::CurrentUser, kSettingsKey, "UseHomePath"));
    EXPECT_EQ(app->HomeDirectory(), user + "/tabrel/");

    // A missing folder and an empty string are both refused with the bare source HomeDirectory,
    // and the value stored by the earlier Let remains.
    for (const std::string& bad : {testing::TempHome() + "/absent", std::string()}) {
      const AutomationError e = ErrorOf([&] { app->SetHomeDirectory(bad); });
      EXPECT_EQ(e.number(), 32760) << bad;
      EXPECT_EQ(e.source(), "HomeDirectory");
      EXPECT_EQ(e.description(), "Invalid Directory.");
      EXPECT_EQ(StoredHomePath(), custom + "/");
    }
  });
}

}  // namespace
}  // namespace brevora::frontend
