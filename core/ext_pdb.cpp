/*
 * Exposes a handheld database to automation callers by name, with every script-visible member
 * routed through one static table to methods that forward to a HandheldDatabase owned by this
 * object. That database exists only after "create", and every other member reaches it through
 * Db(), which raises 91 until then. Appended records all get the same attribute value and a fresh
 * unique id from NextUniqueID. A file-scope registration makes the class creatable by its ProgID
 * and CLSID.
 */
#include "core/ext_pdb.h"

#include <algorithm>
#include <unordered_set>

#include "core/module_state.h"
#include "hotsync/database_format.h"
#include "platform/automation/class_registry.h"
#include "platform/automation/convert.h"
#include "platform/error/error.h"

namespace brevora::core {

ExtPDB::ExtPDB() = default;
ExtPDB::~ExtPDB() = default;

// Built once on first use and shared by every instance. The trailing numbers give the accepted
// argument counts. "addRecord" takes one or two arguments, but its lambda reads only a[0], so a
// second argument has no effect.
const MemberTable<ExtPDB>& ExtPDB::Members() {
  using M = CallKind;
  static const MemberTable<ExtPDB> table{
      {"addRecordString", M::Method, [](ExtPDB& x, Args a) { x.AddRecordText(CStr(a[0])); }, 1},
      {"create", M::Method, [](ExtPDB& x, Args) { x.Create(); }},
      {"addRecord", M::Method, [](ExtPDB& x, Args a) { x.AddRecord(CBytes(a[0])); }, 1, 2},
      {"addRecordB", M::Method, [](ExtPDB& x, Args a) { x.AddRecordBytes(CBytes(a[0])); }, 1},
      {"getAppInfo", M::Method, [](ExtPDB& x, Args) { return Variant(x.AppInfo()); }},
      {"numRecords", M::Method, [](ExtPDB& x, Args) { return Variant(x.RecordCount()); }},
      {"getRecordSize", M::Method,
       [](ExtPDB& x, Args a) { return Variant(x.RecordSize(CLng(a[0]))); }, 1},
      {"getRecord", M::Method, [](ExtPDB& x, Args a) { return Variant(x.RecordText(CLng(a[0]))); },
       1},
      {"getRecordB", M::Method,
       [](ExtPDB& x, Args a) { return Variant(x.RecordBytes(CLng(a[0]))); }, 1},
      {"setAppInfo", M::Method, [](ExtPDB& x, Args a) { x.SetAppInfo(CStr(a[0])); }, 1},
      {"setCreatorID", M::Method, [](ExtPDB& x, Args a) { x.SetCreatorID(CStr(a[0])); }, 1},
      {"getCreatorID", M::Method, [](ExtPDB& x, Args) { return Variant(x.CreatorID()); }},
      {"setDBType", M::Method, [](ExtPDB& x, Args a) { x.SetDatabaseType(CStr(a[0])); }, 1},
      {"getDBType", M::Method, [](ExtPDB& x, Args) { return Variant(x.DatabaseType()); }},
      {"setName", M::Method, [](ExtPDB& x, Args a) { x.SetName(CStr(a[0])); }, 1},
      {"getName", M::Method, [](ExtPDB& x, Args) { return Variant(x.Name()); }},
      {"openPDB", M::Method, [](ExtPDB& x, Args a) { x.Open(CStr(a[0])); }, 1},
      {"setVersion", M::Method, [](ExtPDB& x, Args a) { x.SetVersion(CLng(a[0])); }, 1},
      {"writePDB", M::Method, [](ExtPDB& x, Args a) { x.Write(CStr(a[0])); }, 1}};
  return table;
}

// Replaces any database already held, so calling it again drops every record and header field set
// so far.
void ExtPDB::Create() { db_ = std::make_unique<HandheldDatabase>(); }

void ExtPDB::AddRecordText(std::string_view text) {
  Append(std::vector<uint8_t>(text.begin(), text.end()));
}

// The unnamed attribute parameter is ignored; Append sets the attributes.
void ExtPDB::AddRecord(std::vector<uint8_t> data, uint8_t) { Append(std::move(data)); }

void ExtPDB::AddRecordBytes(std::vector<uint8_t> bytes) { Append(std::move(bytes)); }

int32_t ExtPDB::RecordCount() { return Db().Records().Count(); }

// Positions run from 1 to RecordCount(); outside that range the collection lookup raises 9, as the
// tests show.
int32_t ExtPDB::RecordSize(int32_t index) { return RecordAt(index).DataLength(); }

std::string ExtPDB::RecordText(int32_t index) { return RecordAt(index).DataText(); }

std::vector<uint8_t> ExtPDB::RecordBytes(int32_t index) {
  const std::span<const uint8_t> data = RecordAt(index).Data();
  return std::vector<uint8_t>(data.begin(), data.end());
}

std::string ExtPDB::AppInfo() { return Db().AppInfoBlock(); }
void ExtPDB::SetAppInfo(std::string_view text) { Db().SetAppInfoBlock(std::string(text)); }
std::string ExtPDB::CreatorID() { return Db().Creator(); }
void ExtPDB::SetCreatorID(std::string_view creator) { Db().SetCreator(creator); }
std::string ExtPDB::DatabaseType() { return Db().Type(); }
void ExtPDB::SetDatabaseType(std::string_view type) { Db().SetType(type); }
std::string ExtPDB::Name() { return Db().Name(); }
void ExtPDB::SetName(std::string_view name) { Db().SetName(name); }
void ExtPDB::SetVersion(int32_t version) { Db().Version().SetValue(version); }

// Reads the records' data too (readData true) and keys them. A failed read raises and leaves the
// held database as it was.
void ExtPDB::Open(std::string_view inFile) { Db().ReadFile(inFile, true); }
void ExtPDB::Write(std::string_view destFile) { Db().WriteFile(destFile); }

// Raises 91 when Create has not been called, so no member but "create" touches a null database.
HandheldDatabase& ExtPDB::Db() {
  if (!db_) RaiseRuntimeError(91);
  return *db_;
}

DatabaseRecord& ExtPDB::RecordAt(int32_t index) { return *Db().Records().Item(index); }

// The id is computed before Add, so the new record is not among those scanned.
void ExtPDB::Append(std::vector<uint8_t> data) {
  HandheldDatabase& db = Db();
  RecordRef rec = MakeRef<DatabaseRecord>();
  rec->SetAttributes(kAppendedAttributes);
  rec->SetUniqueID(NextUniqueID());
  rec->SetData(std::move(data));
  db.Records().Add(std::move(rec));
}

// One more than the largest id present. Past the 24-bit range the smallest free
// id from 1 is taken instead, so an id is never repeated (a file holds at most
// 65,535 records, so one is always free).
int32_t ExtPDB::NextUniqueID() {
  // An empty database leaves largest at 0, so the first appended id is 1; a lone record with id 0
  // also gives 1.
  uint32_t largest = 0;
  for (const RecordRef& rec : db_->Records()) {
    largest = std::max(largest, static_cast<uint32_t>(rec->UniqueID()));
  }
  // Ids {5, 9, 7} give largest 9 and return 10.
  if (largest < hotsync::database_format::kMaxUniqueID) return static_cast<int32_t>(largest + 1);
  std::unordered_set<uint32_t> used;
  for (const RecordRef& rec : db_->Records()) used.insert(static_cast<uint32_t>(rec->UniqueID()));
  // Reached only when some id is at or above kMaxUniqueID. For ids {kMaxUniqueID, 1, 2, 4}, ids 1
  // and 2 are taken, so 3 is returned.
  uint32_t id = 1;
  while (used.count(id)) ++id;
  return static_cast<int32_t>(id);
}

namespace {
// Each created object first runs EnsureModuleStarted and is then handed out as a Dispatch
// reference.
const ClassRegistration registration(ExtPDB::kProgId, ExtPDB::kClsid, [] {
  EnsureModuleStarted();
  return Ref<Dispatch>(MakeRef<ExtPDB>());
});
}  // namespace

}  // namespace brevora::core
