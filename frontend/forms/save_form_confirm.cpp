// SaveForm: OK and Cancel in the three roles, the handlers that lead to them
// (file list, Open menu entry, command tool bar), the folder view, the wait
// window and SelectFileName.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include "core/file_mode.h"
#include "core/module_state.h"
#include "core/session.h"
#include "document/sdk_document.h"
#include "frontend/file_choice.h"
#include "frontend/forms/form_controls.h"
#include "frontend/forms/frm_save.h"
#include "frontend/forms/frm_wait.h"
#include "frontend/tabrel_pc.h"
#include "platform/error/error.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/services/folder_view.h"
#include "platform/services/message_box.h"
#include "platform/text/codepage.h"
#include "sheet/sdk.h"
#include "slides/sdk_presentation.h"

namespace brevora::frontend::forms {
namespace {

// The hourglass while a file opens; the normal pointer on every path out.
class WaitCursor {
 public:
  // Qt keeps override cursors on a stack, so each set here is paired with the restore in the
  // destructor, even when an exception leaves the caller. Copying is deleted so that no second
  // object can restore the cursor a second time.
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

void Information(const std::string& text) {
  services::ShowMessage(
      {text, "Brevora", services::MsgButtons::Ok, services::MsgIcon::Information});
}

}  // namespace

// Index 1 is Cancel: it drops the chosen name and the template flag, marks the dialog as cancelled
// in the module state and closes the form. Index 0 is OK, and any other index does nothing.
void SaveForm::cmdOkCancel_Click(int index) {
  if (index == 1) {
    fileName_.clear();
    openAsTemplate_ = false;
    core::Module().gDialogCancelled = true;
    Unload();
    return;
  }
  if (index != 0) return;
  try {
    frmSave& w = window();
    // The double-click and tool bar handlers call this method directly, so this check keeps them
    // from getting past a disabled OK button.
    if (!w.cmdOkCancel[0]->isEnabled()) return;
    const std::string typed = FromQt(w.txtWorkbook->text());
    // A name that is empty or only spaces, such as "   ", has no character other than a space, so
    // the click is ignored without a message.
    if (typed.find_first_not_of(' ') == std::string::npos) return;
    const int16_t mode = FileMode();
    // A typed or pasted name must stay a name inside its category.
    if (const std::optional<std::string> problem =
            NameProblem(typed, mode, w.txtWorkbook->maxLength())) {
      Information(*problem);
      w.txtWorkbook->setFocus();
      return;
    }
    // The cancelled flag is cleared only after the name has passed its checks. The early returns
    // above leave the flag as it was.
    core::Module().gDialogCancelled = false;
    const std::string home = Home();
    std::string path;
    // In save mode ConfirmSave can return nothing, and the dialog then stays open. In open mode a
    // path always results.
    if (SaveMode()) {
      const std::optional<std::string> chosen = ConfirmSave(home, CurrentCategory(), typed, mode);
      if (!chosen) return;  // the user keeps the dialog
      path = *chosen;
    } else {
      path = OpenPath(home, CurrentCategory(), typed, mode);
    }
    fileName_ = path;
    openAsTemplate_ = w.cbxOpenAsTemplate->isChecked();
    // When the form is not stand-alone, it closes with fileName_ and openAsTemplate_ set. Only the
    // stand-alone form opens the file itself.
    if (!standAlone_) {
      Unload();
      return;
    }
    OpenInOfficeApplication();
  } catch (...) {
    // Any failure, including the error 91 raised when no row is current, is shown as the
    // description of the current error, and the form is not closed here.
    Information(CurrentError().description());
  }
}

// The file mode picks the entry in both tables and the converter to use: 0 is a spreadsheet, 1 a
// document and 2 a presentation. The linked file opens if column 2 names a file found on disk,
// matched without regard to case. Otherwise the stored copy, looked up by user, category and name,
// opens.
void SaveForm::OpenInOfficeApplication() {
  frmSave& w = window();
  const int16_t mode = FileMode();
  const WaitCursor hourglass;
  static const char* const kWait[] = {"Please wait.  Opening spreadsheet...",
                                      "Please wait.  Opening document...",
                                      "Please wait.  Opening presentation..."};
  static const char* const kCopy[] = {"Tabulyn", "Scrivane", "Slidora"};
  // A mode outside 0 to 2 would index past the three-entry tables, so the method returns before
  // using them.
  if (mode < 0 || mode > 2) {
    HideWait(false);
    return;
  }
  ShowWait(kWait[mode], false);
  // The guard hides the wait window on every exit, including a throw. It is destroyed before the
  // hourglass, so the wait window closes before the pointer comes back.
  struct WaitGuard {
    SaveForm& form;
    ~WaitGuard() { form.HideWait(false); }
  } waitGuard{*this};

  QTreeWidgetItem* row = w.lstWorkbook->currentItem();
  if (!row) RaiseRuntimeError(91);  // no file chosen in the list
  // Only a list with more than two columns (the stand-alone layout) carries a link. Without one,
  // the link stays empty and the stored copy opens.
  const std::string link = w.lstWorkbook->columnCount() > 2 ? FromQt(row->text(2)) : std::string();
  const std::string user = FromQt(w.cboUser->currentText());
  const std::string category = CurrentCategory();
  const std::string name = FromQt(w.txtWorkbook->text());
  const Ref<core::Session> session = owner_->Session();
  const std::optional<std::string> linked = link.empty() ? std::nullopt : fs::FindFileNoCase(link);
  const bool openLinked = linked.has_value();
  // When a link is recorded but its file is missing, the user is told, and the stored copy opens
  // instead. For example, mode 1 names the "Scrivane copy".
  if (!link.empty() && !openLinked) {
    services::ShowMessage({std::string("Linked file does not exist on desktop.  Opening ") +
                               kCopy[mode] + " copy instead.",
                           "", services::MsgButtons::Ok, services::MsgIcon::None});
  }
  if (mode == 0) {
    const Ref<sheet::SDK> converter = MakeRef<sheet::SDK>();
    converter->SetSession(session);
    openLinked ? converter->OpenXLSWorkbook(*linked)
               : converter->OpenWorkbook(user, category, name);
  } else if (mode == 1) {
    const Ref<doc::SDK_Document> converter = MakeRef<doc::SDK_Document>();
    converter->SetSession(session);
    openLinked ? converter->OpenDOCDocument(*linked)
               : converter->OpenDocument(user, category, name);
  } else {
    const Ref<slides::SDK_Presentation> converter = MakeRef<slides::SDK_Presentation>();
    converter->SetSession(session);
    openLinked ? converter->OpenPPTPresentation(*linked)
               : converter->OpenPresentation(user, category, name);
  }
}

void SaveForm::lstWorkbook_ItemClick(QTreeWidgetItem* item) {
  frmSave& w = window();
  if (!item || !w.lstWorkbook->currentItem()) return;
  w.txtWorkbook->setText(item->text(0));
  // The link button is enabled only when the row has text in its link column. Once a row is
  // chosen, delete is always enabled.
  w.btnLink->setEnabled(w.lstWorkbook->columnCount() > 2 && !item->text(2).isEmpty());
  w.btnDelete->setEnabled(true);
}

void SaveForm::lstWorkbook_SelectionChanged() {
  frmSave& w = window();
  QTreeWidgetItem* current = w.lstWorkbook->currentItem();
  if (current && current->isSelected()) {
    lstWorkbook_ItemClick(current);  // the current row chosen again
  } else if (w.lstWorkbook->selectedItems().isEmpty()) {
    // No file chosen (a click beside the rows): no file command to offer.
    w.btnLink->setEnabled(false);
    w.btnDelete->setEnabled(false);
  }
}

void SaveForm::lstWorkbook_DblClick() {
  if (window().lstWorkbook->currentItem()) cmdOkCancel_Click(0);
}

void SaveForm::Toolbar_ButtonClick(const std::string& key) {
  const int16_t mode = FileMode();
  if (key == "btnLink") return EditFileProperties();
  if (key == "btnAdd") return AddExistingFile();
  if (key == "btnDelete") return DeleteCommand();
  // The property, add and delete keys work in any mode. An application button acts as OK only when
  // it matches the file mode, such as btnWord in mode 1. Other keys are ignored.
  if ((key == "btnWord" && mode == 1) || (key == "btnExcel" && mode == 0) ||
      (key == "btnPowerPoint" && mode == 2)) {
    cmdOkCancel_Click(0);
  }
}

void SaveForm::cmdExplore_Click() { services::ShowFolder(fs::JoinPath(Home(), CurrentCategory())); }

void SaveForm::ShowWait(const std::string& text, bool force) {
  // With force false, nothing happens on a stand-alone form. Passing force true shows the window
  // anyway.
  if (!force && standAlone_) return;
  WaitForm::Instance().ShowText(text);
}

void SaveForm::HideWait(bool force) {
  if (!force && standAlone_) return;
  WaitForm::Instance().Unload();
}

void SaveForm::SelectFileName() {
  fileName_.clear();
  // While the window is built its lists wait for the user box: the user it
  // chooses may be the first current user of the Session, and there is no
  // home folder before one.
  if (initializing_ && usersPending_) return;
  InitCategories();
}

void SaveForm::PreselectRequestedFile() {
  // The request is taken only once: it is moved out and then cleared, so a second call finds it
  // empty and does nothing.
  const std::string requested = std::move(requestedFile_);
  requestedFile_.clear();
  if (requested.empty() || !owner_) return;
  const std::optional<Preselection> chosen = PreselectionOf(requested, Home(), FileMode());
  if (!chosen) return;
  frmSave& w = window();
  // The category and name from PreselectionOf are code-page text, so they are converted to UTF-8
  // before they become a QString.
  const QString category = QString::fromStdString(text::CpToUtf8(chosen->category));
  for (int i = 0; i < w.lstCategory->count(); ++i) {
    if (w.lstCategory->item(i)->text().compare(category, Qt::CaseInsensitive) != 0) continue;
    {
      // Selecting the row under a blocker keeps the list's own signal quiet, so lstCategory_Click
      // runs exactly once, through the explicit call below.
      const QSignalBlocker quiet(w.lstCategory);
      w.lstCategory->setCurrentRow(i);
    }
    lstCategory_Click();
    if (SaveMode()) {
      const QString name = QString::fromStdString(text::CpToUtf8(chosen->name));
      // MatchFixedString compares without case. The name is put into the text box even when no row
      // matches. Only the first matching category is used.
      const QList<QTreeWidgetItem*> found = w.lstWorkbook->findItems(name, Qt::MatchFixedString, 0);
      if (!found.isEmpty()) {
        const QSignalBlocker quiet(w.lstWorkbook);
        w.lstWorkbook->setCurrentItem(found.front());
      }
      w.txtWorkbook->setText(name);
    }
    return;
  }
}

}  // namespace brevora::frontend::forms
