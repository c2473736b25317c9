// OK in the Open and Save dialogs: typed names, the paths they stand for and
// the overwrite questions; the preselection of a file given to a dialog.
#include "frontend/file_choice.h"

#include <gtest/gtest.h>

#include "frontend/testing/frontend_test_support.h"
#include "platform/fs/files.h"
#include "testing/temp_home.h"

namespace brevora::frontend {
namespace {

using services::MsgResult;

// Good names include spaces, inner dots, and a name of dots between spaces. Refused are
// separators, a drive colon, wildcards, quotes, angle brackets, a pipe, control bytes, names
// beginning with a full stop, and blank names. A problem is returned as its message text; the last
// argument is the length limit.
TEST(NameProblem, RefusesWhatCantBeADocumentNameInItsFolder) {
  for (const std::string& good : std::vector<std::string>{"Budget", "Budget 2026", "Budget.tbr",
                                                          "a.b", " .. ", std::string(30, 'x')}) {
    EXPECT_FALSE(NameProblem(good, 0, 30)) << good;
  }
  // 30 characters plus ".TBR" pass, because the mode's extension is dropped before counting.
  EXPECT_FALSE(NameProblem(std::string(30, 'x') + ".TBR", 0, 30));  // the extension is not counted
  for (const char* bad : {"../x", "a/b", "a\\b", "c:x", "a*", "a?", "a\"b", "<a>", "a|b",
                          "tab\tname", "\x7F", ".", "..", "...x", ".tbr", "   "}) {
    EXPECT_TRUE(NameProblem(bad, 0, 30)) << bad;
  }
  EXPECT_EQ(*NameProblem(std::string(31, 'x'), 0, 30),
            "Only 30 characters per document name are allowed.  Please rename this document.");
  // The same 31 characters pass in mode 1 with its limit of 31.
  EXPECT_FALSE(NameProblem(std::string(31, 'x'), 1, 31));
}

class Confirm : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* category : {"Unfiled", "Business", "private"})
      fs::MakeFolder(home_ + category);
  }
  void Touch(const std::string& relative) {
    fs::AtomicWrite(home_ + relative, std::string_view("2"));
  }

  // The home ends in a backslash, and the expected paths keep it as given, followed by the
  // category and a forward slash.
  std::string home_ = testing::MakeTempDir("home") + "\\";
  test::RecordedMessages messages_;
};

// A new name returns its target path with the extension once and in lower case, even when typed as
// ".TBR", and nothing is shown.
TEST_F(Confirm, SaveOfANewNameAsksNothing) {
  EXPECT_EQ(ConfirmSave(home_, "Unfiled", "Budget", 0), home_ + "Unfiled/Budget.tbr");
  EXPECT_EQ(ConfirmSave(home_, "Unfiled", "Budget.TBR", 0),
            home_ + "Unfiled/Budget.tbr");  // extension once
  EXPECT_TRUE(messages_->shown().empty());
}

// The same name in another category is found: No returns nothing, and Yes returns the path in that
// other category, so the save replaces the file where it already is.
TEST_F(Confirm, SaveOverAFileInAnotherCategory) {
  Touch("Business/Budget.tbr");
  messages_->Answer(MsgResult::No);
  EXPECT_FALSE(ConfirmSave(home_, "Unfiled", "Budget", 0));
  messages_->Answer(MsgResult::Yes);
  EXPECT_EQ(ConfirmSave(home_, "Unfiled", "Budget", 0), home_ + "Business/Budget.tbr");
  ASSERT_EQ(messages_->shown().size(), 2u);
  EXPECT_EQ(
      messages_->shown()[0],
      (services::Message{
          "This workbook already exists in the category: 'Business'.  Do you want to overwrite?",
          "Overwrite workbook", services::MsgButtons::YesNo, services::MsgIcon::Question}));
}

// In the same category the typed "memo" finds "Memo.scv": the question quotes the typed name,
// while the returned path uses the held one.
TEST_F(Confirm, SaveOverAFileInTheSameCategoryUnderItsOwnName) {
  Touch("private/Memo.scv");
  messages_->Answer(MsgResult::Yes);
  EXPECT_EQ(ConfirmSave(home_, "private", "memo", 1), home_ + "private/Memo.scv");
  ASSERT_EQ(messages_->shown().size(), 1u);
  EXPECT_EQ(messages_->shown()[0],
            (services::Message{
                "Workbook 'memo' exists in category 'private'.  Click Yes to overwrite.",
                "Overwrite Workbook", services::MsgButtons::YesNo, services::MsgIcon::Question}));
  messages_->Answer(MsgResult::No);
  EXPECT_FALSE(ConfirmSave(home_, "private", "Memo", 1));
}

// With both "PRIVATE" and "private" present, the file in PRIVATE is not taken as a duplicate
// elsewhere. "private" itself holds no Memo, so nothing is asked.
TEST_F(Confirm, AFolderDifferingInCaseOnlyCountsAsTheCurrentCategory) {
  fs::MakeFolder(home_ + "PRIVATE");
  Touch("PRIVATE/Memo.scv");
  EXPECT_EQ(ConfirmSave(home_, "private", "Memo", 1), home_ + "private/Memo.scv");
  EXPECT_TRUE(messages_->shown().empty());
}

TEST_F(Confirm, DuplicateSearchSkipsFoldersAndTheCurrentCategory) {
  fs::MakeFolder(home_ + "Business/Deck.pdb");  // a folder is no document
  Touch("Unfiled/Deck.pdb");
  EXPECT_FALSE(DupInAnotherDir("Deck.pdb", "unfiled", home_));
  EXPECT_EQ(DupInAnotherDir("deck.PDB", "private", home_),
            (DuplicateDocument{home_ + "Unfiled/Deck.pdb", "Unfiled"}));
  // A home that can't be listed raises error 32760 with source "DupInAnotherDir"; rfind from 0
  // checks that the description starts with the fixed sentence.
  const AutomationError e = test::ErrorOf([&] { DupInAnotherDir("x.tbr", "", home_ + "gone"); });
  EXPECT_EQ(e.number(), 32760);
  EXPECT_EQ(e.source(), "DupInAnotherDir");
  EXPECT_EQ(e.description().rfind("Error when looking for duplicate workbook.  \r\n", 0), 0u);
}

TEST_F(Confirm, OpenReturnsThePathWhetherItExistsOrNot) {
  EXPECT_EQ(OpenPath(home_, "Business", "Nowhere", 2), home_ + "Business/Nowhere.pdb");
}

// A file directly in a category folder of the home gives its category and its name without
// extension, whichever separators the path uses and whatever the extension's case. Everything else
// gives no preselection: an empty path, a bare name, a file loose in the home, one nested too
// deep, another home, a folder only starting like the home, or a path through "..".
TEST(Preselection, OfAFileOfACategoryFolder) {
  const std::string home = "/data/anna/tabrel\\";
  EXPECT_EQ(PreselectionOf("/data/anna/tabrel/Business/Budget.tbr", home, 0),
            (Preselection{"Business", "Budget"}));
  EXPECT_EQ(PreselectionOf("/data/anna/tabrel\\Business\\Budget.TBR", home, 0),
            (Preselection{"Business", "Budget"}));
  for (const char* other :
       {"", "Budget.tbr", "/data/anna/tabrel/Budget.tbr", "/data/anna/tabrel/a/b/c.tbr",
        "/data/bob/tabrel/Business/Budget.tbr", "/data/anna/tabrelx/Business/Budget.tbr",
        "/data/anna/tabrel/../x/Budget.tbr"}) {
    EXPECT_FALSE(PreselectionOf(other, home, 0)) << other;
  }
}

}  // namespace
}  // namespace brevora::frontend
