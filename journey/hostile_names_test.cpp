// A HotSync of the example over names that are outside input, with the real
// programs on a fresh home and without a display: handheld databases of both
// conduits named with a line break, a control character, ESC and C1 controls
// (the code page's undefined bytes), and desktop files of both conduits named
// with a tab, a control character, a line break, a backslash and C1 controls.
// The names are refused: the run ends with 3 and leaves every file of both
// sides as it was, and its log holds no control character but its line ends
// and the tabs that begin continuation lines, each name whole in a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/codepage.h"
#include "testing/handheld_folder.h"
#include "testing/run_program.h"
#include "testing/temp_home.h"

namespace brevora::journey {
namespace {

namespace fsys = std::filesystem;

using testing::FileText;
using testing::ProgramResult;
using testing::RunWithoutDisplay;

// Every file under `folder` but the HotSync log, by its path in it: its bytes.
std::map<std::string, std::string> Files(const fsys::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fsys::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().filename() != "hotsync.log")
      files[fsys::relative(entry.path(), folder).string()] = FileText(entry.path());
  }
  return files;
}

TEST(HostileNames, AreRefusedAndLoggedEachWholeInALineWithNoControlByte) {
  const fsys::path user = fsys::path(testing::TempHome()) / "hotsync" / "Example";
  const std::string device = testing::MakeTempDir("handheld");
  const std::vector<std::string> sync = {"sync", "--device", device, "--user", "Example"};
  // The first run sets up the example (no display to show the window on).
  const ProgramResult first = RunWithoutDisplay(BREVORA_PROGRAM, {});
  ASSERT_EQ(first.status, 2) << first.err;
  const ProgramResult firstSync = RunWithoutDisplay(HOTSYNC_PROGRAM, sync);
  ASSERT_EQ(firstSync.status, 0) << firstSync.err;

  struct Side {
    const char* conduit;
    const char* folder;
    const char* extension;
    std::string desktopFile;  // a file of the example, in Business
    std::string database;     // its database
  };
  const Side sides[] = {
      {"Tabulyn", "tabrel", ".tbr", "Budget.tbr", "Budget"},
      {"Scrivane", "scriv", ".scv", "Meeting Notes.scv", "Meeting Notes"},
  };
  // Names as they are, and as a line writes them.
  const std::vector<std::pair<std::string, std::string>> databases = {
      {"Ev\nil 10:00:00 OK Tabulyn", "Ev\\u000Ail 10:00:00 OK Tabulyn"},
      {"Ct\x01rl\\x", "Ct\\u0001rl\\\\x"},
      {"Esc\x1B[2Jape", "Esc\\u001B[2Jape"},
      {"C1\x8D-and\x9D", "C1\\u008D-and\\u009D"},
      {"C1\x81\x8F\x90", "C1\\u0081\\u008F\\u0090"},
  };
  const std::vector<std::pair<std::string, std::string>> files = {
      {"tab\there", "tab\\u0009here"},
      {"ctl\x01x", "ctl\\u0001x"},
      {"new\nline", "new\\u000Aline"},
      {"back\\slash", "back\\\\slash"},
      {"c1\xC2\x8Dx", "c1\\u008Dx"},
      {"u\xC2\x9DZ \xC2\x81\xC2\x8F\xC2\x90", "u\\u009DZ \\u0081\\u008F\\u0090"},
  };
  for (const Side& side : sides) {
    const fsys::path business = user / side.folder / "Business";
    const std::string bytes = FileText(business / side.desktopFile);
    ASSERT_FALSE(bytes.empty()) << side.desktopFile;
    for (const auto& [name, shown] : files)
      std::ofstream(business / (name + side.extension), std::ios::binary) << bytes;
    auto db = testing::GetDatabase(device, side.database);
    ASSERT_TRUE(db) << side.database;
    for (const auto& [name, shown] : databases) {
      // The product's own kind of database, of a name for each conduit.
      db->name = name + side.conduit[0];
      testing::PutDatabase(device, *db);
    }
  }
  const auto desktopBefore = Files(user);
  const auto deviceBefore = Files(device);

  const ProgramResult refused = RunWithoutDisplay(HOTSYNC_PROGRAM, sync);
  ASSERT_EQ(refused.status, 3) << refused.err;
  EXPECT_EQ(Files(user), desktopBefore);
  EXPECT_EQ(Files(device), deviceBefore);

  // The log, UTF-8, in the code page, whose bytes are its characters.
  const std::string log = FileText(user / "hotsync.log");
  const std::optional<std::string> cpLog = text::Utf8ToCpExact(log);
  ASSERT_TRUE(cpLog) << log;
  for (std::size_t i = 0; i < cpLog->size(); ++i) {
    const auto b = static_cast<unsigned char>((*cpLog)[i]);
    const bool continuation = b == '\t' && i > 0 && (*cpLog)[i - 1] == '\n';
    EXPECT_TRUE(!text::IsControlByte(b) || b == '\n' || continuation)
        << "byte " << int(b) << " at " << i << " of\n"
        << log;
  }
  std::vector<std::string> lines;
  std::istringstream in(log.substr(log.rfind("--- HotSync ")));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const auto logged = [&](const std::string& start) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(start) != std::string::npos;
    });
  };
  for (const Side& side : sides) {
    const std::string conduit = std::string(" Info ") + side.conduit + " - ";
    for (const auto& [name, shown] : files)
      EXPECT_TRUE(logged(conduit + shown + ": ")) << conduit + shown << "\n" << log;
    for (const auto& [name, shown] : databases)
      EXPECT_TRUE(logged(conduit + shown + side.conduit[0] + ": ")) << shown << "\n" << log;
    EXPECT_TRUE(logged(std::string(" Failed ") + side.conduit)) << log;
  }
}

}  // namespace
}  // namespace brevora::journey
