// Imports into a real home folder: the window stands in as a recorder, Excel
// as the recording fake of the converter tests; Word and PowerPoint are
// missing, as on Linux.
#include "frontend/file_import.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "core/on_fresh_thread.h"
#include "document/document.h"
#include "frontend/testing/desktop_test_support.h"
#include "frontend/testing/frontend_test_support.h"
#include "platform/automation/class_registry.h"
#include "sheet/testing/converter_test_support.h"
#include "sheet/workbook.h"

namespace brevora::frontend {
namespace {

namespace stdfs = std::filesystem;
using services::Message;
using services::MsgButtons;
using services::MsgIcon;
using services::MsgResult;
using test::FakeImportWindow;
using test::ReadFile;
using test::WriteFile;

// Each test gets its own fixture, so every test builds its own custom home folder, a separate
// folder for the source files and a message recorder, and nothing carries over from one test to
// the next.
class Import : public ::testing::Test {
 protected:
  // Runs `body` on a fresh thread against a new TabrelPC whose session starts in file mode `mode`,
  // a fake window whose current category is "Work", and an importer over both. The checks
  // afterwards hold for every test, however its imports ended: the hourglass is off, the wait
  // window is gone, the window is enabled again, and the status bar's last text is empty.
  void Run(int mode, const std::function<void(TabrelPC&, FakeImportWindow&, FileImporter&)>& body) {
    core::OnFreshThread([&] {
      Ref<TabrelPC> app = MakeRef<TabrelPC>();
      app->Session()->SetFileMode(mode);
      FakeImportWindow window(*app, "Work");
      FileImporter importer(*app, window);
      body(*app, window, importer);
      EXPECT_FALSE(window.busy);
      EXPECT_FALSE(window.waiting);
      EXPECT_TRUE(window.enabled);
      EXPECT_EQ(window.status.back(), "");
    });
  }
  // What the category folders hold, hidden entries included.
  std::vector<std::string> Entries(const std::string& category) {
    // Names are sorted so that comparisons don't depend on directory order. Hidden entries are
    // listed too, so a scratch folder left behind makes a test fail.
    std::vector<std::string> names;
    for (const auto& e : stdfs::directory_iterator(home + category))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string home = test::MakeCustomHome();
  // The trailing separator lets tests write `outside + name`.
  std::string outside = testing::MakeTempDir("outside") + "/";
  // Answers queued with Answer are used in order by the questions that follow. shown() returns
  // every message that appeared, in order, including those that were answered.
  test::RecordedMessages messages;
};

// Whether the lock of `folder` (fs::FolderLock) could be taken now.
bool LockIsFree(const std::string& folder) {
  // Probes without holding anything: a non-blocking exclusive flock on a fresh descriptor of the
  // folder fails while another descriptor holds it, even in the same process. close drops the
  // probe's own lock again. If the folder can't be opened, it counts as not free.
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool free = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (fd >= 0) close(fd);
  return free;
}

// The form that every failure report in these tests takes: an Ok button, the critical icon and,
// unless a test says otherwise, the title "Brevora".
Message Critical(const std::string& text, const std::string& title = "Brevora") {
  return {text, title, MsgButtons::Ok, MsgIcon::Critical};
}

// A desktop workbook (not marked modified) whose first cell holds `text`.
std::string WriteWorkbook(const std::string& path, const std::string& text) {
  // Written on a thread of its own, like Run's body, and read back, so that a test can compare the
  // import's copy byte for byte with Marked(bytes).
  core::OnFreshThread([&] {
    Ref<sheet::Workbook> workbook = MakeRef<sheet::Workbook>();
    workbook->InitFromDefaults();
    workbook->Sheets().Item(1).Cells().Add(1, 1).SetValue(text);
    // Cleared, so that Marked can check that the source's flag is "0" and that the import is what
    // sets it.
    workbook->SetIsModified(false);
    stdfs::create_directories(stdfs::path(path).parent_path());
    workbook->WriteToDisk(path);
  });
  return ReadFile(path);
}

// A desktop document (not marked modified) of one block `text`.
std::string WriteDocument(const std::string& path, const std::string& text) {
  // Done the same way as WriteWorkbook, but for a document: it creates the parent folders and
  // returns the bytes written.
  core::OnFreshThread([&] {
    Ref<doc::Document> document = MakeRef<doc::Document>();
    document->InitFromDefaults();
    document->SetBlocks({text});
    document->SetIsModified(false);
    stdfs::create_directories(stdfs::path(path).parent_path());
    document->WriteToDisk(path);
  });
  return ReadFile(path);
}

// A desktop file's bytes as the import leaves them: marked modified (its
// first line is the modified flag, 1 or 0).
std::string Marked(std::string bytes) {
  EXPECT_EQ(bytes.substr(0, 1), "0") << "a desktop file not marked modified";
  // On empty bytes, the expectation above fails and the empty string is returned as it is.
  if (!bytes.empty()) bytes[0] = '1';
  return bytes;
}

// The session starts in mode 0. Budget.tbr belongs to it, so no switch comes before its refill.
// Letter.scv belongs to mode 1, so the window is asked for button 2 (mode + 1) and the session
// ends up in mode 1. Each import puts the wait text on the status bar and clears it.
TEST_F(Import, CopiesWorkbooksAndDocumentsMarkedAndSwitchesTheMode) {
  stdfs::create_directories(home + "Work");
  const std::string budget = WriteWorkbook(outside + "Budget.tbr", "budget");
  const std::string letter = WriteDocument(outside + "Letter.scv", "letter");
  Run(0, [&](TabrelPC& app, FakeImportWindow& window, FileImporter& importer) {
    // The quotes around the path are dropped before the file is looked up.
    importer.BringFileIn("\"" + outside + "Budget.tbr\"");
    importer.BringFileIn(outside + "Letter.scv");
    EXPECT_EQ(app.Session()->FileMode(), 1);
    EXPECT_EQ(window.log, (std::vector<std::string>{"Refill(Work, Budget)", "SwitchFileMode(2)",
                                                    "Refill(Work, Letter)"}));
    EXPECT_EQ(window.status,
              (std::vector<std::string>{"Please wait while importing document...", "",
                                        "Please wait while importing document...", ""}));
  });
  EXPECT_EQ(ReadFile(home + "Work/Budget.tbr"), Marked(budget));
  EXPECT_EQ(ReadFile(home + "Work/Letter.scv"), Marked(letter));
  EXPECT_EQ(ReadFile(outside + "Budget.tbr"), budget);  // the source is untouched
  EXPECT_EQ(Entries("Work"), (std::vector<std::string>{"Budget.tbr", "Letter.scv"}));
  EXPECT_TRUE(messages->shown().empty());
}

TEST_F(Import, AnExistingTargetIsReplacedOnlyAfterYes) {
  // The existing target's extension is in capitals. The name check ignores case, so the import
  // targets this file and keeps its name.
  const std::string old = WriteWorkbook(home + "Work/Budget.TBR", "old");
  const std::string mine = WriteWorkbook(outside + "Budget.tbr", "new");
  Run(0, [&](TabrelPC&, FakeImportWindow& window, FileImporter& importer) {
    messages->Answer(MsgResult::No);
    importer.BringFileIn(outside + "Budget.tbr");
    // After No, nothing happens: the mode isn't switched, the list isn't refilled and the old
    // bytes stay.
    EXPECT_TRUE(window.log.empty());
    EXPECT_EQ(ReadFile(home + "Work/Budget.TBR"), old);
    messages->Answer(MsgResult::Yes);
    importer.BringFileIn(outside + "Budget.tbr");
  });
  // A single entry shows that the import replaced Budget.TBR instead of adding a Budget.tbr beside
  // it.
  EXPECT_EQ(Entries("Work"), std::vector<std::string>{"Budget.TBR"});
  EXPECT_EQ(ReadFile(home + "Work/Budget.TBR"), Marked(mine));
  EXPECT_EQ(messages->shown()[0],
            (Message{"This workbook already exists.  Do you want to overwrite it?", "Brevora",
                     MsgButtons::YesNo, MsgIcon::Question}));
}

TEST_F(Import, AFileImportedOntoItselfIsOnlyMarked) {
  // The file doesn't start like a real workbook, yet only its first byte changes. Importing a file
  // onto itself neither reads it nor copies it.
  WriteFile(home + "Work/Budget.tbr", "2keep these bytes");
  WriteFile(home + "Home/Plan.tbr", "2plan");
  Run(0, [&](TabrelPC&, FakeImportWindow&, FileImporter& importer) {
    messages->Answer(MsgResult::Yes);
    importer.BringFileIn(home + "Work/Budget.tbr");
    messages->Answer(MsgResult::Yes);  // "Plan" lies in "Home": it is replaced there, by itself
    importer.BringFileIn(home + "Home/Plan.tbr");
  });
  // The flag byte went from "2" to "1". The rest of the content is untouched.
  EXPECT_EQ(ReadFile(home + "Work/Budget.tbr"), "1keep these bytes");
  EXPECT_EQ(ReadFile(home + "Home/Plan.tbr"), "1plan");
  // Plan's import wrote into Home, where the file lies, not into the current category.
  EXPECT_EQ(Entries("Work"), std::vector<std::string>{"Budget.tbr"});
}

// A name already used in another category is replaced there, after a question with its own title.
// Its refill still names the current category.
TEST_F(Import, ADocumentOfTheSameNameInAnotherCategoryIsReplacedThere) {
  const std::string theirs = WriteWorkbook(home + "Home/Budget.tbr", "theirs");
  stdfs::create_directories(home + "Work");
  const std::string mine = WriteWorkbook(outside + "Budget.tbr", "mine");
  Run(0, [&](TabrelPC&, FakeImportWindow& window, FileImporter& importer) {
    messages->Answer(MsgResult::No);
    importer.BringFileIn(outside + "Budget.tbr");
    EXPECT_EQ(ReadFile(home + "Home/Budget.tbr"), theirs);
    messages->Answer(MsgResult::Yes);
    importer.BringFileIn(outside + "Budget.tbr");
    EXPECT_EQ(window.log, std::vector<std::string>{"Refill(Work, Budget)"});
  });
  EXPECT_EQ(ReadFile(home + "Home/Budget.tbr"), Marked(mine));
  // Work stays empty, because the replaced file lives in Home.
  EXPECT_TRUE(Entries("Work").empty());
  EXPECT_EQ(
      messages->shown()[0],
      (Message{"This workbook already exists in the category: 'Home'.  Do you want to overwrite?",
               "Overwrite workbook", MsgButtons::YesNo, MsgIcon::Question}));
}

// In mode 1, a text file, an HTML file whose extension is in capitals, and a document database are
// each loaded and saved as a .scv under the source's base name.
TEST_F(Import, TextHtmlAndDocumentDatabasesAreLoadedIntoDocuments) {
  stdfs::create_directories(home + "Work");
  WriteFile(outside + "notes.txt", "Plain text\r\nsecond line\r\n");
  WriteFile(outside + "page.HTM", "<html><body><p>Hello &amp; welcome</p></body></html>");
  Run(1, [&](TabrelPC& app, FakeImportWindow&, FileImporter& importer) {
    {
      // The document database is made by the document's own writer from the text file, so its
      // content is known to be readable.
      Ref<doc::Document> d = MakeRef<doc::Document>();
      d->SetSession(app.Session());
      ASSERT_TRUE(d->OpenFromTextFile(outside + "notes.txt"));
      d->WriteToPDB(outside + "Memo.pdb");
    }
    for (const char* name : {"notes.txt", "page.HTM", "Memo.pdb"})
      importer.BringFileIn(outside + name);
    for (const char* name : {"notes.scv", "page.scv", "Memo.scv"}) {
      Ref<doc::Document> d = MakeRef<doc::Document>();
      d->SetSession(app.Session());
      bool read = true, update = false;
      EXPECT_TRUE(d->OpenFromDisk(home + "Work/" + name, read, update)) << name;
      // A loaded result must be marked modified just as a copied one is.
      EXPECT_TRUE(d->IsModified()) << name;
    }
  });
  EXPECT_EQ(Entries("Work"), (std::vector<std::string>{"Memo.scv", "notes.scv", "page.scv"}));
  EXPECT_TRUE(messages->shown().empty());
}

TEST_F(Import, AFailedLoadLeavesTheExistingTargetAsItWas) {
  // This content can't be read as a document, but it only has to survive byte for byte.
  WriteFile(home + "Work/Memo.scv", "2precious");
  WriteFile(outside + "Memo.pdb", "not a handheld database");
  Run(1, [&](TabrelPC&, FakeImportWindow& window, FileImporter& importer) {
    messages->Answer(MsgResult::Yes);
    importer.BringFileIn(outside + "Memo.pdb");
    // The list is refilled even though the load failed.
    EXPECT_EQ(window.log, (std::vector<std::string>{"Refill(Work, Memo)"}));
  });
  EXPECT_EQ(ReadFile(home + "Work/Memo.scv"), "2precious");
  EXPECT_EQ(Entries("Work"), (std::vector<std::string>{"Memo.scv"}));  // nothing left behind
  const std::vector<Message> shown = messages->shown();
  ASSERT_EQ(shown.size(), 2u);
  // The first message was the question to replace. A failed load is reported without a reason
  // after the sentence.
  EXPECT_EQ(shown[1], Critical("Could not successfully add this document."));
}

// A desktop document whose copy fails or is refused is reported with the
// workbook's sentence, as a desktop workbook is, wherever the import reports
// it: a source that isn't there, a copy its reader refuses, a copy that can't
// be marked modified (a read-only source's copy is read-only too). Nothing is
// left in the category.
TEST_F(Import, AFailedDesktopDocumentIsReportedWithTheWorkbookSentence) {
  stdfs::create_directories(home + "Work");
  const std::string fixed = WriteDocument(outside + "Fixed.scv", "fixed");
  // Only read permission is left. The import's copy is read-only as well, so marking it modified
  // fails. That case has no reason after the sentence.
  stdfs::permissions(outside + "Fixed.scv", stdfs::perms::owner_read | stdfs::perms::group_read);
  WriteFile(outside + "junk.scv", "1 not a document");
  const struct {
    const char* file;
    std::string message;
  } cases[] = {
      {"Missing.scv", "Could not successfully add this workbook.\r\n\r\n'" + outside +
                          "Missing.scv' was not found."},
      {"junk.scv", "Could not successfully add this workbook.\r\n\r\n'" + outside +
                       "junk.scv' is not a Scrivane document."},
      {"Fixed.scv", "Could not successfully add this workbook."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Counting first lets each case check that it added exactly one message.
    const size_t before = messages->shown().size();
    // Each case gets a Run of its own, so each is a fresh importer and a batch of its own.
    Run(1, [&](TabrelPC&, FakeImportWindow&, FileImporter& importer) {
      importer.BringFileIn(outside + c.file);
    });
    ASSERT_EQ(messages->shown().size(), before + 1);
    EXPECT_EQ(messages->shown().back(), Critical(c.message));
    EXPECT_TRUE(Entries("Work").empty());
  }
  // The failed import didn't touch the read-only source.
  EXPECT_EQ(ReadFile(outside + "Fixed.scv"), fixed);
}

// What isn't a regular file is refused before anything else happens: a FIFO
// named like a text file (which would be read for ever), a folder, a file
// that isn't there. The alarm turns a wait into a failed test.
TEST_F(Import, OnlyRegularFilesAreImported) {
  // In mode 1, notes.txt would be imported as notes.scv, so this existing file shows whether the
  // FIFO's refusal wrote anything.
  WriteFile(home + "Work/notes.scv", "2precious");
  ASSERT_EQ(mkfifo((outside + "notes.txt").c_str(), 0600), 0);
  stdfs::create_directories(outside + "Budget.tbr");
  Run(1, [&](TabrelPC&, FakeImportWindow& window, FileImporter& importer) {
    // If an import blocked on the FIFO, the alarm's signal would end the process instead of
    // letting the test hang.
    alarm(20);
    for (const char* source : {"notes.txt", "Budget.tbr", "Missing.scv", "Gone.xls"}) {
      importer.BringFileIn(outside + source);
    }
    // Cancels the alarm once every import has returned.
    alarm(0);
    // Nothing was switched or refilled, not even for the mode 0 types .tbr and .xls while the
    // session is in mode 1. The refusal comes before the switch.
    EXPECT_TRUE(window.log.empty());
  });
  EXPECT_EQ(ReadFile(home + "Work/notes.scv"), "2precious");
  EXPECT_EQ(Entries("Work"), std::vector<std::string>{"notes.scv"});
  // The text file gets the document sentence. The folder, the missing desktop document and the
  // missing spreadsheet all get the workbook sentence.
  EXPECT_EQ(
      messages->shown(),
      (std::vector<Message>{Critical("Could not successfully add this document.\r\n\r\n'" +
                                     outside + "notes.txt' is not a file that can be imported."),
                            Critical("Could not successfully add this workbook.\r\n\r\n'" +
                                     outside + "Budget.tbr' is not a file that can be imported."),
                            Critical("Could not successfully add this workbook.\r\n\r\n'" +
                                     outside + "Missing.scv' was not found."),
                            Critical("Could not successfully add this workbook.\r\n\r\n'" +
                                     outside + "Gone.xls' was not found.")}));
}

// A copied desktop file must be one its own reader takes whole: junk named
// like a workbook or a document is refused, naming the file, and nothing is
// written (an existing target stays as it was).
TEST_F(Import, DesktopFilesTheirReaderRefusesAreNotCopied) {
  // The real workbook already in Work must come out of every case unchanged, including the case
  // that asks to replace it.
  const std::string budget = WriteWorkbook(home + "Work/Budget.tbr", "budget");
  std::string junk;
  // 3000 bytes of a fixed pattern, the same on every run.
  for (int i = 0; i < 3000; ++i) junk.push_back(static_cast<char>((i * 7919) % 251));
  const struct {
    const char* file;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"empty.tbr", "", "add this workbook.\r\n\r\n'%s' is not a Tabulyn workbook."},
      {"Budget.tbr", junk, "add this workbook.\r\n\r\n'%s' is not a Tabulyn workbook."},
      {"cut.tbr", budget.substr(0, budget.size() / 2),
       "add this workbook.\r\n\r\n'%s' is not a Tabulyn workbook."},
      {"junk.scv", junk, "add this workbook.\r\n\r\n'%s' is not a Scrivane document."},
      {"empty.scv", "", "add this workbook.\r\n\r\n'%s' is not a Scrivane document."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string source = outside + c.file;
    WriteFile(source, c.bytes);
    const size_t before = messages->shown().size();
    // Only the case named like the existing workbook meets a target, so only that case is asked
    // and answered Yes.
    const bool replaces = std::string(c.file) == "Budget.tbr";
    Run(0, [&](TabrelPC&, FakeImportWindow&, FileImporter& importer) {
      if (replaces) messages->Answer(MsgResult::Yes);
      importer.BringFileIn(source);
    });
    std::string text = std::string("Could not successfully ") + c.message;
    text.replace(text.find("%s"), 2, source);
    // The case that replaces gets two messages: the question, then the refusal. The others get
    // only the refusal.
    ASSERT_EQ(messages->shown().size(), before + (replaces ? 2 : 1))
        << "the question to replace, the refusal";
    EXPECT_EQ(messages->shown().back(), Critical(text));
    // Even the .scv cases, imported in mode 1, leave nothing in Work.
    EXPECT_EQ(Entries("Work"), std::vector<std::string>{"Budget.tbr"});
    EXPECT_EQ(ReadFile(home + "Work/Budget.tbr"), budget);
  }
}

// An import killed midway leaves its scratch folder; the next import into the
// same user's folder removes it, and nothing else hidden there.
TEST_F(Import, TheNextImportRemovesWhatAKilledOneLeft) {
  // Both leftovers have the form of a scratch folder: a hidden name beginning ".import-" and
  // ending ".scratch". One lies in the category being imported into, the other in Home.
  stdfs::create_directories(home + "Work/.import-k1ll3d.scratch/Budget");
  WriteFile(home + "Home/.import-abcdef.scratch/Plan.tbr", "half");
  WriteFile(home + "Home/.mine", "kept");
  // This one and ".mine" aren't of that form, so they must survive.
  stdfs::create_directories(home + "Home/.import-abcdef");
  const std::string letter = WriteWorkbook(outside + "Letter.tbr", "letter");
  Run(0, [&](TabrelPC&, FakeImportWindow&, FileImporter& importer) {
    importer.BringFileIn(outside + "Letter.tbr");
  });
  EXPECT_EQ(Entries("Work"), std::vector<std::string>{"Letter.tbr"});
  // Home's leftover is gone although the import went into Work.
  EXPECT_EQ(Entries("Home"), (std::vector<std::string>{".import-abcdef", ".mine"}));
  EXPECT_TRUE(messages->shown().empty());
}

// Files imported in one go (a drop) share one scratch folder in their
// category, emptied after each import, whatever it came to, and removed when
// the batch ends; leftovers of killed imports are removed by its first import.
TEST_F(Import, ABatchSharesOneScratchFolderAndRemovesItAtItsEnd) {
  // A killed import's scratch folder, which the batch's first import must remove.
  stdfs::create_directories(home + "Work/.import-k1ll3d.scratch/Budget");
  // Named like a valid source, but refused by the workbook reader.
  WriteFile(outside + "junk/Budget.tbr", "not a workbook");
  const std::string budget = WriteWorkbook(outside + "Budget.tbr", "budget");
  const std::string letter = WriteWorkbook(outside + "Letter.tbr", "letter");
  // The hidden entries of Work, which are the scratch folders.
  const auto scratch = [&] {
    std::vector<std::string> folders;
    for (const std::string& name : Entries("Work")) {
      if (name.front() == '.') folders.push_back(name);
    }
    return folders;
  };
  Run(0, [&](TabrelPC&, FakeImportWindow&, FileImporter& importer) {
    // While this Batch lives, the imports below are one batch.
    const FileImporter::Batch batch(importer);
    importer.BringFileIn(
        outside + "junk/Budget.tbr");  // refused: its copy stays in the scratch folder no longer
    // After a refused import the batch's own scratch folder stands alone, the killed import's
    // leftover is gone, and nothing from the refused copy remains.
    const std::vector<std::string> shared = scratch();
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_NE(shared[0], ".import-k1ll3d.scratch");
    EXPECT_TRUE(stdfs::is_empty(home + "Work/" + shared[0]));
    importer.BringFileIn(outside + "Budget.tbr");
    // The successful import used the same folder and left it empty.
    EXPECT_EQ(scratch(), shared);
    EXPECT_TRUE(stdfs::is_empty(home + "Work/" + shared[0]));

    // An import elsewhere (another process's, say) took it for a killed one's
    // and removed it: the next import makes another.
    stdfs::remove_all(home + "Work/" + shared[0]);
    // The batch doesn't rely on its scratch folder still existing: it makes another.
    importer.BringFileIn(outside + "Letter.tbr");
    EXPECT_EQ(scratch().size(), 1u);
  });
  // The end of the batch removed its scratch folder, so only the imported workbooks remain.
  EXPECT_EQ(Entries("Work"), (std::vector<std::string>{"Budget.tbr", "Letter.tbr"}));
  EXPECT_EQ(ReadFile(home + "Work/Budget.tbr"), Marked(budget));
  EXPECT_EQ(ReadFile(home + "Work/Letter.tbr"), Marked(letter));
  ASSERT_EQ(messages->shown().size(), 1u);
  EXPECT_EQ(messages->shown()[0],
            Critical("Could not successfully add this workbook.\r\n\r\n'" + outside +
                     "junk/Budget.tbr' is not a Tabulyn workbook."));
}

// A batch holds the user's mode folder from its first import to its end, so
// that the names it read there once stay true for every name it checks; its
// own imports count, in its category and in the others.
TEST_F(Import, ABatchHoldsTheModeFolderAndChecksNamesAgainstItsOwnImports) {
  stdfs::create_directories(home + "Work");
  stdfs::create_directories(home + "Home");
  WriteWorkbook(outside + "a/Budget.tbr", "first");
  // These three names differ only in case, so every name check after the first meets the batch's
  // own Budget.tbr.
  const std::string second = WriteWorkbook(outside + "b/BUDGET.tbr", "second");
  WriteWorkbook(outside + "c/budget.tbr", "third");
  Run(0, [&](TabrelPC&, FakeImportWindow& window, FileImporter& importer) {
    {
      const FileImporter::Batch batch(importer);
      // Creating the Batch doesn't lock anything. The lock is taken at the batch's first import.
      EXPECT_TRUE(LockIsFree(home));
      importer.BringFileIn(outside + "a/Budget.tbr");
      // Once taken, the lock stays after the import returns, because the batch is still alive.
      EXPECT_FALSE(LockIsFree(home));
      messages->Answer(MsgResult::Yes);
      importer.BringFileIn(outside + "b/BUDGET.tbr");  // the name the batch made: replaced
      window.category = "Home";
      messages->Answer(MsgResult::No);
      importer.BringFileIn(outside + "c/budget.tbr");  // held by another category: asked
      EXPECT_FALSE(LockIsFree(home));
    }
    // The Batch's end let go of the home folder.
    EXPECT_TRUE(LockIsFree(home));
  });
  EXPECT_EQ(Entries("Work"), std::vector<std::string>{"Budget.tbr"});
  // The second import replaced the first under the first one's name, Budget.tbr.
  EXPECT_EQ(ReadFile(home + "Work/Budget.tbr"), Marked(second));
  // Answering No to the question about Work's copy left Home empty.
  EXPECT_TRUE(Entries("Home").empty());
  EXPECT_EQ(messages->shown(),
            (std::vector<Message>{
                {"This workbook already exists.  Do you want to overwrite it?", "Brevora",
                 MsgButtons::YesNo, MsgIcon::Question},
                {"This workbook already exists in the category: 'Work'.  Do you want to overwrite?",
                 "Overwrite workbook", MsgButtons::YesNo, MsgIcon::Question}}));
}

// Mode 0 names may have up to 30 characters. Mode 1 names, reached here through .txt, may have up
// to 31. The other two sources break the validator's rules on a leading full stop and on forbidden
// characters.
TEST_F(Import, NamesAreCheckedAgainstTheModesMaximum) {
  stdfs::create_directories(home + "Work");
  // Each length sits on one side of its mode's maximum.
  const std::string name30(30, 'w'), name31(31, 'd'), name32(32, 'd');
  for (const std::string& n :
       {name30 + ".tbr", name31 + ".tbr", std::string(".hidden.tbr"), std::string("a:b.tbr")}) {
    WriteWorkbook(outside + n, "x");
  }
  for (const std::string& n : {name31 + ".txt", name32 + ".txt"}) WriteFile(outside + n, "2x");
  Run(0, [&](TabrelPC&, FakeImportWindow&, FileImporter& importer) {
    for (const std::string& n : {name30 + ".tbr", name31 + ".tbr", name31 + ".txt", name32 + ".txt",
                                 std::string(".hidden.tbr"), std::string("a:b.tbr")}) {
      importer.BringFileIn(outside + n);
    }
  });
  // Only the 30-character workbook and the 31-character document got in.
  EXPECT_EQ(Entries("Work"), (std::vector<std::string>{name31 + ".scv", name30 + ".tbr"}));
  // The validator's messages have no title and no icon. Each one is shown once, and only for the
  // refused name.
  EXPECT_EQ(messages->shown(),
            (std::vector<Message>{
                {"Only 30 characters per document name are allowed.  Please rename this document.",
                 "", MsgButtons::Ok},
                {"Only 31 characters per document name are allowed.  Please rename this document.",
                 "", MsgButtons::Ok},
                {"A document name can't begin with a full stop.", "", MsgButtons::Ok},
                {"A document name can't contain any of the characters / \\ : * ? \" < > |.", "",
                 MsgButtons::Ok}}));
}

// An unknown extension is refused with the list of accepted types, and a blank category with a
// message of its own. Neither switches the mode or refills the list.
TEST_F(Import, UnknownTypesAndABlankCategoryImportNothing) {
  stdfs::create_directories(home + "Work");
  WriteFile(outside + "picture.png", "x");
  WriteWorkbook(outside + "Budget.tbr", "x");
  Run(0, [&](TabrelPC&, FakeImportWindow& window, FileImporter& importer) {
    importer.BringFileIn(outside + "picture.png");
    window.category = "";
    importer.BringFileIn(outside + "Budget.tbr");
    EXPECT_TRUE(window.log.empty());
  });
  EXPECT_TRUE(Entries("Work").empty());
  EXPECT_EQ(messages->shown(),
            (std::vector<Message>{
                Critical("Unknown file type.  Please make sure file type is either .XLS, .TBR., "
                         ".DOC, .TXT, .SCV, .PPT, or .PDB."),
                {"Category is blank", "", MsgButtons::Ok}}));
}

// A message box that notes what the window's status bar says while it is up.
class StatusWitness : public services::MessageBox {
 public:
  explicit StatusWitness(const FakeImportWindow& window) : window_(window) {}
  // Records the status text at the moment each message is shown. An empty status history is
  // recorded as "".
  MsgResult Show(const Message& message) override {
    seen.push_back({message.text, window_.status.empty() ? "" : window_.status.back()});
    // A link question is answered No (a copy), any other the safe way.
    return message.buttons == MsgButtons::YesNoCancel ? MsgResult::No
                                                      : services::SafeAnswer(message.buttons);
  }
  // Each message's text and the status bar's text under it.
  std::vector<std::pair<std::string, std::string>> seen;

 private:
  const FakeImportWindow& window_;
};

// Whichever way an import ends early (refused, failed, nowhere to go), the
// wait text leaves the status bar before the message that says so. A question
// asked while it runs stands under the wait text.
TEST_F(Import, TheWaitTextIsGoneBeforeTheMessageThatEndsAnImport) {
  stdfs::create_directories(home + "Work");
  WriteFile(outside + "picture.png", "x");
  WriteFile(outside + "junk.scv", "1 not a document");
  WriteFile(outside + std::string(32, 'n') + ".tbr", "x");
  WriteWorkbook(outside + "Budget.tbr", "x");
  WriteDocument(outside + "Fixed.scv", "fixed");
  stdfs::permissions(outside + "Fixed.scv", stdfs::perms::owner_read);
  WriteFile(outside + "Letter.doc", "doc");
  const std::string waiting = "Please wait while importing document...";
  Run(0, [&](TabrelPC&, FakeImportWindow& window, FileImporter& importer) {
    // Replaces the recording message box for the lifetime of `scope`, so the witness sees every
    // message of these imports.
    auto witness = std::make_shared<StatusWitness>(window);
    services::ScopedService<services::MessageBox> scope(services::InstallMessageBox, witness);
    // The six sources end, in order, as an unknown type, a missing file, a file the reader
    // refuses, a copy that can't be marked, a name that is too long, and a conversion that fails
    // after the link question.
    for (const std::string& name :
         std::vector<std::string>{"picture.png", "Gone.tbr", "junk.scv", "Fixed.scv",
                                  std::string(32, 'n') + ".tbr", "Letter.doc"}) {
      importer.BringFileIn(outside + name);
    }
    window.category = "";
    // A blank category is the last way an import can end.
    importer.BringFileIn(outside + "Budget.tbr");
    // Letter.doc asks whether to link first, then its conversion fails (no Word here).
    ASSERT_EQ(witness->seen.size(), 8u);
    // The count is 8: one ending message for each of the first five sources, the link question and
    // the failed conversion for Letter.doc, and the blank category.
    for (size_t i = 0; i < witness->seen.size(); ++i) {
      const auto& [text, status] = witness->seen[i];
      // A starts-with test: rfind from position 0 only matches at the start.
      const bool question = text.rfind("Do you want to link", 0) == 0;
      // Only the link question is asked while the wait text is on the status bar. Every message
      // that ends an import appears after the text is cleared.
      EXPECT_EQ(status, question ? waiting : "") << text;
    }
    EXPECT_EQ(witness->seen.back().first, "Category is blank");
  });
}

TEST_F(Import, SpreadsheetsAreConvertedLinkedOrCopiedThroughExcel) {
  stdfs::create_directories(home + "Work");
  WriteFile(outside + "Sales.xls", "xls");
  // The existing target makes each round ask to replace before it asks about a link.
  WriteFile(home + "Work/Sales.tbr", "2old");
  Run(0, [&](TabrelPC&, FakeImportWindow& window, FileImporter& importer) {
    sheet::testing::FakeExcel xl;
    // Registers the fake as the Excel automation class while `excel` lives.
    testing::ScopedClass excel(sheet::testing::kExcel, xl.app, xl.script);
    std::vector<std::string> links;
    // The macro receives the target to write as its first argument and the linked source as its
    // second. An empty second argument means a copy.
    xl.Macro("XLSToTBRExt", [&](Args a) {
      // The conversion runs with the wait window up and the main window disabled.
      EXPECT_TRUE(window.waiting);
      EXPECT_FALSE(window.enabled);
      links.push_back(CStr(a[2]));
      WriteFile(CStr(a[1]), "2converted " + std::to_string(links.size()));
      return Variant();
    });
    // The three answers to the link question are Yes (link), No (copy) and Cancel.
    for (MsgResult link : {MsgResult::Yes, MsgResult::No, MsgResult::Cancel}) {
      messages->Answer(MsgResult::Yes);  // replace the existing workbook
      messages->Answer(link);
      importer.BringFileIn(outside + "Sales.xls");
    }
    // Two conversions ran: one with the source as its link, one with none. The cancelled round
    // didn't call the macro.
    EXPECT_EQ(links, (std::vector<std::string>{outside + "Sales.xls", ""}));
    // A cancelled round shows no wait window but still refills the list.
    EXPECT_EQ(window.log,
              (std::vector<std::string>{"ShowWait(Please wait.  Converting spreadsheet..., False)",
                                        "Refill(Work, Sales)",
                                        "ShowWait(Please wait.  Converting spreadsheet..., False)",
                                        "Refill(Work, Sales)", "Refill(Work, Sales)"}));
  });
  // The second conversion's output is what remains. The cancelled round didn't touch it.
  EXPECT_EQ(ReadFile(home + "Work/Sales.tbr"), "2converted 2");
  // The second message of the first round is the link question, asked after the question to
  // replace.
  EXPECT_EQ(messages->shown()[1],
            (Message{"Do you want to link to this spreadsheet '" + outside +
                         "Sales.xls'?\r\n\r\nClick 'No' to make a copy for Tabulyn?",
                     "Brevora", MsgButtons::YesNoCancel, MsgIcon::Question}));
}

TEST_F(Import, AConversionThatFailsIsShownUnderTabulynAndChangesNothing) {
  // Letter.doc would replace this file, so it must be left as it is after the failed conversion.
  WriteFile(home + "Work/Letter.scv", "2old");
  WriteFile(outside + "Letter.doc", "doc");
  WriteFile(outside + "Talk.ppt", "ppt");
  Run(0, [&](TabrelPC&, FakeImportWindow& window, FileImporter& importer) {
    // These two answers are for Letter.doc: the question to replace, then the link question.
    messages->Answer(MsgResult::Yes);              // replace
    messages->Answer(MsgResult::No);               // a copy
    importer.BringFileIn(outside + "Letter.doc");  // no Word here
    // With no options, the presentation options count as cancelled: the import stops without a
    // wait window or a message.
    window.options = std::nullopt;
    importer.BringFileIn(outside + "Talk.ppt");  // options cancelled
    // With the options accepted, the conversion is tried and fails because PowerPoint isn't there.
    window.options = true;
    importer.BringFileIn(outside + "Talk.ppt");  // no PowerPoint here
    // The presentation's wait window is forced, unlike the document's.
    EXPECT_EQ(window.log,
              (std::vector<std::string>{
                  "SwitchFileMode(2)", "ShowWait(Please wait.  Converting document..., False)",
                  "SwitchFileMode(3)", "Options(" + outside + "Talk.ppt)",
                  "Options(" + outside + "Talk.ppt)",
                  "ShowWait(Please wait.  Converting presentation..., True)"}));
  });
  EXPECT_EQ(ReadFile(home + "Work/Letter.scv"), "2old");
  EXPECT_EQ(Entries("Work"), std::vector<std::string>{"Letter.scv"});
  const std::vector<Message> shown = messages->shown();
  // Four messages: the question to replace, the link question, and the two conversion failures.
  ASSERT_EQ(shown.size(), 4u);
  // Conversion failures carry this title, with its leading space, and the critical icon.
  EXPECT_EQ(shown[2].title, " Tabulyn");
  EXPECT_EQ(shown[2].icon, MsgIcon::Critical);
  EXPECT_EQ(shown[3].title, " Tabulyn");
}

TEST_F(Import, PresentationDatabasesAreCopiedUnderTheTargetsName) {
  stdfs::create_directories(home + "Work");
  Run(0, [&](TabrelPC& app, FakeImportWindow&, FileImporter& importer) {
    // A presentation database whose internal name matches its file name.
    test::WritePresentation(app, outside + "Review.pdb", "Review");
    importer.BringFileIn(outside + "Review.pdb");
    // A presentation .pdb switches the session from mode 0 to mode 2.
    EXPECT_EQ(app.Session()->FileMode(), 2);
    // The imported database is opened through the automation object to check the name stored
    // inside it.
    Ref<Dispatch> db = CreateObject("TabulynPC.ExtPDB");
    CallByName(db, "create", CallKind::Method);
    CallByName(db, "openPDB", CallKind::Method, home + "Work/Review.pdb");
    // The database name matches the target's file name.
    EXPECT_EQ(CStr(CallByName(db, "getName", CallKind::Method)), "Review");
  });
  EXPECT_EQ(Entries("Work"), std::vector<std::string>{"Review.pdb"});
  EXPECT_TRUE(messages->shown().empty());
}

}  // namespace
}  // namespace brevora::frontend
