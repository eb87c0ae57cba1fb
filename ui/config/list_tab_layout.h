#pragma once
// The layout the list tabs of the configuration window share: a report-style
// list filling the page, a status bar with the number of entries under it,
// and a row of buttons at the bottom. The tab keeps the pointers; its own
// event filter sees the list's keys (Insert, Delete).
#include <initializer_list>
#include <vector>

class QLabel;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QWidget;

struct ListTabButton {
  const char* name;     // object name: the translator's key
  const char* caption;  // English caption until translated
};

struct ListTabParts {
  QTreeWidget* list = nullptr;
  QStatusBar* statusBar = nullptr;
  QLabel* countPanel = nullptr;
  std::vector<QPushButton*> buttons;  // in the order asked for
};

ListTabParts BuildListTab(QWidget* tab, const char* listName, const char* listAccessibleName,
                          const char* statusBarName, std::initializer_list<ListTabButton> buttons);
