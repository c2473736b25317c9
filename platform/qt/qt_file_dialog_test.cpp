/*
 * Tests QtFilters against a table of filter texts and drives a real QtFileDialog through
 * ShowAndAct. ShowAndAct queues a callback that finds the modal dialog once exec runs, records
 * what it shows in Seen, and then accepts or rejects it. The tests check the title, the Qt
 * filters, the patterns the dialog's file model filters by, the file mode, the path answered and
 * the extension added on save. A QApplication must exist while the dialog tests run.
 */
#include "platform/qt/qt_file_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTimer>
#include <functional>

#include "platform/fs/files.h"
#include "testing/temp_home.h"

namespace brevora::qt {
namespace {

TEST(QtFilters, VisualBasicPairsBecomeQtFilters) {
  using V = std::vector<std::string>;
  const struct {
    std::string vb;
    V qt;
  } cases[] = {
      {"", {}},
      {"Pictures (*.png)|*.png|All Files|*.*", {"Pictures (*.png)", "All Files (*.*)"}},
      {"Images|*.png;*.jpg", {"Images (*.png *.jpg)"}},
      // A description that names its patterns shows them once, as Qt reads them.
      {"Spreadsheets (*.xls;*.tbr)|*.xls;*.tbr", {"Spreadsheets (*.xls *.tbr)"}},
      {"Spreadsheets (*.xls *.tbr)|*.xls;*.tbr", {"Spreadsheets (*.xls *.tbr)"}},
      {"Text (*.txt; *.htm)|*.txt;*.htm", {"Text (*.txt *.htm)"}},
      // Other parentheses are the description's own.
      {"Pictures (*.png)|*.png;*.jpg", {"Pictures (*.png) (*.png *.jpg)"}},
      {"Sheets (*.tbr;*.xls)|*.xls;*.tbr", {"Sheets (*.tbr;*.xls) (*.xls *.tbr)"}},
      {"Notes (old)|*.txt", {"Notes (old) (*.txt)"}},
      {"Odd|*.a|Left over", {"Odd (*.a)"}},
      {"Caf\xE9|*.caf", {"Caf\xE9 (*.caf)"}},
  };
  // The case's filter text goes with any failure, naming the row that broke.
  for (const auto& c : cases) EXPECT_EQ(QtFilters(c.vb), c.qt) << c.vb;
}

struct Seen {
  QString title;
  QStringList filters;
  QFileDialog::FileMode mode = QFileDialog::AnyFile;
  QStringList listedPatterns;  // the patterns the dialog's list filters by
};

// Shows the dialog and, once it is up, notes what it shows and does `act`.
std::optional<std::string> ShowAndAct(const services::FileRequest& request, Seen& seen,
                                      const std::function<void(QFileDialog&)>& act) {
  // A zero-time single shot runs only once an event loop spins, and that is the loop exec starts,
  // so the dialog is already the active modal widget by then.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      ADD_FAILURE() << "the dialog is not the modal window";
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();  // never hang
      }
      return;
    }
    // The dialog's QFileSystemModel child holds the patterns the file list really applies; when
    // none is found the list stays empty and the pattern check fails.
    const auto* model = dialog->findChild<QFileSystemModel*>();
    seen = {dialog->windowTitle(), dialog->nameFilters(), dialog->fileMode(),
            model ? model->nameFilters() : QStringList()};
    act(*dialog);
  });
  // No owner is set, so the dialog belongs to whatever window is active, if any.
  return QtFileDialog().Show(request);
}

TEST(QtFileDialog, OpenAnswersWithAnExistingFileOrNothing) {
  const std::string folder = testing::MakeTempDir("pictures");
  const std::string file = folder + "/holiday.png";
  fs::AtomicWrite(file, std::string_view("png"));
  Seen seen;
  const auto chosen =
      ShowAndAct({services::FileDialogKind::Open, "Add Pictures", file, "Pictures|*.png"}, seen,
                 [&](QFileDialog& d) {
                   // The existing file is selected and the dialog accepted, as when a user picks
                   // it, so the answer must be that path.
                   d.selectFile(QString::fromStdString(file));
                   static_cast<QDialog&>(d).accept();
                 });
  EXPECT_EQ(chosen, file);
  EXPECT_EQ(seen.title, QStringLiteral("Add Pictures"));
  EXPECT_EQ(seen.filters, QStringList{QStringLiteral("Pictures (*.png)")});
  EXPECT_EQ(seen.mode, QFileDialog::ExistingFile);
  // An empty title and an empty filter are passed here, and rejecting must answer nothing.
  const auto cancelled = ShowAndAct({services::FileDialogKind::Open, "", file, ""}, seen,
                                    [](QFileDialog& d) { d.reject(); });
  EXPECT_EQ(cancelled, std::nullopt);
}

// The Add File dialog's filter names its patterns once and still filters by each.
TEST(QtFileDialog, AFilterThatNamesItsPatternsFiltersByThem) {
  const std::string folder = testing::MakeTempDir("sheets");
  Seen seen;
  ShowAndAct({services::FileDialogKind::Open, "Add", folder + "/",
              "Spreadsheets (*.xls;*.tbr)|*.xls;*.tbr"},
             seen, [](QFileDialog& d) { d.reject(); });
  const auto texts = [](const QStringList& list) {
    std::vector<std::string> texts;
    for (const QString& text : list) texts.push_back(text.toStdString());
    return texts;
  };
  EXPECT_EQ(texts(seen.filters), std::vector<std::string>{"Spreadsheets (*.xls *.tbr)"});
  // Each pattern must reach the model on its own, so the blank-separated list in the parentheses
  // was read as two patterns.
  EXPECT_EQ(texts(seen.listedPatterns), (std::vector<std::string>{"*.xls", "*.tbr"}));
}

TEST(QtFileDialog, SaveAddsTheFiltersExtension) {
  const struct {
    const char* filter;
    const char* added;  // to a name typed without an extension
  } cases[] = {
      {"Albums|*.pdb", ".pdb"},
      {"Presentations (*.ppt)|*.ppt", ".ppt"},
      {"Spreadsheets (*.xls;*.tbr)|*.xls;*.tbr", ""},  // two patterns: no one extension
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    const std::string folder = testing::MakeTempDir("albums");
    Seen seen;
    // "Trip" has no extension, so the answer shows what the dialog added: ".pdb" from "Albums
    // (*.pdb)", ".ppt" from the single pattern of "Presentations (*.ppt)", and nothing when there
    // are two patterns.
    const auto chosen =
        ShowAndAct({services::FileDialogKind::Save, "Save Album", folder + "/Trip", c.filter}, seen,
                   [&](QFileDialog& d) {
                     d.selectFile(QString::fromStdString(folder + "/Trip"));
                     static_cast<QDialog&>(d).accept();
                   });
    EXPECT_EQ(chosen, folder + "/Trip" + c.added);
    // Save uses AnyFile, so a name that does not exist yet is accepted.
    EXPECT_EQ(seen.mode, QFileDialog::AnyFile);
  }
}

}  // namespace
}  // namespace brevora::qt
