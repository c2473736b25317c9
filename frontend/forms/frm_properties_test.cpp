// The link dialog on the offscreen platform, shown as the file list shows it
// (through the Qt-free PropertiesDialog), with scripted clicks while it is up.
#include "frontend/forms/frm_properties.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

#include "core/module_state.h"
#include "frontend/file_link_edit.h"
#include "frontend/forms/qt_form_factory.h"
#include "platform/services/help.h"
#include "platform/services/message_box.h"
#include "platform/services/service_slot.h"
#include "testing/screenshot.h"

namespace brevora::frontend::forms {
namespace {

// Shows the dialog from `start` and runs `user` on it while it is up; the
// dialog must be closed by then.
std::optional<LinkSettings> Edit(const LinkSettings& start,
                                 const std::function<void(frmProperties&)>& user) {
  EXPECT_EQ(BrevoraInstallForms(), 0);
  bool ran = false;
  // The zero timer fires only once the modal dialog's event loop is running, so the dialog is the
  // active modal widget; if it is not, user never runs and EXPECT_TRUE(ran) fails.
  QTimer::singleShot(0, [&] {
    auto* window = qobject_cast<frmProperties*>(QApplication::activeModalWidget());
    if (!window) return;
    ran = true;
    user(*window);
    if (window->isVisible()) window->cmdOkCancel[1]->click();  // never leave it open
  });
  // Blocks in the dialog's modal loop until a scripted click closes it; a cancelled form comes
  // back as nullopt.
  const std::optional<LinkSettings> result = PropertiesDialog()(start);
  EXPECT_TRUE(ran);
  return result;
}

// The frame's state comes first, then the four options, so a fully disabled dialog compares equal
// to five falses.
std::vector<bool> Enabled(const frmProperties& w) {
  std::vector<bool> enabled{w.fraSyncOpt->isEnabled()};
  for (const QRadioButton* option : w.optSyncOpt) enabled.push_back(option->isEnabled());
  return enabled;
}

// Each test installs a recording message box and help viewer for its own lifetime, so nothing is
// really shown and each call can be checked afterwards.
class Properties : public ::testing::Test {
 protected:
  std::shared_ptr<services::RecordingMessageBox> messages_ =
      std::make_shared<services::RecordingMessageBox>();
  services::ScopedService<services::MessageBox> messageScope_{services::InstallMessageBox,
                                                              messages_};
  std::shared_ptr<services::RecordingHelpViewer> help_ =
      std::make_shared<services::RecordingHelpViewer>();
  services::ScopedService<services::HelpViewer> helpScope_{services::InstallHelpViewer, help_};
};

TEST_F(Properties, AnUnlinkedFileShowsAnEmptyPathWithSynchronizeCheckedAndTheOptionsDisabled) {
  const auto result = Edit({"", 0}, [](frmProperties& w) {
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Edit Properties"));
    EXPECT_EQ(w.txtLinkTo->text(), QString());
    EXPECT_TRUE(w.optSyncOpt[0]->isChecked());
    EXPECT_EQ(Enabled(w), std::vector<bool>(5, false));
    // Typing does not enable them; OK takes the path with the checked method.
    w.txtLinkTo->setText(QStringLiteral("/pc/Budget.xls"));
    EXPECT_EQ(Enabled(w), std::vector<bool>(5, false));
    w.cmdOkCancel[0]->click();
  });
  EXPECT_EQ(result, (LinkSettings{"/pc/Budget.xls", 0}));  // the window was not cancelled
}

TEST_F(Properties, ALinkedFileShowsItsPathAndMethodAndTheUserPicksAnother) {
  // The path goes in in the code page and appears in the box converted to Unicode; OK hands back
  // the same code-page bytes.
  const auto result = Edit({"/pc/Caf\xE9.doc", 2}, [](frmProperties& w) {
    testing::SaveScreenshot(w, "frmProperties");
    EXPECT_EQ(w.txtLinkTo->text(), QStringLiteral("/pc/Caf\u00e9.doc"));
    EXPECT_TRUE(w.optSyncOpt[2]->isChecked());
    EXPECT_EQ(Enabled(w), std::vector<bool>(5, true));
    EXPECT_EQ(w.optSyncOpt[1]->text(), QStringLiteral("Handheld changes update desktop document"));
    // Clicking option 3 moves the single check away from option 2, so OK reports 3.
    w.optSyncOpt[3]->click();
    w.cmdOkCancel[0]->click();
  });
  EXPECT_EQ(result, (LinkSettings{"/pc/Caf\xE9.doc", 3}));
}

TEST_F(Properties, RemoveLinkEmptiesThePathAndDisablesTheOptionsUntilOk) {
  const auto result = Edit({"/pc/Talk.ppt", 1}, [](frmProperties& w) {
    w.cmdRemoveLink->click();
    EXPECT_EQ(w.txtLinkTo->text(), QString());
    EXPECT_EQ(Enabled(w), std::vector<bool>(5, false));
    EXPECT_TRUE(w.isVisible());
    w.cmdOkCancel[0]->click();
  });
  // Remove Link keeps the checked option, so an empty path is paired with the 1 the dialog opened
  // with.
  EXPECT_EQ(result, (LinkSettings{"", 1}));
}

TEST_F(Properties, CancelEscapeAndTheCloseBoxCancel) {
  // Escape reaches the dialog through reject and the close box through close; all three must end
  // in Cancel, discarding the edited path.
  const std::function<void(frmProperties&)> ways[] = {
      [](frmProperties& w) { w.cmdOkCancel[1]->click(); },
      [](frmProperties& w) { static_cast<QDialog&>(w).reject(); },
      [](frmProperties& w) { w.close(); }};
  for (const auto& way : ways) {
    EXPECT_EQ(Edit({"/pc/a.xls", 0},
                   [&](frmProperties& w) {
                     w.txtLinkTo->setText(QStringLiteral("/pc/b.xls"));
                     way(w);
                   }),
              std::nullopt);  // the window was marked cancelled
  }
}

TEST_F(Properties, HelpLeavesTheDialogOpenAndAPathTheCodePageCantHoldKeepsItOpen) {
  // The help request recorded below must carry this file name together with context 725.
  core::Module().gHelpFile = "TABULYN.HLP";
  const auto result = Edit({"", 0}, [](frmProperties& w) {
    w.cmdOkCancel[2]->click();
    EXPECT_TRUE(w.isVisible());
    // A character the code page cannot hold makes OK fail: the dialog stays open, and exactly one
    // critical message is recorded.
    w.txtLinkTo->setText(QStringLiteral("/pc/\u4e2d.xls"));
    w.cmdOkCancel[0]->click();
    EXPECT_TRUE(w.isVisible());
    w.txtLinkTo->setText(QStringLiteral("/pc/b.xls"));
    w.cmdOkCancel[0]->click();
  });
  EXPECT_EQ(result, (LinkSettings{"/pc/b.xls", 0}));
  EXPECT_EQ(help_->requests(),
            (std::vector<services::HelpRequest>{{"TABULYN.HLP", services::kHelpContext, 725}}));
  ASSERT_EQ(messages_->shown().size(), 1u);
  EXPECT_EQ(messages_->shown()[0].icon, services::MsgIcon::Critical);
}

TEST_F(Properties, AnOptionOutOfRangeChecksNoneAndOkAnswersSynchronize) {
  // 7 is outside 0..3, so CheckSyncOption checks nothing and CheckedSyncOption falls back to 0 on
  // OK.
  const auto result = Edit({"/pc/a.xls", 7}, [](frmProperties& w) {
    for (const QRadioButton* option : w.optSyncOpt) EXPECT_FALSE(option->isChecked());
    w.cmdOkCancel[0]->click();
  });
  EXPECT_EQ(result, (LinkSettings{"/pc/a.xls", 0}));
}

}  // namespace
}  // namespace brevora::frontend::forms
