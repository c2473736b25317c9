/*
 * Builds the dialog that names a new category or renames an existing one, and the form that
 * validates the name. frmNewCategory lays out a label, a length-limited text box and
 * OK/Cancel/Help, and emits txtCategory_Change, txtCategory_GotFocus and cmdOkCancel_Click;
 * NewCategoryForm connects them in MakeWindow. The caller sets Category and oTabrelPC through the
 * member table before loading, and FormLoad chooses the caption by whether Category is empty and
 * remembers it as original_. OK converts the text to the code page and checks it against the
 * owner's home directory, then either keeps the dialog open with the problem or stores the name
 * and unloads.
 */
#include "frontend/forms/frm_new_category.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/module_state.h"
#include "frontend/category_commands.h"
#include "frontend/forms/form_controls.h"
#include "frontend/forms/form_utility.h"
#include "frontend/forms/name_character_filter.h"
#include "frontend/forms/qt_form_factory.h"
#include "frontend/name_validator.h"
#include "frontend/tabrel_pc.h"
#include "platform/automation/call_by_name.h"
#include "platform/automation/convert.h"
#include "platform/automation/member_table.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "platform/services/help.h"
#include "platform/services/message_box.h"
#include "platform/text/codepage.h"

namespace brevora::frontend::forms {
namespace {

const FormRegistration registration("frmNewCategory",
                                    [] { return Ref<QtForm>(MakeRef<NewCategoryForm>()); });

}  // namespace

frmNewCategory::frmNewCategory(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("New Category"));
  lblCategory = Named<QLabel>("lblCategory", QStringLiteral("Category &Name:"));
  txtCategory = Named<QLineEdit>("txtCategory");
  // setMaxLength truncates pasted text as well as typed text, so no name longer than
  // kMaxCategoryName reaches Ok.
  txtCategory->setMaxLength(static_cast<int>(kMaxCategoryName));
  txtCategory->setMinimumWidth(260);
  // The buddy makes the accelerator in "Category &Name:" move focus into the text box.
  lblCategory->setBuddy(txtCategory);
  const char* names[] = {"cmdOkCancel_0", "cmdOkCancel_1", "cmdOkCancel_2"};
  cmdOkCancel[0] = Named<QPushButton>(names[0], QStringLiteral("OK"));
  cmdOkCancel[1] = Named<QPushButton>(names[1], QStringLiteral("Cancel"));
  // The help button shows a question mark, not a caption.
  cmdOkCancel[2] = Named<QPushButton>(names[2], QStringLiteral("?"));
  cmdOkCancel[2]->setFixedWidth(cmdOkCancel[2]->sizeHint().height());
  cmdOkCancel[2]->setToolTip(QStringLiteral("Help"));
  cmdOkCancel[2]->setAccessibleName(QStringLiteral("Help"));
  // OK is the default, so Enter in the text box runs the same name check as clicking OK.
  cmdOkCancel[0]->setDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdOkCancel[2]);
  buttons->addStretch(1);
  buttons->addWidget(cmdOkCancel[0]);
  buttons->addWidget(cmdOkCancel[1]);
  auto* form = new QVBoxLayout(this);
  form->addWidget(lblCategory);
  form->addWidget(txtCategory);
  form->addSpacing(8);
  form->addLayout(buttons);
  form->setSizeConstraint(QLayout::SetFixedSize);

  connect(txtCategory, &QLineEdit::textChanged, this, &frmNewCategory::txtCategory_Change);
  for (int i = 0; i < 3; ++i) {
    connect(cmdOkCancel[i], &QPushButton::clicked, this, [this, i] { emit cmdOkCancel_Click(i); });
  }
  // A typed character a name can't hold is dropped; pasted text is checked on OK.
  DropReservedNameCharacters(*txtCategory);
  // The filter watches for focus-in on the text box so it can emit txtCategory_GotFocus.
  txtCategory->installEventFilter(this);
}

bool frmNewCategory::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtCategory && event->type() == QEvent::FocusIn) {
    // Deferred by a zero timer, so the select-all runs after Qt has finished the focus change.
    QTimer::singleShot(0, this, [this] { emit txtCategory_GotFocus(); });
  }
  // Passes the event on to the base class, so the text box still receives it.
  return QDialog::eventFilter(watched, event);
}

NewCategoryForm::NewCategoryForm() : QtForm("frmNewCategory") {}

frmNewCategory& NewCategoryForm::window() const { return *static_cast<frmNewCategory*>(Window()); }

QWidget* NewCategoryForm::MakeWindow() {
  auto* window = new frmNewCategory;
  QObject::connect(window, &frmNewCategory::txtCategory_Change, [window] {
    // OK needs more than blanks.
    const QString text = window->txtCategory->text();
    // Counts spaces against length: for "" (0 == 0) and "   " (3 == 3) OK is disabled, while "a b"
    // (1 != 3) enables it.
    window->cmdOkCancel[0]->setEnabled(text.count(QChar(u' ')) != text.size());
  });
  QObject::connect(window, &frmNewCategory::txtCategory_GotFocus,
                   [window] { Utility::SelectAllText(*window->txtCategory); });
  QObject::connect(window, &frmNewCategory::cmdOkCancel_Click, [this](int index) {
    if (!IsLoaded()) return;  // a late signal of the window on its way out
    try {
      // The three ifs are separate, but only one can match a given index; indexes outside 0..2 do
      // nothing.
      if (index == 0) Ok();
      if (index == 1) Cancel();
      if (index == 2) {
        services::ShowHelp(
            {core::Module().gHelpFile, services::kHelpContext, kNewCategoryHelpContext});
      }
    } catch (...) {
      ShowCritical(CurrentError().description());
    }
  });
  return window;
}

void NewCategoryForm::FormLoad() {
  try {
    frmNewCategory& box = window();
    Utility::DoLocalizeControls(box);
    // Passed to CheckCategoryName on every OK, so the check knows which name the dialog opened
    // with.
    original_ = category_;
    if (category_.empty()) {
      SetCaption("New Category");
    } else {
      SetCaption("Rename Category");
      // category_ is held in the code page; CpToUtf8 converts it for the Qt text box.
      box.txtCategory->setText(QString::fromStdString(text::CpToUtf8(category_)));
    }
    Utility::CenterForm(box);
    // Emitted by hand because setting the text may not raise textChanged (for example when
    // Category is empty), and OK's enabled state must match the starting text.
    emit box.txtCategory_Change();
    // Records whether loading succeeded; on failure the error is shown and the dialog is flagged
    // aborted instead.
    SetDialogAborted(false);
  } catch (...) {
    ShowCritical(CurrentError().description());
    SetDialogAborted(true);
  }
}

void NewCategoryForm::Ok() {
  // Cleared before validation; it stays cleared while a failed check keeps the dialog open, and a
  // later Cancel sets it again.
  SetDialogCancelled(false);
  // The name is converted from UTF-8 to the code page before validation, the same form in which
  // category_ is stored.
  const std::string typed = text::Utf8ToCp(window().txtCategory->text().toStdString());
  const Ref<TabrelPC> owner = RefCast<TabrelPC>(owner_);
  // oTabrelPC must hold a TabrelPC before OK is clicked; an empty result raises
  // kObjectVariableNotSet, which the click handler shows.
  if (!owner) RaiseRuntimeError(kObjectVariableNotSet);
  const std::string problem = CheckCategoryName(owner->HomeDirectory(), typed, original_);
  // A non-empty result is the problem text: the dialog stays open, focus returns to the box, and
  // category_ is left unchanged.
  if (!problem.empty()) {
    ShowCritical(problem);
    window().txtCategory->setFocus();
    return;
  }
  // category_ survives Unload, because FormUnload only resets owner_, so the caller can still read
  // Category afterwards.
  category_ = typed;
  Unload();
}

void NewCategoryForm::Cancel() {
  SetDialogCancelled(true);
  Unload();
}

const MemberTable<NewCategoryForm>& NewCategoryForm::Members() {
  using F = NewCategoryForm;
  // oTabrelPC accepts both Let and Set, and each stores the object, or nothing, through
  // ObjectOrNothing.
  static const MemberTable<NewCategoryForm> table{
      {"Category", CallKind::Get, [](F& f, Args) { return Variant(f.category_); }},
      {"Category", CallKind::Let, [](F& f, Args a) { f.category_ = CStr(a[0]); }},
      {"oTabrelPC", CallKind::Get, [](F& f, Args) { return Variant(f.owner_); }},
      {"oTabrelPC", CallKind::Let,
       [](F& f, Args a) { f.owner_ = ObjectOrNothing<Dispatch>(a[0]); }},
      {"oTabrelPC", CallKind::Set,
       [](F& f, Args a) { f.owner_ = ObjectOrNothing<Dispatch>(a[0]); }}};
  return table;
}

// Looks the call up by name and call kind in the shared table and runs the matching entry on this
// form.
Variant NewCategoryForm::InvokeMember(std::string_view name, CallKind kind, Args args) {
  return Members().Invoke(*this, name, kind, args);
}

}  // namespace brevora::frontend::forms
