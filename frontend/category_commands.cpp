/*
 * Runs the Add, Rename and Delete commands on the category folders under the application's home
 * directory, keeping the window's category list in step with the disk. ManageCategory dispatches
 * to one command and turns any error that escapes it into a message box, naming a locked item when
 * the error is kPathFileAccess. Add and Rename take a name from frmNewCategory and check it once
 * more with CheckCategoryName; Delete takes an option from frmDelete. Each command then changes
 * the folders and either re-reads or edits the list rows, reselecting by name.
 */
#include "frontend/category_commands.h"

#include <optional>

#include "frontend/category_folders.h"
#include "frontend/form_factory.h"
#include "frontend/name_validator.h"
#include "frontend/show_dialog.h"
#include "frontend/tabrel_pc.h"
#include "platform/automation/call_by_name.h"
#include "platform/automation/convert.h"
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

void Show(const std::string& text, MsgIcon icon) {
  services::ShowMessage({text, "Brevora", MsgButtons::Ok, icon});
}

constexpr const char* kLockedMessage =
    "This directory cannot be renamed bacause an item in it is currently locked.";
constexpr const char* kRenameRefused =
    "Cannot properly rename category.  Set HotSync Action for Tabulyn to 'Desktop overwrites "
    "device' "
    "before your next sync.";

// Shows frmNewCategory opened with `current`; the name chosen, nothing after Cancel.
std::optional<std::string> AskCategoryName(TabrelPC& app, const std::string& current) {
  // The properties are set before the dialog is shown, so it opens with the application object and
  // the current name; an empty `current` opens it blank, as Add does.
  const Ref<Form> dialog = Forms()->Create("frmNewCategory");
  CallByName(*dialog, "oTabrelPC", CallKind::Set, Ref<Dispatch>(&app));
  CallByName(*dialog, "Category", CallKind::Let, current);
  Utility::ShowDialog(*dialog);
  if (dialog->DialogCancelled()) {
    dialog->Unload();
    return std::nullopt;
  }
  // The answer is read while the form is still loaded; Unload follows on both the Cancel path and
  // this one.
  std::string name = CStr(CallByName(*dialog, "Category", CallKind::Get));
  dialog->Unload();
  return name;
}

// Shows frmDelete; the option chosen (0 copy to "Unfiled", 1 delete), nothing after Cancel.
std::optional<int> AskDeleteOption() {
  const Ref<Form> dialog = Forms()->Create("frmDelete");
  Utility::ShowDialog(*dialog);
  if (dialog->DialogCancelled()) {
    dialog->Unload();
    return std::nullopt;
  }
  const int option = CInt(CallByName(*dialog, "DeleteOption", CallKind::Get));
  dialog->Unload();
  return option;
}

// The name a dialog handed back, checked once more before it names a folder.
bool AcceptableName(TabrelPC& app, const std::string& name, const std::string& original) {
  // An empty string means no fault. `original` is empty for Add and holds the old name for Rename,
  // which lets a rename that only changes case pass.
  const std::string problem = CheckCategoryName(app.HomeDirectory(), name, original);
  if (problem.empty()) return true;
  Show(problem, MsgIcon::Critical);
  return false;
}

bool IsUnfiled(std::string_view category) { return text::EqualsNoCase(category, kUnfiledCategory); }

void Add(TabrelPC& app, CategoryList& list) {
  // With the limit of 16 that the tests show, a 16th row refuses the command before any dialog
  // opens, and the message reports 15.
  if (list.Count() >= kCategoryRowLimit) {
    Show("You can have a maximum of " + std::to_string(kCategoryRowLimit - 1) + ".",
         MsgIcon::Information);
    return;
  }
  if (const std::optional<std::string> name = AskCategoryName(app, "")) {
    if (!AcceptableName(app, *name, "")) return;
    // The folder is made first, then the list is rebuilt from disk and the row is chosen by its
    // exact name, so a reversed or case-variant listing still lands on the new row.
    fs::MakeFolder(CategoryFolder(app.HomeDirectory(), *name));
    list.InitCategories();
    SelectCategoryByName(list, *name);
  }
  // This is also reached after a Cancel, so the document list refreshes for whatever row is
  // selected; a rejected name returns above without this.
  list.InitWorkbooks(SelectedCategory(list), false);
  list.NameBoxChanged();
}

void Rename(TabrelPC& app, CategoryList& list) {
  const std::string oldName = SelectedCategory(list);
  // An empty name would make the folder path the home folder itself, and Unfiled is the category
  // Delete copies into, so neither is renamed.
  if (oldName.empty() || IsUnfiled(oldName)) return;
  const std::optional<std::string> newName = AskCategoryName(app, oldName);
  if (!newName || !AcceptableName(app, *newName, oldName)) return;
  const std::string home = app.HomeDirectory();
  const std::string folder = CategoryFolder(home, *newName);
  // The folder is renamed before anything below runs; an error here leaves the list as it was and
  // goes straight to ManageCategory.
  fs::RenameNoReplace(CategoryFolder(home, oldName), folder);
  try {
    // Every document of the category counts as changed at the next HotSync.
    for (const std::string& name : CategoryDocuments(folder, app.Session()->FileMode())) {
      // A document that can't be marked shows kRenameRefused and the loop goes on, so the message
      // appears once per refused document.
      try {
        app.MakeDirty(fs::JoinPath(folder, name));
      } catch (...) {
        Show(kRenameRefused, MsgIcon::Critical);
      }
    }
    // Only the selected row's text changes, so the list keeps its order without a re-read.
    list.SetText(list.SelectedIndex(), *newName);
    SelectCategoryByName(list, *newName);
  } catch (...) {
    // The folder has its new name: the lists show what is on disk again.
    list.InitCategories();
    SelectCategoryByName(list, *newName);
    // The error is rethrown so ManageCategory shows it once the list matches the disk.
    throw;
  }
}

void Delete(TabrelPC& app, CategoryList& list) {
  const std::string category = SelectedCategory(list);
  // The same guard as Rename: no selection and Unfiled are never deleted.
  if (category.empty() || IsUnfiled(category)) return;
  const std::optional<int> option = AskDeleteOption();
  if (option) {
    const std::string home = app.HomeDirectory();
    const std::string folder = CategoryFolder(home, category);
    // Option 0 copies the documents into Unfiled first; a clash or a refused mark cancels before
    // anything in this category is removed.
    if (*option == 0 && !CopyCategoryFiles(app, category, kUnfiledCategory)) {
      Show("Files could not be moved.  Delete Canceled.", MsgIcon::Critical);
      return;
    }
    try {
      // Only documents of the current file mode are removed. The catch sits outside the loop, so a
      // missing file ends the loop without a message and the emptiness check below decides.
      for (const std::string& name : CategoryDocuments(folder, app.Session()->FileMode())) {
        fs::RemoveFile(fs::JoinPath(folder, name));
      }
    } catch (...) {
      const AutomationError error = CurrentError();
      if (error.number() != kFileNotFound) {
        Show(error.description(), MsgIcon::Critical);
        return;
      }
    }
    // Any other file, hidden ones included, keeps the folder; documents already removed above stay
    // removed.
    if (!IsFolderEmpty(folder)) {
      Show(
          "The current category is not empty.  Check to be sure that there are no other files in "
          "the "
          "directory:\r\n\r\n'" +
              fs::WithSlashes(folder) + "'.\r\n\r\nThis category can not be deleted.",
          MsgIcon::Exclamation);
      return;
    }
    fs::RemoveFolder(folder);
    list.RemoveRow(list.SelectedIndex());
    // After option 0 the list is read again, since Unfiled may have just been created.
    if (*option == 0) list.InitCategories();
    // With no row selected after the removal, the last row is chosen; e.g. deleting row 2 of
    // Empty, Unfiled, Work selects Unfiled.
    if (list.SelectedIndex() < 0 && list.Count() > 0) list.Select(list.Count() - 1);
    if (*option == 0) list.PressRefresh();
  }
  // This runs after a Cancel as well as after a delete.
  if (list.Count() == 0) list.EnableRenameAndDelete(false);
  list.NameBoxChanged();
}

}  // namespace

// Out-of-range rows, including -1 for no selection, give an empty name, which the commands treat
// as nothing to act on.
std::string SelectedCategory(const CategoryList& list) {
  const int row = list.SelectedIndex();
  return row >= 0 && row < list.Count() ? list.Text(row) : std::string();
}

// An exact match wins even after an earlier case-only match. Otherwise the first case-only match
// is selected; with neither, the selection is left alone and false is returned.
bool SelectCategoryByName(CategoryList& list, std::string_view name) {
  int caseless = -1;
  for (int row = 0; row < list.Count(); ++row) {
    const std::string text = list.Text(row);
    if (text == name) {
      list.Select(row);
      return true;
    }
    if (caseless < 0 && text::EqualsNoCase(text, name)) caseless = row;
  }
  if (caseless < 0) return false;
  list.Select(caseless);
  return true;
}

// Returns the message to show, or an empty string when the name may be used. A folder found
// without regard to case refuses the name, unless it is the folder being renamed and the name
// differs only in case: typed "work" over original "Work" passes, while "Work" over "Work", or
// "HOME" over "Work" beside Home, is refused.
std::string CheckCategoryName(std::string_view home, std::string_view typed,
                              std::string_view original) {
  const NameFault fault = CheckName(typed, kMaxCategoryName);
  if (fault != NameFault::kNone) return NameFaultMessage(fault, kMaxCategoryName, "category");
  const std::optional<std::string> existing = fs::FindNoCase(home, typed);
  if (!existing) return {};
  const bool caseOnlyRename = !original.empty() && *existing == original && typed != original &&
                              text::EqualsNoCase(typed, original);
  return caseOnlyRename ? std::string() : "This category already exists.";
}

void ManageCategory(TabrelPC& app, CategoryList& list, CategoryAction action) {
  try {
    switch (action) {
      case CategoryAction::Add:
        Add(app, list);
        break;
      case CategoryAction::Rename:
        Rename(app, list);
        break;
      case CategoryAction::Delete:
        Delete(app, list);
        break;
    }
  } catch (...) {
    // kPathFileAccess is reported as a locked item with an information icon; every other error
    // shows its own description as critical.
    const AutomationError error = CurrentError();
    if (error.number() == kPathFileAccess) {
      Show(kLockedMessage, MsgIcon::Information);
    } else {
      Show(error.description(), MsgIcon::Critical);
    }
  }
}

}  // namespace brevora::frontend
