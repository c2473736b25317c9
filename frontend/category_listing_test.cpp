// The category and file lists of a home folder: what is listed, in which
// order, with which columns; damaged and foreign files; file types.
#include "frontend/category_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/module_state.h"
#include "core/testing/users_test_support.h"
#include "frontend/testing/window_home_test_support.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "testing/temp_home.h"

namespace brevora::frontend {
namespace {

using test::WriteDocument;
using test::WritePresentation;
using test::WriteWorkbook;

// Reduces rows to their names, so one assertion checks both which files are listed and in which
// order, whatever their columns hold.
std::vector<std::string> Names(const std::vector<DocumentRow>& rows) {
  std::vector<std::string> names;
  for (const DocumentRow& row : rows) names.push_back(row.name);
  return names;
}

TEST(FileSizeText, BytesThenWholeKilobytesHalvesToEven) {
  const std::pair<uint64_t, const char*> cases[] = {
      {0, "0"},       {1023, "1023"}, {1024, "1 KB"}, {1535, "1 KB"},      {1536, "2 KB"},
      {2560, "2 KB"}, {2561, "3 KB"}, {3584, "4 KB"}, {1048576, "1024 KB"}};
  for (const auto& [bytes, text] : cases) EXPECT_EQ(FileSizeText(bytes), text) << bytes;
}

// Only the pdb cases touch the disk. Every other path is a bare name typed by its extension alone,
// in any letter case. A pdb that is missing, too short or all zero bytes counts as 6. Only a
// written presentation counts as 9. "a." and "" have no extension and give 0.
TEST(GetFileType, ByExtensionAndForDatabasesByCreator) {
  const std::string folder = testing::MakeTempDir("types");
  WritePresentation(folder + "/deck.pdb");
  fs::AtomicWrite(folder + "/notes.pdb", std::string(100, '\0'));  // no presentation
  fs::AtomicWrite(folder + "/short.PDB", std::string_view("x"));
  const std::pair<std::string, int16_t> cases[] = {{"a.xls", 1},
                                                   {"a.TBR", 2},
                                                   {"a.doc", 3},
                                                   {"a.scv", 4},
                                                   {"a.txt", 5},
                                                   {folder + "/notes.pdb", 6},
                                                   {folder + "/short.PDB", 6},
                                                   {folder + "/missing.pdb", 6},
                                                   {"a.htm", 7},
                                                   {"a.HTML", 7},
                                                   {"a.ppt", 8},
                                                   {folder + "/deck.pdb", 9},
                                                   {"a.rtf", 0},
                                                   {"noextension", 0},
                                                   {"a.", 0},
                                                   {"", 0}};
  for (const auto& [path, code] : cases) EXPECT_EQ(GetFileType(path), code) << path;
}

// Each test gets a fresh temporary home ending in a slash, so paths are built by plain
// concatenation. Each also gets its own lister, whose header-reading objects are made on its first
// List.
class Listing : public ::testing::Test {
 protected:
  void SetUp() override { core::EnsureModuleStarted(); }
  Ref<core::Session> session_ = MakeRef<core::Session>();
  std::string home_ = testing::MakeTempDir("home") + "/";
  DocumentLister lister_;
};

// Only sub-folders are listed: the loose .tbr file in the home and the dot folder are left out.
// The expected order puts "business" between "Archive" and "Unfiled", so the listing order ignores
// letter case. An empty home gives an empty list rather than an error.
TEST_F(Listing, CategoriesAreTheVisibleSubFoldersInListingOrder) {
  for (const char* folder : {"Unfiled", "business", "Archive", ".hidden"})
    fs::MakeFolder(home_ + folder);
  fs::AtomicWrite(home_ + "Loose.tbr", std::string_view("2"));
  EXPECT_EQ(ListCategories(home_), (std::vector<std::string>{"Archive", "business", "Unfiled"}));
  EXPECT_TRUE(ListCategories(testing::MakeTempDir("empty")).empty());
}

TEST_F(Listing, WorkbooksWithSizesLinksAndDamagedOnes) {
  const std::string folder = home_ + "Business";
  fs::MakeFolder(folder);
  WriteWorkbook(folder + "/Plain.tbr");
  WriteWorkbook(folder + "/Linked.TBR", "/office/Linked.xls");
  // 1536 bytes that are no workbook header: the row still keeps its name, category and size ("2
  // KB" by the half-to-even rule) and icon 1 of an unlinked workbook, with empty link columns.
  fs::AtomicWrite(folder + "/Damaged.tbr", std::string(1536, 'z'));
  // A hidden file, a file of another mode's extension and a folder named like a workbook must all
  // stay out of the list.
  fs::AtomicWrite(folder + "/.Hidden.tbr", std::string_view("2"));
  fs::AtomicWrite(folder + "/Other.scv", std::string_view("2"));
  fs::MakeFolder(folder + "/Folder.tbr");

  const std::vector<DocumentRow> rows = lister_.List(session_, home_, "Business", 0, true);
  // The names come out sorted, and "Linked.TBR" counts as a workbook despite its upper-case
  // extension, which is stripped from its name.
  ASSERT_EQ(Names(rows), (std::vector<std::string>{"Damaged", "Linked", "Plain"}));
  // One damaged file is listed without its link columns; the rest are read.
  EXPECT_EQ(rows[0], (DocumentRow{"Damaged", "Business", "2 KB", "", "", 1}));
  EXPECT_EQ(rows[1].link, "/office/Linked.xls");
  // A linked workbook reports "Synchronize" as its sync method and takes icon 4 instead of icon 1.
  EXPECT_EQ(rows[1].syncMethod, "Synchronize");
  EXPECT_EQ(rows[1].icon, 4);
  EXPECT_EQ(rows[2].link, "");
  EXPECT_EQ(rows[2].syncMethod, "");
  EXPECT_EQ(rows[2].icon, 1);
  EXPECT_EQ(rows[2].size, FileSizeText(fs::FileSize(folder + "/Plain.tbr")));

  // The dialogs list names only.
  const std::vector<DocumentRow> names = lister_.List(session_, home_, "Business", 0, false);
  // Without columns only the name is filled: category, size, link and sync method stay empty and
  // the icon stays 0.
  EXPECT_EQ(names[1], (DocumentRow{"Linked", "", "", "", "", 0}));
}

// Mode 1 lists only the .scv document, and mode 2 lists only the pdb files whose header names the
// presentation creator. Foreign.pdb, made of zero bytes, is missing from both the column list and
// the name-only list, because the creator is read even when no columns are wanted.
TEST_F(Listing, DocumentsAndPresentationsOfTheirMode) {
  const std::string folder = home_ + "Unfiled";
  fs::MakeFolder(folder);
  WriteDocument(folder + "/Memo.scv", "/office/Memo.doc");
  WritePresentation(folder + "/Deck.pdb", "/office/Deck.ppt");
  WritePresentation(folder + "/Plain.pdb");
  fs::AtomicWrite(folder + "/Foreign.pdb", std::string(200, '\0'));  // another creator: not listed

  const std::vector<DocumentRow> documents = lister_.List(session_, home_, "Unfiled", 1, true);
  ASSERT_EQ(Names(documents), std::vector<std::string>{"Memo"});
  EXPECT_EQ(documents[0].link, "/office/Memo.doc");
  EXPECT_EQ(documents[0].icon, 3);

  const std::vector<DocumentRow> decks = lister_.List(session_, home_, "Unfiled", 2, true);
  ASSERT_EQ(Names(decks), (std::vector<std::string>{"Deck", "Plain"}));
  EXPECT_EQ(decks[0].link, "/office/Deck.ppt");
  EXPECT_EQ(decks[0].syncMethod, "Synchronize");
  EXPECT_EQ(decks[0].icon, 6);
  EXPECT_EQ(decks[1].icon, 5);
  EXPECT_EQ(Names(lister_.List(session_, home_, "Unfiled", 2, false)),
            (std::vector<std::string>{"Deck", "Plain"}));
}

TEST_F(Listing, NamesTheCodePageCantHoldAreLeftOutAndLogged) {
  // Three entries are expected: the first comes from ListCategories meeting the folder, the next
  // two from List meeting the two files in the category.
  core::test::RecordedEventLog log;
  fs::MakeFolder(home_ + "Unfiled");
  // Names in characters the code page lacks, made as native paths.
  std::filesystem::create_directory(fs::NativePath(home_) + "\xE4\xB8\xAD\xE6\x96\x87");
  WriteWorkbook(home_ + "Unfiled/Kept.tbr");
  std::ofstream(fs::NativePath(home_) + "Unfiled/\xE4\xB8\xAD.tbr") << "2";
  // One that brings a line break and ESC, and a byte that is not UTF-8.
  std::ofstream(fs::NativePath(home_) + "Unfiled/\xE4\xB8\xAD\n\x1B[2J\xFF.tbr") << "2";
  // The unrepresentable folder is missing from the categories, and only Kept survives among the
  // workbooks.
  EXPECT_EQ(ListCategories(home_), std::vector<std::string>{"Unfiled"});
  EXPECT_EQ(Names(lister_.List(session_, home_, "Unfiled", 0, true)),
            std::vector<std::string>{"Kept"});
  // Each written as the lines write names: no two alike, no control byte.
  ASSERT_EQ(log.entries().size(), 3u);
  const std::string entries = log.entries()[1] + log.entries()[2];
  EXPECT_NE(entries.find("'\\u4E2D.tbr'"), std::string::npos) << entries;
  EXPECT_NE(entries.find("'\\u4E2D\\u000A\\u001B[2J\\xFF.tbr'"), std::string::npos) << entries;
  EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                          [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
            0);
}

TEST_F(Listing, AMissingCategoryFolderRaisesTheFileError) {
  // "Gone" was never made, so List raises AutomationError instead of returning an empty list.
  EXPECT_THROW(lister_.List(session_, home_, "Gone", 0, true), AutomationError);
}

}  // namespace
}  // namespace brevora::frontend
