/*
 * Shows every readable record of the pager-service table as a list row keyed by its name, with a
 * count panel, and adds, edits and deletes records through the shared details dialog. The
 * constructor builds the widgets with BuildListTab and connects the buttons and list signals.
 * eventFilter routes Insert and Delete key presses on the list to the New and Delete handlers.
 * Each change keeps the table, the rows and the count in step, and is reported through
 * serviceChanged when that is set.
 */
#include "ui/config/services_tab.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

#include "common/globals.h"
#include "common/language.h"
#include "platform/qt_text.h"
#include "platform/ui_services.h"
#include "storage/databases.h"
#include "ui/config/list_operations.h"
#include "ui/config/list_tab_layout.h"
#include "ui/config/service_details_form.h"
#include "ui/config/service_details_logic.h"

// signs_ and dialog_ are held by reference, so both must outlive the tab. The buttons come back in
// the order they were passed, so indices 0 to 2 are New, Edit and Delete.
ServicesTab::ServicesTab(ColumnSortSigns& signs, TfSMSDetails& dialog, QWidget* parent)
    : QWidget(parent), signs_(signs), dialog_(dialog) {
  setObjectName("TabSMSCentrals");
  const ListTabParts parts = BuildListTab(this, "lvPagerServices", "SMS centrals", "sbPagerServices",
                                         {{"bNewService", "&New"}, {"bEditService", "&Edit"}, {"bDeleteService", "&Delete"}});
  lvPagerServices = parts.list;
  sbPagerServices = parts.statusBar;
  sbPanel = parts.countPanel;
  bNewService = parts.buttons[0];
  bEditService = parts.buttons[1];
  bDeleteService = parts.buttons[2];

  connect(bNewService, &QPushButton::clicked, this, &ServicesTab::bNewServiceClick);
  connect(bEditService, &QPushButton::clicked, this, &ServicesTab::bEditServiceClick);
  connect(bDeleteService, &QPushButton::clicked, this, &ServicesTab::bDeleteServiceClick);
  connect(lvPagerServices, &QTreeWidget::itemSelectionChanged, this, &ServicesTab::lvPagerServicesChange);
  connect(lvPagerServices->header(), &QHeaderView::sectionClicked, this,
          &ServicesTab::lvPagerServicesColumnClick);
  connect(lvPagerServices, &QTreeWidget::itemDoubleClicked, this, [this] { lvPagerServicesDblClick(); });
  lvPagerServicesChange();
}

void ServicesTab::TranslateListCaptions() {
  SetListColumns(lvPagerServices, services::ServiceListCaptions());
  ShowCount();  // its word is in the language too
}

void ServicesTab::ShowCount() {
  sbPanel->setText(platform::AnsiToQString(std::to_string(lvPagerServices->topLevelItemCount()) + " " +
                                           GetMsgText("m026")));
}

void ServicesTab::SetRow(QTreeWidgetItem* row, const std::string& name) {
  TPagerService s;
  DBGetRecord(fDB->DBPagerService, name, s);
  // The table key is the name, so it is put into the record before the row texts are built from
  // it; it also becomes the row's key.
  s.ServiceName = name;
  SetListRow(row, services::ServiceRowTexts(s), name);
}

void ServicesTab::ListSMSCentrals() {
  SetListColumns(lvPagerServices, services::ServiceListCaptions());
  lvPagerServices->clear();
  const std::vector<std::string> keys = DBReadKeys(fDB->DBPagerService);
  for (const std::string& key : keys) {
    TPagerService s;
    // Unreadable records are skipped, so the count can be lower than the number of keys.
    if (DBGetRecord(fDB->DBPagerService, key, s) != DBResult::Done) continue;
    s.ServiceName = key;
    AddListRow(lvPagerServices, services::ServiceRowTexts(s), key);
  }
  SortList(lvPagerServices, 1);
  if (lvPagerServices->topLevelItemCount() > 0) {
    lvPagerServices->setCurrentItem(lvPagerServices->topLevelItem(0));
  }
  ShowCount();
  lvPagerServicesChange();
}

void ServicesTab::lvPagerServicesChange() {
  // Edit needs exactly one row; Delete handles several.
  bEditService->setEnabled(lvPagerServices->selectedItems().size() == 1);
}

void ServicesTab::lvPagerServicesColumnClick(int column) {
  SortByColumnClick(lvPagerServices, signs_, kServiceSigns, column);
}

void ServicesTab::lvPagerServicesDblClick() {
  if (bEditService->isEnabled()) bEditServiceClick();
}

bool ServicesTab::eventFilter(QObject* watched, QEvent* event) {
  // Returning true consumes the key, so the list does not act on it as well.
  if (watched == lvPagerServices && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Insert) {
      bNewServiceClick();
      return true;
    }
    if (key == Qt::Key_Delete) {
      bDeleteServiceClick();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ServicesTab::bNewServiceClick() {
  lvPagerServices->clearSelection();
  // The dialog gets no name and mode 0; an empty result name leaves the list and the callback
  // untouched.
  dialog_.ShowServiceDetails("", 0);
  const std::string name = dialog_.ServiceDetailsResult();
  if (name.empty()) return;
  auto* row = new QTreeWidgetItem(lvPagerServices);
  SetRow(row, name);
  ShowCount();
  lvPagerServices->setCurrentItem(row);
  lvPagerServices->scrollToItem(row);
  if (serviceChanged) serviceChanged("", name);
}

void ServicesTab::bEditServiceClick() {
  const QList<QTreeWidgetItem*> selected = lvPagerServices->selectedItems();
  if (selected.isEmpty()) {
    platform::Ui().Beep();
    return;
  }
  QTreeWidgetItem* row = selected.front();
  // The key is read before the dialog runs so that a rename can be reported from old to new name.
  // The comparison is exact, so a change of case alone is reported too.
  const std::string oldName = RowKey(row);
  dialog_.ShowServiceDetails(oldName, 1);
  const std::string name = dialog_.ServiceDetailsResult();
  if (name.empty()) return;
  SetRow(row, name);
  if (name != oldName && serviceChanged) serviceChanged(oldName, name);
}

void ServicesTab::bDeleteServiceClick() {
  QList<QTreeWidgetItem*> selected = lvPagerServices->selectedItems();
  if (selected.isEmpty()) {
    platform::Ui().Beep();
    return;
  }
  // A single row is named in the question by its first column's text; several rows get a general
  // question.
  const std::string text = selected.size() == 1
                               ? GetMsgText("m001") + RowText(selected.front(), 0) + "]"
                               : GetMsgText("m188");
  if (platform::Ui().MessageBox(window(), GetMsgText("m002"), text,
                                platform::kBoxOkCancel | platform::kBoxIconWarning,
                                SystemConfig.Language + 1) != platform::kIdOk)
    return;
  // In list order.
  std::sort(selected.begin(), selected.end(), [this](QTreeWidgetItem* a, QTreeWidgetItem* b) {
    return lvPagerServices->indexOfTopLevelItem(a) < lvPagerServices->indexOfTopLevelItem(b);
  });
  // Rows go from top to bottom, so lastPosition ends as the bottom-most deleted row's index after
  // the earlier rows are gone. E.g. rows 0 to 4 with 1 and 3 selected: row 3 has moved to index 2,
  // so lastPosition is 2, count is 3 and next is min(1, 2) = 1, the old row 2. Deleting only row 0
  // gives -1, which is raised to 0.
  int lastPosition = 0;
  for (QTreeWidgetItem* row : selected) {
    const std::string name = RowKey(row);
    DBDeleteRecord(fDB->DBPagerService, name);
    lastPosition = lvPagerServices->indexOfTopLevelItem(row);
    delete row;
    if (serviceChanged) serviceChanged(name, "");
  }
  const int count = lvPagerServices->topLevelItemCount();
  const int next = std::min(lastPosition - 1, count - 1);
  if (count > 0) lvPagerServices->setCurrentItem(lvPagerServices->topLevelItem(std::max(next, 0)));
  ShowCount();
}
