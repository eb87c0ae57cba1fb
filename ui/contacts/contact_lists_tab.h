#pragma once
// The Contact List tab: the lists of ContactList.DB with their member
// counts, and New, Edit and Delete through the contact-list editor.
#include <QWidget>
#include <string>

#include "ui/config/config_tab_page.h"

class ColumnSortSigns;
class QLabel;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;
class TfContactList;

class ContactListsTab : public QWidget, public ConfigTabPage {
  Q_OBJECT
 public:
  ContactListsTab(ColumnSortSigns& signs, TfContactList& editor, QWidget* parent = nullptr);

  void FillPage() override { ListContactLists(); }
  void PageShown() override { ListContactLists(); }
  void TranslateListCaptions() override;

  void ListContactLists();
  void bNewContactListClick();
  void bEditContactListClick();
  void bDeleteContactListClick();
  void lvContactListChange();
  void lvContactListColumnClick(int column);
  void lvContactListDblClick();

  QTreeWidget* lvContactList;
  QStatusBar* sbContactListStatus;
  QLabel* sbPanel;  // the status bar's one panel
  QPushButton *bNewContactList, *bEditContactList, *bDeleteContactList;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowCount();
  void SetRow(QTreeWidgetItem* row, const std::string& name);
  ColumnSortSigns& signs_;
  TfContactList& editor_;
};
