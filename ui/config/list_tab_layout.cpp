/*
 * Builds the shared list-tab page inside the given tab. It creates the list, a status bar holding
 * a plain-text count label, and a row of buttons in the order given, all as children of the tab.
 * It stacks them in a vertical layout installed on the tab, so the tab must not already have a
 * layout. It returns the pointers so the caller can fill the list and connect the buttons.
 */
#include "ui/config/list_tab_layout.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

#include "ui/controls/control_kinds.h"
#include "ui/controls/window_accessibility.h"

ListTabParts BuildListTab(QWidget* tab, const char* listName, const char* listAccessibleName,
                          const char* statusBarName, std::initializer_list<ListTabButton> buttons) {
  ListTabParts parts;
  parts.list = new QTreeWidget(tab);
  parts.list->setObjectName(listName);
  SetTranslatedName(parts.list, listAccessibleName);
  parts.list->setRootIsDecorated(false);
  parts.list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  parts.list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  parts.list->setSortingEnabled(false);  // the shared list operations sort on a header click
  parts.list->header()->setSectionsClickable(true);
  // From now on the tab's eventFilter receives every event of the list.
  parts.list->installEventFilter(tab);
  parts.statusBar = new QStatusBar(tab);
  parts.statusBar->setObjectName(statusBarName);
  parts.statusBar->setSizeGripEnabled(false);
  // The count is read as it is shown ("3 entries"), by the label and the status bar.
  parts.countPanel = new QLabel(parts.statusBar);
  parts.countPanel->setTextFormat(Qt::PlainText);
  ReportAsStatusText(parts.statusBar, parts.countPanel);
  // Stretch 1 lets the count label take the whole width of the bar.
  parts.statusBar->addWidget(parts.countPanel, 1);
  auto* row = new QWidget(tab);  // unnamed: its buttons belong to the tab
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  for (const ListTabButton& b : buttons) {
    auto* button = new QPushButton(b.caption, row);
    button->setObjectName(b.name);
    rowLayout->addWidget(button);
    parts.buttons.push_back(button);
  }
  // The trailing stretch keeps the buttons packed to the left.
  rowLayout->addStretch();
  auto* page = new QVBoxLayout(tab);
  // Stretch 1 gives the list all spare height; the status bar and the button row keep their own
  // heights.
  page->addWidget(parts.list, 1);
  page->addWidget(parts.statusBar);
  page->addWidget(row);
  return parts;
}
