/*
 * Opens the product's main database on the handheld and lists the handheld's product databases.
 * Open opens the main database, or if the handheld has none, creates it with default categories
 * and opens it again; its category block serves CategoryName. ReadHandheldList pages through every
 * database on the handheld and sorts each name into product entries, foreign names or refused
 * names, all of which FilePlan uses. The free functions decide which names belong to the product
 * and delete a database only when the handheld confirms it is an intact product database.
 */
#include "conduits/framework/main_db.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "conduits/framework/product.h"
#include "hotsync/sync_manager.h"
#include "platform/fs/paths.h"
#include "platform/text/case.h"

namespace brevora::conduit {
namespace {

constexpr uint16_t kListPage = kSyncMaxListPage;

bool IsProductDatabase(const Product& p, const SyncDbInfo& info) {
  // A database is the product's only when both creator and type match.
  return info.creator == p.creator && info.type == p.type;
}

std::string NameOf(const SyncDbInfo& info) {
  // The name field may fill its whole size without a terminator, so strnlen bounds the length by
  // the field's size.
  return std::string(info.name, strnlen(info.name, sizeof info.name));
}

}  // namespace

bool IsReservedName(const Product& p, std::string_view name) {
  // The main name, the old main name and the reserved names are all matched ignoring case.
  if (text::EqualsNoCase(name, p.mainDatabase)) return true;
  if (!p.oldMainDatabase.empty() && text::EqualsNoCase(name, p.oldMainDatabase)) return true;
  return std::any_of(p.reservedNames.begin(), p.reservedNames.end(),
                     [&](const std::string& r) { return text::EqualsNoCase(name, r); });
}

bool IsProductFileName(const Product& product, std::string_view name) {
  // At most 31 characters, a plain name, none of the product's refused characters and no
  // backslash.
  if (name.size() > 31 || !fs::IsPlainName(name)) return false;
  return name.find_first_of(product.refusedNameCharacters) == std::string_view::npos &&
         name.find('\\') == std::string_view::npos;
}

// True when the handheld has no database of that name, nullopt when the lookup failed, and
// otherwise whether it is an undamaged, non-reserved product database.
std::optional<bool> NameIsOurs(const Product& product, const std::string& name) {
  SyncDbInfo info{};
  const int32_t rc = SyncFindDbByName(0, name.c_str(), &info);
  if (rc == kSyncErrNotFound) return true;
  if (rc != kSyncOk) return std::nullopt;
  return info.state == 0 && IsProductDatabase(product, info) && !IsReservedName(product, name);
}

bool DeleteProductDatabase(const Product& product, const std::string& name) {
  const auto ours = NameIsOurs(product, name);
  // A failed lookup or a name that is not the product's refuses the delete; a database already
  // gone when deleted counts as deleted.
  if (!ours || !*ours) return false;
  const int32_t rc = SyncDeleteDB(name.c_str(), 0);
  return rc == kSyncOk || rc == kSyncErrNotFound;
}

MainDatabase::MainDatabase(const Product& product)
    : RecordDatabase(product.mainCreator, product.mainType, product.version), product_(product) {}

bool MainDatabase::Open(const std::string& name, const std::string& category) {
  // An open whose app info block can't be parsed is closed and fails; only a not-found open goes
  // on to create the database.
  if (RecordDatabase::Open(name, category)) {
    if (ReadAppInfo()) return true;
    Close();
    return false;
  }
  if (lastError() != kSyncErrNotFound) return false;
  // The new database gets the default categories and is closed, then opened through the same path
  // so that its block is read back and parsed.
  SetName(name);
  if (!Create()) return false;
  InitAppInfo();
  if (!WriteAppInfo() || !Close()) {
    Discard();
    return false;
  }
  return MainDatabase::Open(name, category) && isOpen();
}

bool MainDatabase::ReadAppInfo() {
  const auto bytes = ReadAppInfoBlock();
  if (!bytes) return false;
  const auto block = CategoryBlock::Parse(*bytes);
  if (!block) return false;
  categories_ = *block;
  // The raw block is kept beside the parsed categories.
  readBlock_ = std::move(*bytes);
  return true;
}

bool MainDatabase::WriteAppInfo() { return WriteAppInfoBlock(categories_.Bytes()); }

void MainDatabase::InitAppInfo() { categories_ = CategoryBlock::Defaults(); }

bool MainDatabase::ReadSyncState(std::optional<SyncState>& state) {
  state.reset();
  const auto bytes = ReadSortInfoBlock();
  // A missing sort info block is not an error: state stays empty and the call succeeds.
  if (!bytes) return lastError() == kSyncErrNotFound;
  state = SyncState::Parse(*bytes);
  return true;
}

bool MainDatabase::WriteSyncState(const SyncState& state) {
  return WriteSortInfoBlock(state.Bytes());
}

// Moves the categories from the old main database into the new one, then deletes the old one. No
// old name or no old database counts as success; old categories that can't be read leave the old
// database in place and the run goes on.
bool MainDatabase::MigrateOldMainDB() {
  const Product& p = product_;
  if (p.oldMainDatabase.empty()) return true;
  RecordDatabase old(p.mainCreator, p.mainType, p.version);
  if (!old.Open(p.oldMainDatabase, "")) return old.lastError() == kSyncErrNotFound;
  const auto bytes = old.ReadAppInfoBlock();
  const auto block = bytes ? CategoryBlock::Parse(*bytes) : std::nullopt;
  old.Close();
  if (!block) {
    LogHotSync(p,
               "The categories of " + p.oldMainDatabase + " can't be read; it was left as it is.");
    return true;
  }
  if (!MainDatabase::Open(p.mainDatabase, "")) return false;
  categories_ = *block;
  const bool written = WriteAppInfo();
  // The old database is deleted only after the new one's categories are written and it closes.
  if (!Close() || !written) return false;
  return old.Delete();
}

bool MainDatabase::ReadHandheldList(RunErrors& errors) {
  const Product& p = product_;
  handhelds_.clear();
  refused_.clear();
  foreign_.clear();
  std::vector<SyncDbInfo> listed;
  std::vector<SyncDbInfo> page(kListPage);
  // Each page is read from index start, and start moves on by the page's count; not-found ends the
  // list, while an error or an empty page stops with a log.
  for (uint16_t start = 0;;) {
    uint16_t count = 0;
    const int32_t rc = SyncReadDBList(0, start, 1, page.data(), kListPage, &count);
    if (rc == kSyncErrNotFound) break;
    if (rc != kSyncOk || count == 0) {
      LogHotSync(p, "The list of the handheld's databases could not be read to its end.");
      return false;
    }
    listed.insert(listed.end(), page.begin(), page.begin() + count);
    // Stops instead of wrapping past 65535: start 65500 with count 100 ends the loop.
    if (start > UINT16_MAX - count) break;
    start = static_cast<uint16_t>(start + count);
  }

  for (const SyncDbInfo& info : listed) {
    const std::string name = NameOf(info);
    // A damaged database is refused before its creator is checked, so its name is left alone even
    // when it is not the product's.
    if (info.state != 0) {
      // Damaged: whoever it belongs to, the name is left alone on both sides.
      refused_.insert(name);
      errors.Refuse(LoggedName(name) +
                    ": the handheld's copy can't be read -- left as it is on both sides.");
      continue;
    }
    // Foreign names are not refused here; FilePlan's NameRefusal refuses a desktop file that has
    // one.
    if (!IsProductDatabase(p, info) || IsReservedName(p, name)) {
      foreign_.insert(name);
      continue;
    }
    if (!IsProductFileName(p, name)) {
      refused_.insert(name);
      errors.Refuse(
          LoggedName(name) + ": " +
          (p.badHandheldNameText.empty()
               ? "this name can't be a desktop file name -- please rename it on the handheld."
               : p.badHandheldNameText));
      continue;
    }
    auto db = p.classes->HandheldFor(info.version);
    if (!db) {
      refused_.insert(name);
      errors.Refuse(LoggedName(name) + ": database version " + std::to_string(info.version) +
                    " is not known -- left as it is on both sides.");
      continue;
    }
    if (!db->Open(name, "") || !db->ReadState()) {
      refused_.insert(name);
      // The database's own reason is used only when it opened; otherwise the generic line is
      // logged.
      const std::string why = db->isOpen() ? db->Refusal() : std::string();
      errors.Refuse(LoggedName(name) + ": " +
                    (why.empty()
                         ? "the handheld's copy can't be read -- left as it is on both sides."
                         : why));
      continue;
    }
    HandheldEntry entry;
    entry.name = name;
    entry.version = info.version;
    // The id becomes a name from the main database's categories, so those must have been read
    // first.
    entry.category = CategoryName(db->GetCategoryID());
    entry.modified = db->IsModified();
    entry.serverSync = db->IsServerSync();
    entry.attributes = info.attributes;
    entry.recordCount = info.recordCount;
    entry.creationDate = info.creationDate;
    entry.modificationDate = info.modificationDate;
    entry.backupDate = info.backupDate;
    entry.modificationNumber = info.modificationNumber;
    // A failed close ends the whole list read, not just this name.
    if (!db->Close()) {
      LogHotSync(p, "The handheld stopped answering while its databases were listed.");
      return false;
    }
    handhelds_.push_back(std::move(entry));
  }
  return true;
}

std::string MainDatabase::CategoryName(uint8_t id) const {
  // Passes the product's unnamedCategoryIsFirst setting on to the block's lookup.
  return categories_.NameOf(id, product_.unnamedCategoryIsFirst);
}

}  // namespace brevora::conduit
