#include "conduits/framework/conduit_run.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>

#include "conduits/framework/conduit_log.h"
#include "conduits/framework/desktop_product_file.h"
#include "conduits/framework/main_db.h"
#include "conduits/framework/product.h"
#include "conduits/framework/synchronizer.h"
#include "hotsync/hotsync_log.h"
#include "hotsync/sync_manager.h"
#include "platform/error/error.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "platform/text/case.h"
#include "platform/windows/window_directory.h"

namespace brevora::conduit {
namespace {

constexpr std::size_t kMaxPath = 255;

std::optional<uint32_t> Number(const Product& product, const char* name) {
  const auto value = registry::QueryValue(registry::Hive::CurrentUser, product.registryKey, name);
  if (!value || value->type != registry::ValueType::DWord) return std::nullopt;
  return value->dword;
}

// Registration with the Sync Manager for the length of a run.
class ConduitRegistration {
 public:
  explicit ConduitRegistration(const Product& product) {
    if (product.registersWithSyncManager) registered_ = SyncRegisterConduit(&handle_) == kSyncOk;
  }
  ~ConduitRegistration() {
    if (registered_) SyncUnRegisterConduit(handle_);
  }
  ConduitRegistration(const ConduitRegistration&) = delete;
  ConduitRegistration& operator=(const ConduitRegistration&) = delete;

 private:
  int32_t handle_ = 0;
  bool registered_ = false;
};

bool ValidMode(uint16_t mode) { return mode >= 1 && mode <= 3; }

// Whether `type` is run as a synchronize: 0 and 1, and any number that is none
// of the types (GetSyncMode's default).
bool IsSynchronize(int32_t type) {
  switch (type) {
    case kSyncTypeHandheldOverwrites:
    case kSyncTypeDesktopOverwrites:
    case kSyncTypeInstall:
    case kSyncTypeDoNothing:
      return false;
    default:
      return true;
  }
}

// Steps 3 to 8 of a run; true when it succeeded.
bool Run(const Product& p, const SyncProperties& properties, RunErrors& errors) {
  const int32_t type = properties.syncType;
  MainDatabase main(p);
  if (!main.Open(p.mainDatabase, "")) return false;
  if (!main.Close() || !main.MigrateOldMainDB() || !main.ReadHandheldList(errors) ||
      !main.Open(p.mainDatabase, "")) {
    return false;
  }

  // A state that can't be read now is not the same as none: the run would take
  // itself for a first one and copy back what was deleted.
  std::optional<SyncState> saved;
  if (!main.ReadSyncState(saved)) return false;
  bool newDesktop = saved && saved->pendingNewDesktop != 0;
  const auto folder = GetUserFolder(p, properties, newDesktop);
  if (!folder) return false;
  std::map<std::string, fs::FolderListing> listings;  // the category folders', read once
  RemoveAbandonedDesktopWrites(p, *folder, &listings);

  SyncMode mode = SyncMode::Synchronize;
  bool slow = false;
  if (IsSynchronize(type) && saved && ValidMode(saved->pendingMode)) {
    mode = static_cast<SyncMode>(saved->pendingMode);
    slow = saved->pendingSlow != 0;
  } else {
    mode = GetSyncMode(p, type, newDesktop, slow);
  }
  const int32_t prevail = GetSyncPrevail(p);

  // What this run is to do is saved before it changes anything, so that a run
  // that breaks off is repeated by the next one. Unless the categories need
  // work, it is saved before the categories are made to agree; when both sides
  // have the same categories already (and nothing else of this run has
  // changed), only just before the first change of a file: a run that finds
  // nothing to change then writes nothing at all.
  SyncState pending = saved.value_or(SyncState{});
  if (newDesktop) pending.pendingNewDesktop = 1;
  pending.pendingMode = static_cast<uint16_t>(mode);
  pending.pendingSlow = slow ? 1 : 0;
  Synchronizer sync(p, errors);
  sync.UseListings(std::move(listings));
  const bool listed = sync.BuildLists(*folder, main);
  const bool inStep = listed && saved && !newDesktop && sync.categoriesInStep();
  if (!inStep && !main.WriteSyncState(pending)) return false;

  bool ok = listed;
  if (ok) {
    sync.ApplyMode(mode);
    ok = sync.SyncCategories(main);
  }
  // Categories in step leave the category block as it was; should the block
  // have changed all the same (or a step have failed), the pending state goes
  // with it, as when the categories need work.
  bool pendingWritten = !inStep;
  if (inStep && (!ok || main.categoriesChanged())) {
    if (!main.WriteSyncState(pending)) ok = false;
    pendingWritten = true;
  }
  if (!main.Close()) ok = false;
  if (!ok) return false;
  const auto writePending = [&] {
    pendingWritten = true;
    if (!main.Open(p.mainDatabase, "")) return false;
    const bool written = main.WriteSyncState(pending);
    return main.Close() && written;
  };
  const bool firstSync = !(saved && saved->syncedBefore != 0);
  if (!sync.SyncFiles(main, mode, prevail, slow, firstSync,
                      pendingWritten ? std::function<bool()>() : writePending)) {
    return false;
  }

  SyncState done;
  done.syncedBefore = 1;
  done.reserved = pending.reserved;
  if (!pendingWritten && saved == done) return true;  // nothing changed, nothing to write
  if (!main.Open(p.mainDatabase, "")) return false;
  const bool written = main.WriteSyncState(done);
  return main.Close() && written;
}

}  // namespace

SyncMode GetSyncMode(const Product& product, int32_t syncType, bool newDesktop, bool& slow) {
  slow = false;
  constexpr const char* kNewDesktop =
      "sync configured to Synchronize (new desktop - Handheld overwrites desktop)";
  switch (syncType) {
    case kSyncTypeSynchronize:
      LogHotSync(product, newDesktop ? kNewDesktop : "sync configured to Synchronize");
      return newDesktop ? SyncMode::HandheldOverwrites : SyncMode::Synchronize;
    case kSyncTypeSlow:
      slow = true;
      LogHotSync(product,
                 newDesktop ? kNewDesktop : "sync configured to Synchronize (alternate desktop)");
      return newDesktop ? SyncMode::HandheldOverwrites : SyncMode::Synchronize;
    case kSyncTypeHandheldOverwrites:
      LogHotSync(product, "sync configured to Device overwrites desktop");
      return SyncMode::HandheldOverwrites;
    case kSyncTypeDesktopOverwrites:
      LogHotSync(product, "sync configured to Desktop overwrites device");
      return SyncMode::DesktopOverwrites;
    case kSyncTypeDoNothing:
      LogHotSync(product, "sync configured to Do Nothing");
      return SyncMode::DoNothing;
    default:
      LogHotSync(product, "Default: Synchronize the workbooks...");
      return SyncMode::Synchronize;
  }
}

int32_t GetSyncPrevail(const Product& product) {
  try {
    const auto value = Number(product, "SyncPrevail");
    return value && *value == 1 ? 0 : 1;
  } catch (const AutomationError&) {
    return 1;
  }
}

std::optional<std::string> GetUserFolder(const Product& product, const SyncProperties& properties,
                                         bool& newDesktop) {
  const std::size_t length = strnlen(properties.localDirectory, sizeof properties.localDirectory);
  if (length == sizeof properties.localDirectory) {
    LogHotSync(product, "The conduit's folder is longer than 255 characters.");
    return std::nullopt;
  }
  std::string folder(properties.localDirectory, length);
  try {
    if (Number(product, "UseHomePath").value_or(0) != 0) {
      const auto home =
          registry::QueryValue(registry::Hive::CurrentUser, product.registryKey, "HomePath");
      if (home && home->type == registry::ValueType::String && !home->text.empty()) {
        if (home->text.size() > kMaxPath) {
          LogHotSync(product,
                     "The workbook path is longer than 255 characters: " + LoggedPath(home->text));
          return std::nullopt;
        }
        folder = home->text;
      }
      LogHotSync(product, "Sync set to override user directory and use workbook path: " +
                              LoggedPath(folder));
    }
  } catch (const AutomationError&) {
    // An unreadable registry: no override.
  }
  if (folder.empty()) {
    LogHotSync(product, "The conduit was given no folder.");
    return std::nullopt;
  }
  try {
    if (!fs::FolderExists(folder)) {
      LogHotSync(product, "Creating user workbook directory: " + LoggedPath(folder));
      fs::MakeFolder(folder);
      newDesktop = true;
    } else if (!newDesktop) {
      newDesktop = true;
      const auto& own = product.ownFolders;
      for (const std::string& name : fs::ListFolder(folder, fs::ListKind::Folders)) {
        const bool ours = std::any_of(own.begin(), own.end(), [&](const std::string& f) {
          return text::EqualsNoCase(name, f);
        });
        if (!ours && !text::EqualsNoCase(name, "examples")) {
          newDesktop = false;
          break;
        }
      }
    }
  } catch (const AutomationError& e) {
    LogHotSync(product, "The folder " + LoggedPath(folder) + " can't be used: " + e.description());
    return std::nullopt;
  }
  return folder;
}

void RefreshDesktopWindows() {
  for (const windows::WindowEntry& window : windows::Find("ThunderRT5Form", "Brevora Desktop")) {
    windows::Post(window.handle,
                  windows::WindowMessage::Click("ThunderRT5CommandButton", "Refresh"));
  }
}

int32_t OpenConduit(const Product& p, void* /*window*/, SyncProperties* properties) {
  try {
    const ConduitRegistration registration(p);
    if (properties == nullptr) {
      LogAddEntry((p.name + " - not all workbooks were synchronized.").c_str(), kLogConduitFailed,
                  0);
      return 0;
    }
    if (properties->syncType == kSyncTypeInstall) {
      LogAddEntry((p.name + " - Installed").c_str(), kLogConduitDone, 1);
      return 0;
    }
    if (properties->syncType == kSyncTypeDoNothing) {
      LogAddEntry((p.name + " - sync configured to do nothing").c_str(), kLogConduitDone, 0);
      return 0;
    }
    RunErrors errors(p);
    const bool ok = Run(p, *properties, errors);
    LogAddEntry(p.name.c_str(), ok && !errors.any() ? kLogConduitDone : kLogConduitFailed, 0);
    RefreshDesktopWindows();
  } catch (...) {
    LogAddEntry((p.name + " - not all workbooks were synchronized.").c_str(), kLogConduitFailed, 0);
  }
  return 0;
}

}  // namespace brevora::conduit
