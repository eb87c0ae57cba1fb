/*
 * A sortable list of the stored contact lists with their member counts, a status-bar count, and
 * New, Edit and Delete buttons that open the shared TfContactList editor or delete records.
 * ListContactLists rebuilds every row from ReadContactListSizes, while an edit rewrites only its
 * own row through SetRow. Edit is enabled only when exactly one row is selected, and a double
 * click goes through that button's state. eventFilter maps Insert and Delete pressed in the list
 * to New and Delete.
 */
#include "ui/contacts/contact_lists_tab.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

#include "common/globals.h"
#include "common/language.h"
#include "common/session_log.h"
#include "platform/qt_text.h"
#include "platform/ui_services.h"
#include "storage/databases.h"
#include "storage/message_store.h"
#include "ui/addressbook/address_book_logic.h"
#include "ui/config/list_operations.h"
#include "ui/config/list_tab_layout.h"
#include "ui/contacts/contact_list_form.h"
#include "ui/contacts/contact_list_logic.h"

// signs_ and editor_ are references, so the column sort signs and the editor must outlive the tab.
// With no rows yet, the constructor leaves Edit disabled.
ContactListsTab::ContactListsTab(ColumnSortSigns& signs, TfContactList& editor, QWidget* parent)
    : QWidget(parent), signs_(signs), editor_(editor) {
  setObjectName("TabContactList");
  const ListTabParts parts =
      BuildListTab(this, "lvContactList", "Contact lists", "sbContactListStatus",
                   {{"bNewContactList", "&New"}, {"bEditContactList", "&Edit"}, {"bDeleteContactList", "&Delete"}});
  lvContactList = parts.list;
  sbContactListStatus = parts.statusBar;
  sbPanel = parts.countPanel;
  bNewContactList = parts.buttons[0];
  bEditContactList = parts.buttons[1];
  bDeleteContactList = parts.buttons[2];

  connect(bNewContactList, &QPushButton::clicked, this, &ContactListsTab::bNewContactListClick);
  connect(bEditContactList, &QPushButton::clicked, this, &ContactListsTab::bEditContactListClick);
  connect(bDeleteContactList, &QPushButton::clicked, this, &ContactListsTab::bDeleteContactListClick);
  connect(lvContactList, &QTreeWidget::itemSelectionChanged, this, &ContactListsTab::lvContactListChange);
  connect(lvContactList->header(), &QHeaderView::sectionClicked, this, &ContactListsTab::lvContactListColumnClick);
  connect(lvContactList, &QTreeWidget::itemDoubleClicked, this, [this] { lvContactListDblClick(); });
  SetListColumns(lvContactList, contactlists::ContactListCaptions());
  ShowCount();
  lvContactListChange();
}

void ContactListsTab::TranslateListCaptions() {
  SetListColumns(lvContactList, contactlists::ContactListCaptions());
  ShowCount();  // its word is in the language too
}

void ContactListsTab::ShowCount() {
  sbPanel->setText(platform::AnsiToQString(addressbook::CountText(lvContactList->topLevelItemCount())));
}

void ContactListsTab::SetRow(QTreeWidgetItem* row, const std::string& name) {
  // The members a send uses, as the listing counts them.
  const int members = static_cast<int>(GetContactListMembers(name).size());
  SetListRow(row, contactlists::ContactListRowTexts(name, members), name);
}

void ContactListsTab::ListContactLists() {
  SetListColumns(lvContactList, contactlists::ContactListCaptions());
  lvContactList->clear();
  try {
    // A read failure is logged and keeps the rows added before it; whatever was read is then
    // sorted, and the first row is made current.
    for (const ContactListSize& list : ReadContactListSizes())
      AddListRow(lvContactList, contactlists::ContactListRowTexts(list.name, list.members), list.name);
  } catch (const std::exception& e) {
    SessionLog(0, GetMsgText("msgDatabaseUnreadable") + " " + kContactListFile + ": " + e.what());
  }
  SortList(lvContactList, 1);
  if (lvContactList->topLevelItemCount() > 0) lvContactList->setCurrentItem(lvContactList->topLevelItem(0));
  ShowCount();
  lvContactListChange();
}

void ContactListsTab::lvContactListChange() {
  bEditContactList->setEnabled(lvContactList->selectedItems().size() == 1);
}

void ContactListsTab::lvContactListColumnClick(int column) {
  SortByColumnClick(lvContactList, signs_, kContactListSigns, column);
}

void ContactListsTab::lvContactListDblClick() {
  // A double click opens the editor only when exactly one row is selected.
  if (bEditContactList->isEnabled()) bEditContactListClick();
}

bool ContactListsTab::eventFilter(QObject* watched, QEvent* event) {
  // Returning true consumes Insert and Delete so the list does not also handle them; every other
  // event goes on to QWidget.
  if (watched == lvContactList && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Insert) {
      bNewContactListClick();
      return true;
    }
    if (key == Qt::Key_Delete) {
      bDeleteContactListClick();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ContactListsTab::bNewContactListClick() {
  lvContactList->clearSelection();
  const std::string name = editor_.EditContactList("", true);
  // An empty result means the editor was cancelled or stored nothing; otherwise a row is added for
  // the name and made current.
  if (name.empty()) return;
  auto* row = new QTreeWidgetItem(lvContactList);
  SetRow(row, name);
  ShowCount();
  lvContactList->setCurrentItem(row);
  lvContactList->scrollToItem(row);
}

void ContactListsTab::bEditContactListClick() {
  const QList<QTreeWidgetItem*> selected = lvContactList->selectedItems();
  if (selected.isEmpty()) {
    platform::Ui().Beep();
    return;
  }
  QTreeWidgetItem* row = selected.front();
  // RowKey gives the stored name to edit; a renamed list has its row's texts and key rewritten
  // under the new name.
  const std::string name = editor_.EditContactList(RowKey(row), false);
  if (name.empty()) return;
  SetRow(row, name);
  ShowCount();
}

void ContactListsTab::bDeleteContactListClick() {
  QList<QTreeWidgetItem*> selected = lvContactList->selectedItems();
  if (selected.isEmpty()) {
    platform::Ui().Beep();
    return;
  }
  // A single row is named in the question (m001, its first column, then "]"); several rows get the
  // general text m188.
  const std::string text = selected.size() == 1 ? GetMsgText("m001") + RowText(selected.front(), 0) + "]"
                                                : GetMsgText("m188");
  if (platform::Ui().MessageBox(window(), GetMsgText("m002"), text, platform::kBoxOkCancel | platform::kBoxIconWarning,
                                SystemConfig.Language + 1) != platform::kIdOk)
    return;
  // In list order.
  std::sort(selected.begin(), selected.end(), [this](QTreeWidgetItem* a, QTreeWidgetItem* b) {
    return lvContactList->indexOfTopLevelItem(a) < lvContactList->indexOfTopLevelItem(b);
  });
  int lastPosition = 0;
  for (QTreeWidgetItem* row : selected) {
    const std::string name = RowKey(row);
    try {
      DBDeleteRecord(fDB->ContactListDB, name);
    } catch (const std::exception& e) {
      // The row stays: the list is still stored.
      const std::string text = GetMsgText("msgEntryNotDeleted") + " " + name + ": " + platform::Utf8ToAnsi(e.what());
      SessionLog(0, text);
      platform::Ui().MessageBox(window(), GetMsgText("msgError"), text, platform::kBoxOk | platform::kBoxIconError,
                                SystemConfig.Language + 1);
      // The loop stops at the first failure: earlier rows are gone, while this row and any later
      // ones stay. If the first deletion fails, lastPosition is 0 and the first row becomes
      // current.
      break;
    }
    lastPosition = lvContactList->indexOfTopLevelItem(row);
    delete row;
  }
  const int count = lvContactList->topLevelItemCount();
  if (count > 0) lvContactList->setCurrentItem(lvContactList->topLevelItem(std::clamp(lastPosition - 1, 0, count - 1)));
  ShowCount();
  lvContactListChange();
}
