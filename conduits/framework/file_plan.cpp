/*
 * Builds and carries out one run's plan for the product files. CollectFiles reads each category
 * folder's file headers and the handheld list into entries keyed by name, Compare decides each
 * entry through conduit::Compare, and Apply walks the entries in name order, copying to the
 * handheld, copying to the desktop or deleting. Names that can't be handled go into refused_,
 * which every later step skips, and each refusal is reported to RunErrors. The beforeFirstChange
 * callback runs lazily through BeforeChange, at most once, the first time a linked file is
 * converted or Apply has work, and its outcome is kept for the rest of the run.
 */
#include "conduits/framework/file_plan.h"

#include <cmath>

#include "conduits/framework/modified_line.h"
#include "conduits/framework/product.h"
#include "platform/error/error.h"
#include "platform/fs/file_error.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/text/case.h"

namespace brevora::conduit {
namespace {

// Logged when a copy breaks off on the device side, and returned by ApplyErrorText when the
// product has no error prefix of its own.
constexpr const char* kSyncIncomplete =
    "Sync did not complete successfully.  Please synchronize again.";
// The longest part of an exception's message that ApplyErrorText puts between the product's prefix
// and suffix; a longer message is cut, not rejected.
constexpr std::size_t kMaxErrorText = 255;

// Visual Basic dates to whole seconds.
int64_t Seconds(double vbDate) { return std::llround(vbDate * 86400.0); }

// A link the conduit may convert into or out of: an absolute path to a file
// of one of the product's office extensions.
bool IsConvertibleLink(const Product& product, const LinkInfo& link) {
  // A link whose path is empty or does not start with a separator is never converted; testing
  // empty first keeps link.path[0] in range.
  if (link.path.empty() || !fs::IsSeparator(link.path[0])) return false;
  const std::string extension = fs::ExtensionPart(link.path);
  // Extensions are compared ignoring case; an empty officeExtensions list makes every link
  // unconvertible.
  for (const std::string& allowed : product.officeExtensions) {
    if (text::EqualsNoCase(extension, allowed)) return true;
  }
  return false;
}

// A conversion that failed, with the converter's reason when it gave one.
void LogNotConverted(const Product& product, const std::string& office,
                     const ConverterBridge* bridge) {
  // With no bridge there is no reason, so the logged line then ends at "could not be converted."
  const std::string why = bridge ? bridge->LastError() : std::string();
  LogHotSync(product, "Linked file '" + LoggedPath(office) + "' could not be converted." +
                          (why.empty() ? "" : " " + why));
}

}  // namespace

// refused_ starts with the names the main database already refused while reading the handheld
// list, so CollectFiles skips them without logging them again.
FilePlan::FilePlan(const Product& product, std::string userFolder, const MainDatabase& main,
                   RunErrors& errors, std::function<bool()> beforeFirstChange)
    : product_(product),
      folder_(std::move(userFolder)),
      main_(main),
      errors_(errors),
      refused_(main.refused()),
      beforeFirstChange_(std::move(beforeFirstChange)) {}

bool FilePlan::BeforeChange() {
  // The optional stays empty until the callback first runs; with no callback the outcome is
  // recorded as success. A false outcome sticks, so every later change is refused as well.
  if (!beforeFirstChangeRan_) beforeFirstChangeRan_ = !beforeFirstChange_ || beforeFirstChange_();
  return *beforeFirstChangeRan_;
}

// The category folder inside the user folder, then the name followed by the product's extension:
// category Work and name Budget give the file Budget plus extension in the folder Work.
std::string FilePlan::DesktopPath(const std::string& category, const std::string& name) const {
  return fs::JoinPath(fs::JoinPath(folder_, category), name + product_.extension);
}

// Used while collecting: an entry an earlier category may have made is dropped, so Apply never
// touches the name.
void FilePlan::Refuse(const std::string& name, const std::string& why) {
  entries_.erase(name);
  Leave(name, why);
}

// Used while applying: the entry stays in entries_, but Apply checks refused_ after the copy step
// and skips the deletions for it.
void FilePlan::Leave(const std::string& name, const std::string& why) {
  refused_.insert(name);
  errors_.Refuse(LoggedName(name) + ": " + why);
}

bool FilePlan::LinkedFileIsNewer(const LinkInfo& link) const {
  // Both dates are rounded to whole seconds before comparing, so the linked file counts as newer
  // only when its rounded file time is later than the rounded link date.
  return Seconds(link.date) < Seconds(fs::FileDateTime(link.path));
}

// The checks run in order: a name that can't be a handheld name, then a reserved or foreign name,
// then a name already collected from another category's folder.
std::string FilePlan::NameRefusal(const std::string& name, const std::string& category) const {
  const Product& p = product_;
  if (!IsProductFileName(p, name))
    return "this name can't be a handheld database name -- left as it is.";
  if (IsReservedName(p, name) || main_.foreign().contains(name))
    return "another database holds this name on the handheld -- left as it is on both sides.";
  // Only a local entry counts as a clash, so a handheld-only entry of the same name is not one.
  // Refuse erases the earlier category's entry too, so both files are left.
  if (const auto it = entries_.find(name); it != entries_.end() && it->second.local) {
    return "there is a file of this name in the categories " +
           LoggedName(it->second.localCategory) + " and " + LoggedName(category) +
           " -- both were left as they are.";
  }
  return {};
}

// Desktop files are collected first so that the handheld loop below merges into the same entries.
void FilePlan::CollectFiles(const std::string& category, const fs::FolderListing* listing) {
  const Product& p = product_;
  const std::string categoryFolder = fs::JoinPath(folder_, category);
  std::vector<std::string> files;
  std::vector<std::string> unrepresentable;
  // A listing read earlier saves reading the folder again; both calls pass the product's extension
  // and gather the names that can't be represented.
  try {
    files = listing ? fs::ListFolder(*listing, fs::ListKind::Files, p.extension, &unrepresentable)
                    : fs::ListFolder(categoryFolder, fs::ListKind::Files, p.extension,
                                     &unrepresentable);
  } catch (const AutomationError&) {
    // Returning here also skips this category's handheld databases, so no entry is made for them
    // and Apply does nothing with them.
    errors_.Refuse("The category folder " + LoggedName(category) +
                   " can't be read -- its files were left as they are.");
    return;
  }
  // No handheld database can have such a name, so none is refused with it.
  errors_.RefuseUnrepresentable(unrepresentable, p.extension);
  for (const std::string& file : files) {
    // Drops as many characters as the extension has from the end to get the database name.
    const std::string name = file.substr(0, file.size() - p.extension.size());
    // Names refused by the handheld list or by an earlier category are skipped silently, since
    // they were logged when refused.
    if (refused_.contains(name)) continue;
    if (const std::string why = NameRefusal(name, category); !why.empty()) {
      Refuse(name, why);
      continue;
    }
    const std::string path = fs::JoinPath(categoryFolder, name + p.extension);  // DesktopPath
    const auto header = p.classes->ReadDesktopHeader(path);
    // An unreadable header refuses the name and sets the errors flag, but its line goes through
    // LogHotSync instead of errors_.Refuse.
    if (!header) {
      LogHotSync(product_, "Could not read header for:" + LoggedName(name));
      entries_.erase(name);
      refused_.insert(name);
      errors_.Set();
      continue;
    }
    bool converted = false;
    // Converting in from the office file needs link method 0 or 2, an absolute convertible path,
    // an existing office file that is newer than the link date, and a successful
    // beforeFirstChange. A missing office file is logged, yet the desktop file is still collected.
    if (header->link && (header->link->method == 0 || header->link->method == 2) &&
        IsConvertibleLink(p, *header->link)) {
      const LinkInfo& link = *header->link;
      if (!fs::FileExists(link.path)) {
        LogHotSync(product_, "Linked file '" + LoggedPath(link.path) + "' was not found.");
      } else if (LinkedFileIsNewer(link) && BeforeChange()) {
        const auto bridge = p.classes->MakeBridge();
        converted = bridge && bridge->OfficeToDesktop(link.path, path, "1");
        if (!converted) LogNotConverted(p, link.path, bridge.get());
      }
    }
    FileEntry& e = entries_[name];
    e.name = name;
    e.local = true;
    e.localCategory = category;
    // A successful conversion marks the entry modified even when the header says unchanged.
    e.localModified = header->modified || converted;
    e.localModifiedLine = header->modifiedLine;
    e.localVersion = header->version;
  }
  for (const HandheldEntry& h : main_.handhelds()) {
    // The category matches ignoring case; databases with an empty or refused name are skipped.
    if (!text::EqualsNoCase(h.category, category) || h.name.empty() || refused_.contains(h.name))
      continue;
    FileEntry& e = entries_[h.name];
    e.name = h.name;
    e.remote = true;
    e.remoteCategory = category;  // the desktop's spelling of the category
    e.remoteTime = h.modificationDate;
    e.remoteModified = h.modified;
    e.remoteVersion = h.version;
    e.serverSync = h.serverSync;
  }
}

// Compare's returned lines are logged in order. compared_ is set here, and Apply clears it again
// when it fails.
void FilePlan::Compare(SyncMode mode, int32_t prevail, bool slow, bool firstSync) {
  const CompareSettings settings{mode, prevail, slow, firstSync, product_.minimumHandheldVersion};
  for (const std::string& line : conduit::Compare(entries_, settings)) LogHotSync(product_, line);
  compared_ = true;
}

// A file that is already gone counts as removed; any other error is logged and returns false,
// which stops Apply.
bool FilePlan::RemoveDesktopFile(const std::string& path) {
  try {
    fs::RemoveFile(path);
    return true;
  } catch (const AutomationError& e) {
    if (e.number() == kFileNotFound) return true;
    LogFileError(e.number() == kPermissionDenied ? "Access Denied." : "IO Error.");
    return false;
  }
}

namespace {

// Marks the desktop file `path` changed or unchanged; a failure is logged as a
// file error that names the file and the cause.
bool MarkDesktopFile(const std::string& path, bool modified) {
  std::string why;
  if (SetModifiedFlag(path, modified, &why)) return true;
  LogFileError(std::string("IO Error. Could not mark '") + LoggedPath(path) + "' as " +
               (modified ? "changed" : "unchanged") + ": " + why);
  return false;
}

}  // namespace

// Load the desktop copy, mark the desktop file modified, delete the old handheld database, create
// and write the new one, then clear the mark. A refusal returns true so that Apply goes on with
// the other entries.
bool FilePlan::CopyToHandheld(FileEntry& e) {
  const Product& p = product_;
  const std::string path = DesktopPath(e.localCategory, e.name);
  // Whatever happens, the handheld's copy is not deleted by this entry.
  e.remote = true;
  const auto copy = p.classes->MakeCopy();
  std::string problem;
  // OpenFailed returns false with no line logged here; DeviceFailed logs the incomplete-sync line.
  switch (copy->LoadDesktop(path, e.localVersion, problem)) {
    case CopyStep::Done:
      break;
    case CopyStep::Refused:
      Leave(e.name, problem);
      return true;
    case CopyStep::OpenFailed:
      return false;
    case CopyStep::DeviceFailed:
      LogHotSync(product_, kSyncIncomplete);
      return false;
  }
  // Marked modified first: a copy that breaks off is made again by the next
  // run, instead of the desktop file counting as deleted on the handheld.
  if (!e.localModified && e.localModifiedLine && !MarkDesktopFile(path, true)) return false;
  // DeleteProductDatabase fails when the name is not the product's own database, so a foreign
  // database of that name is never replaced.
  if (!DeleteProductDatabase(p, e.name)) {
    LogHotSync(product_, "Could not delete workbook: " + LoggedName(e.name));
    return false;
  }
  const auto slot = main_.categories().SlotOf(e.localCategory);
  // A category the main database does not know is given id 0.
  const uint8_t categoryId = slot ? main_.categories().ids[*slot] : 0;
  const auto db = p.classes->NewestHandheld();
  if (!db->OpenOrCreate(e.name, e.localCategory, categoryId)) {
    LogHotSync(product_, "Out of Memory on Device.");
    return false;
  }
  // A failed write or close discards the partly written database, and the desktop file keeps its
  // modified mark.
  if (copy->WriteHandheld(*db) != CopyStep::Done || !db->Close()) {
    db->Discard();
    LogHotSync(product_, "Out of Memory on Device.");
    return false;
  }
  // A failure to clear the mark is logged by MarkDesktopFile but does not fail the copy.
  if (e.localModifiedLine) MarkDesktopFile(path, false);
  LogHotSync(product_, "Copy " + LoggedName(e.name) + " to Device.");
  return true;
}

// Reads the handheld copy and writes it to the remote category's folder through an atomic file.
// Then it removes the old desktop copy if the category changed and finishes the handheld side.
// Last, it converts out to the linked office file if that file is missing or older.
bool FilePlan::CopyToDesktop(FileEntry& e) {
  const Product& p = product_;
  // An empty localCategory means the desktop had no copy, so there is nothing to remove
  // afterwards.
  const bool hadDesktopCopy = !e.localCategory.empty();
  // Whatever happens, the desktop's copy is not removed by this entry.
  e.local = true;
  // The handheld class is chosen by the database's version; if none comes back, the copy stops.
  const auto db = p.classes->HandheldFor(e.remoteVersion);
  if (!db || !db->Open(e.name, e.remoteCategory) || !db->ReadState()) {
    LogHotSync(product_, kSyncIncomplete);
    return false;
  }
  const auto copy = p.classes->MakeCopy();
  std::string problem;
  switch (copy->LoadHandheld(*db, problem)) {
    case CopyStep::Done:
      break;
    case CopyStep::Refused:
      Leave(e.name, problem);
      return true;
    case CopyStep::OpenFailed:
    case CopyStep::DeviceFailed:
      LogHotSync(product_, kSyncIncomplete);
      return false;
  }
  const std::string path = DesktopPath(e.remoteCategory, e.name);
  try {
    // The category folder is made first, for a category new to the desktop; any exception while
    // making, writing or committing is reported as out of disk space.
    fs::MakeFolder(fs::JoinPath(folder_, e.remoteCategory));
    fs::AtomicFile out(path);
    // A WriteDesktop failure is raised so that the catch below handles it with the other disk
    // errors, before Commit is reached.
    if (!copy->WriteDesktop(out)) RaiseRuntimeError(kDiskFull);
    out.Commit();
  } catch (...) {
    LogHotSync(product_, "Out of Disk Space on PC.");
    return false;
  }
  // A copy that moved to another category leaves no copy in the old one
  // (removed at once, so that no failure can leave the file in two categories).
  if (hadDesktopCopy && !text::EqualsNoCase(e.localCategory, e.remoteCategory) &&
      !RemoveDesktopFile(DesktopPath(e.localCategory, e.name))) {
    return false;
  }
  // FinishHandheld runs only after the desktop file is committed and any old copy removed.
  if (copy->FinishHandheld(*db) != CopyStep::Done || !db->Close()) {
    LogHotSync(product_, kSyncIncomplete);
    return false;
  }
  const auto link = copy->WrittenLink();
  // Converting out needs link method 0 or 1, a convertible absolute path, and an office file that
  // is missing or older than the link date in whole seconds. A failure is logged, but the copy
  // still succeeds.
  if (link && (link->method == 0 || link->method == 1) && IsConvertibleLink(p, *link) &&
      (!fs::FileExists(link->path) ||
       Seconds(fs::FileDateTime(link->path)) < Seconds(link->date))) {
    const auto bridge = p.classes->MakeBridge();
    if (bridge && bridge->DesktopToOffice(path, link->path, std::to_string(link->option))) {
      try {
        // With the link's own date, LinkedFileIsNewer does not find the office file newer on the
        // next run, so it is not converted back.
        fs::SetFileDateTime(link->path, link->date);
      } catch (const AutomationError&) {
        LogHotSync(product_, "Linked file '" + LoggedPath(link->path) +
                                 "' could not be given its link date.");
      }
    } else {
      LogNotConverted(p, link->path, bridge.get());
    }
  }
  LogHotSync(product_, "Copy " + LoggedName(e.name) + " to PC.");
  return true;
}

bool FilePlan::Apply() {
  // Every entry left after the comparison is copied or deleted somewhere.
  if ((!entries_.empty() || beforeFirstChangeRan_.has_value()) && !BeforeChange()) {
    compared_ = false;
    return false;
  }
  bool run = true;
  try {
    // Entries are taken in name order, and the loop ends at the first step that returns false.
    for (auto it = entries_.begin(); run && it != entries_.end(); ++it) {
      FileEntry& e = it->second;
      // Each copy sets the other side's flag, so after a copy the deletion tests below delete
      // nothing for that entry.
      if (e.local) {
        run = CopyToHandheld(e);
      } else if (e.remote) {
        run = CopyToDesktop(e);
      }
      // An entry refused during its copy skips the deletions.
      if (!run || refused_.contains(e.name)) continue;
      // Deletion: of the copies that exist and are not sources.
      if (!e.local && !e.localCategory.empty() &&
          !RemoveDesktopFile(DesktopPath(e.localCategory, e.name))) {
        run = false;
      }
      if (run && !e.remote && !e.remoteCategory.empty() &&
          !DeleteProductDatabase(product_, e.name)) {
        LogHotSync(product_, "Could not delete workbook: " + LoggedName(e.name));
        run = false;
      }
    }
  } catch (const std::exception& e) {
    // Any exception from a step, not only an AutomationError, stops the run and is logged in the
    // product's frame.
    LogHotSync(product_, ApplyErrorText(product_, e.what()));
    run = false;
  } catch (...) {
    LogHotSync(product_, ApplyErrorText(product_, ""));
    run = false;
  }
  // Clearing compared_ lets the caller see through compared() that the plan was not carried out.
  if (!run) compared_ = false;
  return run;
}

std::string ApplyErrorText(const Product& p, std::string_view message) {
  // With no product prefix, the generic incomplete line is returned and the message dropped.
  // Otherwise the message is cut to 255 characters, so a 300-character message keeps its first
  // 255.
  if (p.applyErrorPrefix.empty()) return kSyncIncomplete;
  return p.applyErrorPrefix + std::string(message.substr(0, kMaxErrorText)) + p.applyErrorSuffix;
}

}  // namespace brevora::conduit
