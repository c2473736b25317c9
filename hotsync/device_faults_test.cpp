// Fault injection of the device: the Nth call fails, the handheld fills up,
// the database list breaks off, the process is killed during the Nth call.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "hotsync/device_file_io.h"

#include "hotsync/device.h"
#include "hotsync/sync_manager.h"
#include "testing/handheld_folder.h"
#include "testing/temp_home.h"

namespace brevora::hotsync {
namespace {

// Builds Faults from the three faults other than killCall, which stays unset.
Faults With(std::optional<uint64_t> failCall, std::optional<uint64_t> deviceFull,
            std::optional<uint32_t> cutList) {
  Faults faults;
  faults.failCall = failCall;
  faults.deviceFullAfter = deviceFull;
  faults.cutListAfter = cutList;
  return faults;
}

// Creates a database by name. The handle is copied out even when the call fails.
int32_t CreateDb(const char* name, uint8_t& handle) {
  SyncCreateDbRecord request{};
  std::snprintf(request.name, sizeof request.name, "%s", name);
  const int32_t rc = SyncCreateDB(&request);
  handle = request.handle;
  return rc;
}

// `data` is taken by value, so the buffer points at a copy that lives through the call.
int32_t WriteRecord(uint8_t handle, std::string data) {
  SyncRecord r{};
  r.handle = handle;
  r.buffer = data.data();
  r.bufferSize = static_cast<uint32_t>(data.size());
  return SyncWriteRec(&r);
}

// With failCall 3, the third call fails without writing "two", and call 4 works again. The saved
// database therefore holds "one" and "three".
TEST(DeviceFaults, OnlyTheNthCallFailsAndItDoesNothing) {
  const std::string folder = testing::MakeTempDir("device");
  DeviceSession session(folder, With(3, {}, {}));
  uint8_t h = 0;
  ASSERT_EQ(CreateDb("Db", h), kSyncOk);                    // 1
  ASSERT_EQ(WriteRecord(h, "one"), kSyncOk);                // 2
  EXPECT_EQ(WriteRecord(h, "two"), kSyncErrCommunication);  // 3
  EXPECT_TRUE(session.faultReached());
  ASSERT_EQ(WriteRecord(h, "three"), kSyncOk);  // 4
  ASSERT_EQ(SyncCloseDB(h), kSyncOk);           // 5
  EXPECT_EQ(SyncHHToHostWord(1), 256);          // not a call
  EXPECT_EQ(session.calls(), 5u);
  const auto db = testing::GetDatabase(folder, "Db");
  ASSERT_EQ(db->records.size(), 2u);
  EXPECT_EQ(db->records[1].data, "three");
}

// A budget of 178 bytes covers 78 for the new database and 100 for data. 60 bytes fit, leaving 40.
// 41 bytes would pass the limit and are refused. 40 bytes fill it exactly, so the 1-byte block and
// a second database, at 78 bytes, are both refused.
TEST(DeviceFaults, AFullDeviceRefusesTheWriteThatWouldOverflowIt) {
  const std::string folder = testing::MakeTempDir("device");
  DeviceSession session(folder, With({}, 78 + 100, {}));
  uint8_t h = 0;
  ASSERT_EQ(CreateDb("Db", h), kSyncOk);
  ASSERT_EQ(WriteRecord(h, std::string(60, 'a')), kSyncOk);
  EXPECT_EQ(WriteRecord(h, std::string(41, 'b')), kSyncErrDeviceFull);
  ASSERT_EQ(WriteRecord(h, std::string(40, 'c')), kSyncOk);
  std::string block(1, 'x');
  SyncBlock write{h, block.data(), 1, 0};
  EXPECT_EQ(SyncWriteDBAppInfoBlock(&write), kSyncErrDeviceFull);
  uint8_t second = 0;
  EXPECT_EQ(CreateDb("Second", second), kSyncErrDeviceFull);
  ASSERT_EQ(SyncCloseDB(h), kSyncOk);
  // "Second" was never created, so the folder holds only "Db", with its two records.
  EXPECT_EQ(testing::GetDatabase(folder, "Db")->records.size(), 2u);
  EXPECT_EQ(testing::DatabaseNames(folder), std::vector<std::string>{"Db"});
}

// cutListAfter 6 over ten databases: a read from index 0 gets 4 entries, a read from 4 gets only
// entries 4 and 5, and a read from 6 fails with count 0.
TEST(DeviceFaults, ACutListFailsPastItsCut) {
  const std::string folder = testing::MakeTempDir("device");
  for (int i = 0; i < 10; ++i)
    testing::PutDatabase(folder, testing::Database("db" + std::to_string(i)));
  DeviceSession session(folder, With({}, {}, 6));
  SyncDbInfo info[4];
  uint16_t count = 0;
  ASSERT_EQ(SyncReadDBList(0, 0, 1, info, 4, &count), kSyncOk);
  EXPECT_EQ(count, 4);
  ASSERT_EQ(SyncReadDBList(0, 4, 1, info, 4, &count), kSyncOk);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(SyncReadDBList(0, 6, 1, info, 4, &count), kSyncErrCommunication);
  EXPECT_EQ(count, 0);
}

// In a child process: a session killed during call `kill`, after creating the
// database "New" (1), writing a record to it (2), closing it (3), and
// rewriting the database "Old" (4 open, 5 write, 6 close). Returns whether the
// child died.
bool KilledSession(const std::string& folder, uint64_t kill) {
  // Forking confines the SIGKILL to the child. The parent judges only how the child died and what
  // it left in the folder, so the child ignores its call results.
  const pid_t child = fork();
  if (child == 0) {
    Faults faults;
    faults.killCall = kill;
    DeviceSession session(folder, faults);
    uint8_t h = 0;
    CreateDb("New", h);
    WriteRecord(h, "new record");
    SyncCloseDB(h);
    SyncOpenDB("Old", 0, &h, kSyncModeReadWrite);
    WriteRecord(h, "second record");
    SyncCloseDB(h);
    _exit(0);
  }
  // True only when the child was ended by SIGKILL, not when it exited.
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
         WTERMSIG(status) == SIGKILL;
}

// "New" exists only in memory until its close (call 3) writes it, so kills at 1–3 leave no "New".
// "Old" keeps its one-record file until the rename at call 6. Call 7 is past the last call, so the
// child exits normally and "Old" has its second record.
TEST(DeviceFaults, AKilledHotSyncLeavesEveryDatabaseWholeOrAbsent) {
  const struct {
    uint64_t kill;
    std::vector<std::string> names;  // the readable databases afterwards
    std::size_t oldRecords;          // of "Old"
    bool temporary;                  // a temporary file of the killed write is left
  } cases[] = {
      // clang-format off
      {1, {"Old"}, 1, false},  // created in memory only
      {2, {"Old"}, 1, false},
      {3, {"Old"}, 1, true},   // killed before the new file got its name
      {4, {"New", "Old"}, 1, false},
      {5, {"New", "Old"}, 1, false},
      {6, {"New", "Old"}, 1, true},
      {7, {"New", "Old"}, 2, false},  // never reached: the session ended normally
      // clang-format on
  };
  for (const auto& c : cases) {
    const std::string folder = testing::MakeTempDir("device");
    testing::PutDatabase(folder, testing::Database("Old", {{0, 1, "first record"}}));
    EXPECT_EQ(KilledSession(folder, c.kill), c.kill < 7) << c.kill;
    EXPECT_EQ(testing::DatabaseNames(folder), c.names) << c.kill;
    EXPECT_EQ(testing::GetDatabase(folder, "Old")->records.size(), c.oldRecords) << c.kill;
    if (c.kill >= 4) {
      EXPECT_EQ(testing::GetDatabase(folder, "New")->records.size(), 1u) << c.kill;
    }
    const auto all = [](std::string_view) { return true; };
    // Only kills inside a close that writes a file (calls 3 and 6) leave a temporary file. The
    // dead child no longer holds it, so it is removed, and the folder then holds just the .pdb
    // files.
    EXPECT_EQ(RemoveAbandonedWholeFiles(folder, all), c.temporary ? 1u : 0u) << c.kill;
    std::vector<std::string> files;
    for (const std::string& name : c.names) files.push_back(name + ".pdb");
    EXPECT_EQ(testing::FolderEntries(folder), files) << c.kill;
  }
}

// A name is recognised only with a leading dot, a non-empty target, a dot, exactly eight lowercase
// hex digits and ".tmp". Uppercase digits, seven digits, no leading dot, an empty target or a
// missing dot are all rejected.
TEST(DeviceFaults, TheTemporaryFilesOfTheDeviceAreKnownByTheirNames) {
  const struct {
    const char* name;
    std::optional<std::string> target;
  } cases[] = {
      {".Doc4.pdb.0a1b2c3d.tmp", "Doc4.pdb"},   {".hotsync.log.ffffffff.tmp", "hotsync.log"},
      {".Doc4.pdb.0A1B2C3D.tmp", std::nullopt}, {".Doc4.pdb.0a1b2c3.tmp", std::nullopt},
      {"Doc4.pdb.0a1b2c3d.tmp", std::nullopt},  {"..0a1b2c3d.tmp", std::nullopt},
      {".Doc4.pdb0a1b2c3d.tmp", std::nullopt},  {".hotsync.lock", std::nullopt},
      {".Doc4.pdb.tmpk3x0a9zq", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(WholeFileTemporaryTarget(c.name), c.target) << c.name;
}

}  // namespace
}  // namespace brevora::hotsync
