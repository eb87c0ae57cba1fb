// What a screen reader's actions do to the controls whose accessibility the
// program mends: a pop-up menu's entries and a combo box's items.
#include "ui/controls/window_accessibility.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include "ui/controls/input_controls.h"

namespace {

QAccessibleInterface* ChildNamed(QAccessibleInterface* parent, const QString& name) {
  for (int i = 0; parent && i < parent->childCount(); ++i)
    if (QAccessibleInterface* child = parent->child(i); child && child->text(QAccessible::Name) == name) return child;
  return nullptr;
}

TEST(WindowAccessibility, AShownPopupMenuIsFoundUnderTheApplicationAndItsEntryPressedRunsIt) {
  InstallAccessibility();
  QWidget owner;
  owner.show();
  QMenu menu(&owner);
  menu.setAccessibleName("Folder");
  int opened = 0;
  QObject::connect(menu.addAction("&New folder"), &QAction::triggered, [&] { ++opened; });
  QAction* hidden = menu.addAction("&Delete folder");
  hidden->setVisible(false);
  QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
  ASSERT_NE(application, nullptr);
  EXPECT_EQ(ChildNamed(application, "Folder"), nullptr);  // not while it is hidden

  menu.popup(QPoint(10, 10));
  QTRY_VERIFY(menu.isVisible());
  QAccessibleInterface* shown = ChildNamed(application, "Folder");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->role(), QAccessible::PopupMenu);
  EXPECT_EQ(application->indexOfChild(shown), application->childCount() - 1);
  QAccessibleInterface* entry = ChildNamed(shown, "New folder");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->role(), QAccessible::MenuItem);
  ASSERT_NE(entry->actionInterface(), nullptr);
  EXPECT_EQ(entry->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
  EXPECT_TRUE(ChildNamed(shown, "Delete folder")->actionInterface()->actionNames().isEmpty());
  EXPECT_TRUE(ChildNamed(shown, "Delete folder")->state().invisible);

  // The entry runs from the event loop (what it opens may be modal), after the menu closed.
  entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(opened, 0);
  QTRY_COMPARE(opened, 1);
  EXPECT_FALSE(menu.isVisible());
  EXPECT_EQ(ChildNamed(application, "Folder"), nullptr);
}

// The Toggle a combo box's item offers chooses it: the box shows it, runs
// what a choice runs (once) and says it; in the shown list the keyboard
// only moves (Enter or a click chooses).
TEST(WindowAccessibility, AComboBoxItemToggledByAScreenReaderIsChosen) {
  InstallAccessibility();
  struct Case {
    const char* name;
    int startIndex;
  } cases[] = {{"nothing chosen yet", -1}, {"another item chosen", 0}};
  for (const Case& c : cases) {
    TKZQComboBox combo;
    combo.addItems({"Orange (Belgium):20610", "Orange (France):20801", "Vodafone (UK):23415"});
    combo.setCurrentIndex(c.startIndex);
    combo.setAccessibleName("Select YOUR operator");
    combo.show();
    std::vector<int> activated;
    QObject::connect(&combo, &QComboBox::activated, [&](int row) { activated.push_back(row); });
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(&combo);
    ASSERT_NE(box, nullptr);
    QAccessibleInterface* list = box->child(0);
    ASSERT_NE(list, nullptr) << c.name;
    QAccessibleInterface* item = ChildNamed(list, "Orange (France):20801");
    ASSERT_NE(item, nullptr) << c.name;
    ASSERT_NE(item->actionInterface(), nullptr) << c.name;
    item->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(combo.currentIndex(), 1) << c.name;
    QTRY_COMPARE(activated, std::vector<int>{1});
    EXPECT_EQ(box->text(QAccessible::Value), "Orange (France):20801") << c.name;
    QTest::qWait(20);
    EXPECT_EQ(activated, std::vector<int>{1}) << c.name;  // once
  }
}

}  // namespace
