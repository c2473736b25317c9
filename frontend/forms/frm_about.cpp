/*
 * Builds the about box and the QtForm that drives it. The registration lets the factory create an
 * AboutForm under "frmAbout". Loading makes a frmAbout through MakeWindow, whose OK signal unloads
 * the form and whose activation raises the window. FormLoad then fills the labels from AboutTexts
 * with the owner's macro version and centres the box. The owner is set by name as "oTabrelPC"
 * through the member table, and it must be set before loading for its version to show.
 */
#include "frontend/forms/frm_about.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontend/about_box.h"
#include "frontend/forms/form_controls.h"
#include "frontend/forms/form_utility.h"
#include "frontend/forms/qt_form_factory.h"
#include "frontend/tabrel_pc.h"
#include "platform/automation/call_by_name.h"
#include "platform/automation/member_table.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "platform/text/codepage.h"

namespace brevora::frontend::forms {
namespace {

// Constructed as the library loads, pairing "frmAbout" with a maker of a fresh, unloaded
// AboutForm.
const FormRegistration registration("frmAbout", [] { return Ref<QtForm>(MakeRef<AboutForm>()); });

}  // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About Brevora Desktop"));
  lblTitle = Named<QLabel>("lblTitle");
  lblCopyright = Named<QLabel>("lblCopyright");
  lbltrademark = Named<QLabel>("lbltrademark");
  lblMacroVersion = Named<QLabel>("lblMacroVersion");
  cmdOK = Named<QPushButton>("cmdOK", QStringLiteral("OK"));
  // As the default button, OK is what Enter presses.
  cmdOK->setDefault(true);

  QFont title = lblTitle->font();
  title.setBold(true);
  // The title becomes 40% larger than the label font, so a 9-point font becomes 12.6 points.
  title.setPointSizeF(title.pointSizeF() * 1.4);
  lblTitle->setFont(title);
  lbltrademark->setWordWrap(true);
  // Selectable, so the user can copy the texts, such as the version, out of the box.
  for (QLabel* label : {lblTitle, lblCopyright, lbltrademark, lblMacroVersion}) {
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);

  auto* form = new QVBoxLayout(this);
  form->setContentsMargins(24, 20, 24, 16);
  form->setSpacing(10);
  form->addWidget(lblTitle);
  form->addWidget(lblCopyright);
  form->addWidget(lbltrademark);
  form->addSpacing(6);
  form->addWidget(lblMacroVersion);
  form->addSpacing(6);
  form->addLayout(buttons);
  // The box is held at its layout's size. The 420-pixel minimum gives the word-wrapped trademark
  // label a width to wrap at.
  form->setSizeConstraint(QLayout::SetFixedSize);
  lbltrademark->setMinimumWidth(420);

  connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
}

void frmAbout::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Emitted after every showing, not only the first.
  emit Form_Activate();
}

AboutForm::AboutForm() : QtForm("frmAbout") {}

frmAbout* AboutForm::window() const { return static_cast<frmAbout*>(Window()); }

QWidget* AboutForm::MakeWindow() {
  auto* window = new frmAbout;
  // reject() also emits cmdOK_Click, so Escape and the close box reach this same unload.
  QObject::connect(window, &frmAbout::cmdOK_Click, [this] { Unload(); });
  QObject::connect(window, &frmAbout::Form_Activate, [window] {
    // Bring the about box itself to the front; a window manager may refuse.
    window->raise();
    window->activateWindow();
  });
  return window;
}

void AboutForm::FormLoad() {
  // The cast gives null when no owner is set or the owner is not a TabrelPC, and the macro version
  // is then empty.
  const Ref<TabrelPC> owner = RefCast<TabrelPC>(owner_);
  const AboutBoxTexts texts = AboutTexts(owner ? owner->MacroVersion() : std::string());
  frmAbout& box = *window();
  box.lblTitle->setText(ToQt(texts.title));
  box.lblCopyright->setText(ToQt(texts.copyright));
  box.lbltrademark->setText(ToQt(texts.trademark));
  box.lblMacroVersion->setText(ToQt(texts.macroVersion));
  // Centred once the texts are in, since the labels decide the box's fixed size.
  Utility::CenterForm(box);
}

// Let and Set store the same thing, an object or Nothing, so the owner can be assigned either way;
// Get hands back whatever was stored.
const MemberTable<AboutForm>& AboutForm::Members() {
  static const MemberTable<AboutForm> table{
      {"oTabrelPC", CallKind::Get, [](AboutForm& f, Args) { return Variant(f.owner_); }},
      {"oTabrelPC", CallKind::Let,
       [](AboutForm& f, Args a) { f.owner_ = ObjectOrNothing<Dispatch>(a[0]); }},
      {"oTabrelPC", CallKind::Set,
       [](AboutForm& f, Args a) { f.owner_ = ObjectOrNothing<Dispatch>(a[0]); }}};
  return table;
}

// Every by-name call on this form is answered from the table above.
Variant AboutForm::InvokeMember(std::string_view name, CallKind kind, Args args) {
  return Members().Invoke(*this, name, kind, args);
}

}  // namespace brevora::frontend::forms
