// frmSave on the offscreen platform, opened as the application object opens
// it: the stand-alone window over a desktop of users and files, the Open and
// Save dialogs with scripted user actions while they are up.
#include "frontend/forms/frm_save.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/module_state.h"
#include "core/session.h"
#include "frontend/form_factory.h"
#include "frontend/forms/frm_new_category.h"
#include "frontend/forms/qt_form_factory.h"
#include "frontend/forms/testing/window_test_support.h"
#include "frontend/tabrel_pc.h"
#include "frontend/testing/frontend_test_support.h"
#include "frontend/testing/window_home_test_support.h"
#include "platform/automation/call_by_name.h"
#include "platform/automation/convert.h"
#include "platform/automation/member_table.h"
#include "platform/fs/paths.h"
#include "platform/qt/qt_help_viewer.h"
#include "platform/qt/qt_message_box.h"
#include "platform/registry/registry.h"
#include "platform/services/folder_view.h"
#include "platform/services/help.h"
#include "platform/services/service_slot.h"
#include "platform/windows/window_directory.h"
#include "testing/screenshot.h"

namespace brevora::frontend::forms {
namespace {

using services::MsgResult;

// The host's callback: counts Finished.
class Host : public Dispatchable<Host> {
 public:
  int finished = 0;
  static const MemberTable<Host>& Members() {
    static const MemberTable<Host> table{
        {"Finished", CallKind::Method, [](Host& h, Args) { ++h.finished; }}};
    return table;
  }
};

// A desktop of one user, Anna, with workbooks, documents and presentations,
// and the application object on a fresh global Session of this thread.
class SaveWindow : public test::MainWindowDesktop {
 protected:
  void SetUp() override {
    MainWindowDesktop::SetUp();
    const std::string business = test::CategoryFolder(user_, 0, "Business");
    test::CategoryFolder(user_, 0, "Unfiled");
    test::WriteWorkbook(business + "/Budget.tbr", "/office/Budget.xls");
    test::WriteWorkbook(business + "/Staff.tbr");
    test::WriteDocument(test::CategoryFolder(user_, 1, "Unfiled") + "/Memo.scv");
    test::WritePresentation(test::CategoryFolder(user_, 2, "Talks") + "/Deck.pdb");
  }

  test::RecordedMessages messages_;
  std::shared_ptr<services::RecordingHelpViewer> help_ =
      std::make_shared<services::RecordingHelpViewer>();
  services::ScopedService<services::HelpViewer> helpScope_{services::InstallHelpViewer, help_};
};

TEST_F(SaveWindow, MainWindowListsTheUsersCategoriesAndFiles) {
  Ref<Host> host = MakeRef<Host>();
  SaveForm& form = OpenMainWindow(host);
  frmSave& w = form.window();
  EXPECT_EQ(w.windowTitle().toStdString(), "Brevora Desktop");
  EXPECT_TRUE(w.Toolbar1->isVisible());
  EXPECT_TRUE(w.fileModeButtons[0]->isChecked());
  EXPECT_FALSE(w.txtWorkbook->isVisible());
  EXPECT_FALSE(w.cmdOkCancel[0]->isVisible());
  EXPECT_TRUE(w.StatusBar1->isVisible());
  EXPECT_EQ(w.cboUser->currentText().toStdString(), "Anna");
  EXPECT_EQ(test::Texts(*w.lstCategory), (std::vector<std::string>{"Business", "Unfiled"}));
  EXPECT_EQ(w.lstCategory->currentRow(), 0);
  ASSERT_EQ(w.lstWorkbook->columnCount(), 4);
  EXPECT_EQ(w.lstWorkbook->headerItem()->text(0).toStdString(), "Workbook");
  EXPECT_EQ(test::Texts(*w.lstWorkbook), (std::vector<std::string>{"Budget", "Staff"}));
  EXPECT_EQ(test::Texts(*w.lstWorkbook, 2), (std::vector<std::string>{"/office/Budget.xls", ""}));
  EXPECT_EQ(test::Texts(*w.lstWorkbook, 3), (std::vector<std::string>{"Synchronize", ""}));
  EXPECT_TRUE(w.btnLink->isEnabled());  // the first file is linked
  EXPECT_TRUE(w.btnExcel->isEnabled());
  EXPECT_FALSE(w.btnWord->isEnabled());
  EXPECT_FALSE(w.btnPowerPoint->isEnabled());
  EXPECT_EQ(w.txtWorkbook->text().toStdString(), "Budget");
  EXPECT_TRUE(w.mnuCategory[1]->isEnabled());
  testing::SaveScreenshot(w, "frmSave_standalone");

  // "Unfiled" can't be renamed or deleted.
  w.lstCategory->setCurrentRow(1);
  EXPECT_TRUE(w.lstWorkbook->topLevelItemCount() == 0);
  EXPECT_TRUE(w.mnuCategory[0]->isEnabled());
  EXPECT_FALSE(w.mnuCategory[1]->isEnabled());
  EXPECT_FALSE(w.mnuCategory[2]->isEnabled());

  // Switching to presentations.
  w.fileModeButtons[2]->trigger();
  EXPECT_EQ(app_->Session()->FileMode(), 2);
  EXPECT_EQ(test::Texts(*w.lstCategory), std::vector<std::string>{"Talks"});
  EXPECT_EQ(test::Texts(*w.lstWorkbook), std::vector<std::string>{"Deck"});
  EXPECT_EQ(w.lstWorkbook->headerItem()->text(0).toStdString(), "Presentation");
  EXPECT_FALSE(w.cmdOptions->isVisible());  // not in the stand-alone window
  EXPECT_TRUE(w.btnPowerPoint->isEnabled());
  EXPECT_FALSE(w.btnExcel->isEnabled());
  EXPECT_EQ(core::Module().gHelpFile, "SLIDR.HLP");

  // The stand-alone window tells its host once that it is finished.
  form.Unload();
  EXPECT_EQ(host->finished, 1);
  EXPECT_EQ(registry::GetSetting("tabrelpc", "General", "LastFileMode", ""), "3");
  EXPECT_NE(registry::GetSetting("tabrelpc", "WindowSize", "Width", ""), "");
  EXPECT_TRUE(messages_->shown().empty());
}

// The window closes from inside one of its own events (the menu's click, the
// close event); it goes only once that event is over, and the program's host
// hears once that it is finished.
TEST_F(SaveWindow, FileExitAndTheCloseBoxEndTheMainWindow) {
  // Each way closes the window and notes whether the window still exists once
  // the window's own handling of the event is over.
  const struct {
    const char* way;
    std::function<void(QPointer<frmSave>, bool&)> close;
  } ways[] = {
      {"File > Exit",
       [](QPointer<frmSave> w, bool& existed) {
         QObject::connect(w->mnuExit, &QAction::triggered,
                          [w, &existed] { existed = !w.isNull(); });
         test::ChooseMenuItem(*w->mnuFile, *w->mnuExit);
       }},
      {"the close box",
       [](QPointer<frmSave> w, bool& existed) {
         QTimer::singleShot(0, w.data(), [w, &existed] {
           w->close();
           existed = !w.isNull();
         });
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    Ref<Host> host = MakeRef<Host>();
    QPointer<frmSave> window(&OpenMainWindow(host).window());
    bool existed = false;
    way.close(window, existed);
    test::Deliver();
    EXPECT_TRUE(existed);
    EXPECT_EQ(host->finished, 1);
    EXPECT_TRUE(Forms()->LoadedForms().empty());
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(windows::Find("ThunderRT5Form", "Brevora Desktop").empty());
  }
  EXPECT_TRUE(messages_->shown().empty());
}

TEST_F(SaveWindow, APostedRefreshShowsAFileAddedBehindTheWindow) {
  SaveForm& form = OpenMainWindow();
  frmSave& w = form.window();
  test::WriteWorkbook(user_ + "/tabrel/Business/Added.tbr");
  const std::vector<windows::WindowEntry> found =
      windows::Find("ThunderRT5Form", "Brevora Desktop");
  ASSERT_EQ(found.size(), 1u);
  ASSERT_TRUE(windows::Post(found[0].handle,
                            windows::WindowMessage::Click("ThunderRT5CommandButton", "Refresh")));
  test::Deliver();
  EXPECT_EQ(test::Texts(*w.lstWorkbook), (std::vector<std::string>{"Added", "Budget", "Staff"}));
  // The converters' Refresh reaches the same list through Refresh1.
  test::WriteWorkbook(user_ + "/tabrel/Business/Later.tbr");
  CallByName(form, "Refresh1", CallKind::Method);
  EXPECT_EQ(w.lstWorkbook->topLevelItemCount(), 4);
  // Gone with the window.
  form.Unload();
  EXPECT_TRUE(windows::Find("ThunderRT5Form", "Brevora Desktop").empty());
}

// The message boxes of the program (QtMessageBox), counted: how many were
// shown, how many were open at once at most, and for each whether the main
// window was on the screen behind it. `act` runs on each box once it is up;
// without one, the box is rejected (as Escape does: No, or OK).
class CountedBoxes : public services::MessageBox {
 public:
  struct Shown {
    services::Message message;
    bool mainWindowOnScreen = false;
  };
  services::MsgResult Show(const services::Message& message) override {
    shown.push_back({message, MainWindowOnScreen()});
    deepest = std::max(deepest, ++open);
    const size_t index = shown.size() - 1;
    QTimer::singleShot(0, [this, index] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      if (act) {
        act(*box, index);
      } else {
        box->reject();
      }
    });
    const services::MsgResult result = qt::QtMessageBox().Show(message);
    --open;
    return result;
  }
  static bool MainWindowOnScreen() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (qobject_cast<frmSave*>(widget) && widget->isVisible() && widget->windowHandle() &&
          widget->windowHandle()->isExposed()) {
        return true;
      }
    }
    return false;
  }

  std::vector<Shown> shown;
  int open = 0;
  int deepest = 0;
  std::function<void(QMessageBox&, size_t)> act;
};

constexpr const char* kNoCategoriesAtStart =
    "Files are grouped in categories.  You do not have any categories defined.  Do you want to "
    "create a new category now?";
constexpr const char* kNoCategoriesOnASwitch =
    "Workbooks are grouped in categories.  You do not have any categories defined.  Do you want "
    "to create a new category now?";

// A window last closed in a mode without categories (its presentations'
// categories gone) asks once, when it is on the screen, whether to make one.
TEST_F(SaveWindow, StartingInAModeWithoutCategoriesAsksOnceInFrontOfTheWindow) {
  std::filesystem::remove_all(user_ + "/" + core::FileModeFolder(2) + "/Talks");
  registry::SaveSetting("tabrelpc", "General", "LastFileMode", "3");
  auto boxes = std::make_shared<CountedBoxes>();
  services::ScopedService<services::MessageBox> scope(services::InstallMessageBox, boxes);
  frmSave& w = OpenMainWindow().window();
  test::Deliver();
  EXPECT_TRUE(w.fileModeButtons[2]->isChecked());
  EXPECT_EQ(w.lstCategory->count(), 0);
  EXPECT_FALSE(w.lstCategory->isEnabled());
  ASSERT_EQ(boxes->shown.size(), 1u);
  EXPECT_EQ(boxes->shown[0].message,
            (services::Message{kNoCategoriesAtStart, "Tabulyn", services::MsgButtons::YesNo,
                               services::MsgIcon::Question}));
  EXPECT_TRUE(boxes->shown[0].mainWindowOnScreen);
  EXPECT_EQ(boxes->deepest, 1);
}

// The Open and Save dialogs of a mode without categories (the album's Save As
// for a user without presentation categories) ask as the main window does:
// once, in front of the dialog once it is on the screen. No leaves the dialog
// as it is; Yes makes the first category, and the dialog takes a name in it.
TEST_F(SaveWindow, TheDialogsOfAModeWithoutCategoriesAskOnceInFrontOfThem) {
  std::filesystem::remove_all(user_ + "/" + core::FileModeFolder(2) + "/Talks");
  auto boxes = std::make_shared<CountedBoxes>();
  services::ScopedService<services::MessageBox> scope(services::InstallMessageBox, boxes);
  std::vector<const QWidget*> boxOwners;
  // What was asked, and in front of which window.
  const auto asked = [&](frmSave& w) {
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].message,
              (services::Message{kNoCategoriesAtStart, "Tabulyn", services::MsgButtons::YesNo,
                                 services::MsgIcon::Question}));
    EXPECT_TRUE(boxes->shown[0].mainWindowOnScreen);
    EXPECT_EQ(boxOwners, std::vector<const QWidget*>{&w});
    EXPECT_EQ(boxes->deepest, 1);
  };
  boxes->act = [&](QMessageBox& box, size_t) {
    boxOwners.push_back(box.parentWidget());
    box.reject();  // No
  };
  std::string file;
  bool asTemplate = false;
  test::WhenModal<frmSave>(
      [&](frmSave& w) {
        asked(w);
        EXPECT_EQ(w.lstCategory->count(), 0);
        EXPECT_FALSE(w.lstCategory->isEnabled());
        w.cmdOkCancel[1]->click();
      },
      [&](frmSave&) { return boxes->shown.size() == 1 && boxes->open == 0; });
  EXPECT_FALSE(app_->GetFileToOpenEX(2, file, asTemplate));
  ASSERT_EQ(boxes->shown.size(), 1u);

  boxes->shown.clear();
  boxes->deepest = 0;
  boxOwners.clear();
  boxes->act = [&](QMessageBox& box, size_t index) {
    if (index != 0) {
      box.accept();  // what the saved name is told
      return;
    }
    boxOwners.push_back(box.parentWidget());
    test::WhenModal<frmNewCategory>([](frmNewCategory& d) {
      d.txtCategory->setText(QStringLiteral("Slides"));
      d.cmdOkCancel[0]->click();
    });
    box.button(QMessageBox::Yes)->click();
  };
  test::WhenModal<frmSave>(
      [&](frmSave& w) {
        asked(w);
        EXPECT_EQ(test::Texts(*w.lstCategory), std::vector<std::string>{"Slides"});
        EXPECT_TRUE(w.txtWorkbook->isEnabled());
        test::Type(*w.txtWorkbook, QStringLiteral("Deck"));
        w.cmdOkCancel[0]->click();
      },
      [](frmSave& w) { return w.lstCategory->count() != 0; });
  EXPECT_TRUE(app_->GetFileToSaveEx(2, file));
  EXPECT_EQ(fs::NativePath(file), user_ + "/" + core::FileModeFolder(2) + "/Slides/Deck.pdb");
  EXPECT_EQ(boxes->deepest, 1);
}

// `brevora notes.txt` for a user without document categories: the import
// switches the window to documents, whose question comes while the window's
// first one is still to be asked. Each box waits for the one before it to
// close; none opens inside another.
TEST_F(SaveWindow, TheFirstQuestionWaitsForABoxOpenOverTheWindow) {
  std::filesystem::remove_all(user_ + "/" + core::FileModeFolder(1) + "/Unfiled");
  const std::string outside = testing::MakeTempDir("outside");
  std::ofstream(outside + "/notes.txt") << "first line\r\n";
  auto boxes = std::make_shared<CountedBoxes>();
  services::ScopedService<services::MessageBox> scope(services::InstallMessageBox, boxes);
  app_->DoOpenStandAloneEX(outside + "/notes.txt", nullptr);
  test::Deliver();
  std::vector<std::string> texts;
  for (const CountedBoxes::Shown& shown : boxes->shown) texts.push_back(shown.message.text);
  // The import's boxes (the switch's question, answered No, then its own
  // message), and after them the window's first question.
  EXPECT_EQ(texts, (std::vector<std::string>{kNoCategoriesOnASwitch, "Category is blank",
                                             kNoCategoriesAtStart}));
  EXPECT_EQ(boxes->deepest, 1);
}

// A switch to a mode without categories asks once, in front of the window.
TEST_F(SaveWindow, SwitchingToAModeWithoutCategoriesAsksOnce) {
  std::filesystem::remove_all(user_ + "/" + core::FileModeFolder(2) + "/Talks");
  auto boxes = std::make_shared<CountedBoxes>();
  services::ScopedService<services::MessageBox> scope(services::InstallMessageBox, boxes);
  frmSave& w = OpenMainWindow().window();
  EXPECT_TRUE(boxes->shown.empty());  // the workbooks have categories
  w.fileModeButtons[2]->trigger();
  test::Deliver();
  ASSERT_EQ(boxes->shown.size(), 1u);
  EXPECT_EQ(boxes->shown[0].message,
            (services::Message{kNoCategoriesOnASwitch, "Brevora", services::MsgButtons::YesNo,
                               services::MsgIcon::Question}));
  EXPECT_TRUE(boxes->shown[0].mainWindowOnScreen);
  EXPECT_EQ(w.lstCategory->count(), 0);
}

// Refreshes posted while a box of the window is open (as each HotSync posts
// them, once per conduit) wait for it to close and then run as one: the
// boxes never stack. In a mode without categories each refresh says that the
// category is blank, so the boxes count the refreshes.
TEST_F(SaveWindow, RefreshesPostedWhileABoxIsOpenRunOnceAfterIt) {
  std::filesystem::remove_all(user_ + "/" + core::FileModeFolder(2) + "/Talks");
  auto boxes = std::make_shared<CountedBoxes>();
  services::ScopedService<services::MessageBox> scope(services::InstallMessageBox, boxes);
  frmSave& w = OpenMainWindow().window();
  w.fileModeButtons[2]->trigger();
  test::Deliver();
  ASSERT_EQ(boxes->shown.size(), 1u);  // the switch's question
  const std::vector<windows::WindowEntry> found =
      windows::Find("ThunderRT5Form", "Brevora Desktop");
  ASSERT_EQ(found.size(), 1u);
  const windows::WindowHandle handle = found[0].handle;
  const auto click = windows::WindowMessage::Click("ThunderRT5CommandButton", "Refresh");

  // The first box: three clicks come in while it is open, then a new title,
  // which the window takes only once it has taken the clicks before it.
  boxes->act = [&](QMessageBox& box, size_t index) {
    if (index != 1) {
      box.accept();
      return;
    }
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(windows::Post(handle, click));
    ASSERT_TRUE(windows::Post(handle, windows::WindowMessage::Title("Brevora Desktop - taken")));
    auto* wait = new QTimer(&box);
    QObject::connect(wait, &QTimer::timeout, [&w, &box] {
      if (w.windowTitle() == QStringLiteral("Brevora Desktop - taken")) box.accept();
    });
    wait->start(5);
  };
  ASSERT_TRUE(windows::Post(handle, click));
  for (int i = 0; i < 100 && boxes->shown.size() < 3; ++i) test::Deliver();
  test::Deliver();
  ASSERT_EQ(boxes->shown.size(), 3u);  // the clicks' box, then one refresh after it
  EXPECT_EQ(boxes->shown[1].message.text, "Category is blank");
  EXPECT_EQ(boxes->shown[2].message.text, "Category is blank");
  EXPECT_EQ(boxes->deepest, 1);
  EXPECT_EQ(w.windowTitle().toStdString(), "Brevora Desktop - taken");
}

TEST_F(SaveWindow, AReusedMainWindowMakesTheSessionsModeItsOwnAgain) {
  SaveForm& form = OpenMainWindow();
  form.window().fileModeButtons[1]->trigger();
  EXPECT_EQ(app_->Session()->FileMode(), 1);
  Ref<TabrelPC> second = MakeRef<TabrelPC>();
  second->DoOpenStandAloneEX("", nullptr);  // resets the mode to workbooks, then reuses the window
  EXPECT_EQ(Forms()->LoadedForms().size(), 1u);
  EXPECT_EQ(second->Session()->FileMode(), 1);
  EXPECT_EQ(test::Texts(*form.window().lstWorkbook), std::vector<std::string>{"Memo"});
}

TEST_F(SaveWindow, StartsInTheLastFileModeOfAnInstalledProduct) {
  registry::SaveSetting("tabrelpc", "General", "LastFileMode", "2");
  registry::DeleteValue(registry::Hive::CurrentUser, "Software\\Orvanex\\Scrivane", "Version");
  SaveForm& form = OpenMainWindow();
  EXPECT_TRUE(form.window().fileModeButtons[0]->isChecked());
  EXPECT_FALSE(form.window().fileModeButtons[1]->isEnabled());
  EXPECT_EQ(app_->Session()->FileMode(), 0);
}

TEST_F(SaveWindow, SaveDialogReturnsThePathOfTheTypedName) {
  Ref<Host> host = MakeRef<Host>();
  OpenMainWindow(host);  // the host's main window is open beside the dialog
  std::string file;
  test::WhenModal<frmSave>([&](frmSave& w) {
    EXPECT_EQ(w.windowTitle().toStdString(), "Save Tabulyn Workbook");
    EXPECT_FALSE(w.cbxOpenAsTemplate->isVisible());
    EXPECT_FALSE(w.StatusBar1->isVisible());
    EXPECT_FALSE(w.picOutlook->isVisible());
    EXPECT_EQ(w.lstWorkbook->columnCount(), 1);
    EXPECT_EQ(w.txtWorkbook->text(), QString());
    EXPECT_EQ(w.txtWorkbook->maxLength(), 30);
    testing::SaveScreenshot(w, "frmSave_save");
    // Typed characters a name can't hold are dropped as they are typed.
    test::Type(*w.txtWorkbook, QStringLiteral("My/Deck:1*?\"<>|\\"));
    EXPECT_EQ(w.txtWorkbook->text(), QStringLiteral("MyDeck1"));
    // A pasted name that would leave the category keeps the dialog open.
    w.txtWorkbook->setText(QStringLiteral("../Escape"));
    w.cmdOkCancel[0]->click();
    EXPECT_TRUE(w.isVisible());
    w.txtWorkbook->setText(QStringLiteral("Forecast"));
    w.cmdOkCancel[0]->click();
  });
  EXPECT_TRUE(app_->GetFileToSaveEx(0, file));
  EXPECT_EQ(fs::NativePath(file), user_ + "/tabrel/Business/Forecast.tbr");
  ASSERT_EQ(messages_->shown().size(), 1u);
  EXPECT_EQ(messages_->shown()[0].icon, services::MsgIcon::Information);
  EXPECT_EQ(host->finished, 0);  // closing a dialog does not end the host
}

TEST_F(SaveWindow, SaveDialogAsksBeforeOverwriting) {
  std::string file;
  messages_->Answer(MsgResult::No);
  messages_->Answer(MsgResult::Yes);
  test::WhenModal<frmSave>([&](frmSave& w) {
    w.txtWorkbook->setText(QStringLiteral("staff"));
    w.cmdOkCancel[0]->click();  // No: the dialog stays
    EXPECT_TRUE(w.isVisible());
    w.cmdOkCancel[0]->click();  // Yes
  });
  EXPECT_TRUE(app_->GetFileToSaveEx(0, file));
  EXPECT_EQ(fs::NativePath(file), user_ + "/tabrel/Business/Staff.tbr");
  ASSERT_EQ(messages_->shown().size(), 2u);
  EXPECT_EQ(messages_->shown()[0].title, "Overwrite Workbook");
}

// Each dialog shows the users as they are when it opens: a user made after
// the first one closed is in the next, and the current user stays chosen.
TEST_F(SaveWindow, EachDialogReadsTheUsersWhenItOpens) {
  const auto users = [](frmSave& w) {
    std::vector<std::string> names;
    for (int i = 0; i < w.cboUser->count(); ++i)
      names.push_back(w.cboUser->itemText(i).toStdString());
    return names;
  };
  std::string file;
  bool asTemplate = false;
  test::WhenModal<frmSave>([&](frmSave& w) {
    EXPECT_EQ(users(w), std::vector<std::string>{"Anna"});
    w.cmdOkCancel[1]->click();
  });
  EXPECT_FALSE(app_->GetFileToOpenEX(0, file, asTemplate));

  test::CategoryFolder(test::AddDesktopUser(2, "Ben", "ben"), 0, "Unfiled");
  test::WhenModal<frmSave>([&](frmSave& w) {
    EXPECT_EQ(users(w), (std::vector<std::string>{"Anna", "Ben"}));
    EXPECT_EQ(w.cboUser->currentText().toStdString(), "Anna");
    EXPECT_EQ(test::Texts(*w.lstCategory), (std::vector<std::string>{"Business", "Unfiled"}));
    w.cmdOkCancel[1]->click();
  });
  EXPECT_FALSE(app_->GetFileToOpenEX(0, file, asTemplate));
}

// A key typed in the user box makes the entry it shows the current user and
// fills the lists again; a key that types nothing (a modifier) does nothing.
TEST_F(SaveWindow, AKeyTypedInTheUserBoxAppliesItsEntry) {
  test::CategoryFolder(test::AddDesktopUser(2, "Ben", "ben"), 0, "Travel");
  SaveForm& form = OpenMainWindow();
  frmSave& w = form.window();
  ASSERT_EQ(w.cboUser->currentText().toStdString(), "Anna");
  app_->SetUserID(2);  // behind the box's back
  test::CategoryFolder(user_, 0, "Later");
  const auto press = [&](Qt::Key key, const QString& text) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w.cboUser, &event);
  };
  press(Qt::Key_Shift, QString());
  EXPECT_EQ(app_->UserID(), 2);
  press(Qt::Key_Z, QStringLiteral("z"));  // no entry begins with it: the box stays on Anna
  EXPECT_EQ(app_->UserID(), 1);
  EXPECT_EQ(w.cboUser->currentText().toStdString(), "Anna");
  EXPECT_EQ(test::Texts(*w.lstCategory),
            (std::vector<std::string>{"Business", "Later", "Unfiled"}));
  EXPECT_TRUE(messages_->shown().empty());
}

TEST_F(SaveWindow, OpenDialogOfWorkbooksOffersTheTemplateBox) {
  std::string file;
  bool asTemplate = false;
  test::WhenModal<frmSave>([&](frmSave& w) {
    EXPECT_EQ(w.windowTitle().toStdString(), "Open Tabulyn Workbook");
    EXPECT_TRUE(w.cbxOpenAsTemplate->isVisible());
    EXPECT_FALSE(w.cmdOptions->isVisible());
    EXPECT_FALSE(w.btnAdd->isEnabled());
    EXPECT_EQ(w.cmdOkCancel[0]->text().toStdString(), "Open");
    EXPECT_EQ(w.txtWorkbook->text().toStdString(), "Budget");
    testing::SaveScreenshot(w, "frmSave_open");
    w.lstWorkbook->setCurrentItem(w.lstWorkbook->topLevelItem(1));
    w.cbxOpenAsTemplate->setChecked(true);
    w.lstWorkbook->itemDoubleClicked(w.lstWorkbook->topLevelItem(1), 0);
  });
  EXPECT_TRUE(app_->GetFileToOpenEX(0, file, asTemplate));
  EXPECT_EQ(fs::NativePath(file), user_ + "/tabrel/Business/Staff.tbr");
  EXPECT_TRUE(asTemplate);
}

TEST_F(SaveWindow, PresentationDialogsShowTheOptionsAndPreselectTheGivenFile) {
  std::string file = user_ + "/slidr/Talks/Deck.pdb";
  test::WhenModal<frmSave>([&](frmSave& w) {
    EXPECT_EQ(w.windowTitle().toStdString(), "Save Slidora Presentation");
    EXPECT_TRUE(w.cmdOptions->isVisible());
    EXPECT_EQ(w.txtWorkbook->text().toStdString(), "Deck");
    w.cmdOkCancel[1]->click();
  });
  EXPECT_FALSE(app_->GetFileToSaveEx(2, file));  // the window was marked cancelled
  EXPECT_EQ(file, "");
}

TEST_F(SaveWindow, OpeningInTheOfficeApplicationSaysItCantBeReached) {
  SaveForm& form = OpenMainWindow();
  frmSave& w = form.window();
  // Budget is linked to an .xls file that is not there: the notice, then the store's copy.
  w.lstWorkbook->itemDoubleClicked(w.lstWorkbook->topLevelItem(0), 0);
  ASSERT_EQ(messages_->shown().size(), 2u);
  EXPECT_EQ(
      messages_->shown()[0],
      (services::Message{"Linked file does not exist on desktop.  Opening Tabulyn copy instead.",
                         "", services::MsgButtons::Ok, services::MsgIcon::None}));
  EXPECT_EQ(messages_->shown()[1].title, "Brevora");
  EXPECT_EQ(messages_->shown()[1].icon, services::MsgIcon::Information);
  EXPECT_EQ(messages_->shown()[1].text.rfind("Error getting excel object.", 0), 0u)
      << messages_->shown()[1].text;
  EXPECT_TRUE(form.Visible());  // the stand-alone window stays
  // The Excel button in document mode does nothing.
  w.fileModeButtons[1]->trigger();
  form.Toolbar_ButtonClick("btnExcel");
  EXPECT_EQ(messages_->shown().size(), 2u);
}

TEST_F(SaveWindow, HelpAndExploreOfTheMainWindow) {
  auto folders = std::make_shared<services::RecordingFolderView>();
  services::ScopedService<services::FolderView> scope(services::InstallFolderView, folders);
  SaveForm& form = OpenMainWindow();
  form.window().mnuHelpTopics->trigger();
  ASSERT_EQ(help_->requests().size(), 1u);
  EXPECT_EQ(help_->requests()[0].file, "VARNIX.HLP");
  form.cmdExplore_Click();
  ASSERT_EQ(folders->shown().size(), 1u);
  EXPECT_EQ(fs::NativePath(folders->shown()[0]), user_ + "/tabrel/Business");

  // The windows' own help viewer says so when the help file is not there.
  services::ScopedService<services::HelpViewer> own(services::InstallHelpViewer,
                                                    std::make_shared<qt::QtHelpViewer>(help_));
  test::ChooseMenuItem(*form.window().mnuHelp, *form.window().mnuHelpTopics);
  ASSERT_EQ(messages_->shown().size(), 1u);
  EXPECT_EQ(messages_->shown()[0].text,
            "Help is not available: the help file \"VARNIX.HLP\" is not installed.");
  EXPECT_EQ(help_->requests().size(), 1u);
}

}  // namespace
}  // namespace brevora::frontend::forms
