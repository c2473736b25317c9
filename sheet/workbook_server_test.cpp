// The workbook's exchange with a server database object, against a recording
// fake of the object.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "office/server_database.h"
#include "platform/automation/call_by_name.h"
#include "platform/automation/convert.h"
#include "platform/time/dates.h"
#include "sheet/server_layout.h"
#include "sheet/testing/sheet_test_support.h"
#include "sheet/workbook.h"
#include "testing/fake_server_database.h"

namespace brevora::sheet {
namespace {

using ::brevora::testing::FakeServerDatabase;
using ::brevora::testing::RecordedCall;
using testing::ErrorOf;
// Module errors are checked as this base plus an offset, so kObj + 0x110 is the 0x80040110 layout
// refusal.
constexpr int32_t kObj = static_cast<int32_t>(0x80040000);

// Cuts the layout text at each comma, keeping empty entries between adjacent commas, so the entry
// count equals the item count.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> entries;
  std::stringstream in(text);
  std::string entry;
  while (std::getline(in, entry, ',')) entries.push_back(entry);
  return entries;
}

// A database object that takes the layouts.
Ref<FakeServerDatabase> Database() {
  Ref<FakeServerDatabase> db = MakeRef<FakeServerDatabase>();
  // Answers true, which IsRefusal does not treat as a refusal; tests that want a refusal replace
  // or erase this answer.
  db->answers["SetLayouts"] = [](Args) { return Variant(true); };
  return db;
}

// Builds the expected byte item: the text followed by zeros up to n + 1 bytes. Bytes("$", 2) is
// three bytes, '$' and two zeros.
Variant Bytes(const std::string& text, size_t n) {
  std::vector<uint8_t> bytes(text.begin(), text.end());
  bytes.resize(n + 1, 0);
  return Variant(bytes);
}

// The items passed, by index; each index must come exactly once, in order.
std::vector<Variant> Items(const FakeServerDatabase& db) {
  // Checks the writer's index rule while collecting: the first argument of call k must be the
  // int16 k, so a skipped or repeated index fails here.
  std::vector<Variant> items;
  for (const RecordedCall& call : db.CallsOf("SetAppInfoItem")) {
    EXPECT_EQ(call.args.size(), 2u);
    EXPECT_EQ(call.args[0], Variant(static_cast<int16_t>(items.size())));
    items.push_back(call.args[1]);
  }
  return items;
}

// Two sheets with one cell each, plus a category, link name, sync method and link time set to
// values distinct enough to be located among the 900 items.
Ref<Workbook> TwoCellWorkbook() {
  Ref<Workbook> wb = MakeRef<Workbook>();
  wb->InitFromDefaults();
  Sheet& sheet1 = wb->Sheets().Item(1);
  sheet1.SetColumnWidths(3, 12);
  Cell& a = sheet1.Cells().Add(1, 1);
  a.SetValue("5");
  Sheet& plan = wb->Sheets().Add("Plan");
  Cell& b = plan.Cells().Add(3, 4);
  b.SetFormula("=A1");
  b.SetValue("7");
  b.Format()->SetRaw(4118);
  wb->SetCategory(3);
  wb->SetLinkedXLSFileName("C:\\x.xls");
  wb->SetLinkedXLSSyncMethod(2);
  wb->SetLinkedXLSFileModDateTime(123456);
  return wb;
}

// The layout text is the same for versions 8 and 9, has no spaces, and holds 900 comma-separated
// type names. The lambda gives the expected type of each index.
TEST(ServerLayoutTest, NineHundredItemsByIndex) {
  const std::string layout = server_layout::AppInfoLayout(9);
  EXPECT_EQ(layout, server_layout::AppInfoLayout(8));
  EXPECT_EQ(layout.find(' '), std::string::npos);
  EXPECT_TRUE(layout.starts_with("WORD,BYTE[16],BYTE[16],"));
  EXPECT_TRUE(layout.ends_with(",BYTE[256],WORD,WORD,DWORD"));
  const std::vector<std::string> e = Split(layout);
  ASSERT_EQ(e.size(), 900u);
  auto type = [&](size_t i) -> std::string {
    if (i == 0) return "WORD";
    if (i <= 16) return "BYTE[16]";
    if (i <= 34) return "BYTE";
    if (i <= 36) return "WORD";
    if (i <= 38) return "DWORD";
    if (i == 39) return "BYTE[2]";
    if (i <= 856) return "WORD";
    if (i <= 858) return "DWORD";
    if (i <= 860) return "BYTE";
    if (i == 861) return "WORD";
    // Items 862 to 893 alternate between a DWORD format (even index) and a BYTE[16] name (odd
    // index), giving 16 style pairs.
    if (i <= 893) return i % 2 == 0 ? "DWORD" : "BYTE[16]";
    if (i <= 895) return "WORD";
    if (i == 896) return "BYTE[256]";
    if (i <= 898) return "WORD";
    return "DWORD";
  };
  for (size_t i = 0; i < e.size(); ++i) EXPECT_EQ(e[i], type(i)) << "item " << i;

  // Version 7 is refused by the layout builder itself, with offset 0x109.
  const AutomationError error = ErrorOf([] { server_layout::AppInfoLayout(7); });
  EXPECT_EQ(error.number(), kObj + 0x109);
  EXPECT_EQ(error.description(), "Can only work with Tabulyn 5.0 files.");
}

TEST(WorkbookServerTest, TwoCellWorkbookCallSequence) {
  Ref<Workbook> wb = TwoCellWorkbook();
  Ref<FakeServerDatabase> db = Database();
  // The creation time is checked against a bracket taken before and after the write, since the
  // clock moves during the call.
  const int32_t before = office::ServerCreationTime(dates::NowVbDate());
  CallByName(wb, "WriteToZazerDB", CallKind::Method, Ref<Dispatch>(db));
  const int32_t after = office::ServerCreationTime(dates::NowVbDate());

  // The full expected call order: three setup calls, 900 items, MoveFirst, then an AddNewRecord
  // and SetRecordItem pair for each of the two cells, and the time last.
  std::vector<std::string> expected = {"SetLayouts", "Parse", "setVersion"};
  expected.insert(expected.end(), 900, "SetAppInfoItem");
  expected.insert(expected.end(), {"MoveFirst", "AddNewRecord", "SetRecordItem", "AddNewRecord",
                                   "SetRecordItem", "SetCreationTime"});
  EXPECT_EQ(db->Members(), expected);

  const RecordedCall& layouts = db->calls[0];
  ASSERT_EQ(layouts.args.size(), 2u);
  // SetLayouts receives the version-9 layout text and "STRING" as the record layout; Parse takes
  // no arguments, and setVersion takes the version as an int16.
  EXPECT_EQ(layouts.args[0], Variant(server_layout::AppInfoLayout(9)));
  EXPECT_EQ(layouts.args[1], Variant("STRING"));
  EXPECT_TRUE(db->calls[1].args.empty());
  EXPECT_EQ(db->calls[2].args, std::vector<Variant>{Variant(int16_t{9})});

  const std::vector<Variant> items = Items(*db);
  ASSERT_EQ(items.size(), 900u);
  const auto word = [](int v) { return Variant(static_cast<int16_t>(v)); };
  EXPECT_EQ(items[0], word(32767));
  // Slot 0 holds "Clipboard", and the workbook's sheets follow from slot 1; unused slots are all
  // zero bytes.
  EXPECT_EQ(items[1], Bytes("Clipboard", 16));
  EXPECT_EQ(items[2], Bytes("Sheet1", 16));
  EXPECT_EQ(items[3], Bytes("Plan", 16));
  EXPECT_EQ(items[4], Bytes("", 16));
  // Items 17 to 32 are the numbers 1 to 16, and items 33 to 36 are zeros.
  for (int i = 17; i <= 32; ++i) EXPECT_EQ(items[static_cast<size_t>(i)], word(i - 16));
  for (int i = 33; i <= 36; ++i) EXPECT_EQ(items[static_cast<size_t>(i)], word(0));
  // The IsServerSync bit 0x2000 is already in Properties because the flag is set before the header
  // is filled.
  EXPECT_EQ(items[37], Variant(4118.0 + 0x2000));  // IsServerSync set first
  EXPECT_EQ(items[38], Variant(4026531874.0));
  EXPECT_EQ(items[39], Bytes("$", 2));
  EXPECT_EQ(items[40], word(1));
  // Each sheet slot is a block of 51 items starting at item 41: member 9 is the fixed 47, member
  // 10 onward are the column widths, and member 50 is a closing 0.
  const auto sheetItem = [&](int slot, int m) {
    return items[static_cast<size_t>(41 + 51 * slot + m)];
  };
  EXPECT_EQ(sheetItem(0, 9), word(0));  // the clipboard slot is not filled
  EXPECT_EQ(sheetItem(1, 6), word(1));  // Current offsetX of Sheet1
  EXPECT_EQ(sheetItem(1, 7), word(1));
  for (int slot : {1, 2}) {
    EXPECT_EQ(sheetItem(slot, 9), word(47)) << slot;
    EXPECT_EQ(sheetItem(slot, 50), word(0)) << slot;
  }
  // Column 3 of Sheet1 was set to 12, so it appears at member 10 + 3.
  EXPECT_EQ(sheetItem(1, 10 + 3), word(12));
  // Slot 3 has no sheet, so even its fixed member stays 0.
  EXPECT_EQ(sheetItem(3, 9), word(0));
  EXPECT_EQ(items[857], word(0));
  EXPECT_EQ(items[858], word(0));
  // Items 857 and 858 are zeros, 859 is the category 3, 860 is the modified flag as a Boolean, and
  // 861 is a zero.
  EXPECT_EQ(items[859], word(3));
  EXPECT_EQ(items[860], Variant(true));
  EXPECT_EQ(items[861], word(0));
  // The first style pair holds the default "Text" style (format 65). Pair 9, after the nine
  // defaults, is empty, and the last pair is "Edit Styles..." with format 0.
  EXPECT_EQ(items[862], Variant(65.0));
  EXPECT_EQ(items[863], Bytes("Text", 16));
  EXPECT_EQ(items[862 + 2 * 9], Variant(0.0));
  EXPECT_EQ(items[863 + 2 * 9], Bytes("", 16));
  EXPECT_EQ(items[892], Variant(0.0));
  EXPECT_EQ(items[893], Bytes("Edit Styles...", 16));
  EXPECT_EQ(items[894], Variant(2.0));
  EXPECT_EQ(items[895], word(0));
  // The link name fills a 256-byte item. The sync method 2 and option 0 follow, and the link time
  // 123456 ends the list at item 899.
  EXPECT_EQ(items[896], Bytes("C:\\x.xls", 256));
  EXPECT_EQ(items[897], word(2));
  EXPECT_EQ(items[898], word(0));
  EXPECT_EQ(items[899], Variant(123456.0));

  const std::vector<RecordedCall> records = db->CallsOf("SetRecordItem");
  ASSERT_EQ(records.size(), 2u);
  // Each record line is tab separated: sheet number, the two coordinates given to Cells().Add,
  // formula, value, raw format and a trailing 0. The second cell carries "=A1" and format 4118.
  EXPECT_EQ(records[0].args, (std::vector<Variant>{word(0), Variant("1\t1\t1\t\t5\t0\t0")}));
  EXPECT_EQ(records[1].args, (std::vector<Variant>{word(0), Variant("2\t3\t4\t=A1\t7\t4118\t0")}));

  const std::vector<RecordedCall> stamp = db->CallsOf("SetCreationTime");
  ASSERT_EQ(stamp[0].args.size(), 1u);
  // The time is passed as a Long, and the test requires it to lie within the bracket.
  ASSERT_EQ(stamp[0].args[0].type(), VarType::Long);
  EXPECT_GE(stamp[0].args[0].AsLong(), before);
  EXPECT_LE(stamp[0].args[0].AsLong(), after);
  EXPECT_TRUE(wb->Flag(workbook_flags::kIsServerSync));
}

// A 16th sheet has no item slot because slot 0 holds the clipboard, but its cell is still written
// as a record with sheet number 16.
TEST(WorkbookServerTest, SixteenSheetsAllCellsButFifteenInTheApplicationInfo) {
  Ref<Workbook> wb = MakeRef<Workbook>();
  wb->InitFromDefaults();
  for (int i = 2; i <= 16; ++i) wb->Sheets().Add("S" + std::to_string(i));
  wb->Sheets().Item(16).Cells().Add(2, 2).SetValue("x");
  wb->Sheets().Item(15).SetColumnWidths(0, 9);
  wb->Sheets().Item(16).SetColumnWidths(0, 9);
  Ref<FakeServerDatabase> db = Database();
  wb->WriteToZazerDB(Variant(Ref<Dispatch>(db)));
  const std::vector<Variant> items = Items(*db);
  ASSERT_EQ(items.size(), 900u);
  EXPECT_EQ(items[16], Bytes("S15", 16));                    // slot 15: the 15th sheet
  // Width 0 of the 15th sheet is at member 10 of slot 15; the same width set on sheet 16 appears
  // in no item.
  EXPECT_EQ(items[41 + 51 * 15 + 10], Variant(int16_t{9}));  // its width 0
  const std::vector<RecordedCall> records = db->CallsOf("SetRecordItem");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].args[1], Variant("16\t2\t2\t\tx\t0\t0"));
}

// A 20-character sheet name is cut to 16 bytes plus the zero (17 in all), and a 3-character
// currency is cut to 2.
TEST(WorkbookServerTest, LongNamesAreCutToTheItemSize) {
  Ref<Workbook> wb = MakeRef<Workbook>();
  wb->InitFromDefaults();
  wb->Sheets().Item(1).Setname("A sheet name of 20ch");
  wb->SetCurrencyCharacter("EUR");
  Ref<FakeServerDatabase> db = Database();
  wb->WriteToZazerDB(Variant(Ref<Dispatch>(db)));
  const std::vector<Variant> items = Items(*db);
  EXPECT_EQ(items[2], Bytes("A sheet name of ", 16));
  EXPECT_EQ(items[2].AsBytes().size(), 17u);
  EXPECT_EQ(items[39], Bytes("EU", 2));
}

// With no cells, no record is added: MoveFirst is followed directly by SetCreationTime.
TEST(WorkbookServerTest, EmptySheetsWriteOnlyTheApplicationInfoAndTheTime) {
  Ref<Workbook> wb = MakeRef<Workbook>();
  wb->InitFromDefaults();
  Ref<FakeServerDatabase> db = Database();
  wb->WriteToZazerDB(Variant(Ref<Dispatch>(db)));
  EXPECT_TRUE(db->CallsOf("AddNewRecord").empty());
  EXPECT_EQ(db->Members().back(), "SetCreationTime");
  EXPECT_EQ(db->Members()[db->calls.size() - 2], "MoveFirst");
}

TEST(WorkbookServerTest, Failures) {
  struct Case {
    const char* what;
    int16_t version;
    std::function<void(FakeServerDatabase&)> setUp;
    int32_t number;
    std::string description;
    // Compared from the end backwards, so the first entry is the last call the object received.
    std::vector<std::string> lastCalls;  // the calls made, from the end
  };
  // Version 7 raises in the layout builder, so the object records no call at all.
  const Case cases[] = {
      {"version 7 calls nothing",
       7,
       [](FakeServerDatabase&) {},
       kObj + 0x109,
       "Can only work with Tabulyn 5.0 files.",
       {}},
      {"layouts refused",
       9,
       [](FakeServerDatabase& db) {
         db.answers["SetLayouts"] = [](Args) { return Variant(false); };
       },
       kObj + 0x110,
       "Could not set layout for database object",
       {"SetLayouts"}},
      {"layouts without an answer count as refused",
       9,
       [](FakeServerDatabase& db) { db.answers.erase("SetLayouts"); },
       kObj + 0x110,
       "Could not set layout for database object",
       {"SetLayouts"}},
      {"second record refused",
       9,
       [](FakeServerDatabase& db) { db.AllowRecords(1); },
       kObj + 0x112,
       "Cannot add new record.",
       {"AddNewRecord", "SetRecordItem"}},
      {"the object's own error",
       9,
       [](FakeServerDatabase& db) {
         // An error raised by the object keeps its own number 3021 and its description; only the
         // source becomes "tabrelpc".
         db.answers["MoveFirst"] = [](Args) -> Variant {
           RaiseError(3021, "Zazer", "No current record.");
         };
       },
       3021,
       "No current record.",
       {"MoveFirst"}},
  };
  // Each case uses a fresh workbook and a fresh fake, so the calls recorded belong to that case
  // alone.
  for (const Case& c : cases) {
    Ref<Workbook> wb = TwoCellWorkbook();
    wb->SetVersion(c.version);
    Ref<FakeServerDatabase> db = Database();
    c.setUp(*db);
    const AutomationError e = ErrorOf([&] { wb->WriteToZazerDB(Variant(Ref<Dispatch>(db))); });
    EXPECT_EQ(e.number(), c.number) << c.what;
    EXPECT_EQ(e.source(), "tabrelpc") << c.what;
    EXPECT_EQ(e.description(), c.description) << c.what;
    std::vector<std::string> members = db->Members();
    ASSERT_GE(members.size(), c.lastCalls.size()) << c.what;
    // An empty lastCalls means the object must have received no call at all, not merely any calls.
    EXPECT_EQ(members.empty(), c.lastCalls.empty()) << c.what;
    for (size_t i = 0; i < c.lastCalls.size(); ++i) {
      EXPECT_EQ(members[members.size() - 1 - i], c.lastCalls[i]) << c.what;
    }
  }
  // Nothing to write into.
  Ref<Workbook> wb = TwoCellWorkbook();
  const AutomationError e =
      ErrorOf([&] { CallByName(wb, "WriteToZazerDB", CallKind::Method, Variant::Nothing()); });
  EXPECT_EQ(e.number(), 91);
  EXPECT_EQ(e.source(), "tabrelpc");
}

// Reading back raises offset 0x114 without calling the object or changing the workbook: its two
// sheets stay, and the sync flag stays unset.
TEST(WorkbookServerTest, OpenFromZazerDBIsRefusedWithoutTouchingAnything) {
  Ref<Workbook> wb = TwoCellWorkbook();
  Ref<FakeServerDatabase> db = Database();
  const AutomationError e =
      ErrorOf([&] { CallByName(wb, "OpenFromZazerDB", CallKind::Method, Ref<Dispatch>(db)); });
  EXPECT_EQ(e.number(), kObj + 0x114);
  EXPECT_EQ(e.source(), "tabrelpc");
  EXPECT_EQ(e.description(), "Not implemented.");
  EXPECT_TRUE(db->calls.empty());
  EXPECT_EQ(wb->Sheets().Count(), 2);
  EXPECT_FALSE(wb->Flag(workbook_flags::kIsServerSync));
}

}  // namespace
}  // namespace brevora::sheet
