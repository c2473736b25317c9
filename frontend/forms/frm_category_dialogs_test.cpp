// frmNewCategory and frmDelete on the offscreen platform, shown as the
// category commands show them (Utility::ShowDialog), with scripted user
// actions while they are up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "core/module_state.h"
#include "core/on_fresh_thread.h"
#include "frontend/form_factory.h"
#include "frontend/forms/frm_delete.h"
#include "frontend/forms/frm_new_category.h"
#include "frontend/forms/qt_form_factory.h"
#include "frontend/forms/testing/window_test_support.h"
#include "frontend/show_dialog.h"
#include "frontend/testing/desktop_test_support.h"
#include "frontend/testing/frontend_test_support.h"
#include "platform/automation/call_by_name.h"
#include "platform/automation/convert.h"
#include "platform/services/help.h"
#include "platform/services/service_slot.h"
#include "testing/screenshot.h"

namespace brevora::frontend::forms {
namespace {

// Shows the form and runs `user` on its window while it is up; a dialog the
// user left open is cancelled.
template <class W>
void ShowAndDo(Form& form, const std::function<void(W&)>& user) {
  // ShowDialog does not return until the dialog closes, so the zero-delay timer runs inside its
  // modal loop with the window up. If no modal window of type W is found, `ran` stays false and
  // the test fails.
  bool ran = false;
  QTimer::singleShot(0, [&] {
    auto* window = qobject_cast<W*>(QApplication::activeModalWidget());
    if (!window) return;
    ran = true;
    user(*window);
    // cmdOkCancel[1] is Cancel. When the user's actions left the form loaded, this closes it so
    // that ShowDialog can return.
    if (form.IsLoaded()) window->cmdOkCancel[1]->click();
  });
  Utility::ShowDialog(form);
  EXPECT_TRUE(ran);
}

class CategoryDialogs : public ::testing::Test {
 protected:
  // A zero return means the Qt factory is installed, and Forms() then hands it out.
  void SetUp() override { ASSERT_EQ(BrevoraInstallForms(), 0); }
  Ref<Form> NewCategory(const std::string& category) {
    const Ref<Form> form = Forms()->Create("frmNewCategory");
    // The owner and the starting category are set by name before the dialog shows, as the category
    // commands do.
    CallByName(*form, "oTabrelPC", CallKind::Set, Ref<Dispatch>(app));
    CallByName(*form, "Category", CallKind::Let, category);
    return form;
  }

  // The members are built in this order, so helpScope installs `help` as the help viewer after the
  // recorder exists, for the life of each test.
  std::string home = test::MakeCustomHome();
  Ref<TabrelPC> app = MakeRef<TabrelPC>();
  test::RecordedMessages messages;
  std::shared_ptr<services::RecordingHelpViewer> help =
      std::make_shared<services::RecordingHelpViewer>();
  services::ScopedService<services::HelpViewer> helpScope{services::InstallHelpViewer, help};
};

TEST_F(CategoryDialogs, NewCategoryDropsTypedCharactersANameCantHold) {
  const Ref<Form> form = NewCategory("");
  ShowAndDo<frmNewCategory>(*form, [&](frmNewCategory& w) {
    EXPECT_EQ(w.windowTitle(), QStringLiteral("New Category"));
    EXPECT_FALSE(w.cmdOkCancel[0]->isEnabled());
    test::Type(*w.txtCategory, QStringLiteral("   "));
    EXPECT_FALSE(w.cmdOkCancel[0]->isEnabled());
    w.txtCategory->clear();
    test::Type(*w.txtCategory, QStringLiteral("Tr/a:v*e?l<>|\"\\ 2024 and more"));
    EXPECT_EQ(w.txtCategory->text(), QStringLiteral("Travel 2024 and"));  // at most 15
    EXPECT_TRUE(w.cmdOkCancel[0]->isEnabled());
    testing::SaveScreenshot(w, "frmNewCategory");
    w.cmdOkCancel[0]->click();
  });
  // After OK the dialog is not cancelled and the form is unloaded, but its Category and its owner
  // are still readable.
  EXPECT_FALSE(core::Module().gDialogCancelled);
  EXPECT_FALSE(form->IsLoaded());
  EXPECT_EQ(CallByName(*form, "Category", CallKind::Get), Variant("Travel 2024 and"));
  EXPECT_TRUE(CallByName(*form, "oTabrelPC", CallKind::Get).IsObject());
  EXPECT_TRUE(messages->shown().empty());
}

// setText bypasses the typing filter, so each pasted name is checked only on OK, and a refused one
// keeps the dialog open. Tracing the four names: "../x" fails on its slash, "HOME" matches the
// existing "Home" folder, "Work" is taken, and ".." begins with a full stop.
TEST_F(CategoryDialogs, RenameChecksThePastedNameOnOkAndStaysOpen) {
  std::filesystem::create_directory(home + "Work");
  std::filesystem::create_directory(home + "Home");
  const Ref<Form> form = NewCategory("Work");
  ShowAndDo<frmNewCategory>(*form, [&](frmNewCategory& w) {
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Rename Category"));
    EXPECT_EQ(w.txtCategory->text(), QStringLiteral("Work"));
    testing::SaveScreenshot(w, "frmNewCategory-rename");
    for (const QString& pasted : {QStringLiteral("../x"), QStringLiteral("HOME"),
                                  QStringLiteral("Work"), QStringLiteral("..")}) {
      w.txtCategory->setText(pasted);
      w.cmdOkCancel[0]->click();
      EXPECT_TRUE(w.isVisible()) << pasted.toStdString();
    }
    w.txtCategory->setText(QStringLiteral("work"));  // only the case changes
    w.cmdOkCancel[0]->click();
  });
  EXPECT_FALSE(core::Module().gDialogCancelled);
  EXPECT_EQ(CallByName(*form, "Category", CallKind::Get), Variant("work"));
  std::vector<std::string> texts;
  for (const services::Message& m : messages->shown()) {
    EXPECT_EQ(m.title, "Brevora");
    EXPECT_EQ(m.icon, services::MsgIcon::Critical);
    texts.push_back(m.text);
  }
  // One message box per refused paste, in the order pasted, each titled "Brevora" with the
  // critical icon.
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "A category name can't contain any of the characters / \\ : * ? \" < > |.",
                       "This category already exists.", "This category already exists.",
                       "A category name can't begin with a full stop."}));
}

TEST_F(CategoryDialogs, CancelEscapeCloseBoxAndHelp) {
  core::Module().gHelpFile = "TABRELPC.HLP";
  // The three ways are Help then Cancel, reject() as Escape, and the close box. Only the first
  // asks for help.
  const std::function<void(frmNewCategory&)> ways[] = {
      [](frmNewCategory& w) { w.cmdOkCancel[2]->click(), w.cmdOkCancel[1]->click(); },
      [](frmNewCategory& w) { static_cast<QDialog&>(w).reject(); },
      [](frmNewCategory& w) { w.close(); },
  };
  for (const auto& way : ways) {
    // The flag is reset before each way, so every way must set it for itself.
    core::Module().gDialogCancelled = false;
    const Ref<Form> form = NewCategory("Kept");
    ShowAndDo<frmNewCategory>(*form, way);
    EXPECT_TRUE(core::Module().gDialogCancelled);
    EXPECT_FALSE(form->IsLoaded());
    EXPECT_EQ(CallByName(*form, "Category", CallKind::Get), Variant("Kept"));
    EXPECT_FALSE(CallByName(*form, "oTabrelPC", CallKind::Get).AsObject());  // released at unload
  }
  // Exactly one request, from the Help press of the first way, with the help file set above.
  EXPECT_EQ(help->requests(), (std::vector<services::HelpRequest>{{"TABRELPC.HLP", 1, 727}}));
}

// The first option starts checked and OK is not the default button. After OK, DeleteOption reads
// back as the index of the checked option, here 0.
TEST_F(CategoryDialogs, DeleteAsksWhatBecomesOfTheDocuments) {
  core::Module().gHelpFile = "SCRIV.HLP";
  const Ref<Form> form = Forms()->Create("frmDelete");
  ShowAndDo<frmDelete>(*form, [&](frmDelete& w) {
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Delete Category"));
    EXPECT_TRUE(w.obDelOption[0]->isChecked());
    EXPECT_FALSE(w.cmdOkCancel[0]->isDefault());
    testing::SaveScreenshot(w, "frmDelete");
    w.cmdOkCancel[0]->click();
  });
  EXPECT_FALSE(core::Module().gDialogCancelled);
  EXPECT_EQ(CInt(CallByName(*form, "DeleteOption", CallKind::Get)), 0);
  // The same form object is shown again, and its option is reset to 0. Help pressed before OK does
  // not stop OK from taking option 1.
  ShowAndDo<frmDelete>(*form, [&](frmDelete& w) {
    EXPECT_TRUE(w.obDelOption[0]->isChecked());  // each showing starts afresh
    w.obDelOption[1]->click();
    w.cmdOkCancel[2]->click();
    w.cmdOkCancel[0]->click();
  });
  EXPECT_EQ(CInt(CallByName(*form, "DeleteOption", CallKind::Get)), 1);
  // Closing the window by the close box counts as cancelling.
  ShowAndDo<frmDelete>(*form, [&](frmDelete& w) { w.close(); });
  EXPECT_TRUE(core::Module().gDialogCancelled);
  EXPECT_EQ(help->requests(), (std::vector<services::HelpRequest>{{"SCRIV.HLP", 1, 719}}));
}

// The category commands with the real dialogs: a category added and renamed
// by typing and clicking.
TEST_F(CategoryDialogs, TheCommandsThroughTheRealDialogs) {
  test::FakeCategoryList list(home);
  list.InitCategories();
  // Queued before ManageCategory, so it runs inside that command's dialog loop and types the name
  // there.
  QTimer::singleShot(0, [] {
    auto* w = qobject_cast<frmNewCategory*>(QApplication::activeModalWidget());
    ASSERT_TRUE(w);
    test::Type(*w->txtCategory, QStringLiteral("Projects"));
    w->cmdOkCancel[0]->click();
  });
  // Adding creates both the list row and the folder under the custom home.
  ManageCategory(*app, list, CategoryAction::Add);
  EXPECT_EQ(list.rows, std::vector<std::string>{"Projects"});
  EXPECT_TRUE(std::filesystem::is_directory(home + "Projects"));
  // Delete with the second option and OK removes the row and the "Projects" folder, with no
  // message shown.
  QTimer::singleShot(0, [] {
    auto* w = qobject_cast<frmDelete*>(QApplication::activeModalWidget());
    ASSERT_TRUE(w);
    w->obDelOption[1]->click();
    w->cmdOkCancel[0]->click();
  });
  ManageCategory(*app, list, CategoryAction::Delete);
  EXPECT_TRUE(list.rows.empty());
  EXPECT_FALSE(std::filesystem::exists(home + "Projects"));
  EXPECT_TRUE(messages->shown().empty());
}

}  // namespace
}  // namespace brevora::frontend::forms
