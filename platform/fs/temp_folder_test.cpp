// Temporary folders: their name, the move out of one, what goes with them, and
// the removal of the leftovers of a name (and of nothing else).
#include "platform/fs/temp_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/error/error.h"
#include "platform/fs/file_error.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "testing/caught_error.h"
#include "testing/temp_home.h"

namespace brevora::fs {
namespace {

using ::brevora::testing::ErrorOf;
using ::brevora::testing::RaisesErrorNumber;
namespace stdfs = std::filesystem;

// Writes `content` as raw bytes; the stream closes, and the file is complete, at the end of the
// statement.
void Put(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// Reads the whole file as bytes; a missing file gives an empty string.
std::string Get(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every kind of temporary folder: where it is made, its name, its mode, and
// that it goes with everything in it.
TEST(TempFolder, IsAPrivateFolderThatGoesWithItsContent) {
  const std::string folder = testing::MakeTempDir("category");
  const std::string tmp = NativePath(TempDir());
  // Each case pairs options with the parent the folder must be made in and a pattern for its last
  // name.
  const struct {
    TempFolder::Options options;
    std::string parent;  // native, ending with '/'
    const char* name;    // a regular expression
  } cases[] = {
      {{.prefix = "DOC"}, tmp, "DOC[a-z0-9]{6}"},
      {{.where = folder, .prefix = "hotsync.new-"}, folder + "/", "hotsync\\.new-[a-z0-9]{6}"},
      {{.where = folder + "/", .prefix = "import", .scratch = true},
       folder + "/",
       "\\.import-[a-z0-9]{6}\\.scratch"},
  };
  // Each folder lives in an inner scope, so its removal can be checked right after.
  for (const auto& c : cases) {
    std::string made;
    {
      const TempFolder temp(c.options);
      made = temp.Path();
      ASSERT_TRUE(made.starts_with(c.parent) && made.ends_with("/")) << made;
      // The parent and the trailing separator are cut away; the third case gives `where` its own
      // trailing separator and still expects a single one between parent and name.
      EXPECT_THAT(made.substr(c.parent.size(), made.size() - c.parent.size() - 1),
                  ::testing::MatchesRegex(c.name));
      EXPECT_EQ(TempFolder::IsScratchName(made), c.options.scratch) << made;
      struct stat st {};
      ASSERT_EQ(stat(made.c_str(), &st), 0);
      // 07777 keeps only the permission and special bits; the folder must be open to its owner
      // alone.
      EXPECT_EQ(st.st_mode & 07777, 0700u);
      // The writers work inside it as anywhere else.
      AtomicWrite(made + "Budget.tbr", std::string_view("2budget"));
      // A copy, a nested folder and a picture give the destructor a tree, not just an empty
      // folder, to remove.
      CopyFile(made + "Budget.tbr", made + "Copy.tbr", false);
      stdfs::create_directories(made + "img/deep");
      Put(made + "img/deep/picture.png", "png");
      EXPECT_EQ(Get(made + "Copy.tbr"), "2budget");
    }
    EXPECT_FALSE(stdfs::exists(made)) << made;
  }
  // Nothing made by any case, work files included, remains in the shared folder.
  EXPECT_TRUE(testing::FolderEntries(folder).empty());
}

TEST(TempFolder, AKeptFolderStays) {
  const std::string folder = testing::MakeTempDir("data");
  std::string made;
  {
    TempFolder temp({.where = folder, .prefix = "hotsync.new-"});
    Put(temp.Path() + "users.txt", "1\tExample\tExample\n");
    // The folder is moved to its final name; Keep then stops the destructor from touching the old
    // path.
    RenameNoReplace(temp.Path(), folder + "/hotsync");
    temp.Keep();
    made = temp.Path();
  }
  // The old name is gone because the folder was moved, and the moved content is intact.
  EXPECT_FALSE(stdfs::exists(made));
  EXPECT_EQ(Get(folder + "/hotsync/users.txt"), "1\tExample\tExample\n");
}

TEST(TempFolder, BadOptionsAndMissingFoldersRaise) {
  const std::string folder = testing::MakeTempDir("category");
  const struct {
    TempFolder::Options options;
    int32_t number;
  } cases[] = {
      {{.where = folder, .prefix = "im/port", .scratch = true}, 5},
      {{.where = folder, .prefix = "", .scratch = true}, 5},
      {{.where = folder, .prefix = "seventeen-letters", .scratch = true}, 5},
      {{.where = folder, .prefix = "a\\b"}, 5},
      {{.where = folder, .prefix = "line\nend"}, 5},
      {{.where = folder + "/none", .prefix = "import", .scratch = true}, 76},
      {{.where = folder + "/none", .prefix = "DOC"}, 76},
  };
  for (const auto& c : cases) {
    // Each bad option raises its number; the same options then make RemoveLeftovers find nothing
    // rather than raise.
    EXPECT_THAT([&] { TempFolder bad(c.options); }, RaisesErrorNumber(c.number))
        << c.options.prefix;
    EXPECT_EQ(TempFolder::RemoveLeftovers(c.options), 0);
  }
  EXPECT_TRUE(testing::FolderEntries(folder).empty());
}

// A system temporary folder ($TMPDIR) that can't be used: a temporary folder
// or file made there fails with the number of the file error, as before, and
// a text that names the folder, so that the user can tell what is wrong.
TEST(TempFolder, ABadSystemTemporaryFolderIsNamed) {
  const std::string base = testing::MakeTempDir("tmpdirs");
  Put(base + "/a-file", "not a folder");
  const std::string readOnly = base + "/read-only";
  stdfs::create_directory(readOnly);
  // Owner read and execute only: the folder can be listed, but nothing can be made in it.
  stdfs::permissions(readOnly, stdfs::perms::owner_read | stdfs::perms::owner_exec);
  const struct {
    const char* what;
    std::string tmpdir;
    int32_t number;
    const char* text;
  } cases[] = {
      {"missing", base + "/missing", 76, "Path not found"},
      {"a file", base + "/a-file", 76, "Path not found"},
      {"read-only", readOnly, 70, "Permission denied"},
  };
  for (const auto& c : cases) {
    // The superuser writes into a read-only folder all the same.
    if (c.number == 70 && geteuid() == 0) continue;
    // Each case points the system temporary folder at the unusable path, and both makers below use
    // it.
    setenv("TMPDIR", c.tmpdir.c_str(), 1);
    // The text names the folder with a trailing separator, followed by the plain file-error text.
    const std::string expected =
        "The temporary folder '" + c.tmpdir + "/' can't be used: " + c.text;
    // A temporary folder and a temporary file must fail alike.
    for (const auto& make : std::vector<std::function<void()>>{
             [] { TempFolder folder({.prefix = "DOC"}); }, [] { MakeTempFile("tbr"); }}) {
      const AutomationError e = ErrorOf(make);
      EXPECT_EQ(e.number(), c.number) << c.what;
      EXPECT_EQ(e.source(), "") << c.what;
      EXPECT_EQ(e.description(), expected) << c.what;
    }
  }
  // A folder the caller names is the caller's to tell: the file error alone.
  const AutomationError e =
      ErrorOf([&] { TempFolder folder({.where = base + "/missing", .prefix = "DOC"}); });
  EXPECT_EQ(e.number(), 76);
  EXPECT_EQ(e.description(), "Path not found");
  // The read-only folder stays empty: no attempt left anything in it.
  EXPECT_EQ(testing::FolderEntries(readOnly), std::vector<std::string>{});
}

// What writes into the system temporary folder alone (WritingToTempFolder)
// and fails on a full disk, however deeply the failure was wrapped, names the
// folder; any other failure passes as it was raised, and a result as it came.
TEST(TempFolder, AFullDiskInWhatIsWrittenThereIsTheFolders) {
  const std::string tmpdir = testing::MakeTempDir("system-tmp");
  setenv("TMPDIR", tmpdir.c_str(), 1);
  // With no failure, the callable's result passes through unchanged.
  EXPECT_EQ(WritingToTempFolder([] { return 7; }), 7);
  const AutomationError full = RuntimeError(61);
  // The disk-full error is wrapped twice, to show that the depth of wrapping doesn't matter.
  const AutomationError wrapped = WrapAlways(
      WrapOnce(full, "Picture.Save", "Could not save the picture."), "Open", "Could not open.");
  // Bare or wrapped, the result is number 61 with the folder's text and an empty source.
  for (const AutomationError& raised : {full, wrapped}) {
    const AutomationError e = ErrorOf([&] { WritingToTempFolder([&] { throw raised; }); });
    EXPECT_EQ(e.number(), 61) << raised.description();
    EXPECT_EQ(e.source(), "");
    EXPECT_EQ(e.description(), "The temporary folder '" + tmpdir + "/' can't be used: Disk full");
  }
  // A different error, wrapped once, must come out with its number, source and text unchanged.
  const AutomationError other =
      WrapAlways(RuntimeError(53), "Presentation.OpenFromDisk", "Could not open Presentation.");
  const AutomationError e = ErrorOf([&] { WritingToTempFolder([&] { throw other; }); });
  EXPECT_EQ(e.number(), other.number());
  EXPECT_EQ(e.source(), other.source());
  EXPECT_EQ(e.description(), other.description());
}

TEST(TempFolder, MoveOutReplacesOnlyWhenAsked) {
  const std::string folder = testing::MakeTempDir("category");
  Put(folder + "/Old.tbr", "2old");
  // The scratch folder sits next to the targets, since MoveOut needs them on the same file system.
  const TempFolder scratch({.where = folder, .prefix = "import", .scratch = true});
  Put(scratch.Path() + "New.tbr", "1new");
  // No target exists yet, so the move without replace succeeds.
  scratch.MoveOut("New.tbr", folder + "/New.tbr", false);
  EXPECT_EQ(Get(folder + "/New.tbr"), "1new");

  Put(scratch.Path() + "Old.tbr", "1newer");
  // Without replace, an existing target raises 58 and keeps its old content.
  EXPECT_THAT([&] { scratch.MoveOut("Old.tbr", folder + "/Old.tbr", false); },
              RaisesErrorNumber(58));
  EXPECT_EQ(Get(folder + "/Old.tbr"), "2old");
  scratch.MoveOut("Old.tbr", folder + "/Old.tbr", true);
  EXPECT_EQ(Get(folder + "/Old.tbr"), "1newer");
  // Every file moved out, including the one first refused, leaves the scratch folder empty.
  EXPECT_TRUE(testing::FolderEntries(scratch.Path()).empty());
  // A missing source raises 53 even with replace.
  EXPECT_THAT([&] { scratch.MoveOut("Gone.tbr", folder + "/Gone.tbr", true); },
              RaisesErrorNumber(53));
  // A name that reaches outside the folder is refused before anything is opened.
  EXPECT_THAT([&] { scratch.MoveOut("../Old.tbr", folder + "/x.tbr", true); },
              RaisesErrorNumber(52));
}

TEST(TempFolder, LeftoversOfItsNameAreRemovedAndNothingElse) {
  const std::string folder = testing::MakeTempDir("category");
  const std::string elsewhere = testing::MakeTempDir("elsewhere");
  Put(elsewhere + "/keep.tbr", "2keep");
  // A leftover with nested content; it and .import-zzzzzz.scratch are the only scratch leftovers
  // of tag import.
  stdfs::create_directories(folder + "/.import-abc123.scratch/img");
  Put(folder + "/.import-abc123.scratch/img/slide.png", "png");
  stdfs::create_directories(folder + "/.import-zzzzzz.scratch");
  // A file and a symbolic link of a matching name must stay.
  Put(folder + "/.import-file00.scratch", "a file");
  stdfs::create_directory_symlink(elsewhere, folder + "/.import-link00.scratch");
  // Another tag, a five-character random part and a missing suffix don't match.
  stdfs::create_directories(folder + "/.other-abc123.scratch");
  stdfs::create_directories(folder + "/.import-abc12.scratch");
  stdfs::create_directories(folder + "/.import-abc123");
  // The only plain leftover: hotsync.new-mine is too short and hotsync.new-link00 is a link.
  stdfs::create_directories(folder + "/hotsync.new-k1lled/Example");
  stdfs::create_directories(folder + "/hotsync.new-mine");
  stdfs::create_directory_symlink(elsewhere, folder + "/hotsync.new-link00");
  stdfs::create_directories(folder + "/Business");
  Put(folder + "/Budget.tbr", "2budget");

  // Two scratch folders match; the file, the link and the near misses stay.
  EXPECT_EQ(TempFolder::RemoveLeftovers({.where = folder, .prefix = "import", .scratch = true}), 2);
  EXPECT_EQ(TempFolder::RemoveLeftovers({.where = folder, .prefix = "hotsync.new-"}), 1);
  EXPECT_EQ(
      testing::FolderEntries(folder),
      (std::vector<std::string>{".import-abc12.scratch", ".import-abc123", ".import-file00.scratch",
                                ".import-link00.scratch", ".other-abc123.scratch", "Budget.tbr",
                                "Business", "hotsync.new-link00", "hotsync.new-mine"}));
  // The removal never reached through the link into the folder it points at.
  EXPECT_EQ(Get(elsewhere + "/keep.tbr"), "2keep");
  // A missing `where` removes nothing and raises nothing.
  EXPECT_EQ(
      TempFolder::RemoveLeftovers({.where = folder + "/none", .prefix = "import", .scratch = true}),
      0);
}

TEST(TempFolder, NamesOfScratchFolders) {
  const struct {
    const char* path;
    bool scratch;
  } cases[] = {
      {"/home/u/tabrel/Unfiled/.import-abc123.scratch", true},
      {"/home/u/tabrel/Unfiled/.import-abc123.scratch/", true},
      {".x-ABC123.scratch", true},
      {"/home/u/tabrel/Unfiled", false},
      {"/home/u/.import-abc12.scratch", false},
      {"/home/u/import-abc123.scratch", false},
      {"/home/u/.import-abc123", false},
      {"/home/u/.-abc123.scratch", false},
      {"/home/u/.im port-abc123.scratch", false},
      {"/home/u/.import-abc1?3.scratch", false},
      {"", false},
  };
  // A trailing separator is ignored, a bare name works without a folder, and upper-case letters
  // count in the random part. An empty tag, a space, a '?', a missing dot, a missing suffix or a
  // five-character part each fail.
  for (const auto& c : cases) EXPECT_EQ(TempFolder::IsScratchName(c.path), c.scratch) << c.path;
}

}  // namespace
}  // namespace brevora::fs
