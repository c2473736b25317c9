/*
 * Tests Document's own members: positions, field limits, header flags, bookmark slots, linked-file
 * settings, defaults, path binding and renames, and temporary files. Further tests cover
 * late-bound calls through CallByName, the Session that hands documents out, and files kept under
 * a handheld user's folder. DocumentInternal exposes the header's stored numbers behind the
 * boolean properties. Tests that need a Session run on a fresh thread through OnFreshThread and
 * reach the Session through the document's App(). The user-file tests also write the current
 * user's registry values for the home folder.
 */
#include "document/document.h"
#include "document/document_internal.h"

#include <gtest/gtest.h>

#include <string>

#include "core/application.h"
#include "core/device_user.h"
#include "core/on_fresh_thread.h"
#include "core/session.h"
#include "core/user_collection.h"
#include "core/user_manager.h"
#include "document/testing/document_test_support.h"
#include "platform/automation/call_by_name.h"
#include "platform/automation/class_registry.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "testing/temp_home.h"

namespace brevora::doc {
namespace {

using core::OnFreshThread;
using testing::ErrorOf;
using testing::ReadFile;
using testing::WriteFile;

// This is the number the name and password setters raise for a value that is too long.
constexpr int32_t kFieldTooLong = static_cast<int32_t>(0x80040113u);

TEST(DocumentTest, Positions) {
  Ref<Document> doc = MakeRef<Document>();
  // LastReadPos and CursorStartPos read and write one shared value.
  doc->SetLastReadPos(10);
  EXPECT_EQ(doc->CursorStartPos(), 10);
  doc->SetCursorStartPos(20);
  EXPECT_EQ(doc->LastReadPos(), 20);
  // An end below the start reads back as the start, here 20.
  doc->SetCursorEndPos(5);
  EXPECT_EQ(doc->CursorEndPos(), 20);
  doc->SetCursorEndPos(30);
  EXPECT_EQ(doc->CursorEndPos(), 30);
}

TEST(DocumentTest, NameAndPasswordHold31Characters) {
  Ref<Document> doc = MakeRef<Document>();
  doc->SetDocName(std::string(31, 'n'));
  EXPECT_EQ(doc->DocName(), std::string(31, 'n'));
  // A 32-character name is refused and the old 31-character name stays. The password setter
  // behaves the same way, with its own description.
  AutomationError e = ErrorOf([&] { doc->SetDocName(std::string(32, 'm')); });
  EXPECT_EQ(e.number(), kFieldTooLong);
  EXPECT_EQ(e.source(), "tabrelpc");
  EXPECT_EQ(doc->DocName(), std::string(31, 'n'));
  e = ErrorOf([&] { doc->SetPassword(std::string(32, 'p')); });
  EXPECT_EQ(e.number(), kFieldTooLong);
  EXPECT_EQ(e.description(), "Password field can hold 31.");
  EXPECT_EQ(doc->Password(), "");
}

TEST(DocumentTest, Flags) {
  Ref<Document> doc = MakeRef<Document>();
  doc->SetIsCompressed(true);
  // IsCompressed is stored as 2 for true and 1 for false, not as 0 and 1.
  EXPECT_EQ(DocumentInternal::Header(*doc).compression, 2);
  doc->SetIsCompressed(false);
  EXPECT_EQ(DocumentInternal::Header(*doc).compression, 1);
  EXPECT_FALSE(doc->IsCompressed());
  doc->SetIsEditable(true);
  EXPECT_EQ(DocumentInternal::Header(*doc).editable, 1);
  doc->SetSearchDocumentMode(2);
  // Mode 3 is ignored without an error, so the earlier 2 stays.
  doc->SetSearchDocumentMode(3);  // ignored
  EXPECT_EQ(doc->SearchDocumentMode(), 2);
  doc->SetIsServerSync(true);
  EXPECT_EQ(DocumentInternal::Header(*doc).serverSync, 1);
  EXPECT_EQ(doc->Version(), 5);
  // None of these setters mark the document modified.
  EXPECT_FALSE(doc->IsModified());
}

TEST(DocumentTest, Bookmarks) {
  Ref<Document> doc = MakeRef<Document>();
  // Slots run up to 25. A slot above 25 returns false, and a negative slot raises number 9.
  EXPECT_TRUE(doc->SetBookmark(25, "last", 99));
  EXPECT_EQ(doc->BookmarkCount(), 1);  // slot 25 is stored, so it counts
  // Slot 0 is accepted but never stored, so the count stays 1.
  EXPECT_TRUE(doc->SetBookmark(0, "zero", 1));
  EXPECT_EQ(doc->BookmarkCount(), 1);  // slot 0 is never stored
  EXPECT_TRUE(doc->SetBookmark(3, "three", 3));
  EXPECT_EQ(doc->BookmarkCount(), 2);
  EXPECT_FALSE(doc->SetBookmark(26, "x", 0));
  EXPECT_EQ(ErrorOf([&] { doc->SetBookmark(-1, "x", 0); }).number(), 9);
  // ClearBookmark follows the same bounds: true in range, false above 25, and number 9 below 0.
  EXPECT_TRUE(doc->ClearBookmark(25));
  EXPECT_EQ(doc->BookmarkCount(), 1);
  EXPECT_FALSE(doc->ClearBookmark(26));
  EXPECT_EQ(ErrorOf([&] { doc->ClearBookmark(-2); }).number(), 9);
  EXPECT_EQ(doc->BookmarkSlot(3), (Bookmark{"three", 3}));
}

TEST(DocumentTest, LinkSettings) {
  Ref<Document> doc = MakeRef<Document>();
  doc->SetLinkedDOCSyncMethod(2);
  // A name of blanks alone does not count as a linked file.
  doc->SetLinkedDOCFileName("  ");
  EXPECT_FALSE(doc->HasLinkedDOCFile());
  doc->SetLinkedDOCFileName("a.doc");
  doc->SetLinkedDOCSyncMethod(3);
  doc->SetLinkedDOCSyncOption(1);
  doc->SetLinkedDOCFileModDateTime(12.0);
  EXPECT_TRUE(doc->HasLinkedDOCFile());
  EXPECT_EQ(doc->SyncMethodText(), "Do Nothing");
  // Out-of-range values raise 32760 with the source "Tabulyn - Document" and leave the old value,
  // here 3.
  const AutomationError e = ErrorOf([&] { doc->SetLinkedDOCSyncMethod(4); });
  EXPECT_EQ(e.number(), 32760);
  EXPECT_EQ(e.source(), "Tabulyn - Document");
  EXPECT_EQ(e.description(), "Invalid syncMethod.  Must be between 0 and 3");
  EXPECT_EQ(doc->LinkedDOCSyncMethod(), 3);
  EXPECT_EQ(ErrorOf([&] { doc->SetLinkedDOCSyncOption(-1); }).description(),
            "Invalid syncOption.  Must be between 0 and 3");
  // Clearing the linked file name also resets its sync method, sync option and modification time
  // to 0.
  doc->SetLinkedDOCFileName("");
  EXPECT_EQ(doc->LinkedDOCSyncMethod(), 0);
  EXPECT_EQ(doc->LinkedDOCSyncOption(), 0);
  EXPECT_EQ(doc->LinkedDOCFileModDateTime(), 0);
  EXPECT_EQ(Document::SyncMethodFromText("DOC to Palm"), 2);
  EXPECT_EQ(Document::SyncMethodFromText("do nothing"), 0);
}

TEST(DocumentTest, InitFromDefaults) {
  Ref<Document> doc = MakeRef<Document>();
  doc->SetLinkedDOCFileName("x.doc");
  doc->SetDocName("kept");
  doc->SetIsServerSync(true);
  // InitFromDefaults turns compression and editing on, marks the document modified, clears server
  // sync and the linked file name, and keeps the name.
  EXPECT_TRUE(doc->InitFromDefaults());
  EXPECT_TRUE(doc->IsCompressed());
  EXPECT_TRUE(doc->IsEditable());
  EXPECT_TRUE(doc->IsModified());
  EXPECT_FALSE(doc->IsServerSync());
  EXPECT_EQ(doc->LinkedDOCFileName(), "");
  EXPECT_EQ(doc->DocName(), "kept");
}

TEST(DocumentTest, FullPathRenamesTheBoundFileButNeverOverAnother) {
  const std::string dir = ::brevora::testing::MakeTempDir("docs");
  Ref<Document> doc = MakeRef<Document>();
  // With no file at the old path, only the path changes.
  doc->SetFullPath(dir + "/a.scv");  // no file yet: only stored
  EXPECT_EQ(doc->FullPath(), dir + "/a.scv");
  WriteFile(dir + "/a.scv", "A");
  // Now a file is bound at a.scv, so setting the path moves it to b.scv with its contents.
  doc->SetFullPath(dir + "/b.scv");
  EXPECT_FALSE(fs::FileExists(dir + "/a.scv"));
  EXPECT_EQ(ReadFile(dir + "/b.scv"), "A");

  WriteFile(dir + "/c.scv", "C");
  // A target that exists is never overwritten. The path, and both files, stay as they were.
  const AutomationError e = ErrorOf([&] { doc->SetFullPath(dir + "/c.scv"); });
  EXPECT_EQ(e.number(), 32760);
  EXPECT_EQ(e.source(), "Document.SetFullPath");
  EXPECT_EQ(e.description(), "Could not rename document.\r\nFile already exists");
  EXPECT_EQ(doc->FullPath(), dir + "/b.scv");
  EXPECT_EQ(ReadFile(dir + "/b.scv"), "A");
  EXPECT_EQ(ReadFile(dir + "/c.scv"), "C");

  // Setting the same path again does nothing, and CloseDocument then unbinds the document.
  doc->SetFullPath(dir + "/b.scv");  // the same path: nothing to rename
  doc->CloseDocument();
  EXPECT_EQ(doc->FullPath(), "");
}

TEST(DocumentTest, TemporaryFiles) {
  Ref<Document> doc = MakeRef<Document>();
  // Each GetTempFile call creates a new file whose name starts with "SCV". Two calls give two
  // different paths.
  const std::string path = DocumentInternal::GetTempFile(*doc);
  fs::TempFileGuard guard(path);
  EXPECT_TRUE(fs::FileExists(path));
  EXPECT_EQ(fs::FileNamePart(path).substr(0, 3), "SCV");
  fs::TempFileGuard second(DocumentInternal::GetTempFile(*doc));
  EXPECT_NE(second.path(), path);
}

TEST(DocumentTest, LateBound) {
  // The class is created by its registered name, and the object behind the Dispatch is a Document.
  Ref<Dispatch> doc = CreateObject("TabulynPC.Document");
  ASSERT_TRUE(RefCast<Document>(doc));
  CallByName(doc, "DocName", CallKind::Let, "Memo");
  EXPECT_EQ(CallByName(doc, "DocName", CallKind::Get), Variant("Memo"));
  EXPECT_EQ(CallByName(doc, "SetBookmark", CallKind::Method, int16_t{2}, "b", 7), Variant(true));
  CallByName(doc, "LinkedDOCFileModDateTime", CallKind::Let, 3600.5);
  EXPECT_EQ(CallByName(doc, "LinkedDOCFileModDateTime", CallKind::Get), Variant::Date(3600.5));

  Variant text[] = {Variant("a\tb")};
  // AddEscapeCodes turns a tab into four spaces. It also writes the result back into the argument,
  // which is passed by reference.
  EXPECT_EQ(doc->Invoke("AddEscapeCodes", CallKind::Method, text), Variant("a    b"));
  EXPECT_EQ(text[0], Variant("a    b"));  // by reference

  // The block collection is empty at first, with a BlockFactor of 2048.
  Variant blocks = CallByName(doc, "DocumentBlocks", CallKind::Get);
  EXPECT_EQ(CallByName(ObjectOf(blocks), "Count", CallKind::Get), Variant(0));
  EXPECT_EQ(CallByName(ObjectOf(blocks), "BlockFactor", CallKind::Get), Variant(2048));
  Variant block = CallByName(ObjectOf(blocks), "Add", CallKind::Method, "0", "first");
  CallByName(ObjectOf(block), "Text", CallKind::Let, "Hello");
  CallByName(ObjectOf(blocks), "Add", CallKind::Method, "1");
  // Item accepts a key or a 1-based index; with two blocks, index 3 raises number 9.
  EXPECT_EQ(CallByName(ObjectOf(CallByName(ObjectOf(blocks), "Item", CallKind::Get, "first")),
                       "Text", CallKind::Get),
            Variant("Hello"));
  EXPECT_EQ(CallByName(ObjectOf(CallByName(ObjectOf(blocks), "Item", CallKind::Get, 2)), "Key",
                       CallKind::Get),
            Variant("1"));
  EXPECT_EQ(ErrorOf([&] { CallByName(ObjectOf(blocks), "Item", CallKind::Get, 3); }).number(), 9);
  CallByName(ObjectOf(blocks), "Remove", CallKind::Method, 1);
  EXPECT_EQ(CallByName(ObjectOf(blocks), "Count", CallKind::Get), Variant(1));
  // EraseText drops the block collection itself, not just its contents.
  CallByName(doc, "EraseText", CallKind::Method);
  EXPECT_FALSE(RefCast<Document>(doc)->HasDocumentBlocks());

  EXPECT_TRUE(RefCast<DocumentBlock>(CreateObject("TabulynPC.DocumentBlock")));
  // Reached late-bound too; without Word the converter's error comes back.
  const AutomationError noWord =
      ErrorOf([&] { CallByName(doc, "OpenFromDOC", CallKind::Method, "x.doc"); });
  // OpenFromDOC is reachable late-bound as well. Without Word it returns the converter's wrapped
  // error, with the source "SDK_Document.GetWordObject".
  EXPECT_EQ(noWord.number(), kWrapError);
  EXPECT_EQ(noWord.source(), "SDK_Document.GetWordObject");
}

TEST(DocumentTest, TheSessionHandsOutDocuments) {
  OnFreshThread([] {
    Ref<core::Session> session = MakeRef<core::Session>();
    // A document from the Session is bound to that Session, and so is its App. Unbinding it with
    // nullptr raises number 91.
    Ref<Document> doc = RefCast<Document>(session->GetDocument());
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->Session(), session);
    EXPECT_EQ(doc->App()->Session(), session);
    EXPECT_EQ(ErrorOf([&] { doc->SetSession(nullptr); }).number(), 91);
  });
}

// A user "Anna" whose folder exists, current on the thread's Session.
void AddUser(core::Session& session, const std::string& folder) {
  // The user goes into the Session's user collection, so the file tests can find it by the name
  // "Anna".
  Ref<core::DeviceUser> user = MakeRef<core::DeviceUser>();
  user->SetUID(4);
  user->SetUserName("Anna");
  user->SetPath(folder);
  session.GetUserManager()->GetUsers()->Add(user);
}

TEST(DocumentTest, UserFiles) {
  OnFreshThread([] {
    const std::string home = ::brevora::testing::MakeTempDir("anna");
    Ref<Document> doc = MakeRef<Document>();
    AddUser(*doc->App()->Session(), home);
    doc->SetDocName("Memo");
    doc->DocumentBlocks().Add("0").SetText("Text");
    // WriteToUser writes <folder>/scriv/<category>/<name>.scv, binds the document to that path,
    // and leaves the Session's FileMode at 1.
    doc->WriteToUser("Anna", "Unfiled", "Memo");
    const std::string path = home + "/scriv/Unfiled/Memo.scv";
    EXPECT_EQ(doc->FullPath(), path);
    EXPECT_TRUE(fs::FileExists(path));
    EXPECT_EQ(doc->App()->Session()->FileMode(), 1);

    // Opening another user file binds to it; the file bound before keeps its name.
    doc->WriteToUser("Anna", "Work", "Other");
    Ref<Document> other = MakeRef<Document>();
    other->SetFullPath(path);
    // Opening a user file rebinds the document without renaming the file it was bound to before,
    // unlike SetFullPath.
    EXPECT_TRUE(other->OpenFromUser("Anna", "Work", "Other"));
    EXPECT_TRUE(fs::FileExists(path));
    EXPECT_EQ(other->FullPath(), home + "/scriv/Work/Other.scv");
    EXPECT_EQ(other->DocumentBlocks().Item(1).Text(), "Text");
  });
}

TEST(DocumentTest, UserFileErrorsAreReported) {
  OnFreshThread([] {
    const std::string home = ::brevora::testing::MakeTempDir("anna");
    Ref<Document> doc = MakeRef<Document>();
    AddUser(*doc->App()->Session(), home);
    // This creates the block collection, so the missing-collection error does not stop the writes
    // below before the path checks run.
    doc->DocumentBlocks();
    // Parent-folder steps, an empty name and a slash inside a category are each refused by the
    // path check.
    for (const auto& [category, name] : {std::pair<std::string, std::string>{"..", "x"},
                                         {"Unfiled", "../x"},
                                         {"Unfiled", ""},
                                         {"a/b", "x"}}) {
      const AutomationError e = ErrorOf(
          [&, &category = category, &name = name] { doc->WriteToUser("Anna", category, name); });
      EXPECT_EQ(e.number(), 32760) << category << "/" << name;
      EXPECT_EQ(e.source(), "Document.UserFilePath");
    }
    AutomationError e = ErrorOf([&] { doc->WriteToUser("Nobody", "Unfiled", "x"); });
    EXPECT_EQ(e.source(), "Document.UserFilePath");
    EXPECT_NE(e.description().find("There is no handheld user named 'Nobody'."), std::string::npos);

    // A custom home folder that does not exist: the error, and nothing written.
    registry::SetValue(registry::Hive::CurrentUser, "Software\\Orvanex\\Tabulyn", "HomePath",
                       registry::Value::String(home + "/missing\\"));
    registry::SetValue(registry::Hive::CurrentUser, "Software\\Orvanex\\Tabulyn", "UseHomePath",
                       registry::Value::DWord(1));
    // The home-folder error comes before any folder is created or any path is bound.
    e = ErrorOf([&] { doc->WriteToUser("Anna", "Unfiled", "x"); });
    EXPECT_EQ(e.source(), "TabrelPC.HomeDirectory");
    EXPECT_FALSE(fs::FolderExists(home + "/scriv/Unfiled"));
    EXPECT_EQ(doc->FullPath(), "");
  });
}

}  // namespace
}  // namespace brevora::doc
