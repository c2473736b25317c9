/*
 * Deletes, renames and moves the documents of a category, working both on the files in the
 * category folder and on the rows of a DocumentList. Each command turns a row's text into a path
 * by adding the current file mode's extension, then uses the name the folder actually holds in any
 * letter case, so a row "B" reaches "B.TBR". DeleteCommand and DeleteKey run the same deletion and
 * differ only in the message shown when it fails. Rename and move never replace another document:
 * a clash raises the file-already-exists error, which their catch blocks turn into a message box.
 * MakeDirty is called on each moved file before its rename and on each renamed file after it.
 */
#include "frontend/document_commands.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "core/file_mode.h"
#include "frontend/category_folders.h"
#include "frontend/name_validator.h"
#include "frontend/tabrel_pc.h"
#include "platform/error/error.h"
#include "platform/fs/file_error.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/services/message_box.h"
#include "platform/text/case.h"

namespace brevora::frontend {
namespace {

using services::MsgButtons;
using services::MsgIcon;
using services::MsgResult;

// Every message here carries the product title and a lone OK button; only the icon varies.
void Show(const std::string& text, MsgIcon icon) {
  services::ShowMessage({text, "Brevora", MsgButtons::Ok, icon});
}

// The session's file mode, narrowed to the int16_t that the extension helpers take.
int16_t Mode(TabrelPC& app) { return static_cast<int16_t>(app.Session()->FileMode()); }

// The name of `fileName` in `folder` as the folder holds it (any case), or nothing.
std::optional<std::string> Existing(const std::string& folder, const std::string& fileName) {
  return fs::FindNoCase(folder, fileName);
}

// The entries of a folder by their names without regard to case (a missing
// folder has none).
class FolderNames {
 public:
  explicit FolderNames(const std::string& folder) {
    // A missing folder leaves both sets empty, so every lookup misses instead of raising.
    if (!fs::FolderExists(folder)) return;
    for (const fs::FolderEntry& entry : fs::ListEntries(folder)) Add(entry.name);
  }
  std::optional<std::string> Find(const std::string& name) const {
    // With "a.tbr" and "A.tbr" both held, Find("A.tbr") returns "A.tbr" itself rather than
    // whichever name was added first under the key "a.tbr".
    if (exact_.count(name)) return name;  // an exact match wins over others that differ in case
    const auto found = names_.find(text::LCase(name));
    if (found == names_.end()) return std::nullopt;
    return found->second;
  }
  void Add(const std::string& name) {
    // emplace keeps the first name added for each lower-case key; a later name differing only in
    // case is recorded in exact_ alone.
    names_.emplace(text::LCase(name), name);
    exact_.insert(name);
  }

 private:
  std::map<std::string, std::string> names_;  // lower case -> as held (the first in order)
  std::set<std::string> exact_;
};

}  // namespace

// Example: category "Work", text "B", mode 0 gives "B.tbr"; if the folder holds "B.TBR", the path
// ends in "B.TBR". When nothing matches, the typed name with its extension is used, so the path
// may not exist.
std::string DocumentPath(TabrelPC& app, const std::string& category, const std::string& text) {
  const std::string folder = CategoryFolder(app.HomeDirectory(), category);
  const std::string name = core::AddFileModeExtension(text, Mode(app));
  const std::optional<std::string> held = Existing(folder, name);
  return fs::JoinPath(folder, held ? *held : name);
}

void DeleteSelectedFiles(TabrelPC& app, const std::string& category, DocumentList& list) {
  const int row = list.SelectedIndex();
  // No selection, a stale index or a blank category returns without asking anything.
  if (row < 0 || row >= list.Count() || category.empty()) return;
  const std::string text = list.Text(row);
  const MsgResult answer = services::ShowMessage(
      {"Permanently delete '" + text +
           "'?\r\n\r\nNOTE: If this file is linked, the original will not be deleted.",
       "Brevora", MsgButtons::YesNo, MsgIcon::Question});
  if (answer == MsgResult::No) return;
  // The file goes before the row: if RemoveFile raises, the row stays and the error reaches the
  // caller.
  fs::RemoveFile(DocumentPath(app, category, text));
  list.RemoveRow(row);
  // Selects the row that took the deleted one's place, or the new last row. Example: deleting row
  // 1 of A,B,C leaves A,C and selects row 1 (C); deleting row 1 of A,C then selects min(1,0)=0
  // (A).
  if (list.Count() > 0) list.Select(std::min(row, list.Count() - 1));
}

void DeleteCommand(TabrelPC& app, const std::string& category, DocumentList& list) {
  try {
    DeleteSelectedFiles(app, category, list);
  } catch (...) {
    // The description of the error in flight, such as "File not found" when the row's file is
    // gone.
    Show(CurrentError().description(), MsgIcon::Critical);
  }
}

void DeleteKey(TabrelPC& app, const std::string& category, DocumentList& list) {
  try {
    DeleteSelectedFiles(app, category, list);
  } catch (...) {
    Show("Could not delete workbook.", MsgIcon::Critical);
  }
}

LabelEdit RenameDocument(TabrelPC& app, const std::string& category, const std::string& oldText,
                         const std::string& newText) {
  const int16_t mode = Mode(app);
  // The limit depends on the mode: the tests show 30 for workbooks and 31 for mode 1.
  const std::size_t max = MaxDocumentName(mode);
  // A typed "Summary.TBR" becomes "Summary"; a typed ".TBR" leaves an empty base, which ends the
  // edit without a message, as the tests expect.
  const std::string base = core::RemoveFileModeExtension(newText, mode);
  NameFault fault = CheckName(base, max);
  if (fault == NameFault::kBlank) return {};
  // The typed text, including any extension the user typed, is held to the limit as well.
  if (newText.size() > max) fault = NameFault::kTooLong;
  // A blank category refuses the edit silently; a name fault explains itself first.
  if (fault != NameFault::kNone || category.empty()) {
    if (fault != NameFault::kNone)
      Show(NameFaultMessage(fault, max, "document"), MsgIcon::Information);
    return {};
  }
  try {
    const std::string oldPath = DocumentPath(app, category, oldText);
    const std::string folder = fs::FolderPart(oldPath);
    const std::string newName = core::AddFileModeExtension(newText, mode);
    const std::string newPath = fs::JoinPath(folder, newName);
    // Same name, same case, same folder: accepted without touching the file.
    if (newPath == oldPath) return {true, base};
    // Another document of that name in any case: never replaced. The same
    // document with its letter case changed may be renamed.
    if (const std::optional<std::string> held = Existing(folder, newName);
        held && !text::EqualsNoCase(*held, fs::FileNamePart(oldPath))) {
      fs::RaiseFileError(kFileAlreadyExists);
    }
    fs::RenameNoReplace(oldPath, newPath);
    try {
      // A failure here comes after the rename has been done, so its error is shown but the new
      // label is still accepted.
      app.MakeDirty(newPath);
    } catch (...) {
      Show(CurrentError().description(), MsgIcon::Critical);
    }
    return {true, base};
  } catch (...) {
    // The error's description follows the fixed sentence, for example "File already exists".
    Show("Could not rename this workbook.\r\n" + CurrentError().description(), MsgIcon::Critical);
    return {};
  }
}

void MoveDocuments(TabrelPC& app, const std::string& source, const std::string& target,
                   DocumentList& list) {
  // A blank category, or a target equal to the source in any letter case, does nothing.
  if (source.empty() || target.empty() || text::EqualsNoCase(source, target)) return;
  try {
    const std::string home = app.HomeDirectory();
    const std::string sourceFolder = CategoryFolder(home, source);
    const std::string targetFolder = CategoryFolder(home, target);
    // Both folders are listed once: a name is looked up in the listings
    // (without regard to case), not by reading the folder again per document.
    const FolderNames inSource(sourceFolder);
    // Not const: each moved name is added, so a later row clashing with it in the same batch is
    // refused too.
    FolderNames inTarget(targetFolder);
    const int16_t mode = Mode(app);
    // Walking from the last row to the first keeps the indexes still to visit valid while rows are
    // removed.
    for (int row = list.Count() - 1; row >= 0; --row) {
      if (!list.IsSelected(row)) continue;
      const std::string wanted = core::AddFileModeExtension(list.Text(row), mode);
      // A name the source folder lacks is used as typed plus extension; its rename then fails and
      // the batch ends.
      const std::string name = inSource.Find(wanted).value_or(wanted);
      // A clash ends the whole batch in the outer catch: rows already moved stay moved, and
      // earlier rows are not tried.
      if (inTarget.Find(name)) fs::RaiseFileError(kFileAlreadyExists);
      const std::string oldPath = fs::JoinPath(sourceFolder, name);
      try {
        // If MakeDirty fails (a read-only file in the tests), only that document is skipped with a
        // message; its row stays and the loop goes on.
        app.MakeDirty(oldPath);
      } catch (...) {
        Show("Could not move workbook.", MsgIcon::Information);
        continue;
      }
      fs::RenameNoReplace(oldPath, fs::JoinPath(targetFolder, name));
      inTarget.Add(name);
      list.RemoveRow(row);
    }
  } catch (...) {
    Show("Files could not be copied.\r\n\r\n" + CurrentError().description(), MsgIcon::Critical);
  }
}

}  // namespace brevora::frontend
