// Editing a file's link: the three kinds of file, written and read back
// through their own objects.
#include "frontend/file_link_edit.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/on_fresh_thread.h"
#include "frontend/tabrel_pc.h"
#include "frontend/testing/frontend_test_support.h"
#include "platform/automation/call_by_name.h"
#include "platform/automation/convert.h"
#include "platform/fs/files.h"
#include "slides/testing/pictures_test_support.h"
#include "testing/temp_home.h"

namespace brevora::frontend {
namespace {

using test::ErrorOf;

// mode follows the order of kMembers, extension names the test file, prefix builds the member
// names, and palmTo is the SyncMethodText expected for method 1.
struct Kind {
  int mode;
  const char* extension;
  const char* prefix;      // "LinkedXLS"
  const char* palmTo;      // the text of method 1
  const char* officeFile;  // a linked file's name
};

// Held in mode order, so kKinds[2] is the presentation.
constexpr std::array<Kind, 3> kKinds = {{{0, "tbr", "LinkedXLS", "Palm to XLS", "/pc/Budget.xls"},
                                         {1, "scv", "LinkedDOC", "Palm to DOC", "/pc/Letter.doc"},
                                         {2, "pdb", "LinkedPPT", "Palm to PPT", "/pc/Talk.ppt"}}};

// The three stored link properties as read back; the defaulted == lets EXPECT_EQ compare whole
// links.
struct StoredLink {
  std::string file;
  double time = 0;
  int32_t method = 0;
  bool operator==(const StoredLink&) const = default;
};

// Member(kKinds[0], "FileName") gives "LinkedXLSFileName".
std::string Member(const Kind& kind, const char* what) { return std::string(kind.prefix) + what; }

// Any mode other than 0 or 1 gives the presentation.
Ref<Dispatch> NewObject(core::Session& session, int mode) {
  return mode == 0   ? session.GetWorkbook()
         : mode == 1 ? session.GetDocument()
                     : session.GetPresentation();
}

// A file of the kind with the given link; a presentation gets three slides.
void WriteFile(core::Session& session, const Kind& kind, const std::string& path,
               const StoredLink& link) {
  Ref<Dispatch> object = NewObject(session, kind.mode);
  CallByName(object, "InitFromDefaults", CallKind::Method);
  // Each of the three slides gets the same test picture and thumbnail, so SlideCount reads back 3.
  if (kind.mode == 2) {
    const std::string picture = testing::MakeTempDir("pictures") + "/slide.png";
    slides::testing::WriteTestPicture(picture, 32, 24, 8);
    CallByName(object, "FileName", CallKind::Let, "Talk");
    const Variant slides = CallByName(object, "Slides", CallKind::Get);
    for (int16_t i = 1; i <= 3; ++i) {
      const Variant slide =
          CallByName(ObjectOf(slides), "Add", CallKind::Method, i, int16_t{0}, picture);
      CallByName(ObjectOf(slide), "addThumbnail", CallKind::Method, picture, int16_t{0});
    }
  }
  // The link is written as given, even with an empty name, so a file can hold a method without a
  // link.
  CallByName(object, Member(kind, "FileName"), CallKind::Let, link.file);
  CallByName(object, Member(kind, "FileModDateTime"), CallKind::Let, link.time);
  CallByName(object, Member(kind, "SyncMethod"), CallKind::Let, link.method);
  CallByName(object, "WriteToDisk", CallKind::Method, path, false);
}

StoredLink ReadLink(core::Session& session, const Kind& kind, const std::string& path) {
  Ref<Dispatch> object = NewObject(session, kind.mode);
  CallByName(object, "OpenFromDisk", CallKind::Method, path, false, false);
  return {CStr(CallByName(object, Member(kind, "FileName"), CallKind::Get)),
          CDbl(CallByName(object, Member(kind, "FileModDateTime"), CallKind::Get)),
          CLng(CallByName(object, Member(kind, "SyncMethod"), CallKind::Get))};
}

int SlideCount(core::Session& session, const std::string& path) {
  Ref<Dispatch> deck = session.GetPresentation();
  // Opened with the second flag true, as EditFileLink reopens a presentation before writing it.
  CallByName(deck, "OpenFromDisk", CallKind::Method, path, true, false);
  return CLng(
      CallByName(ObjectOf(CallByName(deck, "Slides", CallKind::Get)), "Count", CallKind::Get));
}

// Runs `body` for each kind on a fresh thread with an application object's Session.
template <class F>
void ForEachKind(F body) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.extension);
    // Each kind runs on its own thread with its own application object. SCOPED_TRACE tags any
    // failure with the kind's extension.
    core::OnFreshThread([&] {
      Ref<TabrelPC> app = MakeRef<TabrelPC>();
      // For kind 0, the path ends in "/Unfiled/File.tbr".
      const std::string path = testing::MakeTempDir("Unfiled") + "/File." + kind.extension;
      body(*app->Session(), kind, path);
    });
  }
}

// The dialog as a user answers it: records what it was shown.
struct ScriptedDialog {
  // A nullopt answer acts as a cancel. shown records every start value the dialog was given, so
  // tests can check both what was offered and how often.
  std::optional<LinkSettings> answer;
  std::vector<LinkSettings> shown;
  LinkDialog Dialog() {
    // The lambda captures this, so the ScriptedDialog must stay alive while EditFileLink runs;
    // each test keeps it in scope for the call.
    return [this](const LinkSettings& start) {
      shown.push_back(start);
      return answer;
    };
  }
};

TEST(EditFileLink, AnUnlinkedFileStartsEmptyAtSynchronizeAndATypedPathLinksIt) {
  ForEachKind([](core::Session& session, const Kind& kind, const std::string& path) {
    // Stored method 2 is never offered, because EditFileLink does not read the method when the
    // name is empty, so the dialog sees {"", 0}.
    WriteFile(session, kind, path, {"", 0, 2});  // a method left behind without a link
    ScriptedDialog dialog{LinkSettings{kind.officeFile, 0}, {}};
    const std::optional<LinkColumns> row = EditFileLink(session, kind.mode, path, dialog.Dialog());
    EXPECT_EQ(dialog.shown, (std::vector<LinkSettings>{{"", 0}}));
    // Method 0 shows as "Synchronize" in the row.
    EXPECT_EQ(row, (LinkColumns{kind.officeFile, "Synchronize"}));
    // The name changed from empty, so the stored time is 0.
    EXPECT_EQ(ReadLink(session, kind, path), (StoredLink{kind.officeFile, 0, 0}));
  });
}

TEST(EditFileLink, StartsFromTheLinkInTheFileAndKeepsTheTimeWhenOnlyTheMethodChanges) {
  ForEachKind([](core::Session& session, const Kind& kind, const std::string& path) {
    WriteFile(session, kind, path, {kind.officeFile, 123456789.0, 2});
    // Same file name with method 1: the time survives and the row shows the kind's palmTo text.
    ScriptedDialog dialog{LinkSettings{kind.officeFile, 1}, {}};
    const std::optional<LinkColumns> row = EditFileLink(session, kind.mode, path, dialog.Dialog());
    EXPECT_EQ(dialog.shown, (std::vector<LinkSettings>{{kind.officeFile, 2}}));
    EXPECT_EQ(row, (LinkColumns{kind.officeFile, kind.palmTo}));
    EXPECT_EQ(ReadLink(session, kind, path), (StoredLink{kind.officeFile, 123456789.0, 1}));
  });
}

TEST(EditFileLink, ANewPathZeroesTheTimeAndRemovingTheLinkEmptiesTheColumns) {
  ForEachKind([](core::Session& session, const Kind& kind, const std::string& path) {
    WriteFile(session, kind, path, {kind.officeFile, 123456789.0, 0});
    // A new name zeroes the stored time and stores method 2.
    ScriptedDialog moved{LinkSettings{"/pc/Other file", 2}, {}};
    EditFileLink(session, kind.mode, path, moved.Dialog());
    EXPECT_EQ(ReadLink(session, kind, path), (StoredLink{"/pc/Other file", 0, 2}));

    // Method 3 is chosen with an empty name, yet both columns stay empty, since SyncMethodText is
    // only read for a linked file.
    ScriptedDialog removed{LinkSettings{"", 3}, {}};
    EXPECT_EQ(EditFileLink(session, kind.mode, path, removed.Dialog()), (LinkColumns{"", ""}));
    // The file objects read an unlinked file with method 0, whatever it stored.
    EXPECT_EQ(ReadLink(session, kind, path), (StoredLink{"", 0, 0}));
  });
}

TEST(EditFileLink, CancelWritesNothing) {
  ForEachKind([](core::Session& session, const Kind& kind, const std::string& path) {
    WriteFile(session, kind, path, {kind.officeFile, 99.0, 1});
    // The whole file is kept, so a cancel can be checked byte for byte.
    const std::vector<uint8_t> before = fs::ReadWholeFile(path);
    ScriptedDialog dialog{std::nullopt, {}};
    EXPECT_EQ(EditFileLink(session, kind.mode, path, dialog.Dialog()), std::nullopt);
    // A cancel still shows the dialog exactly once.
    EXPECT_EQ(dialog.shown.size(), 1u);
    EXPECT_EQ(fs::ReadWholeFile(path), before);
  });
}

TEST(EditFileLink, APresentationKeepsAllItsSlides) {
  core::OnFreshThread([] {
    Ref<TabrelPC> app = MakeRef<TabrelPC>();
    const std::string path = testing::MakeTempDir("Unfiled") + "/Talk.pdb";
    WriteFile(*app->Session(), kKinds[2], path, {"", 0, 0});
    ASSERT_EQ(SlideCount(*app->Session(), path), 3);
    ScriptedDialog dialog{LinkSettings{"/pc/Talk.ppt", 2}, {}};
    EditFileLink(*app->Session(), 2, path, dialog.Dialog());
    EXPECT_EQ(SlideCount(*app->Session(), path), 3);
  });
}

TEST(EditFileLink, AnotherModeDoesNothingAndADamagedFileRaisesWithoutAsking) {
  core::OnFreshThread([] {
    Ref<TabrelPC> app = MakeRef<TabrelPC>();
    const std::string dir = testing::MakeTempDir("Unfiled");
    ScriptedDialog dialog{LinkSettings{"x", 0}, {}};
    // Mode 3 returns nullopt before any file is touched; x.tbr is never created.
    EXPECT_EQ(EditFileLink(*app->Session(), 3, dir + "/x.tbr", dialog.Dialog()), std::nullopt);
    for (const Kind& kind : kKinds) {
      const std::string path = dir + "/Damaged." + kind.extension;
      // These bytes are not a file of any kind, so the open fails.
      fs::AtomicWrite(path, std::string_view("\x01\x02garbage"));
      // A nonzero error number shows that EditFileLink raised instead of returning.
      EXPECT_NE(ErrorOf([&] {
                  EditFileLink(*app->Session(), kind.mode, path, dialog.Dialog());
                }).number(),
                0)
          << kind.extension;
      // The failed edit leaves the damaged bytes as they were.
      EXPECT_EQ(fs::ReadWholeFile(path),
                (std::vector<uint8_t>{1, 2, 'g', 'a', 'r', 'b', 'a', 'g', 'e'}));
    }
    // No damaged file and no bad mode ever reached the dialog.
    EXPECT_TRUE(dialog.shown.empty());
  });
}

TEST(ListRowPath, JoinsPlainNamesAndRefusesTheOthers) {
  EXPECT_EQ(ListRowPath("/home/u/tbr/", "Work", "Budget", 0), "/home/u/tbr/Work/Budget.tbr");
  // An existing extension in another case comes back as the mode's own lowercase one.
  EXPECT_EQ(ListRowPath("/h/", "Unfiled", "Letter.SCV", 1), "/h/Unfiled/Letter.scv");
  // Each pair is a category and a row name, and in each pair at least one of them is not a plain
  // name.
  const std::pair<const char*, const char*> refused[] = {
      {"", "Budget"},   {"..", "Budget"}, {"Work", ""},     {"Work", ".."},
      {"Work", "../x"}, {"a/b", "x"},     {"Work", "a\\b"}, {"Work", "tab\there"}};
  for (const auto& [category, name] : refused) {
    // Every refused pair raises the same error number instead of returning a path.
    EXPECT_EQ(ErrorOf([&] { ListRowPath("/h/", category, name, 0); }).number(), 52)
        << category << " " << name;
  }
}

}  // namespace
}  // namespace brevora::frontend
