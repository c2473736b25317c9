/*
 * Sends a user's modified presentations to a phone through a chosen Send To target, then clears
 * their modified mark. Init asks the picker for the target and looks the user up through
 * late-bound calls on the core object. It then collects the modified .pdb files from each category
 * folder under the user's "slidr" folder. Sync sends those files in order, marking each one right
 * after its send, and stops at the first failure. Install sends a single file and marks nothing.
 * Failures are gathered as text in the error description, which Init resets to empty.
 */
#include "phonesync/sync_slidora.h"

#include "phonesync/send_target.h"
#include "platform/automation/call_by_name.h"
#include "platform/automation/convert.h"
#include "platform/error/error.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/services/event_log.h"

namespace brevora::bvsync {
namespace {

constexpr const char* kUnableToInstall = "Unable to install file";
constexpr const char* kPresentationFolder = "slidr";
constexpr const char* kPresentationExtension = ".pdb";

// The object a late-bound call returned; null for Nothing or no object.
Ref<Dispatch> ObjectResult(const Variant& v) { return v.IsObject() ? v.AsObject() : nullptr; }

void LogSkipped(const std::string& path, const std::string& why) {
  services::WriteToEventLog("Slidora synchronization: " + fs::WithSlashes(path) +
                            " was not sent: " + why);
}

}  // namespace

SyncSlidora::SyncSlidora(std::shared_ptr<SendToPicker> picker) : picker_(std::move(picker)) {
  SetDescription(kDescription);
  SetId(kId);
}

SyncSlidora::~SyncSlidora() = default;

void SyncSlidora::AddError(const std::string& message) {
  // An empty message clears the text; any other message is appended after a CRLF, so "first" then
  // "second" gives "\r\nfirst\r\nsecond".
  SetErrorDesc(message.empty() ? std::string() : ErrorDesc() + "\r\n" + message);
}

bool SyncSlidora::Init(const std::string& userName, SyncDir direction, const Ref<Dispatch>& core,
                       const Ref<ISyncProgress>& progress) {
  AddError("");
  try {
    syncPath_ = picker_->Choose();
    // Cancel returns false before the user is looked up and leaves no error text.
    if (syncPath_.empty()) return false;
    progress_ = progress;
    core_ = core;
    direction_ = direction;
    userName_ = userName;

    const Ref<Dispatch> users = ObjectResult(CallByName(core_, "UserManager", CallKind::Get));
    const Ref<Dispatch> user =
        ObjectResult(CallByName(users, "GetUserByName", CallKind::Method, userName_));
    // An unknown user gives false with no error text, and the chosen path stays set.
    if (!user) return false;

    files_.clear();
    const std::string home = CStr(CallByName(user, "Path", CallKind::Get));
    // A user without a folder has no presentations (its "slidr" would be
    // looked for wherever the process happens to run).
    const std::string root = home.find_first_not_of(' ') == std::string::npos
                                 ? std::string()
                                 : fs::JoinPath(home, kPresentationFolder);
    std::vector<std::string> categories;
    // Only subfolders of root are scanned, so a .pdb lying directly in "slidr" is never listed.
    if (!root.empty() && fs::FolderExists(root))
      categories = fs::ListFolder(root, fs::ListKind::Folders);
    for (const std::string& category : categories) {
      const std::string folder = fs::JoinPath(root, category);
      for (const std::string& name :
           fs::ListFolder(folder, fs::ListKind::Files, kPresentationExtension)) {
        const std::string path = fs::JoinPath(folder, name);
        if (IsModifiedPresentation(path)) files_.push_back({name, path});
      }
    }
    // Init still returns true, but the cleared path makes Sync return false without sending
    // anything.
    if (files_.empty()) syncPath_.clear();
    return true;
  } catch (...) {
    AddError("Error initializing Slidora conduit");
    return false;
  }
}

bool SyncSlidora::Sync() {
  if (syncPath_.empty()) return false;
  try {
    const TargetKind kind = KindOfTarget(syncPath_);
    for (const InstallFile& file : files_) {
      if (!SendFile(syncPath_, kind, file.filePath)) {
        AddError(kUnableToInstall);
        return false;
      }
      // Each file is marked before the next is sent. After a send failure, the earlier files stay
      // marked and the failed file and all later ones keep their modified mark.
      if (!MarkSynchronized(file)) return false;
    }
    return true;
  } catch (...) {
    AddError("Error synchronizing Slidora conduit");
    return false;
  }
}

void SyncSlidora::Cleanup() {}

void SyncSlidora::Install(const std::string& file) {
  try {
    syncPath_ = picker_->Choose();
    if (syncPath_.empty()) return;
    if (!SendFile(syncPath_, KindOfTarget(syncPath_), file)) AddError(kUnableToInstall);
  } catch (...) {
    AddError("Error installing Slidora");
  }
}

Ref<Dispatch> SyncSlidora::NewPresentation() {
  // ObjectOf raises 424 when the call returns no object and 91 when it returns Nothing.
  return Ref<Dispatch>(&ObjectOf(CallByName(core_, "GetPresentation", CallKind::Method)));
}

bool SyncSlidora::IsModifiedPresentation(const std::string& path) {
  const Ref<Dispatch> presentation = NewPresentation();
  // This check sits outside the try below, so an exception here reaches Init's catch and becomes
  // Init's error text rather than a log entry.
  if (!CBool(CallByName(presentation, "fileIsPresentation", CallKind::Method, path))) {
    LogSkipped(path, "it is not a presentation.");
    return false;
  }
  try {
    if (!CBool(CallByName(presentation, "OpenFromDisk", CallKind::Method, path, false))) {
      LogSkipped(path, "it could not be read.");
      return false;
    }
    return CBool(CallByName(presentation, "IsModified", CallKind::Get));
  } catch (...) {
    // The current error's description follows the reason after a CRLF in the same log entry.
    LogSkipped(path, "it could not be read.\r\n" + CurrentError().description());
    return false;
  }
}

bool SyncSlidora::MarkSynchronized(const InstallFile& file) {
  const Ref<Dispatch> presentation = NewPresentation();
  try {
    if (!CBool(CallByName(presentation, "OpenFromDisk", CallKind::Method, file.filePath, false))) {
      AddError("Could not open Presentation '" + fs::WithSlashes(file.filePath) + "'.");
      return false;
    }
    // This clears the mark only on the opened object; UpdateHeader then writes the header back to
    // the file.
    CallByName(presentation, "IsModified", CallKind::Let, false);
    CallByName(presentation, "UpdateHeader", CallKind::Method);
    return true;
  } catch (...) {
    AddError(CurrentError().description());
    return false;
  }
}

}  // namespace brevora::bvsync
