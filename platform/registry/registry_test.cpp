/*
 * Exercises the registry against real hive files under the config directory: round trips of every
 * value type, case folding of names, key creation and deletion, refusal of damaged hives, REGEDIT4
 * import, the program-settings layer and the two conditional writes. Tests that need real
 * concurrency fork child processes through Spawn and collect their exit codes through Wait, so
 * racing writers, cross-process visibility and a writer killed mid-update are checked between
 * processes, not threads. Some tests reach below the public calls through hive_store.h (ReadHive,
 * FindKey, UpdateHive, FindOrCreateKey) to look at the parsed tree as stored or to hold the hive
 * lock themselves.
 */
#include "platform/registry/registry.h"

#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/error/error.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/registry/hive_store.h"
#include "testing/caught_error.h"

namespace brevora::registry {
namespace {

using ::brevora::testing::RaisesErrorNumber;

namespace stdfs = std::filesystem;
constexpr Hive kUser = Hive::CurrentUser;

// Reads the whole file in binary mode, so the bytes compared are exactly those on disk; a file
// that cannot be opened yields an empty string.
std::string FileText(const std::string& path) {
  std::ifstream in(fs::NativePath(path), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs `body` in a child process; returns its exit status (the body's result, or
// 99 when it raised).
pid_t Spawn(const std::function<int()>& body) {
  // The child copies the parent's memory, so `body` may use the caller's locals, including by
  // reference.
  const pid_t pid = fork();
  if (pid == 0) {
    // Stays 99 when `body` throws; every exception is swallowed so none unwinds through the test
    // framework's copy in the child.
    int code = 99;
    try {
      code = body();
    } catch (...) {
    }
    // _exit skips atexit handlers and static destructors, so the child neither runs the
    // framework's shutdown nor flushes output the parent had buffered.
    _exit(code);
  }
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  // A normal exit gives its status; a death by signal gives 128 plus the signal, as a shell does,
  // so SIGKILL (9) gives 137; a failed waitpid gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(Registry, ValuesOfEveryTypeRoundTrip) {
  const std::string key = "Software\\Orvanex\\Tabulyn";
  const Value values[] = {
      Value::String("C:\\Palm\\\"x\" caf\xE9 \x80\x81\x8D"),
      Value::String(std::string("two\r\nlines\0", 11)),
      Value::ExpandString("%HOME%\\palm"),
      Value::DWord(1500),
      Value::Binary({0, 1, 0xFE, 0xFF}),
  };
  for (size_t i = 0; i < std::size(values); ++i) {
    SetValue(kUser, key, "v" + std::to_string(i), values[i]);
  }
  for (size_t i = 0; i < std::size(values); ++i) {
    EXPECT_EQ(QueryValue(kUser, key, "v" + std::to_string(i)), values[i]) << i;
  }
  // A missing value and a missing key both come back as nullopt, not as an error.
  EXPECT_EQ(QueryValue(kUser, key, "missing"), std::nullopt);
  EXPECT_EQ(QueryValue(kUser, "Software\\Nowhere", "v0"), std::nullopt);
  // The file is UTF-8 REGEDIT4 text where the registry lives.
  const std::string path = fs::ConfigDir() + "/registry/HKEY_CURRENT_USER.reg";
  EXPECT_EQ(HiveFilePath(kUser), path);
  const std::string text = FileText(path);
  EXPECT_EQ(text.substr(0, 10), "REGEDIT4\n\n");
  EXPECT_NE(text.find("caf\xC3\xA9 \xE2\x82\xAC"), std::string::npos);
  // 1500 is 0x5dc, written as eight lower-case hex digits.
  EXPECT_NE(text.find("\"v3\"=dword:000005dc"), std::string::npos);
}

TEST(Registry, NamesAreCaseInsensitiveAndCasePreserving) {
  SetValue(kUser, "Software\\Orvanex", "HomePath", Value::String("a"));
  EXPECT_TRUE(KeyExists(kUser, "SOFTWARE\\orvanex"));
  EXPECT_EQ(QueryValue(kUser, "software\\ORVANEX", "HOMEPATH"), Value::String("a"));
  // Writing with other spelling overwrites the same value and keeps the first spelling of both the
  // key and the value name.
  SetValue(kUser, "SOFTWARE\\ORVANEX", "homepath", Value::String("b"));
  EXPECT_EQ(ValueNames(kUser, "Software\\Orvanex"), std::vector<std::string>{"HomePath"});
  EXPECT_EQ(SubKeys(kUser, ""), std::vector<std::string>{"Software"});
  EXPECT_EQ(SubKeys(kUser, "software"), std::vector<std::string>{"Orvanex"});
  EXPECT_EQ(QueryValue(kUser, "Software\\Orvanex", "HomePath"), Value::String("b"));
  // Code-page letters fold too.
  SetValue(kUser, "Caf\xC9", "\xC9t\xC9", Value::DWord(1));
  // The two names differ only in the case of their code-page letters.
  EXPECT_EQ(QueryValue(kUser, "caf\xE9", "\xE9t\xE9"), Value::DWord(1));
}

TEST(Registry, KeysAreCreatedListedAndDeleted) {
  EXPECT_FALSE(KeyExists(kUser, "A"));
  // The hive's root always exists, even in an empty hive.
  EXPECT_TRUE(KeyExists(kUser, ""));
  CreateKey(kUser, "A\\B\\C");
  // Leading, doubled and trailing separators add no levels, so this makes A\Z.
  CreateKey(kUser, "\\A\\\\Z\\");  // empty parts are ignored
  SetValue(kUser, "A\\B", "x", Value::String("1"));
  SetValue(kUser, "A\\B", "y", Value::String("2"));
  // Subkeys come in the order they were made, not sorted.
  EXPECT_EQ(SubKeys(kUser, "A"), (std::vector<std::string>{"B", "Z"}));
  EXPECT_EQ(ValueNames(kUser, "A\\B"), (std::vector<std::string>{"x", "y"}));
  EXPECT_TRUE(SubKeys(kUser, "Missing").empty());
  // Value names match regardless of case; the second delete finds nothing.
  EXPECT_TRUE(DeleteValue(kUser, "A\\B", "X"));
  EXPECT_FALSE(DeleteValue(kUser, "A\\B", "x"));
  EXPECT_FALSE(DeleteValue(kUser, "Missing", "x"));
  // The key goes with its subkey C while its sibling Z stays.
  EXPECT_TRUE(DeleteKey(kUser, "a\\b"));
  EXPECT_FALSE(KeyExists(kUser, "A\\B\\C"));
  EXPECT_FALSE(DeleteKey(kUser, "A\\B"));
  EXPECT_TRUE(KeyExists(kUser, "A\\Z"));
  // The root cannot be deleted; error 5, the same number as the bad names below.
  EXPECT_THAT([] { DeleteKey(kUser, ""); }, RaisesErrorNumber(5));
  EXPECT_THAT([] { SetValue(kUser, "A", "bad\nname", Value::DWord(1)); }, RaisesErrorNumber(5));
  EXPECT_THAT([] { CreateKey(kUser, "A\\bad\rkey"); }, RaisesErrorNumber(5));
  // No write makes a key path that a hive file could not hold.
  std::string deepest;
  // 512 levels is exactly kMaxKeyDepth and is accepted; one more is refused both by CreateKey and
  // by SetValue, which would create the key.
  for (int i = 0; i < 512; ++i) deepest += "\\k";
  CreateKey(kUser, deepest);
  EXPECT_TRUE(KeyExists(kUser, deepest));
  EXPECT_THAT([&] { CreateKey(kUser, deepest + "\\k"); }, RaisesErrorNumber(5));
  EXPECT_THAT([&] { SetValue(kUser, deepest + "\\k", "x", Value::DWord(1)); },
              RaisesErrorNumber(5));
  // The hives are separate files.
  SetValue(Hive::Users, "A", "x", Value::DWord(7));
  EXPECT_EQ(QueryValue(kUser, "A", "x"), std::nullopt);
  EXPECT_EQ(QueryValue(Hive::Users, "A", "x"), Value::DWord(7));
  EXPECT_TRUE(stdfs::exists(fs::ConfigDir() + "/registry/HKEY_USERS.reg"));
}

TEST(Registry, MalformedHiveIsReportedAndNeverEmptied) {
  SetValue(kUser, "Keep", "x", Value::String("1"));
  const std::string path = HiveFilePath(kUser);
  const std::string damaged = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Keep]\n\"x\"=\"1\n";
  fs::AtomicWrite(path, std::string_view(damaged));
  // A read, a write and a delete must each raise rather than treat the damaged file as empty.
  for (const auto& action : std::vector<std::function<void()>>{
           [] { QueryValue(kUser, "Keep", "x"); },
           [] { SetValue(kUser, "Keep", "y", Value::String("2")); },
           [] { DeleteKey(kUser, "Keep"); },
       }) {
    try {
      action();
      ADD_FAILURE() << "a damaged hive was accepted";
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.number(), 32759);
      EXPECT_NE(e.description().find(path + ", line 4: "), std::string::npos) << e.description();
    }
  }
  // None of the failed calls rewrote the file.
  EXPECT_EQ(FileText(path), damaged);
  // A key of another hive inside the file is damage too.
  fs::AtomicWrite(path, std::string_view("REGEDIT4\n[HKEY_USERS\\X]\n"));
  EXPECT_THAT([] { KeyExists(kUser, "X"); }, RaisesErrorNumber(32759));
}

TEST(Registry, ImportMergesFixtures) {
  // Long and short root names are mixed; "@" names the key's default value, queried as "".
  ImportRegedit(R"(REGEDIT4

[HKEY_CURRENT_USER\Software\Orvanex\Tabulyn]
"HomePath"="C:\\Palm"
"CellWarn"=dword:000005dc

[HKLM\Software\Nokia\PC Suite]
"Installed"=dword:00000001

[HKEY_CLASSES_ROOT\TabulynPC.Session\CLSID]
@="{11111111-2222-3333-4444-555555555555}"
)");
  EXPECT_EQ(QueryValue(kUser, "Software\\Orvanex\\Tabulyn", "HomePath"), Value::String("C:\\Palm"));
  EXPECT_EQ(QueryValue(Hive::LocalMachine, "Software\\Nokia\\PC Suite", "Installed"),
            Value::DWord(1));
  EXPECT_EQ(QueryValue(Hive::ClassesRoot, "TabulynPC.Session\\CLSID", ""),
            Value::String("{11111111-2222-3333-4444-555555555555}"));
  ImportRegedit(
      "REGEDIT4\n[HKCU\\Software\\Orvanex\\Tabulyn]\n\"CellWarn\"=-\n"
      "[-HKEY_LOCAL_MACHINE\\Software\\Nokia]\n");
  EXPECT_EQ(ValueNames(kUser, "Software\\Orvanex\\Tabulyn"), std::vector<std::string>{"HomePath"});
  EXPECT_FALSE(KeyExists(Hive::LocalMachine, "Software\\Nokia"));
  // Malformed text applies nothing, not even the sections before the fault; nor
  // does a text that deletes a hive's root after a section of an earlier hive
  // (the earlier hive was once written before the fault was seen).
  for (const char* text :
       {"REGEDIT4\n[HKCU\\New]\n\"a\"=\"1\"\nbroken\n", "REGEDIT4\n[HKCU\\New]\n[-HKLM]\n"}) {
    EXPECT_THAT([&] { ImportRegedit(text); }, RaisesErrorNumber(32759));
    EXPECT_FALSE(KeyExists(kUser, "New")) << text;
  }
}

TEST(Registry, ProgramSettings) {
  // Nothing is stored yet, so the given default comes back.
  EXPECT_EQ(GetSetting("tabrelpc", "WindowSize", "Width", "9300"), "9300");
  SaveSetting("tabrelpc", "WindowSize", "Width", "12000");
  SaveSetting("tabrelpc", "General", "LastFileMode", "2");
  EXPECT_EQ(GetSetting("tabrelpc", "WindowSize", "Width", "9300"), "12000");
  EXPECT_EQ(
      QueryValue(kUser, "Software\\VB and VBA Program Settings\\tabrelpc\\General", "LastFileMode"),
      Value::String("2"));
  DeleteSetting("tabrelpc", "WindowSize", "Width");
  // Without a default the empty string comes back.
  EXPECT_EQ(GetSetting("tabrelpc", "WindowSize", "Width"), "");
  // Deleting a setting that is gone raises 5.
  EXPECT_THAT([] { DeleteSetting("tabrelpc", "WindowSize", "Width"); }, RaisesErrorNumber(5));
  // An empty key name deletes the whole section.
  DeleteSetting("tabrelpc", "General");
  EXPECT_EQ(GetSetting("tabrelpc", "General", "LastFileMode", "0"), "0");
  EXPECT_THAT([] { DeleteSetting("tabrelpc", "General"); }, RaisesErrorNumber(5));
  // Empty app or key names are refused before anything is written.
  EXPECT_THAT([] { SaveSetting("", "General", "x", "1"); }, RaisesErrorNumber(5));
  EXPECT_THAT([] { SaveSetting("tabrelpc", "General", "", "1"); }, RaisesErrorNumber(5));
}

// A value replaced only while it is stored as expected: an expandable string
// compared with its variable, as stored; a missing value or key is not made.
TEST(Registry, AValueIsReplacedOnlyWhereItIsStoredAsExpected) {
  const Value plain = Value::String("old");
  const Value expandable = Value::ExpandString("%BREVORA_DATA%/x");
  const Value next = Value::String("new");
  const struct {
    std::optional<Value> stored;
    Value expected;
    bool replaced;
  } cases[] = {
      {plain, plain, true},
      {plain, Value::String("other"), false},
      {plain, Value::ExpandString("old"), false},
      {expandable, expandable, true},
      {expandable, Value::ExpandString(fs::DataDir() + "/x"), false},
      {std::nullopt, plain, false},
  };
  for (const auto& c : cases) {
    // Starts each case from no key; the false result when nothing was there is ignored.
    DeleteKey(kUser, "Replaced");
    if (c.stored) SetValue(kUser, "Replaced", "v", *c.stored);
    EXPECT_EQ(ReplaceValue(kUser, "Replaced", "v", c.expected, next), c.replaced)
        << c.expected.text;
    // Presence is unchanged in every case: the value stays, and is never made.
    EXPECT_EQ(QueryValue(kUser, "Replaced", "v").has_value(), c.stored.has_value());
    if (c.stored) {
      Value read = *c.stored;
      // QueryValue hands back an expandable string with %BREVORA_DATA% replaced by the data
      // folder, so the expectation is expanded the same way.
      if (read.type == ValueType::ExpandString) read.text = fs::DataDir() + "/x";
      EXPECT_EQ(QueryValue(kUser, "Replaced", "v"), c.replaced ? next : read) << c.expected.text;
    }
  }
  // The key is not created either.
  EXPECT_FALSE(ReplaceValue(kUser, "Missing\\Key", "v", plain, next));
  EXPECT_FALSE(KeyExists(kUser, "Missing"));
}

// A value set only where it is missing: a key or value that is not there is
// made; any value that is there (whatever its type, an empty string, its
// name in another case) stays, and so do the key's other values.
TEST(Registry, AValueIsSetOnlyWhereItIsMissing) {
  const Value next = Value::String("1.0");
  const struct {
    const char* name;             // "" for no value, nullptr for no key
    std::optional<Value> stored;  // the value of that name
  } cases[] = {
      {nullptr, std::nullopt},
      {"", std::nullopt},
      {"Other", Value::String("x")},
      {"Version", Value::String("")},
      {"Version", Value::String("9.2")},
      {"Version", Value::DWord(0)},
      {"VERSION", Value::ExpandString("%BREVORA_DATA%")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "no key");
    // Resets the case; a nullptr name keeps the key from being made at all.
    DeleteKey(kUser, "Missing");
    if (c.name) CreateKey(kUser, "Missing\\Key");
    if (c.stored) SetValue(kUser, "Missing\\Key", c.name, *c.stored);
    // c.name is read only when a value is stored, and the nullptr case stores none, so no
    // string_view is built from a null pointer.
    const bool missing = !c.stored || std::string_view(c.name) == "Other";
    EXPECT_EQ(SetValueIfMissing(kUser, "Missing\\Key", "Version", next), missing);
    // Reads the parsed tree rather than calling QueryValue, so an expandable string is compared as
    // stored, without its variable replaced.
    const auto after = ReadHive(kUser);
    const KeyNode* key = FindKey(*after, {"Missing", "Key"});
    ASSERT_NE(key, nullptr);
    // Finds "VERSION" too, since lookups ignore case.
    const Value* version = key->FindValue("Version");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(*version, missing ? next : *c.stored);
    if (c.stored && missing) {
      EXPECT_EQ(*key->FindValue(c.name), *c.stored);  // the key's other value
    }
  }
}

// Writers racing to set one missing value: one of them sets it, and the value
// is that one's; the others leave it.
TEST(Registry, OneOfRacingWritersSetsAMissingValue) {
  // Each child tries to store its own index and exits 1 when it set the value, 0 when it found it
  // there.
  constexpr int kWriters = 4;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    children.push_back(Spawn([w] {
      return SetValueIfMissing(kUser, "Race", "v", Value::DWord(static_cast<uint32_t>(w))) ? 1 : 0;
    }));
  }
  std::vector<uint32_t> setters;
  for (int w = 0; w < kWriters; ++w) {
    // A child that raised exits 99 and is not counted as a setter.
    if (Wait(children[static_cast<size_t>(w)]) == 1) setters.push_back(static_cast<uint32_t>(w));
  }
  ASSERT_EQ(setters.size(), 1u);
  // The stored number identifies the one process that set it.
  EXPECT_EQ(QueryValue(kUser, "Race", "v"), Value::DWord(setters[0]));
}

TEST(Registry, AnotherProcessSeesWrites) {
  SetValue(kUser, "Shared", "v", Value::String("parent"));
  // The parent has now read the hive; it must still see the child's later write.
  EXPECT_EQ(QueryValue(kUser, "Shared", "v"), Value::String("parent"));  // now cached here
  const pid_t child = Spawn([] {
    // The child first proves it sees the parent's write, and exits 1 otherwise.
    if (QueryValue(kUser, "Shared", "v") != Value::String("parent")) return 1;
    SetValue(kUser, "Shared", "v", Value::String("child"));
    return 0;
  });
  ASSERT_EQ(Wait(child), 0);
  EXPECT_EQ(QueryValue(kUser, "Shared", "v"), Value::String("child"));
}

TEST(Registry, ConcurrentWritersLoseNothing) {
  constexpr int kWriters = 4;
  // 4 writers each add 25 values and 25 subkeys under one shared key.
  constexpr int kValuesEach = 25;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    children.push_back(Spawn([w] {
      for (int i = 0; i < kValuesEach; ++i) {
        // Values are unique per writer and step, e.g. writer 2, step 7 stores 2007 as "w2-7".
        SetValue(kUser, "Busy\\Key", "w" + std::to_string(w) + "-" + std::to_string(i),
                 Value::DWord(static_cast<uint32_t>(w * 1000 + i)));
        CreateKey(kUser, "Busy\\Sub" + std::to_string(w) + "-" + std::to_string(i));
      }
      return 0;
    }));
  }
  for (pid_t child : children) EXPECT_EQ(Wait(child), 0);
  EXPECT_EQ(ValueNames(kUser, "Busy\\Key").size(), static_cast<size_t>(kWriters * kValuesEach));
  // 100 Sub keys plus the shared "Key" give 101.
  EXPECT_EQ(SubKeys(kUser, "Busy").size(), static_cast<size_t>(kWriters * kValuesEach + 1));
  for (int w = 0; w < kWriters; ++w) {
    for (int i = 0; i < kValuesEach; ++i) {
      EXPECT_EQ(QueryValue(kUser, "Busy\\Key", "w" + std::to_string(w) + "-" + std::to_string(i)),
                Value::DWord(static_cast<uint32_t>(w * 1000 + i)));
    }
  }
}

// A writer killed after writing its temporary file and before the rename: the
// hive keeps its old content, the lock is free again, and the next writer
// clears the leftover.
TEST(Registry, WriterKilledBeforeRenameLeavesTheOldHive) {
  SetValue(kUser, "Keep", "v", Value::String("old"));
  const std::string before = FileText(HiveFilePath(kUser));
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = Spawn([&] {
    // UpdateHive holds the hive's lock while it runs the lambda; the change made to the tree here
    // never reaches disk.
    UpdateHive(kUser, [&](KeyNode& root) {
      FindOrCreateKey(root, {"Keep"}).SetValue("v", Value::String("new"));
      // A temporary file beside the hive, holding a truncated hive text, that is never committed.
      fs::AtomicFile temp(HiveFilePath(kUser));
      temp.Write(std::string_view("REGEDIT4\n\n[HKEY_CURRENT_USER\\Keep]\n\"v\"=\"ne"));
      (void)!write(ready[1], "x", 1);
      pause();  // killed here, holding the lock, temporary file written
    });
    return 0;
  });
  char c;
  // Blocks until the child is in place, so the count below sees its temporary file.
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  close(ready[1]);
  size_t temps = 0;
  for (const auto& e : stdfs::directory_iterator(fs::ConfigDir() + "/registry")) {
    temps += e.path().filename().string().find(".tmp") != std::string::npos;
  }
  EXPECT_EQ(temps, 1u);
  // Killed only after the count, so the temporary file was seen while the child held the lock.
  kill(child, SIGKILL);
  EXPECT_EQ(Wait(child), 128 + SIGKILL);

  // The hive is byte for byte as before the killed update.
  EXPECT_EQ(FileText(HiveFilePath(kUser)), before);
  EXPECT_EQ(QueryValue(kUser, "Keep", "v"), Value::String("old"));
  // Succeeds only when the dead child's lock has been freed; this write also removes the leftover
  // temporary file.
  SetValue(kUser, "Keep", "w", Value::String("after"));
  EXPECT_EQ(QueryValue(kUser, "Keep", "v"), Value::String("old"));
  std::vector<std::string> names;
  for (const auto& e : stdfs::directory_iterator(fs::ConfigDir() + "/registry")) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  // Only the hive and its lock file are left.
  EXPECT_EQ(names,
            (std::vector<std::string>{"HKEY_CURRENT_USER.reg", "HKEY_CURRENT_USER.reg.lock"}));
}

}  // namespace
}  // namespace brevora::registry
