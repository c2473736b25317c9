// Programs and HotSyncs at once on one home, with the real programs and
// without a display: a HotSync of a new handheld started at the same moment
// as the first `brevora` of a fresh home (the moment that matters, a HotSync
// that waits for the set-up, is made sure of by the example set-up's own
// test), and first HotSyncs of several new handhelds at once on the home with
// the example. Every user stays listed once, each with an id of its own, and
// each handheld names its own user and the one id of this desktop.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "hotsync/device_identity.h"
#include "hotsync/host/conduit_registry.h"
#include "hotsync/user_list.h"
#include "platform/registry/registry.h"
#include "testing/run_program.h"
#include "testing/temp_home.h"

namespace brevora::journey {
namespace {

using testing::FileText;
using testing::ProgramResult;
using testing::RunWithoutDisplay;

// The users of the HotSync folder `root` (user -> id), each line of the list
// read back as a user of its own id.
std::map<std::string, int32_t> ListedUsers(const std::string& root) {
  const std::string text = FileText(root + "/" + hotsync::kUsersFileName);
  const std::vector<hotsync::PalmUser> users = hotsync::ParseUserList(text);
  EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), users.size())
      << text;
  std::map<std::string, int32_t> ids;
  std::set<int32_t> distinct;
  for (const hotsync::PalmUser& u : users) {
    ids[u.name] = u.id;
    EXPECT_TRUE(distinct.insert(u.id).second) << text;
  }
  EXPECT_EQ(ids.size(), users.size()) << text;
  return ids;
}

// The handheld of `user` names it by its id in the list, and the desktop
// `desktop` when one is given.
void ExpectNamed(const std::string& device, const std::string& user,
                 const std::map<std::string, int32_t>& listed,
                 const std::optional<std::string>& desktop = std::nullopt) {
  const auto identity = hotsync::ReadIdentity(device);
  ASSERT_TRUE(identity) << device;
  EXPECT_EQ(identity->userName, user);
  ASSERT_TRUE(listed.contains(user)) << user;
  EXPECT_EQ(identity->userId, listed.at(user));
  if (desktop) {
    EXPECT_EQ(identity->desktop, *desktop) << user;
  }
}

ProgramResult HotSync(const std::string& home, const std::string& device, const std::string& user) {
  return RunWithoutDisplay(HOTSYNC_PROGRAM, {"sync", "--device", device, "--user", user}, home);
}

// Whichever comes first, the example that the first run says it set up is
// listed beside the HotSync's user.
TEST(Together, AHotSyncAtTheFirstRunKeepsTheExample) {
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    const std::string home = testing::MakeTempDir("home");
    const std::string device = testing::MakeTempDir("handheld");
    ProgramResult first;
    std::thread brevora([&] { first = RunWithoutDisplay(BREVORA_PROGRAM, {}, home); });
    const ProgramResult sync = HotSync(home, device, "Hand");
    brevora.join();
    EXPECT_EQ(first.status, 2) << first.err;
    EXPECT_EQ(sync.status, 0) << sync.err;
    const auto listed = ListedUsers(home + "/hotsync");
    EXPECT_EQ(listed.contains("Example"),
              first.out.find("first run: an example user") != std::string::npos)
        << first.out;
    ExpectNamed(device, "Hand", listed);
  }
}

TEST(Together, FirstHotSyncsOfNewHandheldsAtOnceKeepEveryUser) {
  const std::string home = testing::TempHome();
  ASSERT_EQ(RunWithoutDisplay(BREVORA_PROGRAM, {}).status, 2);  // the example
  constexpr int kAtOnce = 8;
  std::map<std::string, std::string> deviceOf;
  for (int round = 0; round < 3; ++round) {
    std::vector<std::pair<std::string, std::string>> handhelds;  // user, device
    for (int i = 0; i < kAtOnce; ++i) {
      const std::string user = "User" + std::to_string(round * kAtOnce + i);
      handhelds.emplace_back(user, testing::MakeTempDir("handheld of " + user));
      deviceOf.insert(handhelds.back());
    }
    std::vector<ProgramResult> results(kAtOnce);
    std::vector<std::thread> syncs;
    for (std::size_t i = 0; i < handhelds.size(); ++i) {
      syncs.emplace_back(
          [&, i] { results[i] = HotSync({}, handhelds[i].second, handhelds[i].first); });
    }
    for (std::thread& t : syncs) t.join();
    for (const ProgramResult& r : results) EXPECT_EQ(r.status, 0) << r.err;
  }
  const auto listed = ListedUsers(home + "/hotsync");
  EXPECT_EQ(listed.size(), deviceOf.size() + 1);
  EXPECT_TRUE(listed.contains("Example"));
  // One desktop, one id: every handheld names the id the desktop recorded,
  // whichever of the first HotSyncs recorded it.
  const auto desktop =
      registry::QueryValue(registry::Hive::CurrentUser, hotsync::host::kHotSyncKey, "DesktopID");
  ASSERT_TRUE(desktop);
  for (const auto& [user, device] : deviceOf) ExpectNamed(device, user, listed, desktop->text);
}

}  // namespace
}  // namespace brevora::journey
