/*
 * Drives Document::WriteToZazerDB against a fake server database that records each member called
 * and its arguments, then checks the order of those calls and the bytes handed over. The write
 * sets the version, hands over the 400-byte application-info block and moves to the first record.
 * It then adds the header record, one record per text block and one per non-empty bookmark slot,
 * and only the header record is given a category. It ends by setting the creation time. An error
 * from the fake, or a refused record, ends the write at once and comes out with the source
 * "tabrelpc"; reading back by name is refused before the database is touched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/document.h"
#include "document/handheld_records.h"
#include "document/testing/document_test_support.h"
#include "document/zazer_records.h"
#include "office/server_database.h"
#include "platform/automation/call_by_name.h"
#include "platform/automation/convert.h"
#include "platform/time/dates.h"
#include "testing/fake_server_database.h"

namespace brevora::doc {
namespace {

using brevora::testing::FakeServerDatabase;
using Bytes = std::vector<uint8_t>;
using Members = std::vector<std::string>;
using testing::ErrorOf;

// The byte array passed in the n-th call of `member` (0-based).
Bytes Passed(const FakeServerDatabase& db, const char* member, size_t n = 0) {
  // Uses at() throughout, so a missing call or argument throws and fails the test instead of
  // reading past the recorded calls.
  return db.CallsOf(member).at(n).args.at(0).AsBytes();
}

// Reads four bytes at `at` as one big-endian number, the order the records use; bytes 00 00 10 64
// give 4196.
uint32_t Big32(const Bytes& b, size_t at) {
  return uint32_t{b.at(at)} << 24 | uint32_t{b.at(at + 1)} << 16 | uint32_t{b.at(at + 2)} << 8 |
         b.at(at + 3);
}
// Two-byte form of Big32; bytes 08 00 give 2048.
uint16_t Big16(const Bytes& b, size_t at) {
  return static_cast<uint16_t>(b.at(at) << 8 | b.at(at + 1));
}

// Keeps embedded NULs, so padding can be compared byte for byte.
std::string Text(const Bytes& b, size_t at, size_t n) {
  return std::string(b.begin() + at, b.begin() + at + n);
}

// Compression is turned off so the text records carry the blocks' characters unchanged unless a
// test turns it back on.
Ref<Document> DocumentOf(std::vector<std::string> blocks) {
  Ref<Document> document = MakeRef<Document>();
  document->InitFromDefaults();
  document->SetIsCompressed(false);
  document->SetBlocks(std::move(blocks));
  return document;
}

TEST(ZazerTest, TheCallsOfOneBlockOfTenCharactersInOrder) {
  Ref<Document> document = DocumentOf({"0123456789"});
  document->SetCategory(3);
  Ref<FakeServerDatabase> db = MakeRef<FakeServerDatabase>();
  // The creation time comes from the clock during the write, so it is bracketed by readings taken
  // before and after rather than compared to one value.
  const int32_t before = office::ServerCreationTime(dates::NowVbDate());
  document->WriteToZazerDB(*db);
  const int32_t after = office::ServerCreationTime(dates::NowVbDate());
  // Two AddNewRecord/SetRecordBinaryData pairs, one for the header record and one for the single
  // text record, with the category set only after the header's data.
  EXPECT_EQ(db->Members(), (Members{"setVersion", "SetAppInfoBinaryData", "MoveFirst",
                                    "AddNewRecord", "SetRecordBinaryData", "SetRecordCategory",
                                    "AddNewRecord", "SetRecordBinaryData", "SetCreationTime"}));
  EXPECT_EQ(db->calls[0].args.at(0), Variant(int16_t{5}));
  EXPECT_EQ(db->CallsOf("SetRecordCategory").at(0).args.at(0), Variant(int16_t{3}));
  // Header record: editable 1, compression 1 (plain), mode 0, constant 1, length 10, one record,
  // record size 0x0800 = 2048, position 0, then a one-entry size table holding 10.
  EXPECT_EQ(Passed(*db, "SetRecordBinaryData", 0),
            (Bytes{1, 1, 0, 1, 0, 0, 0, 10, 0, 1, 0x08, 0x00, 0, 0, 0, 0, 0, 10}));
  EXPECT_EQ(Passed(*db, "SetRecordBinaryData", 1),
            Bytes(std::string_view("0123456789").begin(), std::string_view("0123456789").end()));
  const Variant time = db->CallsOf("SetCreationTime").at(0).args.at(0);
  EXPECT_EQ(time.type(), VarType::Long);
  EXPECT_GE(time.AsLong(), before);
  EXPECT_LE(time.AsLong(), after);
  // The write itself marks the document as synced with the server.
  EXPECT_TRUE(document->IsServerSync());
}

TEST(ZazerTest, TheApplicationInfoBlock) {
  Ref<Document> document = DocumentOf({"x"});
  // -1 stored in two bytes becomes 0xFFFF.
  document->SetVersion(-1);
  document->SetDocName(std::string(31, 'N'));
  // Spaces around the password are trimmed: only "secret" reaches offset 34, followed by 26 NULs.
  document->SetPassword("  secret ");
  document->SetLastReadPos(70000);
  document->SetCursorEndPos(70001);
  document->SetIsModified(true);
  document->SetLinkedDOCFileName("/docs/Letter.doc");
  document->SetLinkedDOCSyncMethod(2);
  document->SetLinkedDOCSyncOption(3);
  document->SetLinkedDOCFileModDateTime(3888043200.7);
  Ref<FakeServerDatabase> db = MakeRef<FakeServerDatabase>();
  document->WriteToZazerDB(*db);
  const Bytes info = Passed(*db, "SetAppInfoBinaryData");
  // The server block uses the 400-byte layout, not the 1020-byte one, so its fields sit at 76, 78,
  // 133, 134, 136, 392, 394 and 396.
  ASSERT_EQ(info.size(), 400u);
  EXPECT_EQ(Big16(info, 0), 0xFFFF);  // the low 16 bits of -1
  EXPECT_EQ(Text(info, 2, 32), std::string(31, 'N') + '\0');
  EXPECT_EQ(Text(info, 34, 32), std::string("secret") + std::string(26, '\0'));
  EXPECT_EQ(Text(info, 66, 10), std::string(10, '\0'));
  // Positions keep only their low 16 bits: 70000 - 65536 = 4464, and 70001 gives 4465.
  EXPECT_EQ(Big16(info, 76), 70000 - 65536);
  EXPECT_EQ(Big16(info, 78), 70001 - 65536);
  EXPECT_EQ(Text(info, 80, 53), std::string(53, '\0'));
  EXPECT_EQ(info[133], 1);  // modified
  EXPECT_EQ(info[134], 1);  // server sync, set by the call
  EXPECT_EQ(info[135], 0);
  EXPECT_EQ(Text(info, 136, 16), "/docs/Letter.doc");
  EXPECT_EQ(Text(info, 152, 240), std::string(240, '\0'));
  EXPECT_EQ(Big16(info, 392), 2);
  EXPECT_EQ(Big16(info, 394), 3);
  // The date's fraction .7 is dropped, not rounded, leaving 3888043200.
  EXPECT_EQ(Big32(info, 396), 3888043200u);  // the whole part
}

TEST(ZazerTest, ALongNameIsCutToItsFirst31Characters) {
  // A name read from a file may be longer than the property takes.
  DocumentHeader header;
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";  // 40
  header.DocName = letters;
  header.LinkedDOCFileName = std::string(300, 'p');
  // Each string is cut one short of its field so a NUL always ends it: 40 letters become 31 with
  // byte 33 zero, and 300 path bytes become 255 with byte 391 zero.
  const Bytes info = EncodeZazerAppInfo(header, {.version = 5, .isModified = false});
  ASSERT_EQ(info.size(), 400u);
  EXPECT_EQ(Text(info, 2, 31), letters.substr(0, 31));
  EXPECT_EQ(info[33], 0);
  EXPECT_EQ(Text(info, 136, 255), std::string(255, 'p'));
  EXPECT_EQ(info[391], 0);
}

TEST(ZazerTest, ThreeBlocksGiveTheirLengthsAndTableWords) {
  Ref<Document> document =
      DocumentOf({std::string(2048, 'a'), std::string(2048, 'b'), std::string(100, 'c')});
  document->SetBookmark(1, "first", 10);
  document->SetBookmark(2, "a very long bookmark name", -1);
  Ref<FakeServerDatabase> db = MakeRef<FakeServerDatabase>();
  document->WriteToZazerDB(*db);
  const Bytes header = Passed(*db, "SetRecordBinaryData", 0);
  // 16 fixed bytes plus two per text record: 16 + 2 x 3 = 22.
  ASSERT_EQ(header.size(), 22u);
  // 2048 + 2048 + 100 = 4196 characters.
  EXPECT_EQ(Big32(header, 4), 4196u);
  EXPECT_EQ(Big16(header, 8), 3);
  EXPECT_EQ(Big16(header, 10), 2048);
  EXPECT_EQ(Big16(header, 16), 2048);
  EXPECT_EQ(Big16(header, 18), 2048);
  EXPECT_EQ(Big16(header, 20), 100);
  // One header record, three text records and one record per bookmark.
  EXPECT_EQ(db->CallsOf("AddNewRecord").size(), 1u + 3u + 2u);
  EXPECT_EQ(db->CallsOf("SetRecordCategory").size(), 1u);  // the header record only
  // Calls 1 to 3 carry the text, so the bookmarks are calls 4 and 5.
  const Bytes first = Passed(*db, "SetRecordBinaryData", 4);
  EXPECT_EQ(Text(first, 0, 16), std::string("first") + std::string(11, '\0'));
  EXPECT_EQ(Big32(first, 16), 10u);
  const Bytes second = Passed(*db, "SetRecordBinaryData", 5);
  ASSERT_EQ(second.size(), 20u);
  // The name is cut to 15 characters and the 16th byte is left NUL.
  EXPECT_EQ(Text(second, 0, 16), std::string("a very long boo") + '\0');
  // A position of -1 is written as its 32-bit pattern.
  EXPECT_EQ(Big32(second, 16), 0xFFFFFFFFu);
}

TEST(ZazerTest, TheTextLengthCountsTheCharactersOfEveryBlock) {
  // Blocks cut short before a tag hold fewer than 2048 characters.
  Ref<Document> document = DocumentOf({std::string(2040, 'a'), std::string(30, 'b')});
  Ref<FakeServerDatabase> db = MakeRef<FakeServerDatabase>();
  document->WriteToZazerDB(*db);
  // 2040 + 30 = 2070, not two full records of 2048.
  EXPECT_EQ(Big32(Passed(*db, "SetRecordBinaryData", 0), 4), 2070u);
}

TEST(ZazerTest, CompressedBlocksKeepTheirLengthOrArePassedWhole) {
  std::string text;
  // A 21-character sentence repeated to fill 2048 characters, which compresses well.
  for (int i = 0; i < 2048; ++i) text += "The quick brown fox. "[i % 21];
  std::string noisy;  // bytes at 0x80 and above: PalmDOC stores each with an escape
  for (int i = 0; i < 64; ++i) noisy += static_cast<char>(0x80 + (i * 37) % 128);
  Ref<Document> document = DocumentOf({text, noisy});
  document->SetIsCompressed(true);
  Ref<FakeServerDatabase> db = MakeRef<FakeServerDatabase>();
  document->WriteToZazerDB(*db);

  const Bytes compressed = CompressRecord(text);
  // The first text record is the compressed bytes followed by zeros up to 2048, the block's
  // length.
  const Bytes first = Passed(*db, "SetRecordBinaryData", 1);
  ASSERT_EQ(first.size(), 2048u);
  EXPECT_EQ(Bytes(first.begin(), first.begin() + static_cast<long>(compressed.size())), compressed);
  EXPECT_EQ(Bytes(first.begin() + static_cast<long>(compressed.size()), first.end()),
            Bytes(2048 - compressed.size(), 0));

  const Bytes longer = CompressRecord(noisy);
  // The noisy block grows when compressed; its record then carries every compressed byte with
  // nothing cut off, and those bytes still expand back to the 64 characters.
  ASSERT_GT(longer.size(), noisy.size());
  EXPECT_EQ(Passed(*db, "SetRecordBinaryData", 2), longer);  // whole, not cut
  EXPECT_EQ(ExpandRecord(longer, 4096), noisy);
}

TEST(ZazerTest, BookmarksAreTheNonEmptySlots) {
  Ref<Document> document = DocumentOf({"x"});
  EXPECT_TRUE(document->SetBookmark(3, "third", 7));
  Ref<FakeServerDatabase> db = MakeRef<FakeServerDatabase>();
  document->WriteToZazerDB(*db);
  const auto records = db->CallsOf("SetRecordBinaryData");
  // Only slot 3 holds a bookmark, so there are three records: header, one text record and one
  // bookmark.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(Text(records[2].args.at(0).AsBytes(), 0, 5), "third");
}

TEST(ZazerTest, ADocumentWithoutTextSendsLengthZero) {
  // An empty block list and erased text must give the same header.
  for (bool erased : {false, true}) {
    Ref<Document> document = DocumentOf({});  // an empty block collection
    if (erased) document->EraseText();        // none at all
    Ref<FakeServerDatabase> db = MakeRef<FakeServerDatabase>();
    document->WriteToZazerDB(*db);
    // Length 0 and zero records, but the record size stays 2048 and the size table is empty, so
    // the header is just 16 bytes.
    EXPECT_EQ(Passed(*db, "SetRecordBinaryData"),
              (Bytes{1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0x08, 0x00, 0, 0, 0, 0}));
    // No text records are added, only the header.
    EXPECT_EQ(db->CallsOf("AddNewRecord").size(), 1u);
    EXPECT_EQ(db->Members().back(), "SetCreationTime");
  }
}

TEST(ZazerTest, ARefusedRecordStopsTheWrite) {
  Ref<Document> document = DocumentOf({"one", "two"});
  Ref<FakeServerDatabase> db = MakeRef<FakeServerDatabase>();
  // The fake accepts two records, so the AddNewRecord for the second text record is refused.
  db->AllowRecords(2);
  const AutomationError e = ErrorOf([&] { document->WriteToZazerDB(*db); });
  // The refusal's number comes out with the source "tabrelpc", and nothing after the refused
  // AddNewRecord is called, not even SetCreationTime.
  EXPECT_EQ(e.number(), static_cast<int32_t>(0x80040112u));
  EXPECT_EQ(e.source(), "tabrelpc");
  EXPECT_EQ(e.description(), "Cannot add new record.");
  EXPECT_EQ(db->Members(), (Members{"setVersion", "SetAppInfoBinaryData", "MoveFirst",
                                    "AddNewRecord", "SetRecordBinaryData", "SetRecordCategory",
                                    "AddNewRecord", "SetRecordBinaryData", "AddNewRecord"}));
}

TEST(ZazerTest, TheObjectsErrorsLeaveWithTheModulesName) {
  Ref<Document> document = DocumentOf({"one"});
  Ref<FakeServerDatabase> db = MakeRef<FakeServerDatabase>();
  // The fake's MoveFirst raises its own error under a different source.
  db->answers["MoveFirst"] = [](Args) -> Variant {
    RaiseError(3021, "RivorOdurov", "No current record.");
  };
  const AutomationError e = ErrorOf([&] { document->WriteToZazerDB(*db); });
  // The number and description pass through unchanged; only the source is replaced.
  EXPECT_EQ(e.number(), 3021);
  EXPECT_EQ(e.source(), "tabrelpc");
  EXPECT_EQ(e.description(), "No current record.");
  // The write stops at the failing MoveFirst, the third call.
  EXPECT_EQ(db->Members().size(), 3u);
}

TEST(ZazerTest, LateBoundAndReadingBackIsRefused) {
  Ref<Document> document = DocumentOf({"one"});
  Ref<FakeServerDatabase> db = MakeRef<FakeServerDatabase>();
  // Called by name through the automation layer, the write makes the same nine calls as a direct
  // call.
  CallByName(document, "WriteToZazerDB", CallKind::Method, Ref<Dispatch>(db));
  EXPECT_EQ(db->Members().size(), 9u);

  db->calls.clear();
  // With a database or with none, reading back raises the same error, and no call reaches the
  // fake.
  for (const AutomationError& e :
       {ErrorOf(
            [&] { CallByName(document, "OpenFromZazerDB", CallKind::Method, Ref<Dispatch>(db)); }),
        ErrorOf([&] { CallByName(document, "OpenFromZazerDB", CallKind::Method); })}) {
    EXPECT_EQ(e.number(), static_cast<int32_t>(0x80040114u));
    EXPECT_EQ(e.source(), "OpenFromZazerDB");
    EXPECT_EQ(e.description(), "Function not yet implemented.");
  }
  EXPECT_TRUE(db->calls.empty());
}

}  // namespace
}  // namespace brevora::doc
