// The one atomic write under each writer's options: the path and folder forms
// name their temporary file in their scheme, which that scheme's sweep alone
// recognises (and leaves while the writer lives), make it with their
// permissions, and keep or replace an existing target as asked.
#include "platform/fs/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/error/error.h"
#include "platform/fs/unique_fd.h"
#include "testing/caught_error.h"
#include "testing/temp_home.h"

namespace brevora::fs {
namespace {

using ::brevora::testing::RaisesErrorNumber;

std::string Get(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Case {
  const char* what;
  bool folderForm;  // the target as a folder descriptor and a name
  AtomicOptions options;
  mode_t mode;  // of the temporary file (and so of a new target), umask 022
};

TEST(AtomicFile, EachWritersOptionsHold) {
  const TempNames kOther[] = {TempNames::kHexThenTmp, TempNames::kTmpThenRandom};
  const Case cases[] = {
      {"desktop file", false, {}, 0644},
      {"device database",
       true,
       {.replace = false,
        .names = TempNames::kHexThenTmp,
        .durability = Durability::kData,
        .permissions = Permissions::kPrivate},
       0600},
      {"HotSync log",
       true,
       {.names = TempNames::kHexThenTmp,
        .durability = Durability::kNone,
        .permissions = Permissions::kPrivate},
       0600},
      {"copy", false, {.replace = false, .permissions = Permissions::kNew}, 0644},
  };
  const mode_t oldMask = umask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = testing::MakeTempDir("atomic");
    const UniqueFd folder(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::ofstream(dir + "/Plan.pdb") << "old";
    bool hookRan = false;
    AtomicOptions options = c.options;
    options.beforeRename = [&] { hookRan = true; };
    {
      std::optional<AtomicFile> writer;
      if (c.folderForm) {
        writer.emplace(folder.get(), "Plan.pdb", options);
      } else {
        writer.emplace(dir + "/Plan.pdb", options);
      }
      AtomicFile& file = *writer;
      file.Write(std::string_view("new"));
      const auto entries = testing::FolderEntries(dir);
      ASSERT_EQ(entries.size(), 2u);
      const std::string temp = entries[0];  // hidden: sorted first
      EXPECT_EQ(TemporaryTarget(temp, options.names), "Plan.pdb") << temp;
      const TempNames other = kOther[static_cast<int>(options.names)];
      EXPECT_EQ(TemporaryTarget(temp, other), std::nullopt) << temp;
      struct stat st {};
      ASSERT_EQ(stat((dir + "/" + temp).c_str(), &st), 0);
      // A replacement of the default options takes the replaced file's mode.
      EXPECT_EQ(st.st_mode & 0777, c.mode);
      // A live writer's file stays, whoever sweeps.
      const auto all = [](std::string_view) { return true; };
      EXPECT_EQ(RemoveAbandonedTemporaries(dir, all, options.names), 0u);
      EXPECT_EQ(RemoveAbandonedTemporaries(dir, all, other), 0u);
      if (options.replace) {
        file.Commit();
        EXPECT_EQ(Get(dir + "/Plan.pdb"), "new");
        EXPECT_TRUE(hookRan);
      } else {
        EXPECT_THAT([&] { file.Commit(); }, RaisesErrorNumber(58));
        EXPECT_EQ(Get(dir + "/Plan.pdb"), "old");
      }
    }
    EXPECT_EQ(testing::FolderEntries(dir), std::vector<std::string>{"Plan.pdb"});
  }
  umask(oldMask);
}

// Writers and sweeps of their folder at once: a sweep that finds a writer's
// new file before the writer has locked it removes it, and the writer takes
// another name instead of writing into a file that no name holds. Every
// write lands.
TEST(AtomicFile, EveryWriteLandsWhileSweepsRun) {
  const std::string dir = testing::MakeTempDir("swept");
  std::atomic<bool> done{false};
  std::vector<std::thread> sweepers;
  for (int i = 0; i < 3; ++i) {
    sweepers.emplace_back([&] {
      while (!done) RemoveAbandonedTemporaries(dir, [](std::string_view) { return true; });
    });
  }
  int failed = 0;
  constexpr int kWrites = 6000;
  for (int i = 0; i < kWrites; ++i) {
    try {
      AtomicFile file(dir + "/Plan.tbr", {.durability = Durability::kNone});
      file.Write(std::to_string(i));
      file.Commit();
    } catch (const AutomationError&) {
      ++failed;
    }
  }
  done = true;
  for (std::thread& t : sweepers) t.join();
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(Get(dir + "/Plan.tbr"), std::to_string(kWrites - 1));
}

}  // namespace
}  // namespace brevora::fs
