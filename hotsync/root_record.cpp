#include "hotsync/root_record.h"

#include "hotsync/user_list.h"
#include "platform/error/error.h"
#include "platform/fs/files.h"
#include "platform/fs/folder_lock.h"
#include "platform/fs/paths.h"
#include "platform/registry/data_folder.h"
#include "platform/registry/registry.h"

namespace brevora::hotsync {
namespace {

using registry::Hive;

constexpr const char* kPathValue = "Path";

}  // namespace

std::string RootRecordKey() {
  for (const char* key : kPilotDesktopKeys) {
    if (registry::KeyExists(Hive::CurrentUser, key)) return std::string(key) + "\\Core";
  }
  return kRootRecordKey;
}

std::string OwnRootDirectory() { return fs::JoinPath(fs::DataDir(), "hotsync"); }

std::string EarlierHostRootDirectory() { return fs::JoinPath(fs::StateDir(), "HotSync"); }

void RecordRootDirectory(const std::string& root) {
  registry::SetValue(Hive::CurrentUser, RootRecordKey(), kPathValue, registry::FolderValue(root));
}

std::string SetUpRootDirectory() {
  if (auto root = RootDirectory()) return *root;
  const fs::FolderLock lock(fs::DataDir());
  if (auto root = RootDirectory()) return *root;
  const std::string root = OwnRootDirectory();
  fs::MakeFolder(root);
  RecordRootDirectory(root);
  return root;
}

void UpdateRecordedRootDirectory() {
  const std::string key = RootRecordKey();
  const auto value = registry::QueryValue(Hive::CurrentUser, key, kPathValue);
  if (!value || value->type != registry::ValueType::String) return;
  for (const std::string& own : {OwnRootDirectory(), EarlierHostRootDirectory()}) {
    if (value->text != own) continue;
    const registry::Value followed = registry::FolderValue(own);
    if (followed == *value) return;
    try {
      // Only the value looked at: one that another process wrote since stays.
      registry::ReplaceValue(Hive::CurrentUser, key, kPathValue, *value, followed);
    } catch (const AutomationError&) {
      // A registry that can't be written keeps the plain value, which names
      // the same folder while the data folder stays where it is.
    }
    return;
  }
}

}  // namespace brevora::hotsync
