/*
 * Builds the Delete Category dialog window and the form object that drives it. frmDelete lays out
 * two radio options and three buttons, and turns each button click, and reject, into
 * cmdOkCancel_Click carrying that button's index. DeleteForm connects that signal in MakeWindow
 * and decides what each index does. Delete records the checked option in deleteOption_ and unloads
 * uncancelled, Cancel unloads cancelled, and Help opens the help file. Callers read the choice
 * only through the DeleteOption entry of the member table, by name.
 */
#include "frontend/forms/frm_delete.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/module_state.h"
#include "frontend/forms/form_controls.h"
#include "frontend/forms/form_utility.h"
#include "frontend/forms/qt_form_factory.h"
#include "platform/automation/convert.h"
#include "platform/automation/member_table.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "platform/services/help.h"
#include "platform/services/message_box.h"

namespace brevora::frontend::forms {
namespace {

// Registers a factory under the name frmDelete at static initialisation, so the form can be
// created by that name; each call of the lambda makes a new DeleteForm.
const FormRegistration registration("frmDelete", [] { return Ref<QtForm>(MakeRef<DeleteForm>()); });

}  // namespace

frmDelete::frmDelete(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Delete Category"));
  fraContents = Named<QGroupBox>("fraContents", QStringLiteral("Contents:"));
  obDelOption[0] = Named<QRadioButton>(
      "obDelOption_0", QStringLiteral("Copy workbooks to 'Unfiled' before deleting category"));
  obDelOption[1] =
      Named<QRadioButton>("obDelOption_1", QStringLiteral("Delete workbooks and category"));
  // Option 0 starts checked, so Delete always finds one option to record; the two buttons share a
  // parent and so exclude each other.
  obDelOption[0]->setChecked(true);
  auto* options = new QVBoxLayout(fraContents);
  options->addWidget(obDelOption[0]);
  options->addWidget(obDelOption[1]);

  const char* names[] = {"cmdOkCancel_0", "cmdOkCancel_1", "cmdOkCancel_2"};
  cmdOkCancel[0] = Named<QPushButton>(names[0], QStringLiteral("&Delete"));
  cmdOkCancel[1] = Named<QPushButton>(names[1], QStringLiteral("Cancel"));
  // The help button shows a question mark, not a caption.
  cmdOkCancel[2] = Named<QPushButton>(names[2], QStringLiteral("?"));
  // Setting the width to the button's own height makes the help button square.
  cmdOkCancel[2]->setFixedWidth(cmdOkCancel[2]->sizeHint().height());
  cmdOkCancel[2]->setToolTip(QStringLiteral("Help"));
  cmdOkCancel[2]->setAccessibleName(QStringLiteral("Help"));
  // Enter must not delete: no button is the default.
  for (QPushButton* button : cmdOkCancel) button->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdOkCancel[2]);
  buttons->addStretch(1);
  buttons->addWidget(cmdOkCancel[0]);
  buttons->addWidget(cmdOkCancel[1]);
  auto* form = new QVBoxLayout(this);
  form->addWidget(fraContents);
  form->addSpacing(6);
  form->addLayout(buttons);
  form->setSizeConstraint(QLayout::SetFixedSize);

  // Each button emits its own index (0 Delete, 1 Cancel, 2 Help); the handler connected in
  // MakeWindow dispatches on it.
  for (int i = 0; i < 3; ++i) {
    connect(cmdOkCancel[i], &QPushButton::clicked, this, [this, i] { emit cmdOkCancel_Click(i); });
  }
}

DeleteForm::DeleteForm() : QtForm("frmDelete") {}

frmDelete& DeleteForm::window() const { return *static_cast<frmDelete*>(Window()); }

QWidget* DeleteForm::MakeWindow() {
  auto* window = new frmDelete;
  QObject::connect(window, &frmDelete::cmdOkCancel_Click, [this, window](int index) {
    if (!IsLoaded()) return;  // a late signal of the window on its way out
    try {
      if (index == 0) {
        // Any state other than option 0 being checked maps to 1, so this handler only ever stores
        // 0 or 1.
        deleteOption_ = window->obDelOption[0]->isChecked() ? 0 : 1;
        // Cleared before Unload, so after the dialog closes the caller sees the choice as
        // accepted.
        SetDialogCancelled(false);
        Unload();
      } else if (index == 1) {
        Cancel();
      } else if (index == 2) {
        services::ShowHelp(
            {core::Module().gHelpFile, services::kHelpContext, kDeleteCategoryHelpContext});
      }
    } catch (...) {
      // Errors from the handlers end here and are shown as a critical message, not thrown into
      // Qt's signal dispatch.
      ShowCritical(CurrentError().description());
    }
  });
  return window;
}

void DeleteForm::FormLoad() {
  try {
    Utility::DoLocalizeControls(window());
    Utility::CenterForm(window());
  } catch (...) {
    // A failure to localize or centre the window is reported with this one fixed message rather
    // than the error's own text.
    ShowCritical("Could not load form.");
  }
}

void DeleteForm::Cancel() {
  SetDialogCancelled(true);
  Unload();
}

// The table is built once, on first use; DeleteOption has a Get and a Let, and the Let converts
// its argument with CInt.
const MemberTable<DeleteForm>& DeleteForm::Members() {
  static const MemberTable<DeleteForm> table{
      {"DeleteOption", CallKind::Get, [](DeleteForm& f, Args) { return Variant(f.deleteOption_); }},
      {"DeleteOption", CallKind::Let, [](DeleteForm& f, Args a) { f.deleteOption_ = CInt(a[0]); }}};
  return table;
}

// Looks the call up by name and call kind in the shared table and runs the matching entry on this
// form.
Variant DeleteForm::InvokeMember(std::string_view name, CallKind kind, Args args) {
  return Members().Invoke(*this, name, kind, args);
}

}  // namespace brevora::frontend::forms
