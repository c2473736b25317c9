/*
 * Checks ExtPDB both through name dispatch (CreateObject, CallByName, Invoke) and through direct
 * calls. Each test writes to a temporary file and reads it back with a plain HandheldDatabase,
 * which checks the stored names, ids, attributes and bytes independently of ExtPDB. The tests
 * cover the error numbers raised before "create", for positions out of range, for values the
 * database refuses and for a failed open. A table of id sets traces how appended unique ids are
 * chosen, including the fallback past the 24-bit range.
 */
#include "core/ext_pdb.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/handheld_database.h"
#include "hotsync/database_format.h"
#include "platform/automation/call_by_name.h"
#include "platform/automation/class_registry.h"
#include "testing/caught_error.h"
#include "testing/temp_home.h"

namespace brevora::core {
namespace {

using ::brevora::testing::NumberOf;

std::string TempFile(const std::string& name) {
  return testing::MakeTempDir("extpdb") + "/" + name;
}

// A database file whose records carry the given unique ids.
std::string FileWithIds(const std::vector<int32_t>& ids) {
  HandheldDatabase db;
  db.SetName("Ids");
  for (int32_t id : ids) {
    RecordRef rec = MakeRef<DatabaseRecord>();
    rec->SetUniqueID(id);
    // The data "r<id>" gives every record distinct contents.
    rec->SetDataText("r" + std::to_string(id));
    db.Records().Add(rec);
  }
  const std::string path = TempFile("ids.pdb");
  db.WriteFile(path);
  return path;
}

// Reads with data, so the records' bytes can be compared.
std::unique_ptr<HandheldDatabase> ReadBack(const std::string& path) {
  auto db = std::make_unique<HandheldDatabase>();
  db->ReadFile(path, true);
  return db;
}

// Each append takes one more than the largest id present, so the ids run 1, 2, 3. "three" is five
// bytes, so getRecordSize(3) is 5.
TEST(ExtPDB, ThreeStringsWrittenGetIdsOneToThreeAndAttributeEight) {
  Ref<Dispatch> x = CreateObject("TabulynPC.ExtPDB");
  CallByName(x, "create", CallKind::Method);
  CallByName(x, "setName", CallKind::Method, "Notes");
  for (const char* text : {"one", "two", "three"}) {
    CallByName(x, "addRecordString", CallKind::Method, text);
  }
  const std::string path = TempFile("three.pdb");
  CallByName(x, "writePDB", CallKind::Method, path);

  const std::unique_ptr<HandheldDatabase> read = ReadBack(path);
  HandheldDatabase& db = *read;
  EXPECT_EQ(db.Name(), "Notes");
  ASSERT_EQ(db.Records().Count(), 3);
  for (int32_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(db.Records().Item(i)->UniqueID(), i);
    EXPECT_EQ(db.Records().Item(i)->Attributes(), 8);
  }

  // A second object opens the written file to check the read path through dispatch as well.
  Ref<Dispatch> y = CreateObject("TabulynPC.ExtPDB");
  CallByName(y, "create", CallKind::Method);
  CallByName(y, "openPDB", CallKind::Method, path);
  EXPECT_EQ(CallByName(y, "numRecords", CallKind::Method), Variant(int32_t{3}));
  EXPECT_EQ(CallByName(y, "getRecord", CallKind::Method, 2), Variant("two"));
  EXPECT_EQ(CallByName(y, "getRecordSize", CallKind::Method, 3), Variant(int32_t{5}));
  EXPECT_EQ(CallByName(y, "getName", CallKind::Method), Variant("Notes"));
}

// The second argument to addRecord is dropped, yet the record still gets attribute 8. Its bytes,
// including 0x00 and 0xFF, come back unchanged, and the addRecordB record gets id 2 after id 1.
TEST(ExtPDB, AddRecordIgnoresItsAttributeArgument) {
  Ref<ExtPDB> x = MakeRef<ExtPDB>();
  x->Create();
  Variant args[] = {Variant(std::vector<uint8_t>{1, 2, 0, 255}), Variant(int16_t{0})};
  x->Invoke("addRecord", CallKind::Method, args);
  Variant bytes[] = {Variant(std::vector<uint8_t>{9})};
  x->Invoke("addRecordB", CallKind::Method, bytes);
  const std::string path = TempFile("attr.pdb");
  x->Write(path);
  const std::unique_ptr<HandheldDatabase> read = ReadBack(path);
  HandheldDatabase& db = *read;
  ASSERT_EQ(db.Records().Count(), 2);
  EXPECT_EQ(db.Records().Item(1)->Attributes(), 8);
  EXPECT_EQ(db.Records().Item(1)->DataText(), std::string("\x01\x02\x00\xff", 4));
  EXPECT_EQ(db.Records().Item(2)->UniqueID(), 2);
}

// The creator reads as four NUL characters because all four stored bytes are returned, zeros
// included.
TEST(ExtPDB, NewDatabaseIsEmpty) {
  Ref<ExtPDB> x = MakeRef<ExtPDB>();
  x->Create();
  EXPECT_EQ(x->RecordCount(), 0);
  EXPECT_EQ(x->AppInfo(), "");
  EXPECT_EQ(x->Name(), "");
  EXPECT_EQ(x->CreatorID(), std::string(4, '\0'));
}

// Each member is called with the number of arguments it accepts, each argument the string "1", and
// every call must raise 91.
TEST(ExtPDB, EveryMemberButCreateNeedsCreateFirst) {
  Ref<Dispatch> x = CreateObject("TabulynPC.ExtPDB");
  const std::pair<const char*, int> members[] = {
      {"addRecordString", 1}, {"addRecord", 1},     {"addRecordB", 1},   {"getAppInfo", 0},
      {"numRecords", 0},      {"getRecordSize", 1}, {"getRecord", 1},    {"getRecordB", 1},
      {"setAppInfo", 1},      {"setCreatorID", 1},  {"getCreatorID", 0}, {"setDBType", 1},
      {"getDBType", 0},       {"setName", 1},       {"getName", 0},      {"openPDB", 1},
      {"setVersion", 1},      {"writePDB", 1}};
  for (const auto& [name, argc] : members) {
    std::vector<Variant> args(argc, Variant("1"));
    EXPECT_EQ(NumberOf([&, name = name] { x->Invoke(name, CallKind::Method, args); }), 91) << name;
  }
}

// With two records, positions 0, -1, 3 and 1000 all raise 9 from each of the three record readers.
TEST(ExtPDB, APositionOutsideTheRecordsRaises9) {
  Ref<ExtPDB> x = MakeRef<ExtPDB>();
  x->Create();
  x->AddRecordText("a");
  x->AddRecordText("b");
  for (int32_t index : {0, -1, 3, 1000}) {
    EXPECT_EQ(NumberOf([&] { x->RecordText(index); }), 9) << index;
    EXPECT_EQ(NumberOf([&] { x->RecordSize(index); }), 9) << index;
    EXPECT_EQ(NumberOf([&] { x->RecordBytes(index); }), 9) << index;
  }
  // A text index is a position too, never a key.
  EXPECT_EQ(NumberOf([&] { CallByName(x, "getRecord", CallKind::Method, "K1"); }), 13);
  // The string "2" is converted to position 2, so it returns the second record.
  EXPECT_EQ(CallByName(x, "getRecord", CallKind::Method, "2"), Variant("b"));
}

// Appended ids used to be "number of records + 1", which repeated an id of a
// file that was read.
TEST(ExtPDB, AppendedIdIsOneMoreThanTheLargestPresent) {
  // Each case lists the ids in the opened file and the id the appended record must get. For
  // example, {2, 1} gives 3, and {kMaxUniqueID - 1} gives kMaxUniqueID because the largest id is
  // still below the limit.
  const struct {
    std::vector<int32_t> ids;
    int32_t next;
  } cases[] = {
      {{}, 1},
      {{5, 9, 7}, 10},
      {{2, 1}, 3},
      {{0}, 1},
      {{static_cast<int32_t>(hotsync::database_format::kMaxUniqueID) - 1},
       static_cast<int32_t>(hotsync::database_format::kMaxUniqueID)},
      // Past 24 bits: the smallest free id.
      {{static_cast<int32_t>(hotsync::database_format::kMaxUniqueID), 1, 2, 4}, 3},
  };
  for (const auto& c : cases) {
    Ref<ExtPDB> x = MakeRef<ExtPDB>();
    x->Create();
    // Opening replaces the freshly created empty database with the file's records.
    x->Open(FileWithIds(c.ids));
    x->AddRecordText("new");
    const std::string path = TempFile("appended.pdb");
    x->Write(path);
    const std::unique_ptr<HandheldDatabase> read = ReadBack(path);
    HandheldDatabase& db = *read;
    ASSERT_EQ(db.Records().Count(), static_cast<int32_t>(c.ids.size()) + 1);
    // The appended record is the last item, at position Count().
    EXPECT_EQ(db.Records().Item(db.Records().Count())->UniqueID(), c.next)
        << ::testing::PrintToString(c.ids);
  }
}

// "ab" is stored zero-padded as "ab\0\0", and the app-info block keeps its embedded NUL and high
// byte.
TEST(ExtPDB, HeaderFieldsAndBlocksPassThrough) {
  Ref<ExtPDB> x = MakeRef<ExtPDB>();
  x->Create();
  x->SetCreatorID("ab");
  x->SetDatabaseType("DATA");
  x->SetAppInfo(std::string("info\0\xe9yz", 8));
  x->SetVersion(65535);
  EXPECT_EQ(x->CreatorID(), std::string("ab\0\0", 4));
  EXPECT_EQ(x->DatabaseType(), "DATA");
  EXPECT_EQ(x->AppInfo(), std::string("info\0\xe9yz", 8));
  // The database's own checks pass unchanged.
  EXPECT_EQ(NumberOf([&] { x->SetVersion(65536); }), 6);
  EXPECT_EQ(NumberOf([&] { x->SetCreatorID("toolong"); }), 380);
  EXPECT_EQ(NumberOf([&] { x->SetName(std::string(32, 'n')); }), 380);
  EXPECT_EQ(x->CreatorID(), std::string("ab\0\0", 4));

  x->AddRecordText("\xe4\xf6");  // code-page text, one byte per character
  EXPECT_EQ(x->RecordBytes(1), (std::vector<uint8_t>{0xe4, 0xf6}));
  Variant b = CallByName(x, "getRecordB", CallKind::Method, 1);
  // getRecordB hands back a byte array variant, not text.
  EXPECT_EQ(b.type(), VarType::Bytes);

  const std::string path = TempFile("fields.pdb");
  x->Write(path);
  Ref<ExtPDB> y = MakeRef<ExtPDB>();
  y->Create();
  y->Open(path);
  EXPECT_EQ(y->AppInfo(), std::string("info\0\xe9yz", 8));
  EXPECT_EQ(y->DatabaseType(), "DATA");
}

// Only a nonzero number is required; the record added before the failed open must still be there.
TEST(ExtPDB, OpeningAMissingFileRaisesTheReadErrorAndKeepsTheDatabase) {
  Ref<ExtPDB> x = MakeRef<ExtPDB>();
  x->Create();
  x->AddRecordText("kept");
  const int number = NumberOf([&] { x->Open(TempFile("missing.pdb")); });
  EXPECT_NE(number, 0);
  EXPECT_EQ(x->RecordCount(), 1);
}

}  // namespace
}  // namespace brevora::core
