/*
 * Lets a user change the link a stored file keeps to another file, for three file kinds selected
 * by mode 0, 1 or 2. EditFileLink takes the session's object for the mode and opens the path. It
 * shows the dialog with the stored link, writes the chosen name and sync method back to the same
 * file, and returns the text a list row shows. Member names are late-bound by string from
 * kMembers, indexed by mode, so that table's row order must follow the switch. OpenedFile closes
 * the object on every exit, and ListRowPath builds a row's path from plain names only.
 */
#include "frontend/file_link_edit.h"

#include "core/file_mode.h"
#include "frontend/form_factory.h"
#include "frontend/show_dialog.h"
#include "platform/automation/call_by_name.h"
#include "platform/automation/convert.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "platform/fs/paths.h"

namespace brevora::frontend {
namespace {

// The late-bound names of one kind's link members.
struct LinkMembers {
  // Each field is a member name passed to CallByName; close is called as a method, and the other
  // three are properties read and written.
  const char* fileName;
  const char* modTime;
  const char* syncMethod;
  const char* close;
};

// Indexed by mode, so row 0 serves the workbook, row 1 the document and row 2 the presentation, as
// in EditFileLink's switch.
constexpr LinkMembers kMembers[] = {
    {"LinkedXLSFileName", "LinkedXLSFileModDateTime", "LinkedXLSSyncMethod", "CloseWorkbook"},
    {"LinkedDOCFileName", "LinkedDOCFileModDateTime", "LinkedDOCSyncMethod", "CloseDocument"},
    {"LinkedPPTFileName", "LinkedPPTFileModDateTime", "LinkedPPTSyncMethod", "ClosePresentation"}};

constexpr int kPresentationMode = 2;

// Closes the file object on every path out; a failing close never hides the
// error that ended the edit.
class OpenedFile {
 public:
  OpenedFile(Ref<Dispatch> object, const char* close) : object_(std::move(object)), close_(close) {}
  // Exceptions from the close are swallowed, because a throw from a destructor during unwinding
  // would end the program.
  ~OpenedFile() {
    try {
      CallByName(object_, close_, CallKind::Method);
    } catch (...) {
    }
  }
  // A copy would run the close a second time on the same object.
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;

 private:
  Ref<Dispatch> object_;
  const char* close_;
};

}  // namespace

std::string ListRowPath(std::string_view home, std::string_view category, std::string_view rowName,
                        int mode) {
  // Empty names, "..", names with either slash and names with a tab are all refused, so neither
  // part can leave home or add a directory level.
  if (!fs::IsPlainName(category) || !fs::IsPlainName(rowName)) RaiseRuntimeError(kBadFileName);
  // The mode picks the extension, so "Letter.SCV" with mode 1 becomes "Letter.scv".
  const std::string file = core::AddFileModeExtension(rowName, static_cast<int16_t>(mode));
  // Nothing is inserted after home, so home must end with a separator: "/h/" + "Unfiled" + "/" +
  // "Letter.scv".
  return std::string(home) + std::string(category) + "/" + file;
}

LinkDialog PropertiesDialog() {
  // Each call creates a fresh form, fills it from start and returns nullopt when the user cancels.
  return [](const LinkSettings& start) -> std::optional<LinkSettings> {
    const Ref<Form> dialog = Forms()->Create("frmProperties");
    CallByName(*dialog, "LinkTo", CallKind::Let, start.linkTo);
    CallByName(*dialog, "SyncOption", CallKind::Let, start.syncOption);
    Utility::ShowDialog(*dialog);
    if (dialog->DialogCancelled()) return std::nullopt;
    return LinkSettings{CStr(CallByName(*dialog, "LinkTo", CallKind::Get)),
                        CInt(CallByName(*dialog, "SyncOption", CallKind::Get))};
  };
}

std::optional<LinkColumns> EditFileLink(core::Session& session, int mode, const std::string& path,
                                        const LinkDialog& dialog) {
  Ref<Dispatch> object;
  switch (mode) {
    case 0:
      object = session.GetWorkbook();
      break;
    case 1:
      object = session.GetDocument();
      break;
    case kPresentationMode:
      object = session.GetPresentation();
      break;
    // Other modes return here, before kMembers is indexed, so mode 3 never reads past the table.
    default:
      return std::nullopt;
  }
  const LinkMembers& names = kMembers[mode];
  // Built before the open, so the close also runs when the open fails or raises.
  const OpenedFile opened(object, names.close);
  // An error raised by the open propagates before the dialog is shown.
  if (!CBool(CallByName(object, "OpenFromDisk", CallKind::Method, path, false, false)))
    return std::nullopt;

  // The link as the file holds it; an unlinked file starts at "Synchronize",
  // as its row shows no method.
  LinkSettings start;
  start.linkTo = CStr(CallByName(object, names.fileName, CallKind::Get));
  if (!start.linkTo.empty())
    start.syncOption = CInt(CallByName(object, names.syncMethod, CallKind::Get));
  const std::optional<LinkSettings> chosen = dialog(start);
  // A cancel returns before any property is set, which leaves the bytes on disk unchanged.
  if (!chosen) return std::nullopt;

  if (mode == kPresentationMode) {
    // The presentation is opened again with its second flag true before the write, and the test
    // checks that all three slides survive it.
    CallByName(object, "OpenFromDisk", CallKind::Method, std::string(), true, false);
  }
  // Only a changed name zeroes the modification time, so a change of method alone keeps a stored
  // 123456789.0.
  if (CStr(CallByName(object, names.fileName, CallKind::Get)) != chosen->linkTo) {
    CallByName(object, names.modTime, CallKind::Let, 0.0);
  }
  CallByName(object, names.fileName, CallKind::Let, chosen->linkTo);
  // After the name: emptying the name clears the method, and the file keeps
  // the option the user checked.
  CallByName(object, names.syncMethod, CallKind::Let, chosen->syncOption);
  CallByName(object, "IsModified", CallKind::Let, true);
  // The empty path writes back to the file that was opened, as the tests read the new link from
  // the same path.
  CallByName(object, "WriteToDisk", CallKind::Method, std::string(), false);

  LinkColumns columns;
  // The columns come from the object after the write, not from chosen, so removing the link leaves
  // both columns empty.
  columns.linkedFile = CStr(CallByName(object, names.fileName, CallKind::Get));
  if (!columns.linkedFile.empty())
    columns.syncText = CStr(CallByName(object, "SyncMethodText", CallKind::Method));
  return columns;
}

}  // namespace brevora::frontend
