#pragma once
// The Messages tab of the configuration window: the folder tree on the
// left, the messages of the chosen folder on the right (newest first, the
// count below), Resubmit, Delete, Synchronize Inbox and the filter. Rows
// keep their record's ID and state as item data; every operation works from
// those. The tree is written to Folders.DB after every change of a folder.
// The send queue's reports arrive through MsgChangeObserver.
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "engine/queue/send_queue.h"
#include "storage/records.h"
#include "ui/config/config_tab_page.h"

class ColumnSortSigns;
class FolderTreeView;
class MessageListView;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QTreeWidgetItem;
class TKZQEdit;
class TfGetNewFolder;
struct FolderNode;

class MessagesTab : public QWidget, public ConfigTabPage, public MsgChangeObserver {
  Q_OBJECT
 public:
  explicit MessagesTab(ColumnSortSigns& signs, QWidget* parent = nullptr);
  ~MessagesTab() override;

  struct Hooks {
    // The main window shows a pass at work.
    std::function<bool()> sending;
    // The delivery-report page (default: the maker's gateway through the
    // program's internet link, with its time-outs).
    std::function<std::string()> deliveryReports;
    // Resubmit to edit: the main window takes the type and the lines.
    std::function<void(int type, const std::vector<std::string>& lines)> editInMainWindow;
    // The inbox synchronisation (default: the program's receiver).
    std::function<void()> synchronizeInbox;
  };
  Hooks hooks;

  // ConfigTabPage
  void FillPage() override;         // the tree from Folders.DB, Sent selected and listed
  void PageShown() override;        // the store changed: the selected folder again
  void TranslateListCaptions() override;
  void WindowClosing() override;    // the tree to Folders.DB

  // MsgChangeObserver: a record's new state and folder, already stored.
  void ShowMsgChangeInList(const std::string& id, int state, const std::string& folder,
                           const std::string& receipt) override;

  // The folder on display ("" before any) and the tree's file.
  const std::string& ListedKey() const { return listedKey_; }
  std::string FoldersFile() const;

  void twMainSelectionChange();
  void ListMessages(const std::string& folderKey);
  void UpdateMsgCount(int count);
  void pmNewClick();
  void pmDeleteClick();
  void pmRenameClick();
  bool twMainSelectionDragOver(QTreeWidgetItem* target) const;
  void twMainSelectionDragDrop(QTreeWidgetItem* target);
  void lvMessagesChange();
  void lvMessagesColumnClick(int column);
  void lvMessagesDblClick();
  void bDeleteMessageClick();
  void bResubmitClick();
  void bSynchronizeInboxClick();
  void bSetFilterClick();
  // Whether the folder pop-up opens on a right click.
  bool FolderPopupOn() const { return popupOn_; }

  FolderTreeView* twMainSelection;
  MessageListView* lvMessages;
  QStatusBar* sbMessages;
  QLabel* sbPanel;  // the status bar's one panel
  QPushButton *bResubmit, *bDeleteMessage, *bSynchronizeInbox, *bSetFilter;
  TKZQEdit* tbFilter;
  QLineEdit* tbFilterSet;  // hidden: the filter in force
  QMenu* PopupMenuFolder;
  QAction *pmNew, *pmDelete, *pmRename;
  TfGetNewFolder* fGetNewFolder;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  std::vector<QTreeWidgetItem*> SelectedRowsInOrder() const;
  QTreeWidgetItem* FindRow(const std::string& id) const;
  void SetRow(QTreeWidgetItem* row, const TMessageType& record);
  void SelectAfterRemoval(int lastRemovedPosition);
  // The tree to Folders.DB; false (logged, and with tellUser a box with the
  // reason) when it could not be written.
  bool SaveTree(bool tellUser);
  void SetPopup(bool on, bool folderEntries);
  // Files the messages whose key no node gives under a folder that shows
  // them, adding it to nodes.
  void TakeInStrayMessages(const std::vector<TMessageType>& all, std::vector<FolderNode>& nodes);
  void ShowTreeContextMenu(const QPoint& pos);
  std::string Filter() const;
  int Box(const std::string& captionKey, const std::string& text, unsigned flags);

  ColumnSortSigns& signs_;
  std::string listedKey_;
  unsigned listings_ = 0;  // listings begun, so a late one knows it was overtaken
  bool popupOn_ = false;
};
