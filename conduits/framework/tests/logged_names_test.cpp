// Names in the conduit's log lines, from both sides: one table of names
// (control characters, backslashes, escapes written out, characters and bytes
// the code page lacks or that are not UTF-8), each put where every line that
// names a file, a database, a category or a linked file comes out. Every
// name is written one way: a name of printable characters other than the
// backslash as it is, each other character as an escape, so that no line
// holds a control character and no two names look alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "conduits/framework/tests/texttest_fixture.h"
#include "hotsync/conduit_api.h"
#include "hotsync/hotsync_log.h"
#include "platform/text/codepage.h"

namespace brevora::texttest {
namespace {

using testing::DesktopText;
namespace stdfs = std::filesystem;

// What the desktop side makes of a file or folder name.
enum class DesktopKind {
  Unrepresentable,  // the code page can't hold it: logged as the folder holds it
  Refused,          // the code page holds it; the name rule refuses it
  Synchronized,     // a name the handheld takes
};

struct Name {
  const char* what;
  std::string desktop;       // native: the bytes the folder holds
  std::string desktopShown;  // how the lines write it (code page)
  DesktopKind desktopKind;
  std::string handheld;       // the database's or category's name (code page)
  std::string handheldShown;  // how the lines write it
  bool handheldTaken;         // a name the desktop takes
  const char* linkShown;      // "/nowhere/<handheld>.txt" as a path in a line; null: not a line
};

const std::string kJapanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";

const Name kNames[] = {
    {"a tab", "tab\there", "tab\\u0009here", DesktopKind::Refused, "tab\there", "tab\\u0009here",
     false, "/nowhere/tab\\u0009here.txt"},
    {"0x01", "ctl\x01x", "ctl\\u0001x", DesktopKind::Refused, "ctl\x01x", "ctl\\u0001x", false,
     "/nowhere/ctl\\u0001x.txt"},
    {"an escape written out", "ctl\\u0001x", "ctl\\\\u0001x", DesktopKind::Refused, "ctl\\u0001x",
     "ctl\\\\u0001x", false, "/nowhere/ctl/u0001x.txt"},
    {"ESC", "esc\x1B[31m", "esc\\u001B[31m", DesktopKind::Refused, "esc\x1B[31m", "esc\\u001B[31m",
     false, "/nowhere/esc\\u001B[31m.txt"},
    {"a newline", "new\nline", "new\\u000Aline", DesktopKind::Refused, "new\nline",
     "new\\u000Aline", false, nullptr},
    {"a backslash", "back\\slash", "back\\\\slash", DesktopKind::Refused, "back\\slash",
     "back\\\\slash", false, "/nowhere/back/slash.txt"},
    {"\\u0041 written out", "lit\\u0041", "lit\\\\u0041", DesktopKind::Refused, "lit\\u0041",
     "lit\\\\u0041", false, "/nowhere/lit/u0041.txt"},
    // On the handheld, the same bytes are code-page characters it shows.
    {"Japanese", kJapanese, "\\u65E5\\u672C\\u8A9E", DesktopKind::Unrepresentable, kJapanese,
     kJapanese, true, "/nowhere/\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt"},
    {"a byte that is not UTF-8", "byte\xFF", "byte\\xFF", DesktopKind::Unrepresentable, "byte\xFF",
     "byte\xFF", true, "/nowhere/byte\xFF.txt"},
    // A C1 control the code page keeps (its undefined byte 0x9D): a control
    // character as the others, refused on both sides.
    {"a C1 control", "c1\xC2\x9D", "c1\\u009D", DesktopKind::Refused, "c1\x9D", "c1\\u009D", false,
     "/nowhere/c1\\u009D.txt"},
    // The code page's letters beside those bytes (0x80, 0x8A, 0x9F): a name
    // both sides take, as it is in the lines of files that are synchronized.
    {"letters among the C1 bytes", "\xE2\x82\xAC\xC5\xA0\xC5\xB8", "\x80\x8A\x9F",
     DesktopKind::Synchronized, "\x80\x8A\x9F", "\x80\x8A\x9F", true, "/nowhere/\x80\x8A\x9F.txt"},
};

class LoggedNames : public testing::TextTest {
 protected:
  // A fresh desktop and handheld after a completed first run.
  void Fresh() {
    session_.reset();
    stdfs::remove_all(desktop_);
    stdfs::remove_all(device_);
    stdfs::create_directories(device_);
    stdfs::create_directories(desktop_ + "Unfiled");
    Run(kSyncTypeSynchronize);
    ASSERT_EQ(LogActivities().back(), kLogConduitDone) << ::testing::PrintToString(LogTexts());
    ClearLog();
  }
};

TEST_F(LoggedNames, EveryLineWritesANameOneWay) {
  const std::string unrepresentable =
      ": this name has characters the handheld can't hold (written here as \\u and \\x codes) -- "
      "left as it is.";
  for (const Name& n : kNames) {
    SCOPED_TRACE(n.what);
    Fresh();
    // Desktop files: one in step with the handheld's, one whose header can't
    // be read, a new one, one with bad data; a category folder; a file
    // linked to an office file of the name.
    PutDesktop("Business", n.desktop, DesktopText("both", true));
    PutDesktop("Business", n.desktop + "h", "no header at all");
    PutDesktop("Business", n.desktop + "d", DesktopText("new", true));
    PutDesktop("Business", n.desktop + "z", DesktopText(std::string("a\0b", 3), true));
    PutDesktop(n.desktop, "Plan", DesktopText("plan", true));
    if (n.linkShown)
      PutDesktop("Business", "Linked",
                 DesktopText("linked", true, "link 0 0 0 /nowhere/" + n.handheld + ".txt"));
    // Handheld databases: the one of the desktop file's name, a new one, one
    // set to server sync; a category.
    PutHandheld(n.handheld, {kBusiness, true, false, "both"});
    PutHandheld(n.handheld + "p", {kBusiness, true, false, "new"});
    PutHandheld(n.handheld + "s", {kBusiness, true, true, "server"});
    AddHandheldCategory(5, n.handheld);
    Run(kSyncTypeSynchronize);

    std::vector<std::string> expected;
    const std::string& d = n.desktopShown;
    switch (n.desktopKind) {
      case DesktopKind::Unrepresentable:
        for (const char* x : {"", "h", "d", "z"}) expected.push_back(d + x + unrepresentable);
        expected.push_back("The folder " + d + unrepresentable);
        break;
      case DesktopKind::Refused:
        // (The file of the handheld database's name is left with it.)
        for (const char* x : {"h", "d", "z"})
          expected.push_back(d + x +
                             ": this name can't be a handheld database name -- left as it is.");
        expected.push_back("The folder " + d +
                           " can't be a handheld category -- it was left as it is.");
        break;
      case DesktopKind::Synchronized:
        // The table's names that both sides take are the same on both.
        expected.push_back(d + " modified on desktop and device.  Device overwriting desktop.");
        expected.push_back("Could not read header for:" + d + "h");
        expected.push_back("Copy " + d + "d to Device.");
        expected.push_back(d + "z: " + desktop_ + "Business/" + d +
                           "z.ttx, line 4: a NUL byte in the text.");
        break;
    }
    const std::string& h = n.handheldShown;
    if (n.handheldTaken) {
      if (n.desktopKind != DesktopKind::Synchronized) expected.push_back("Copy " + h + " to PC.");
      expected.push_back("Copy " + h + "p to PC.");
      expected.push_back("Skipped workbook '" + h + "s' because set to server sync");
    } else {
      for (const char* x : {"", "p", "s"}) {
        expected.push_back(h + x +
                           ": this name can't be a desktop file name -- please rename it on the "
                           "handheld.");
      }
      expected.push_back("The category " + h +
                         " can't be a desktop folder -- it was left as it is.");
    }
    if (n.linkShown)
      expected.push_back("Linked file '" + std::string(n.linkShown) + "' was not found.");

    const std::vector<std::string> log = LogTexts();
    for (const std::string& line : expected) {
      EXPECT_NE(std::find(log.begin(), log.end(), "TextTest - " + line), log.end())
          << line << "\n"
          << ::testing::PrintToString(log);
    }
    // No control character: C0, DEL, and the C1 controls the code page keeps.
    for (const std::string& line : log) {
      EXPECT_FALSE(text::HoldsControlCharacter(line)) << ::testing::PrintToString(line);
    }
    ClearLog();
  }
}

}  // namespace
}  // namespace brevora::texttest
