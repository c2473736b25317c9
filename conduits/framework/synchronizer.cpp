/*
 * Reconciles the product's desktop category folders with the handheld's category labels, then
 * passes the files inside them to FilePlan. BuildLists merges both sides into categories_ by name:
 * each entry is marked local (a folder exists) and/or remote (a label exists), and names either
 * side can't use are set aside. ApplyMode rewrites those marks for the run mode and resets
 * success_. SyncCategories makes or empties folders, adds or removes labels, and writes the
 * category block. SyncFiles compares and applies the files of categories that are present on both
 * sides. success_ collects failures across these steps.
 */
#include "conduits/framework/synchronizer.h"

#include <algorithm>

#include "conduits/framework/file_plan.h"
#include "conduits/framework/main_db_format.h"
#include "conduits/framework/product.h"
#include "platform/error/error.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/services/message_box.h"
#include "platform/text/case.h"

namespace brevora::conduit {
namespace {

// A category must be a plain name, contain no backslash, and fit a label's 15 characters, so that
// it can serve as both a desktop folder and a handheld label.
bool IsCategoryName(const std::string& name) {
  return fs::IsPlainName(name) && name.find('\\') == std::string::npos &&
         name.size() <= conduit_format::kMaxLabelLength;
}

bool IsOwnFolder(const Product& product, const std::string& name) {
  const auto& own = product.ownFolders;
  return std::any_of(own.begin(), own.end(),
                     [&](const std::string& f) { return text::EqualsNoCase(name, f); });
}

}  // namespace

bool Synchronizer::BuildLists(const std::string& folder, const MainDatabase& main) {
  folder_ = folder;
  inStep_ = false;
  categories_.clear();
  refusedFolders_.clear();
  refusedLabels_.clear();
  std::vector<std::string> folders;
  std::vector<std::string> unrepresentable;
  try {
    folders = fs::ListFolder(folder, fs::ListKind::Folders, {}, &unrepresentable);
  } catch (const AutomationError& e) {
    LogHotSync(product_, "The folder " + LoggedPath(folder) + " can't be read: " + e.description());
    return false;
  }
  // A folder whose name the code page can't hold can't be a category: logged
  // and left alone (no category can name it).
  errors_.RefuseUnrepresentableFolders(unrepresentable);
  for (const std::string& name : folders) {
    // The product's own folders are skipped silently: they are neither categories nor refused.
    if (IsOwnFolder(product_, name)) continue;
    if (!IsCategoryName(name)) {
      errors_.Refuse("The folder " + LoggedName(name) +
                     " can't be a handheld category -- it was left as it is.");
      refusedFolders_.push_back(name);
      continue;
    }
    // local marks the category as present on the desktop, and the entry takes the folder's
    // spelling.
    FileEntry& e = categories_[name];
    e.name = name;
    e.directory = true;
    e.local = true;
  }
  for (const std::string& label : main.categories().labels) {
    if (label.empty()) continue;
    // A label equal to one of the product's own folders would collide with that folder, so it is
    // refused rather than merged.
    if (!IsCategoryName(label) || IsOwnFolder(product_, label)) {
      errors_.Refuse("The category " + LoggedName(label) +
                     " can't be a desktop folder -- it was left as it is.");
      refusedLabels_.push_back(label);
      continue;
    }
    FileEntry& e = categories_[label];
    if (e.name.empty()) e.name = label;  // a desktop folder keeps its spelling
    e.directory = true;
    e.remote = true;
  }
  // The sides are in step only when every category exists on both; an empty map counts as in step.
  inStep_ = std::all_of(categories_.begin(), categories_.end(), [](const auto& category) {
    return category.second.local && category.second.remote;
  });
  return true;
}

// Example: folder A exists only on the desktop and label B only on the handheld. DesktopOverwrites
// keeps A on both sides and drops B from both; HandheldOverwrites does the reverse; Synchronize
// keeps both on both sides.
void Synchronizer::ApplyMode(SyncMode mode) {
  for (auto& [name, e] : categories_) {
    switch (mode) {
      case SyncMode::DesktopOverwrites:
        e.remote = e.local;
        break;
      case SyncMode::HandheldOverwrites:
        e.local = e.remote;
        break;
      case SyncMode::Synchronize:
        e.local = e.remote = true;
        break;
      case SyncMode::DoNothing:
        break;
    }
  }
  // success_ starts true here, and the later steps only ever lower it.
  success_ = true;
}

bool Synchronizer::EmptyCategoryFolder(const std::string& name) {
  const std::string folder = fs::JoinPath(folder_, name);
  // A missing folder counts as already emptied.
  if (!fs::FolderExists(folder)) return true;
  try {
    std::vector<std::string> unrepresentable;
    for (const std::string& file :
         fs::ListFolder(folder, fs::ListKind::Files, product_.extension, &unrepresentable)) {
      fs::RemoveFile(fs::JoinPath(folder, file));
    }
    // What the listing can't name stays, and with it the folder.
    errors_.RefuseUnrepresentable(unrepresentable, product_.extension);
  } catch (const AutomationError& e) {
    // This failure is shown in a message box rather than logged, and the category counts as
    // failed.
    services::ShowMessage({e.description(), "GetLastError", services::MsgButtons::Ok,
                           services::MsgIcon::Information});
    return false;
  }
  // The folder goes only when nothing else is left in it.
  try {
    // Files of any extension and subfolders both count as something left in the folder.
    if (fs::ListFolder(folder, fs::ListKind::Files).empty() &&
        fs::ListFolder(folder, fs::ListKind::Folders).empty()) {
      fs::RemoveFolder(folder);
    }
  } catch (const AutomationError&) {
    // Something the listing can't see (hidden files): the folder stays.
  }
  return true;
}

bool Synchronizer::DeleteHandheldCategory(const std::string& name, MainDatabase& main) {
  bool ok = true;
  for (const HandheldEntry& h : main.handhelds()) {
    // Every database filed under the category (case ignored) is deleted. One failure does not stop
    // the rest, and the label is removed even when some databases remain.
    if (!text::EqualsNoCase(h.category, name)) continue;
    if (!DeleteProductDatabase(product_, h.name)) {
      LogHotSync(product_, "Could not delete workbook: " + LoggedName(h.name));
      ok = false;
    }
  }
  main.categories().RemoveCategory(name);
  return ok;
}

bool Synchronizer::SyncCategories(MainDatabase& main) {
  // More entries than the block's 16 slots can't all become labels, so nothing is changed on
  // either side.
  if (categories_.size() > conduit_format::kCategoryCount) {
    LogHotSync(product_, "There are too many categories.  A maximum of 15 are supported.");
    return false;
  }
  for (auto& [name, e] : categories_) {
    // local decides the desktop side: the folder is made, or else emptied and removed. remote
    // decides the handheld side: a false result from FindCategory is logged as no room, and
    // otherwise the label and its databases are removed.
    if (e.local) {
      try {
        fs::MakeFolder(fs::JoinPath(folder_, e.name));
      } catch (const AutomationError& error) {
        LogHotSync(product_,
                   "The folder " + LoggedName(e.name) + " can't be made: " + error.description());
        success_ = false;
      }
    } else if (!EmptyCategoryFolder(e.name)) {
      success_ = false;
    }
    if (e.remote) {
      if (!main.categories().FindCategory(e.name)) {
        LogHotSync(product_,
                   "The category " + LoggedName(e.name) + " has no room on the handheld.");
        success_ = false;
      }
    } else if (!DeleteHandheldCategory(e.name, main)) {
      success_ = false;
    }
  }
  // The category block is written even after earlier failures.
  if (!main.WriteAppInfo()) success_ = false;
  return success_;
}

bool Synchronizer::SyncFiles(const MainDatabase& main, SyncMode mode, int32_t prevail, bool slow,
                             bool firstSync, const std::function<bool()>& beforeFirstChange) {
  FilePlan files(product_, folder_, main, errors_, beforeFirstChange);
  // What lies in a category left alone stays alone on both sides.
  for (const std::string& name : refusedFolders_) {
    try {
      for (const std::string& file :
           fs::ListFolder(fs::JoinPath(folder_, name), fs::ListKind::Files, product_.extension)) {
        files.LeaveAlone(file.substr(0, file.size() - product_.extension.size()));
      }
    } catch (const AutomationError&) {
      // An unreadable folder: its names can't reach the run either.
    }
  }
  for (const HandheldEntry& h : main.handhelds()) {
    const bool refusedLabel =
        std::any_of(refusedLabels_.begin(), refusedLabels_.end(),
                    [&](const std::string& l) { return text::EqualsNoCase(l, h.category); });
    // Databases under a refused label, or under a label with no name, are left alone on both
    // sides.
    if (refusedLabel) {
      files.LeaveAlone(h.name);
    } else if (h.category.empty()) {
      errors_.Refuse(LoggedName(h.name) +
                     ": its category has no name -- left as it is on both sides.");
      files.LeaveAlone(h.name);
    }
  }
  for (const auto& [name, e] : categories_) {
    // Only categories present on both sides after ApplyMode take part. listings_ supplies a
    // prepared listing for the folder when one exists; otherwise nullptr is passed.
    if (!(e.local && e.remote)) continue;
    const auto listing = listings_.find(e.name);
    files.CollectFiles(e.name, listing == listings_.end() ? nullptr : &listing->second);
  }
  // Compare plans the whole run before Apply changes anything, and SyncFiles returns Apply's
  // result.
  files.Compare(mode, prevail, slow, firstSync);
  return files.Apply();
}

}  // namespace brevora::conduit
