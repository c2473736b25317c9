#include "hotsync/root_record.h"

#include "platform/error/error.h"
#include "platform/fs/paths.h"
#include "platform/registry/data_folder.h"
#include "platform/registry/registry.h"

namespace brevora::hotsync {
namespace {

using registry::Hive;

constexpr const char* kPathValue = "Path";

}  // namespace

std::string ExampleRootDirectory() { return fs::JoinPath(fs::DataDir(), "hotsync"); }

std::string HostRootDirectory() { return fs::JoinPath(fs::StateDir(), "HotSync"); }

void RecordRootDirectory(const std::string& root) {
  registry::SetValue(Hive::CurrentUser, kRootRecordKey, kPathValue, registry::FolderValue(root));
}

void UpdateRecordedRootDirectory() {
  const auto value = registry::QueryValue(Hive::CurrentUser, kRootRecordKey, kPathValue);
  if (!value || value->type != registry::ValueType::String) return;
  for (const std::string& own : {ExampleRootDirectory(), HostRootDirectory()}) {
    if (value->text != own) continue;
    const registry::Value followed = registry::FolderValue(own);
    if (followed == *value) return;
    try {
      // Only the value looked at: one that another process wrote since stays.
      registry::ReplaceValue(Hive::CurrentUser, kRootRecordKey, kPathValue, *value, followed);
    } catch (const AutomationError&) {
      // A registry that can't be written keeps the plain value, which names
      // the same folder while the data folder stays where it is.
    }
    return;
  }
}

}  // namespace brevora::hotsync
