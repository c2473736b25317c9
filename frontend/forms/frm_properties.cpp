/*
 * Builds the Edit Properties dialog for a file's link and the form that carries LinkTo and
 * SyncOption. frmProperties lays out the path box, four sync radio buttons in a frame, Remove Link
 * and OK/Cancel/Help, with helpers to check, read and enable the options. PropertiesForm routes
 * both click signals through HandleFormEvent to its own handlers. FormLoad copies the two
 * properties into the controls and enables the options only when the path is not empty. OK
 * converts the path back with fs::SystemPath and stores both values before unloading uncancelled.
 */
#include "frontend/forms/frm_properties.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/module_state.h"
#include "frontend/forms/form_controls.h"
#include "frontend/forms/form_utility.h"
#include "frontend/forms/qt_form_factory.h"
#include "platform/automation/convert.h"
#include "platform/automation/member_table.h"
#include "platform/error/runtime_errors.h"
#include "platform/fs/paths.h"
#include "platform/services/help.h"
#include "platform/text/codepage.h"

namespace brevora::frontend::forms {
namespace {

const FormRegistration registration("frmProperties",
                                    [] { return Ref<QtForm>(MakeRef<PropertiesForm>()); });

}  // namespace

frmProperties::frmProperties(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Edit Properties"));
  Label1 = Named<QLabel>("Label1", QStringLiteral("Linked to:"));
  txtLinkTo = Named<QLineEdit>("txtLinkTo");
  txtLinkTo->setMinimumWidth(360);
  Label1->setBuddy(txtLinkTo);
  fraSyncOpt =
      Named<QGroupBox>("fraSyncOpt", QStringLiteral("Linked file synchronization options:"));
  // Indexes 0..3 are the SyncOption values, in the same order as the captions.
  const char* names[] = {"optSyncOpt_0", "optSyncOpt_1", "optSyncOpt_2", "optSyncOpt_3"};
  const QString captions[] = {
      QStringLiteral("Synchronize"), QStringLiteral("Handheld changes update desktop document"),
      QStringLiteral("Desktop document changes update handheld"), QStringLiteral("Do Nothing")};
  auto* options = new QVBoxLayout(fraSyncOpt);
  // No option is checked here; FormLoad checks the one for syncOption_, so a value outside 0..3
  // leaves all four unchecked.
  for (int i = 0; i < 4; ++i) {
    optSyncOpt[i] = Named<QRadioButton>(names[i], captions[i]);
    options->addWidget(optSyncOpt[i]);
  }
  cmdRemoveLink = Named<QPushButton>("cmdRemoveLink", QStringLiteral("Remove Link"));
  const char* buttonNames[] = {"cmdOkCancel_0", "cmdOkCancel_1", "cmdOkCancel_2"};
  const QString buttonCaptions[] = {QStringLiteral("OK"), QStringLiteral("Cancel"),
                                    QStringLiteral("&Help")};
  for (int i = 0; i < 3; ++i)
    cmdOkCancel[i] = Named<QPushButton>(buttonNames[i], buttonCaptions[i]);
  cmdOkCancel[0]->setDefault(true);

  auto* link = new QHBoxLayout;
  link->addWidget(Label1);
  link->addWidget(txtLinkTo, 1);

  auto* middle = new QHBoxLayout;
  middle->addWidget(fraSyncOpt, 1);
  auto* side = new QVBoxLayout;
  side->addWidget(cmdRemoveLink);
  side->addStretch(1);
  middle->addLayout(side);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdOkCancel[2]);
  buttons->addStretch(1);
  buttons->addWidget(cmdOkCancel[0]);
  buttons->addWidget(cmdOkCancel[1]);

  auto* form = new QVBoxLayout(this);
  form->addLayout(link);
  form->addLayout(middle);
  form->addLayout(buttons);

  for (int i = 0; i < 3; ++i) {
    connect(cmdOkCancel[i], &QPushButton::clicked, this, [this, i] { emit cmdOkCancel_Click(i); });
  }
  connect(cmdRemoveLink, &QPushButton::clicked, this, &frmProperties::cmdRemoveLink_Click);
}

void frmProperties::CheckSyncOption(int index) {
  // Values outside 0..3, such as 7 or -1, return without checking anything.
  if (index >= 0 && index < 4) optSyncOpt[static_cast<size_t>(index)]->setChecked(true);
}

// The radio buttons share a parent and so exclude each other, leaving at most one checked.
int frmProperties::CheckedSyncOption() const {
  for (int i = 0; i < 4; ++i) {
    if (optSyncOpt[static_cast<size_t>(i)]->isChecked()) return i;
  }
  // With nothing checked the answer falls back to 0: a SyncOption of 7 at load checks nothing, and
  // OK then stores 0.
  return 0;
}

void frmProperties::EnableSyncOptions(bool enable) {
  // The frame and each button are switched separately, so the buttons' own enabled state matches
  // the frame's.
  fraSyncOpt->setEnabled(enable);
  for (QRadioButton* option : optSyncOpt) option->setEnabled(enable);
}

PropertiesForm::PropertiesForm() : QtForm("frmProperties") {}

frmProperties& PropertiesForm::window() const { return *static_cast<frmProperties*>(Window()); }

QWidget* PropertiesForm::MakeWindow() {
  auto* window = new frmProperties;
  QObject::connect(window, &frmProperties::cmdOkCancel_Click, [this](int index) {
    // HandleFormEvent runs the member handler on behalf of this form, so each button's work lives
    // in its own member function.
    HandleFormEvent(*this, [this, index] { cmdOkCancel_Click(index); });
  });
  QObject::connect(window, &frmProperties::cmdRemoveLink_Click,
                   [this] { HandleFormEvent(*this, [this] { cmdRemoveLink_Click(); }); });
  return window;
}

void PropertiesForm::FormLoad() {
  frmProperties& box = window();
  Utility::DoLocalizeControls(box);
  Utility::CenterForm(box);
  // linkTo_ is held in the code page and converted to UTF-8 for display.
  box.txtLinkTo->setText(QString::fromStdString(text::CpToUtf8(linkTo_)));
  box.CheckSyncOption(syncOption_);
  // Decided once, at load: typing a path later does not enable the options, and only Remove Link
  // changes them again.
  box.EnableSyncOptions(!box.txtLinkTo->text().isEmpty());
}

void PropertiesForm::cmdOkCancel_Click(int index) {
  switch (index) {
    case 0:
      Ok();
      break;
    case 1:
      Cancel();
      break;
    case 2:
      services::ShowHelp(
          {core::Module().gHelpFile, services::kHelpContext, kPropertiesHelpContext});
      break;
    default:
      break;
  }
}

void PropertiesForm::cmdRemoveLink_Click() {
  window().txtLinkTo->clear();
  // The checked option is left as it is, so a following OK stores an empty path together with that
  // option, e.g. "" with 1.
  window().EnableSyncOptions(false);
}

void PropertiesForm::Ok() {
  // A path the code page can't hold can't be stored in the file: the dialog
  // stays open with the error (52).
  const std::string typed = fs::SystemPath(window().txtLinkTo->text().toStdString());
  // Assigned only after SystemPath returns, so a path that throws leaves linkTo_ and syncOption_
  // unchanged and skips SetDialogCancelled and Unload.
  linkTo_ = typed;
  syncOption_ = static_cast<int16_t>(window().CheckedSyncOption());
  SetDialogCancelled(false);
  Unload();
}

void PropertiesForm::Cancel() {
  SetDialogCancelled(true);
  Unload();
}

// Each Let stores its converted argument (CStr or CInt) as given, with no range check; FormLoad
// copes with an out-of-range SyncOption.
const MemberTable<PropertiesForm>& PropertiesForm::Members() {
  using F = PropertiesForm;
  static const MemberTable<PropertiesForm> table{
      {"LinkTo", CallKind::Get, [](F& f, Args) { return Variant(f.linkTo_); }},
      {"LinkTo", CallKind::Let, [](F& f, Args a) { f.linkTo_ = CStr(a[0]); }},
      {"SyncOption", CallKind::Get, [](F& f, Args) { return Variant(f.syncOption_); }},
      {"SyncOption", CallKind::Let, [](F& f, Args a) { f.syncOption_ = CInt(a[0]); }}};
  return table;
}

Variant PropertiesForm::InvokeMember(std::string_view name, CallKind kind, Args args) {
  return Members().Invoke(*this, name, kind, args);
}

}  // namespace brevora::frontend::forms
