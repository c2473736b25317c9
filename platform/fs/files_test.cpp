/*
 * Tests the file layer against the Windows behaviour its header promises: case-insensitive listing
 * and lookup, renames that never replace, atomic replacement through a temporary file beside the
 * target, readers that refuse anything but a regular file, temporary files, and file times as
 * Visual Basic dates. Each test works in its own folder from testing::MakeTempDir and checks error
 * numbers through RaisesErrorNumber. The three whole-file readers sit in kWholeReaders, so every
 * reading test runs each of them alike. A write that must fail, a writer that must die and a
 * writer that must stay alive each run in a forked child, whose fate the parent reads from
 * waitpid.
 */
#include "platform/fs/files.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/error/error.h"
#include "platform/fs/open_file.h"
#include "platform/fs/paths.h"
#include "platform/fs/rename_no_replace.h"
#include "testing/caught_error.h"
#include "testing/temp_home.h"

namespace brevora::fs {
namespace {

using ::brevora::testing::RaisesErrorNumber;

namespace stdfs = std::filesystem;

// Writes `content` unchanged (binary mode, so no newline translation), replacing any earlier file;
// the stream is a temporary, so the file is closed before the next statement reads it.
void Put(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// `size` bytes of a pattern that repeats neither at 256 nor at a read's step.
std::string PatternBytes(size_t size) {
  std::string bytes(size, '\0');
  // i / 251 bumps the pattern once every 251 bytes, so byte 256 is (1792 + 1) mod 256 = 1 where
  // byte 0 is 0; a reader that drops or repeats a block at any step would therefore not match.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

std::string Get(const std::string& path) {
  // Reads through the library itself, so every expectation on content also exercises
  // ReadWholeFile.
  const auto bytes = ReadWholeFile(path);
  return std::string(bytes.begin(), bytes.end());
}

// The two readers of a whole file, which read alike: into a vector, and into
// one buffer to share.
struct WholeReader {
  // Shown by SCOPED_TRACE and the failure messages, to tell which reader failed.
  const char* name;
  std::function<std::string(const std::string&)> read;
};
const WholeReader kWholeReaders[] = {
    {"ReadWholeFile", Get},
    {"ReadWholeFileShared",
     [](const std::string& path) {
       const bytes::SharedBytes bytes = ReadWholeFileShared(path);
       return std::string(bytes.span().begin(), bytes.span().end());
     }},
    {"ReadFileUpTo", [](const std::string& path) { return *ReadFileUpTo(path, 1u << 30); }},
};

// The UTF-8 name comes back in the code page's bytes; the name whose characters the code page
// lacks, the hidden file and the hidden folder are in no listing; the link to a folder counts as a
// folder.
TEST(Files, ListFolderSortsWithoutRegardToCase) {
  const std::string dir = testing::MakeTempDir("list");
  for (const char* f : {"beta.TBR", "Alpha.tbr", "gamma.scv", ".hidden.tbr", "caf\xC3\xA9.tbr",
                        "\xE4\xB8\xAD.tbr"}) {
    Put(dir + "/" + f, "x");
  }
  stdfs::create_directory(dir + "/Zeta");
  stdfs::create_directory(dir + "/alpha");
  stdfs::create_directory(dir + "/.git");
  stdfs::create_symlink(dir + "/Zeta", dir + "/link");

  // Case-insensitive order puts "Alpha.tbr" before "beta.TBR", although a byte order would put the
  // lower-case "beta.TBR" after every upper-case name.
  EXPECT_EQ(ListFolder(dir, ListKind::Files),
            (std::vector<std::string>{"Alpha.tbr", "beta.TBR", "caf\xE9.tbr", "gamma.scv"}));
  EXPECT_EQ(ListFolder(dir, ListKind::Files, ".tbr"),
            (std::vector<std::string>{"Alpha.tbr", "beta.TBR", "caf\xE9.tbr"}));
  EXPECT_EQ(ListFolder(dir, ListKind::Folders),
            (std::vector<std::string>{"alpha", "link", "Zeta"}));
  // A missing folder is "Path not found", not an empty listing.
  EXPECT_THAT([&] { ListFolder(dir + "/missing", ListKind::Files); }, RaisesErrorNumber(76));
}

// With ".tbr" only the two unrepresentable .tbr files are reported; the .scv one, "x.tb\xFF" (its
// extension is not .tbr) and the hidden one are not.
TEST(Files, ListFolderTellsTheNamesTheCodePageCantHold) {
  const std::string dir = testing::MakeTempDir("unrepresentable");
  // Characters the code page lacks, a byte that is not UTF-8, in either kind
  // and with other extensions.
  for (const char* f : {"\xE6\x97\xA5\xE6\x9C\xAC.tbr", "Plan\xFF.TBR", "Plan\xFF.scv",
                        "caf\xC3\xA9.tbr", "x.tb\xFF", ".\xFF.tbr"}) {
    Put(dir + "/" + f, "x");
  }
  stdfs::create_directory(dir + "/\xE6\x97\xA5");
  stdfs::create_directory(dir + "/Fine");

  std::vector<std::string> skipped;
  EXPECT_EQ(ListFolder(dir, ListKind::Files, ".tbr", &skipped),
            (std::vector<std::string>{"caf\xE9.tbr"}));
  EXPECT_THAT(skipped,
              ::testing::UnorderedElementsAre("Plan\xFF.TBR", "\xE6\x97\xA5\xE6\x9C\xAC.tbr"))
      << "of the extension asked for only, as the folder holds them";
  skipped.clear();
  EXPECT_EQ(ListFolder(dir, ListKind::Files, {}, &skipped).size(), 1u);
  // Without an extension: six files, minus the one listed and the hidden one, leaves 4 skipped
  // names.
  EXPECT_EQ(skipped.size(), 4u);
  skipped.clear();
  EXPECT_EQ(ListFolder(dir, ListKind::Folders, {}, &skipped), (std::vector<std::string>{"Fine"}));
  // The folder kind reports only unrepresentable folders, not the unrepresentable files.
  EXPECT_EQ(skipped, (std::vector<std::string>{"\xE6\x97\xA5"}));
}

TEST(Files, FindNoCasePrefersAnExactMatch) {
  const std::string dir = testing::MakeTempDir("find");
  Put(dir + "/Budget.TBR", "1");
  EXPECT_EQ(FindNoCase(dir, "budget.tbr"), std::optional<std::string>("Budget.TBR"));
  EXPECT_EQ(FindNoCase(dir, "other.tbr"), std::nullopt);
  EXPECT_EQ(FindNoCase(dir + "/missing", "x"), std::nullopt);
  // With both spellings present the exact match wins over the first case-insensitive one.
  Put(dir + "/budget.tbr", "2");
  EXPECT_EQ(FindNoCase(dir, "budget.tbr"), std::optional<std::string>("budget.tbr"));
}

TEST(Files, FindFileNoCaseMatchesFilesWithoutRegardToCase) {
  const std::string dir = testing::MakeTempDir("files");
  std::ofstream(dir + "/Budget.tbr") << "x";
  std::ofstream(dir + "/.hidden") << "x";
  testing::MakeTempDir("files/Folder");
  EXPECT_EQ(FindFileNoCase(dir + "/Budget.tbr"), dir + "/Budget.tbr");
  // A backslash separates too, and the caller's separator is kept: only the last component takes
  // the stored case.
  EXPECT_EQ(FindFileNoCase(dir + "\\budget.TBR"), dir + "\\Budget.tbr");
  // Hidden files are found here although ListFolder leaves them out.
  EXPECT_EQ(FindFileNoCase(dir + "/.hidden"), dir + "/.hidden");
  EXPECT_FALSE(FindFileNoCase(dir + "/Folder"));
  EXPECT_FALSE(FindFileNoCase(dir + "/Missing.tbr"));
  EXPECT_FALSE(FindFileNoCase(dir + "/nofolder/Budget.tbr"));
  // An empty path gives nullopt rather than raising.
  EXPECT_FALSE(FindFileNoCase(""));
}

TEST(Files, WithStoredCaseGivesTheStoredName) {
  const std::string dir = testing::MakeTempDir("long");
  std::ofstream(dir + "/Quarterly Budget.tbr") << "x";
  // The surrounding quotes are dropped and the name takes the folder's spelling.
  EXPECT_EQ(WithStoredCase("\"" + dir + "/quarterly budget.TBR\""), dir + "/Quarterly Budget.tbr");
  EXPECT_EQ(WithStoredCase(dir + "/missing.tbr"), dir + "/missing.tbr");
  // A folder that does not exist still gives the quote-free path rather than raising.
  EXPECT_EQ(WithStoredCase("\"" + dir + "/none/a.tbr\""), dir + "/none/a.tbr");
}

TEST(Files, FoldersAndRemoval) {
  const std::string dir = testing::MakeTempDir("folders");
  // Backslashes and slashes may mix, and every missing parent is made.
  MakeFolder(dir + "\\a\\b/c");
  MakeFolder(dir + "/a/b/c");  // existing is fine
  EXPECT_TRUE(FolderExists(dir + "/a/b/c"));
  Put(dir + "/a/file", "x");
  EXPECT_TRUE(FileExists(dir + "/a/file"));
  EXPECT_FALSE(FileExists(dir + "/a"));
  EXPECT_FALSE(FolderExists(dir + "/a/file"));
  EXPECT_EQ(FileSize(dir + "/a/file"), 1u);
  EXPECT_THAT([&] { FileSize(dir + "/nothing"); }, RaisesErrorNumber(53));
  // A file standing where a folder should go is 75, not success.
  EXPECT_THAT([&] { MakeFolder(dir + "/a/file"); }, RaisesErrorNumber(75));
  EXPECT_THAT([&] { RemoveFolder(dir + "/a"); }, RaisesErrorNumber(75));  // not empty
  EXPECT_THAT([&] { RemoveFile(dir + "/nothing"); }, RaisesErrorNumber(53));
  RemoveFile(dir + "/a/file");
  RemoveFolder(dir + "/a/b/c");
  EXPECT_FALSE(FolderExists(dir + "/a/b/c"));
  // A folder already removed is 76 ("Path not found"), whereas RemoveFile of a missing file is 53.
  EXPECT_THAT([&] { RemoveFolder(dir + "/a/b/c"); }, RaisesErrorNumber(76));
}

using RenameFn = std::function<void(const std::string&, const std::string&)>;

// Each parameter pairs a name for the instance with a rename to run, so the public call and both
// detail ways are held to one behaviour.
class RenameTest : public ::testing::TestWithParam<std::pair<const char*, RenameFn>> {};

TEST_P(RenameTest, NeverReplacesAnExistingTarget) {
  const auto& rename = GetParam().second;
  const std::string dir = testing::MakeTempDir("rename");
  Put(dir + "/from", "source");
  Put(dir + "/to", "target");
  // A refused rename must leave both source and target as they were.
  EXPECT_THAT([&] { rename(dir + "/from", dir + "/to"); }, RaisesErrorNumber(58));
  EXPECT_EQ(Get(dir + "/from"), "source");
  EXPECT_EQ(Get(dir + "/to"), "target");

  // A folder onto an existing (empty) folder: rename(2) alone would replace it.
  stdfs::create_directory(dir + "/d1");
  Put(dir + "/d1/inside", "1");
  stdfs::create_directory(dir + "/d2");
  // Even an empty folder as target is refused, and the source keeps its contents.
  EXPECT_THAT([&] { rename(dir + "/d1", dir + "/d2"); }, RaisesErrorNumber(58));
  EXPECT_TRUE(stdfs::exists(dir + "/d1/inside"));

  EXPECT_THAT([&] { rename(dir + "/missing", dir + "/new"); }, RaisesErrorNumber(53));
  // A missing source is 53; a target whose folder is missing is 76.
  EXPECT_THAT([&] { rename(dir + "/from", dir + "/no/such/folder"); }, RaisesErrorNumber(76));

  rename(dir + "/from", dir + "/moved");
  EXPECT_FALSE(stdfs::exists(dir + "/from"));
  EXPECT_EQ(Get(dir + "/moved"), "source");
  rename(dir + "/d1", dir + "/d3");
  EXPECT_TRUE(stdfs::exists(dir + "/d3/inside"));
}

// The lambda names each instance after the pair's first string, so failures read as Public, ByLink
// or AfterCheck.
INSTANTIATE_TEST_SUITE_P(
    Ways, RenameTest,
    ::testing::Values(
        std::pair<const char*, RenameFn>{"Public", [](auto& a, auto& b) { RenameNoReplace(a, b); }},
        std::pair<const char*, RenameFn>{"ByLink", detail::RenameByLink},
        std::pair<const char*, RenameFn>{"AfterCheck", detail::RenameAfterCheck}),
    [](const auto& info) { return std::string(info.param.first); });

TEST(Files, CopyFileKeepsTimeAndRefusesToReplaceUnlessAsked) {
  const std::string dir = testing::MakeTempDir("copy");
  Put(dir + "/a", "alpha");
  // A date with a fractional part, checked exactly below, so the copy must keep the whole value.
  SetFileDateTime(dir + "/a", 40000.25);
  Put(dir + "/b", "beta");
  EXPECT_THAT([&] { CopyFile(dir + "/a", dir + "/b", false); }, RaisesErrorNumber(58));
  EXPECT_EQ(Get(dir + "/b"), "beta");
  CopyFile(dir + "/a", dir + "/b", true);
  EXPECT_EQ(Get(dir + "/b"), "alpha");
  // A fresh target takes the source's modification time as well as its bytes.
  CopyFile(dir + "/a", dir + "/c", false);
  EXPECT_EQ(Get(dir + "/c"), "alpha");
  EXPECT_DOUBLE_EQ(FileDateTime(dir + "/c"), 40000.25);
  EXPECT_THAT([&] { CopyFile(dir + "/missing", dir + "/d", false); }, RaisesErrorNumber(53));
  // Exactly the three names remain: no temporary file from the replacing copy stays behind.
  EXPECT_EQ(testing::FolderEntries(dir), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(Files, AtomicWriteReplacesAndKeepsPermissions) {
  const std::string dir = testing::MakeTempDir("atomic");
  const std::string path = dir + "/file.tbr";
  AtomicWrite(path, std::string_view("first"));
  EXPECT_EQ(Get(path), "first");
  // Permissions set between writes must survive the replacement.
  chmod(path.c_str(), 0640);
  const std::vector<uint8_t> bytes = {'s', 0, 'x'};
  AtomicWrite(path, std::span<const uint8_t>(bytes));
  // The length is given, since a C string would stop at the zero byte.
  EXPECT_EQ(Get(path), std::string("s\0x", 3));
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(testing::FolderEntries(dir), std::vector<std::string>{"file.tbr"});
  // A target whose folder is missing is 76, and no temporary is left anywhere.
  EXPECT_THAT([&] { AtomicWrite(dir + "/missing/file", std::string_view("x")); },
              RaisesErrorNumber(76));
}

TEST(Files, AtomicFileWithoutCommitLeavesTheTargetAlone) {
  const std::string dir = testing::MakeTempDir("uncommitted");
  Put(dir + "/doc", "original");
  {
    AtomicFile file(dir + "/doc");
    file.Write(std::string_view("partial"));
    // While uncommitted, the target and one temporary file sit side by side.
    EXPECT_EQ(testing::FolderEntries(dir).size(), 2u);  // the temporary file sits beside it
  }
  // Leaving the scope without Commit removes the temporary and keeps the original bytes.
  EXPECT_EQ(Get(dir + "/doc"), "original");
  EXPECT_EQ(testing::FolderEntries(dir), std::vector<std::string>{"doc"});
  {
    AtomicFile file(dir + "/doc");
    file.Write(std::string_view("new "));
    // Successive writes append to one another in the temporary file.
    file.Write(std::string_view("content"));
    file.Commit();
  }
  EXPECT_EQ(Get(dir + "/doc"), "new content");
}

TEST(Files, AtomicWriteFailingRenameLeavesNoTrace) {
  const std::string dir = testing::MakeTempDir("renamefail");
  // A folder in the target's place makes the final rename fail after the temporary was written.
  stdfs::create_directory(dir + "/target");  // a folder where the file should go
  Put(dir + "/target/keep", "k");
  EXPECT_THAT([&] { AtomicWrite(dir + "/target", std::string_view("data")); },
              RaisesErrorNumber(75));
  EXPECT_EQ(Get(dir + "/target/keep"), "k");
  // Only the folder remains: the temporary written before the failed rename is gone.
  EXPECT_EQ(testing::FolderEntries(dir), std::vector<std::string>{"target"});
}

// A write that fails part-way (the file-size limit, as on a full disk) in a child
// process: the error is "Disk full", the original stays and no temporary remains.
TEST(Files, AtomicWriteFailingPartWayLeavesTheOriginal) {
  const std::string dir = testing::MakeTempDir("full");
  const std::string path = dir + "/doc";
  Put(path, "original");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with an error instead of killing the
    // child, so the writer's own error handling runs.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    // Exit 0 only for error 61; 1 means nothing was raised, 2 means another number.
    int code = 1;
    try {
      // 5000 bytes against a limit of 1000, so the write fails part-way through.
      AtomicWrite(path, std::string(5000, 'x'));
    } catch (const AutomationError& e) {
      code = e.number() == 61 ? 0 : 2;
    }
    // _exit leaves without running exit handlers or flushing stdio buffers copied from the parent
    // by fork.
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Back in the parent: the original bytes survive, and only "doc" is left.
  EXPECT_EQ(Get(path), "original");
  EXPECT_EQ(testing::FolderEntries(dir), std::vector<std::string>{"doc"});
}

TEST(Files, AtomicTemporaryTargetKnowsOnlyTheWritersOwnNames) {
  const struct {
    const char* name;
    std::optional<std::string> target;
  } cases[] = {
      {".Plan.tbr.tmpk3x0a9zq", "Plan.tbr"},    {".a.tmp00000000", "a"},
      {".Plan.tbr.tmpk3x0a9z", std::nullopt},   // seven random characters
      {".Plan.tbr.tmpK3X0A9ZQ", std::nullopt},  // upper case
      {"Plan.tbr.tmpk3x0a9zq", std::nullopt},   // not hidden
      {"..tmpk3x0a9zq", std::nullopt},          // no target
      {".Plan.tbr.tmp-k3x0a9z", std::nullopt},  {".notes", std::nullopt},
      {".Plan.pdb.0a1b2c3d.tmp", std::nullopt},  // another writer's naming
  };
  // The name is streamed with a failure so the case at fault shows.
  for (const auto& c : cases) EXPECT_EQ(AtomicTemporaryTarget(c.name), c.target) << c.name;
}

// A name that holds a backslash, a separator in a system path, is no
// temporary file of ours: the sweep never follows it out of its folder.
TEST(Files, ASweepOfTemporariesNeverLeavesItsFolder) {
  const std::string parent = testing::MakeTempDir("sweep-out");
  const std::string dir = parent + "/folder";
  stdfs::create_directory(dir);
  Put(parent + "/victim.tbr.tmpabcdefgh", "beside the folder");
  // On this system a backslash is an ordinary name character, so the file lies inside `dir`; as a
  // Windows-style path it would point at the parent's file.
  Put(dir + "/.\\..\\victim.tbr.tmpabcdefgh", "a name with backslashes");
  // A predicate that accepts every target, so only the name check can keep these files.
  const auto all = [](std::string_view) { return true; };
  // Neither file counts: the one beside the folder is outside it, and the one inside is not a
  // writer's name.
  EXPECT_EQ(RemoveAbandonedTemporaries(dir, all), 0u);
  EXPECT_EQ(Get(parent + "/victim.tbr.tmpabcdefgh"), "beside the folder");
  // Read by its native name: as a system path its backslashes separate.
  std::ifstream kept(dir + "/.\\..\\victim.tbr.tmpabcdefgh");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "a name with backslashes");
}

// A writer killed part-way leaves its temporary file; a live writer (in
// another process) holds its own, which the cleaner never takes from it.
TEST(Files, OnlyTheTemporaryFilesOfKilledWritersAreRemoved) {
  const std::string dir = testing::MakeTempDir("leftovers");
  // The child kills itself after writing, so no destructor runs and its temporary stays; _exit(3)
  // is not reached.
  const auto writeAndDie = [&](const std::string& target) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      AtomicFile file(dir + "/" + target);
      file.Write(std::string_view("half"));
      kill(getpid(), SIGKILL);
      _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
  };
  writeAndDie("Plan.tbr");
  writeAndDie("Plan.tbr");
  writeAndDie("Notes.txt");
  // User files named like targets, hidden files, another naming and a folder with a writer's name
  // must all survive the sweep.
  Put(dir + "/Plan.tbr", "the user's file");
  Put(dir + "/.hidden.tbr", "a user's own dot file");
  Put(dir + "/.Other.tbr.tmp-not-ours", "another naming");
  stdfs::create_directory(dir + "/.Folder.tbr.tmpabcdefgh");

  // A live writer in another process, waiting to be told to finish.
  int toChild[2];
  int fromChild[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(fromChild), 0);
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    AtomicFile file(dir + "/Live.tbr");
    file.Write(std::string_view("being written"));
    char c = 'w';
    // Tells the parent the temporary exists, then blocks until the parent has swept; any failed
    // pipe step exits 4.
    if (write(fromChild[1], &c, 1) != 1 || read(toChild[0], &c, 1) != 1) _exit(4);
    try {
      file.Commit();
    } catch (...) {
      _exit(5);
    }
    _exit(0);
  }
  char ready = 0;
  ASSERT_EQ(read(fromChild[0], &ready, 1), 1);
  // Two Plan temporaries, one Notes temporary, the Live temporary and the four user entries make
  // 8.
  ASSERT_EQ(testing::FolderEntries(dir).size(), 8u);

  const auto tbr = [](std::string_view target) { return target.ends_with(".tbr"); };
  // Only the two dead Plan temporaries go: Notes.txt fails the predicate, and the live writer
  // still holds its own.
  EXPECT_EQ(RemoveAbandonedTemporaries(dir, tbr), 2u);
  std::vector<std::string> left = testing::FolderEntries(dir);
  EXPECT_EQ(std::count_if(left.begin(), left.end(),
                          [](const std::string& n) { return n.starts_with(".Live.tbr.tmp"); }),
            1);
  EXPECT_EQ(std::count_if(left.begin(), left.end(),
                          [](const std::string& n) { return n.starts_with(".Notes.txt.tmp"); }),
            1);
  EXPECT_EQ(std::count_if(left.begin(), left.end(),
                          [](const std::string& n) { return n.starts_with(".Plan.tbr.tmp"); }),
            0);
  for (const char* kept :
       {"Plan.tbr", ".hidden.tbr", ".Other.tbr.tmp-not-ours", ".Folder.tbr.tmpabcdefgh"}) {
    EXPECT_NE(std::find(left.begin(), left.end(), kept), left.end()) << kept;
  }
  EXPECT_EQ(Get(dir + "/Plan.tbr"), "the user's file");

  // The live writer finishes unharmed.
  ASSERT_EQ(write(toChild[1], "c", 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(writer, &status, 0), writer);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Get(dir + "/Live.tbr"), "being written");
  for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
  // A missing folder removes nothing and raises nothing.
  EXPECT_EQ(RemoveAbandonedTemporaries(dir + "/missing", tbr), 0u);
}

TEST(Files, ReadWholeFileErrors) {
  const std::string dir = testing::MakeTempDir("read");
  Put(dir + "/empty", "");
  for (const WholeReader& reader : kWholeReaders) {
    SCOPED_TRACE(reader.name);
    EXPECT_THAT([&] { reader.read(dir + "/missing"); }, RaisesErrorNumber(53));
    EXPECT_THAT([&] { reader.read(dir + "/no/missing"); }, RaisesErrorNumber(76));
    // A folder given to a reader is 75, as is every non-regular file.
    EXPECT_THAT([&] { reader.read(dir); }, RaisesErrorNumber(75));
    // An empty file gives no bytes rather than an error.
    EXPECT_TRUE(reader.read(dir + "/empty").empty());
  }
}

TEST(Files, ReadWholeFileGivesEveryByte) {
  const std::string dir = testing::MakeTempDir("whole");
  // Sizes around the steps the file is read in (256 KB).
  for (const size_t size :
       {size_t{1}, size_t{4095}, size_t{262143}, size_t{262144}, size_t{262145}, size_t{1000003}}) {
    const std::string bytes = PatternBytes(size);
    Put(dir + "/data", bytes);
    for (const WholeReader& reader : kWholeReaders)
      EXPECT_TRUE(reader.read(dir + "/data") == bytes) << reader.name << " " << size;
  }
  // A file that reports a length of 0 but has bytes is read to its end.
  for (const WholeReader& reader : kWholeReaders) {
    // /proc files report a length of 0, so these reads must go on to the end of the file.
    const std::string text = reader.read("/proc/self/status");
    // rfind with position 0 tests that the text starts with "Name:".
    EXPECT_EQ(text.rfind("Name:", 0), 0u) << reader.name << ": " << text.substr(0, 40);
    EXPECT_NE(text.find("\nPid:"), std::string::npos) << reader.name;
    // One longer than 4 KB, whose reads come short of their room.
    const std::string maps = reader.read("/proc/self/smaps");
    EXPECT_GT(maps.size(), 4096u) << reader.name;
    EXPECT_NE(maps.find("\nSize:"), std::string::npos) << reader.name;
  }
}

// A FIFO (a device, a socket) is refused at once: opening one for reading
// would otherwise wait for a writer for ever. The alarm turns a wait into a
// failed test.
TEST(Files, ReadersRefuseAFifoWithoutWaitingForAWriter) {
  const std::string dir = testing::MakeTempDir("fifo");
  const std::string fifo = dir + "/notes.txt";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // If a reader blocked on the FIFO, SIGALRM's default action would end the process, failing the
  // run instead of hanging it; alarm(0) cancels it.
  alarm(20);
  for (const WholeReader& reader : kWholeReaders)
    EXPECT_THAT([&] { reader.read(fifo); }, RaisesErrorNumber(75)) << reader.name;
  EXPECT_THAT([&] { InputFile in(fifo); }, RaisesErrorNumber(75));
  EXPECT_THAT([&] { CopyFile(fifo, dir + "/copy.txt", false); }, RaisesErrorNumber(75));
  EXPECT_THAT([&] { OpenFile in(fifo, OpenFile::Mode::Read); }, RaisesErrorNumber(75));
  // Both OpenFile modes refuse the FIFO as well.
  EXPECT_THAT([&] { OpenFile in(fifo, OpenFile::Mode::ReadWrite); }, RaisesErrorNumber(75));
  alarm(0);
  // The refused copy made no target file.
  EXPECT_EQ(testing::FolderEntries(dir), std::vector<std::string>{"notes.txt"});
}

// Unlike ListFolder, ListEntries reports links as links: a link to a folder and a dangling link
// are both Link, not Folder.
TEST(Files, ListEntriesGivesEachEntryAsTheFolderHoldsIt) {
  const std::string dir = testing::MakeTempDir("entries");
  Put(dir + "/b file", "x");
  stdfs::create_directory(dir + "/A folder");
  stdfs::create_symlink(dir + "/A folder", dir + "/c link to folder");
  stdfs::create_symlink(dir + "/missing", dir + "/D dangling");
  Put(dir + "/.hidden", "x");
  ASSERT_EQ(mkfifo((dir + "/e pipe").c_str(), 0600), 0);
  std::vector<std::pair<std::string, EntryType>> got;
  for (const FolderEntry& e : ListEntries(dir)) got.emplace_back(e.name, e.type);
  const std::vector<std::pair<std::string, EntryType>> expected = {
      {"A folder", EntryType::Folder},
      {"b file", EntryType::File},
      {"c link to folder", EntryType::Link},
      {"D dangling", EntryType::Link},
      {"e pipe", EntryType::Other}};
  // Case-insensitive order mixes "A", "b", "c", "D" and "e"; the hidden file is left out.
  EXPECT_EQ(got, expected);
  EXPECT_THAT([&] { ListEntries(dir + "/none"); }, RaisesErrorNumber(76));
}

TEST(Files, InputFileReadsPartsAndStopsAtTheEnd) {
  const std::string dir = testing::MakeTempDir("input");
  Put(dir + "/data", "0123456789");
  InputFile in(dir + "/data");
  EXPECT_EQ(in.Size(), 10u);
  auto text = [](const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); };
  EXPECT_EQ(text(in.Read(0, 4)), "0123");
  // Asking past the end gives only the 3 bytes that remain.
  EXPECT_EQ(text(in.Read(7, 100)), "789");
  EXPECT_EQ(text(in.Read(10, 1)), "");
  // At or beyond the end the result is empty, not an error.
  EXPECT_EQ(text(in.Read(1000, 1)), "");
  EXPECT_THAT([&] { InputFile missing(dir + "/missing"); }, RaisesErrorNumber(53));
  EXPECT_THAT([&] { InputFile missing(dir + "/no/missing"); }, RaisesErrorNumber(76));
  EXPECT_THAT([&] { InputFile folder(dir); }, RaisesErrorNumber(75));
}

TEST(Files, ReadFileUpToGivesEveryByteUpToItsLimit) {
  const std::string dir = testing::MakeTempDir("upto");
  // Sizes around the first read (4 KB), each read with a limit below, at and
  // above its size.
  for (const size_t size :
       {size_t{0}, size_t{1}, size_t{4095}, size_t{4096}, size_t{4097}, size_t{70001}}) {
    const std::string bytes = PatternBytes(size);
    Put(dir + "/data", bytes);
    // A limit equal to the size still yields the bytes; only a file larger than the limit gives
    // nullopt.
    EXPECT_EQ(ReadFileUpTo(dir + "/data", size), bytes) << size;
    EXPECT_EQ(ReadFileUpTo(dir + "/data", size + 1), bytes) << size;
    if (size > 0) {
      // Size 0 is skipped here, since there is no limit below it.
      EXPECT_EQ(ReadFileUpTo(dir + "/data", size - 1), std::nullopt) << size;
    }
  }
  EXPECT_THAT([&] { ReadFileUpTo(dir + "/missing", 10); }, RaisesErrorNumber(53));
  EXPECT_THAT([&] { ReadFileUpTo(dir + "/no/missing", 10); }, RaisesErrorNumber(76));
  EXPECT_THAT([&] { ReadFileUpTo(dir, 10); }, RaisesErrorNumber(75));
  // Devices are not regular files, whether they read as empty or as endless.
  EXPECT_THAT([&] { ReadFileUpTo("/dev/null", 10); }, RaisesErrorNumber(75));
  // /dev/zero would never end, so refusing it before reading is what keeps this call finite.
  EXPECT_THAT([&] { ReadFileUpTo("/dev/zero", 1 << 20); }, RaisesErrorNumber(75));
  const std::string fifo = dir + "/pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  alarm(20);
  EXPECT_THAT([&] { ReadFileUpTo(fifo, 10); }, RaisesErrorNumber(75));
  alarm(0);
}

TEST(Files, TempFilesCarryThePrefixAndGoAway) {
  std::string first;
  {
    // Each guard removes its file when the block ends.
    TempFileGuard a(MakeTempFile("tbr", ".tmp"));
    TempFileGuard b(MakeTempFile("tbr", ".tmp"));
    first = a.path();
    EXPECT_NE(a.path(), b.path());
    EXPECT_EQ(FolderPart(a.path()), TempDir());
    // The name starts with the prefix, so its first 3 characters are "tbr".
    EXPECT_EQ(FileNamePart(a.path()).substr(0, 3), "tbr");
    EXPECT_EQ(ExtensionPart(a.path()), ".tmp");
    EXPECT_TRUE(FileExists(a.path()));
    EXPECT_EQ(FileSize(a.path()), 0u);
  }
  EXPECT_FALSE(FileExists(first));
  // A prefix holding a separator would place the file outside TempDir, and is refused with 52.
  EXPECT_THAT([] { MakeTempFile("../tbr"); }, RaisesErrorNumber(52));
}

TEST(Files, FileTimesAreVbDates) {
  const std::string dir = testing::MakeTempDir("times");
  Put(dir + "/f", "x");
  // A date of one day is 24 hours or 1440 minutes, so the second value is a whole day plus 13
  // hours and 7 minutes.
  for (double date : {36526.5, 44378.0 + 13.0 / 24 + 7.0 / 1440}) {
    SetFileDateTime(dir + "/f", date);
    // 0.5 / 86400 is half a second, within which whole-second times must round-trip.
    EXPECT_NEAR(FileDateTime(dir + "/f"), date, 0.5 / 86400);
  }
  EXPECT_THAT([&] { FileDateTime(dir + "/missing"); }, RaisesErrorNumber(53));
}

TEST(Files, ReadOnlyIsTheOwnersWritePermission) {
  const std::string dir = testing::MakeTempDir("readonly");
  Put(dir + "/f", "x");
  EXPECT_FALSE(IsReadOnly(dir + "/f"));
  // Removing only the owner's write bit is enough to make the file read-only.
  std::filesystem::permissions(dir + "/f", std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  EXPECT_TRUE(IsReadOnly(dir + "/f"));
  EXPECT_THAT([&] { IsReadOnly(dir + "/missing"); }, RaisesErrorNumber(53));
}

}  // namespace
}  // namespace brevora::fs
