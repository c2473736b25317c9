// The Edit menu's commands on the focused control, and the list search.
#include "frontend/forms/edit_commands.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace brevora::frontend::forms {
namespace {

// The Edit commands act on whichever control has the application's focus, so the test stops unless
// `name` really holds it; `other` checks that nothing else is touched.
TEST(EditCommands, CutCopyAndPasteWorkOnTheFocusedTextBox) {
  QWidget window;
  auto* name = new QLineEdit(QStringLiteral("Budget 2024"), &window);
  auto* other = new QLineEdit(QStringLiteral("untouched"), &window);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(name);
  layout->addWidget(other);
  window.show();
  QApplication::setActiveWindow(&window);
  name->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), name) << "the platform gave the text box no focus";

  name->setSelection(0, 6);  // "Budget"
  EditCopy();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Budget"));
  EXPECT_EQ(name->text(), QStringLiteral("Budget 2024"));
  // Seven skips "Budget" and its space, and four takes "2024", so the cut leaves "Budget " with
  // the trailing space.
  name->setSelection(7, 4);  // "2024"
  EditCut();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("2024"));
  EXPECT_EQ(name->text(), QStringLiteral("Budget "));
  // With all of "Budget " selected, the paste replaces it with the clipboard's "2024" from the
  // cut.
  name->selectAll();
  EditPaste();
  EXPECT_EQ(name->text(), QStringLiteral("2024"));
  EXPECT_EQ(other->text(), QStringLiteral("untouched"));
}

// Column 1 reads "Work" in every row, and "Workbooks" begins with the search text, so only a match
// on column 0's whole text, whatever its case, lands on the second row.
TEST(EditCommands, SelectListItemFindsTheWholeTextInAnyCase) {
  QTreeWidget list;
  list.setColumnCount(2);
  for (const char* text : {"Workbooks", "Work", "Plan"}) {
    auto* item = new QTreeWidgetItem(&list);
    item->setText(0, QString::fromLatin1(text));
    item->setText(1, QStringLiteral("Work"));
  }
  SelectListItem(list, "work");
  ASSERT_TRUE(list.currentItem());
  EXPECT_EQ(list.currentItem()->text(0), QStringLiteral("Work"));
  EXPECT_TRUE(list.currentItem()->isSelected());
  // A name that matches nothing and an empty name both leave the earlier choice current.
  SelectListItem(list, "Missing");
  SelectListItem(list, "");
  EXPECT_EQ(list.currentItem()->text(0), QStringLiteral("Work"));
}

}  // namespace
}  // namespace brevora::frontend::forms
