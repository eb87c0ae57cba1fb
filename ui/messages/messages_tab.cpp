/*
 * Runs the Messages tab: a folder tree whose node positions stand for fixed folders, a message
 * list for the selected folder, and buttons for resubmitting, deleting, syncing the inbox and
 * filtering. FillPage rebuilds the tree from the folders file and the stored messages. From then
 * on, every selection change in the tree relists the messages through ListMessages. Folder
 * commands and drops change the message store first, then update the tree or list only as far as
 * the store succeeded, and folder changes then save the tree file. Outside services come in
 * through hooks, so a missing service turns its action into a no-op or a logged note.
 */
#include "ui/messages/messages_tab.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "common/globals.h"
#include "common/language.h"
#include "common/session_log.h"
#include "common/text_helpers.h"
#include "engine/gateways/gateway_account.h"
#include "engine/internet/inet_com.h"
#include "engine/phone/sms_receiver.h"
#include "engine/queue/message_text_lines.h"
#include "platform/core/file_util.h"
#include "platform/qt_text.h"
#include "platform/ui_services.h"
#include "storage/databases.h"
#include "storage/message_folders.h"
#include "storage/message_store.h"
#include "ui/config/list_operations.h"
#include "ui/config/settings_logic.h"
#include "ui/controls/control_kinds.h"
#include "ui/controls/form_translator.h"
#include "ui/controls/input_controls.h"
#include "ui/controls/window_accessibility.h"
#include "ui/messages/folder_listing.h"
#include "ui/messages/folder_tree_file.h"
#include "ui/messages/get_new_folder_form.h"
#include "ui/messages/message_actions.h"
#include "ui/messages/message_rows.h"
#include "ui/messages/message_views.h"

using platform::AnsiToQString;
using platform::QStringToAnsi;

namespace {

const std::string kFoldersFileName = "Folders.DB";

QAction* PopupItem(QMenu* menu, const char* name, const char* caption) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(name);
  return item;
}

}  // namespace

// Typed filter text stays in tbFilter. Only the hidden tbFilterSet, which Filter() reads, is
// applied, and it changes on Set filter or Enter.
MessagesTab::MessagesTab(ColumnSortSigns& signs, QWidget* parent) : QWidget(parent), signs_(signs) {
  setObjectName("TabMessages");
  twMainSelection = new FolderTreeView(this);
  twMainSelection->setObjectName("twMainSelection");
  SetTranslatedName(twMainSelection, "Folders");
  twMainSelection->setContextMenuPolicy(Qt::CustomContextMenu);
  lvMessages = new MessageListView(this);
  lvMessages->setObjectName("lvMessages");
  SetTranslatedName(lvMessages, "Messages");
  lvMessages->header()->setSectionsClickable(true);
  // The event filter turns the Delete key in the list into the Delete button.
  lvMessages->installEventFilter(this);
  sbMessages = new QStatusBar(this);
  sbMessages->setObjectName("sbMessages");
  sbMessages->setSizeGripEnabled(false);
  // The count is read as it is shown ("3 entries   [Filter: ..."), by the label and the status bar.
  sbPanel = new QLabel(sbMessages);
  sbPanel->setTextFormat(Qt::PlainText);  // it shows the filter as typed
  ReportAsStatusText(sbMessages, sbPanel);
  sbMessages->addWidget(sbPanel, 1);

  auto* buttons = new QWidget(this);  // unnamed: its controls belong to the tab
  bResubmit = new QPushButton("&Resubmit", buttons);
  bResubmit->setObjectName("bResubmit");
  bDeleteMessage = new QPushButton("&Delete", buttons);
  bDeleteMessage->setObjectName("bDeleteMessage");
  bSynchronizeInbox = new QPushButton("&Synchronize Inbox", buttons);
  bSynchronizeInbox->setObjectName("bSynchronizeInbox");
  tbFilter = new TKZQEdit(buttons);
  tbFilter->setObjectName("tbFilter");
  SetTranslatedName(tbFilter, "Filter");
  bSetFilter = new QPushButton("&Set filter", buttons);
  bSetFilter->setObjectName("bSetFilter");
  tbFilterSet = new QLineEdit(this);
  tbFilterSet->setObjectName("tbFilterSet");
  SetTranslatedName(tbFilterSet, "Filter in force");
  tbFilterSet->hide();
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(bResubmit);
  row->addWidget(bDeleteMessage);
  row->addWidget(bSynchronizeInbox);
  row->addStretch();
  row->addWidget(tbFilter, 1);
  row->addWidget(bSetFilter);

  auto* right = new QVBoxLayout;
  right->setSpacing(0);
  right->addWidget(lvMessages, 1);
  right->addWidget(sbMessages);
  auto* top = new QHBoxLayout;
  top->addWidget(twMainSelection, 0);
  top->addLayout(right, 1);
  twMainSelection->setFixedWidth(150);
  auto* page = new QVBoxLayout(this);
  page->addLayout(top, 1);
  page->addWidget(buttons);

  PopupMenuFolder = new QMenu(this);
  PopupMenuFolder->setObjectName("PopupMenuFolder");
  PopupMenuFolder->setAccessibleName("Folder");
  pmNew = PopupItem(PopupMenuFolder, "pmNew", "&New folder");
  pmDelete = PopupItem(PopupMenuFolder, "pmDelete", "&Delete folder");
  pmRename = PopupItem(PopupMenuFolder, "pmRename", "&Rename folder");
  fGetNewFolder = new TfGetNewFolder(this);

  // Uses the running internet link when there is one, otherwise a temporary link made for this
  // call.
  hooks.deliveryReports = [] {
    if (INETCom) return GetDeliveryReports(*INETCom);
    TINETCom link(0);
    return GetDeliveryReports(link);
  };
  // Without a receiver, the click only writes a log line.
  hooks.synchronizeInbox = [this] {
    if (!SMSReceiver) {
      SessionLog(0, "The inbox synchronisation is not available in this run");
      return;
    }
    SMSReceiver->SynchronizeInboxWithMobile(SystemConfig.MobilePort, SystemConfig.MobilePhoneSpeed, "",
                                            false, true, window());
  };

  connect(twMainSelection, &QTreeWidget::itemSelectionChanged, this, &MessagesTab::twMainSelectionChange);
  connect(twMainSelection, &QWidget::customContextMenuRequested, this, &MessagesTab::ShowTreeContextMenu);
  twMainSelection->acceptDrop = [this](QTreeWidgetItem* target) { return twMainSelectionDragOver(target); };
  twMainSelection->dropped = [this](QTreeWidgetItem* target) { twMainSelectionDragDrop(target); };
  connect(pmNew, &QAction::triggered, this, &MessagesTab::pmNewClick);
  connect(pmDelete, &QAction::triggered, this, &MessagesTab::pmDeleteClick);
  connect(pmRename, &QAction::triggered, this, &MessagesTab::pmRenameClick);
  connect(lvMessages, &QTreeWidget::itemSelectionChanged, this, &MessagesTab::lvMessagesChange);
  connect(lvMessages->header(), &QHeaderView::sectionClicked, this, &MessagesTab::lvMessagesColumnClick);
  connect(lvMessages, &QTreeWidget::itemDoubleClicked, this, [this] { lvMessagesDblClick(); });
  connect(bDeleteMessage, &QPushButton::clicked, this, &MessagesTab::bDeleteMessageClick);
  connect(bResubmit, &QPushButton::clicked, this, &MessagesTab::bResubmitClick);
  connect(bSynchronizeInbox, &QPushButton::clicked, this, &MessagesTab::bSynchronizeInboxClick);
  connect(bSetFilter, &QPushButton::clicked, this, &MessagesTab::bSetFilterClick);
  connect(tbFilter, &QLineEdit::returnPressed, this, &MessagesTab::bSetFilterClick);
  SetListColumns(lvMessages, MessageListCaptions());
  // Sets the Resubmit button for the still-empty list.
  lvMessagesChange();
}

MessagesTab::~MessagesTab() = default;

// ApplicationDir is joined without a separator, so it must already end in one.
std::string MessagesTab::FoldersFile() const { return ApplicationDir + kFoldersFileName; }

std::string MessagesTab::Filter() const { return QStringToAnsi(tbFilterSet->text()); }

int MessagesTab::Box(const std::string& caption, const std::string& text, unsigned flags) {
  return platform::Ui().MessageBox(window(), caption, text, flags, SystemConfig.Language + 1);
}

// Order matters. Folders that stored messages use are added to the saved tree, strays are refiled,
// and only then is the tree shown and saved. Signals are blocked while the tree is rebuilt, so the
// single listing comes from the explicit call at the end.
void MessagesTab::FillPage() {
  TranslatePopupMenu(PopupMenuFolder);
  bSynchronizeInbox->setEnabled(settings::PhoneChoicesEnabled(SystemConfig.MobilePort));
  const std::vector<FolderNode> saved = LoadFolderTree(FoldersFile());
  const std::vector<TMessageType> all = ReadAllMessages();
  std::vector<std::string> keys;
  for (const TMessageType& m : all) keys.push_back(m.Folder);
  std::vector<FolderNode> nodes = WithStoredFolders(saved, keys);
  // The size difference at this point counts only the folders re-added for stored messages. A
  // stray folder added next still triggers the save below.
  if (nodes.size() != saved.size())
    SessionLog(0, kFoldersFileName + " lacked " + std::to_string(nodes.size() - saved.size()) +
                      " folder(s) that stored messages are filed under; they are shown again");
  TakeInStrayMessages(all, nodes);
  {
    const QSignalBlocker quiet(twMainSelection);
    twMainSelection->SetNodes(nodes);
    twMainSelection->setCurrentItem(twMainSelection->ItemAt(kSentNode));
  }
  if (nodes.size() != saved.size()) SaveTree(false);
  twMainSelectionChange();
}

void MessagesTab::TakeInStrayMessages(const std::vector<TMessageType>& all, std::vector<FolderNode>& nodes) {
  // A message filed under a key no node gives (an edited or older store)
  // would be listed nowhere, yet count toward the store's limit: it is
  // filed in a folder of its own, and the log names the key it had.
  const std::set<std::string> listed = NodeKeys(nodes);
  std::vector<const TMessageType*> stray;
  for (const TMessageType& m : all)
    if (!listed.count(m.Folder)) stray.push_back(&m);
  if (stray.empty()) return;
  // The work is done on a copy, so a failed refile leaves the nodes as they were. The strays then
  // stay unlisted, and no empty stray folder is added.
  std::vector<FolderNode> repaired = nodes;
  // RepairFolderNode gives the position of the folder it added (or found), and that position's key
  // is where the strays go.
  const std::string key = FolderKeyAt(repaired, RepairFolderNode(repaired, GetMsgText("msgStrayFolder")));
  std::vector<std::string> ids;
  for (const TMessageType* m : stray) ids.push_back(m->ID);
  const FolderChange change = RefileMessages(ids, key);
  if (change.failed > 0) {
    SessionLog(0, "Messages.DB: " + std::to_string(ids.size()) +
                      " message(s) filed under a folder no node shows could not be moved to " + key);
    return;
  }
  for (const TMessageType* m : stray)
    SessionLog(0, "Messages.DB: the message " + m->ID + " was filed under \"" + m->Folder +
                      "\", which no folder shows; it is now under " + key);
  nodes = std::move(repaired);
}

void MessagesTab::PageShown() { twMainSelectionChange(); }

// The state column is rebuilt from the stored state role rather than the shown text, so it follows
// a language change.
void MessagesTab::TranslateListCaptions() {
  TranslatePopupMenu(PopupMenuFolder);
  SetListColumns(lvMessages, MessageListCaptions());
  for (int i = 0; i < lvMessages->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = lvMessages->topLevelItem(i);
    row->setText(2, AnsiToQString(StateText(RowMessageState(row))));
  }
  UpdateMsgCount(lvMessages->topLevelItemCount());
}

void MessagesTab::WindowClosing() { SaveTree(false); }

void MessagesTab::showEvent(QShowEvent* event) {
  // The phone port may have changed on the Settings tab meanwhile.
  bSynchronizeInbox->setEnabled(settings::PhoneChoicesEnabled(SystemConfig.MobilePort));
  QWidget::showEvent(event);
}

// The file error is read straight after the failed write, before anything else can overwrite it.
// The box is shown only when tellUser is set; a failure is always logged.
bool MessagesTab::SaveTree(bool tellUser) {
  if (SaveFolderTree(FoldersFile(), twMainSelection->Nodes())) return true;
  const std::string reason = platform::Utf8ToAnsi(platform::LastFileError());
  SessionLog(0, kFoldersFileName + " could not be written: " + reason);
  if (tellUser)
    Box(GetMsgText("msgError"), GetMsgText("msgFoldersNotSaved") + " " + reason,
        platform::kBoxOk | platform::kBoxIconError);
  return false;
}

// popupOn_ decides whether the context menu opens at all; folderEntries shows or hides Delete and
// Rename.
void MessagesTab::SetPopup(bool on, bool folderEntries) {
  popupOn_ = on;
  pmDelete->setVisible(folderEntries);
  pmRename->setVisible(folderEntries);
}

void MessagesTab::ShowTreeContextMenu(const QPoint& pos) {
  // The menu acts on the selected node, whatever lies under the mouse.
  if (popupOn_) PopupMenuFolder->popup(twMainSelection->viewport()->mapToGlobal(pos));
}

void MessagesTab::twMainSelectionChange() {
  // A screen reader selects a folder without moving the current item: the
  // selection leads, so the list and the folder commands follow it.
  const QList<QTreeWidgetItem*> selected = twMainSelection->selectedItems();
  if (!selected.isEmpty() && selected.first() != twMainSelection->currentItem())
    twMainSelection->setCurrentItem(selected.first(), 0, QItemSelectionModel::NoUpdate);
  // No node or the root: no menu, and the list keeps its previous rows. Fixed folders before
  // kFoldersNode are listed with no menu. kFoldersNode itself offers only New, and any node after
  // it offers all three entries.
  const int index = twMainSelection->AbsoluteIndex(twMainSelection->currentItem());
  if (index < 0 || index == kRootNode) {
    SetPopup(false, false);
    return;
  }
  if (index < kFoldersNode) {
    SetPopup(false, false);
  } else {
    SetPopup(true, index > kFoldersNode);
  }
  ListMessages(FolderKeyAt(twMainSelection->Nodes(), static_cast<size_t>(index)));
}

void MessagesTab::SetRow(QTreeWidgetItem* row, const TMessageType& record) {
  SetListRow(row, MessageRowTexts(record), record.ID);
  SetRowState(row, RowState(record));
}

// The list is cleared and the key recorded before the wait, so changes reported meanwhile go
// through the new folder's key. Each call takes a new number from listings_, and a later call
// during the wait makes this one drop its rows.
void MessagesTab::ListMessages(const std::string& folderKey) {
  SetListColumns(lvMessages, MessageListCaptions());
  lvMessages->clear();
  listedKey_ = folderKey;
  const unsigned listing = ++listings_;
  // The lambda holds folderKey by reference, which holds only because ListFolder calls it before
  // this method returns. Reports are fetched only when DeliveryReportsWanted agrees for this
  // folder, given whether a send is going on, and the hook exists; otherwise the page is empty.
  const auto reportPage = [this, &folderKey] {
    const bool sending = (hooks.sending && hooks.sending()) || OutboxPassRunning();
    const bool wanted = DeliveryReportsWanted(folderKey, sending) && hooks.deliveryReports;
    return wanted ? hooks.deliveryReports() : std::string();
  };
  const std::vector<TMessageType> records = ListFolder(folderKey, Filter(), reportPage, NowStamp());
  // The page is awaited with events flowing: when the user chose another
  // folder meanwhile, the list is that folder's, and these rows (their
  // reports stored all the same) are not added to it.
  if (listing != listings_) return;
  // Rows are built detached and added in one call, and the first becomes current.
  QList<QTreeWidgetItem*> rows;
  rows.reserve(static_cast<qsizetype>(records.size()));
  for (const TMessageType& record : records) {
    auto* row = new QTreeWidgetItem;
    SetRow(row, record);
    rows.append(row);
  }
  lvMessages->addTopLevelItems(rows);
  if (!rows.isEmpty()) lvMessages->setCurrentItem(rows.front());
  UpdateMsgCount(static_cast<int>(rows.size()));
  lvMessagesChange();
}

// The text is built from the count and the filter in force.
void MessagesTab::UpdateMsgCount(int count) { sbPanel->setText(AnsiToQString(MessageCountText(count, Filter()))); }

QTreeWidgetItem* MessagesTab::FindRow(const std::string& id) const {
  for (int i = 0; i < lvMessages->topLevelItemCount(); ++i)
    if (RowMessageId(lvMessages->topLevelItem(i)) == id) return lvMessages->topLevelItem(i);
  return nullptr;
}

// A shown row gets its new state, and its receipt only when one is given. It is removed when the
// message now lies in another folder. A message not shown is added only if the listed folder is
// its folder, its record still says so, and it passes the filter.
void MessagesTab::ShowMsgChangeInList(const std::string& id, int state, const std::string& folder,
                                      const std::string& receipt) {
  if (QTreeWidgetItem* row = FindRow(id)) {
    row->setText(2, AnsiToQString(StateText(state)));
    SetRowState(row, state);
    if (!receipt.empty()) row->setText(3, AnsiToQString(receipt));
    if (folder != listedKey_) {
      delete row;
      UpdateMsgCount(lvMessages->topLevelItemCount());
    }
    lvMessagesChange();
    return;
  }
  if (listedKey_.empty() || folder != listedKey_) return;
  TMessageType record;
  if (!ReadListedMessage(id, record) || record.Folder != folder) return;
  // Running the one record through the folder reader applies the same filter as a full listing.
  if (ReadFolderMessages({record}, folder, Filter()).empty()) return;
  // The new row goes at the end, whatever the column sort.
  auto* row = new QTreeWidgetItem(lvMessages);
  SetRow(row, record);
  UpdateMsgCount(lvMessages->topLevelItemCount());
  lvMessages->scrollToItem(row);
}

void MessagesTab::pmNewClick() {
  QTreeWidgetItem* node = twMainSelection->currentItem();
  const int index = twMainSelection->AbsoluteIndex(node);
  // Only kFoldersNode and the nodes after it can take subfolders.
  if (index < kFoldersNode) return;
  const std::vector<FolderNode> nodes = twMainSelection->Nodes();
  std::vector<std::string> texts;
  for (const FolderNode& n : nodes) texts.push_back(n.text);
  const std::string name = NewFolderName(texts);
  // The check uses the child's future key, the parent key plus the name plus "/". With parent key
  // "A/" and name "B", that is "A/B/".
  if (!FolderKeyFits(FolderKeyAt(nodes, static_cast<size_t>(index)) + name + "/")) {
    Box(GetMsgText("msgError"), GetMsgText("msgFolderNameTooLong"), platform::kBoxOk | platform::kBoxIconError);
    return;
  }
  auto* child = new QTreeWidgetItem(node);
  child->setText(0, AnsiToQString(name));
  // The images come from the child's own depth-first position, found after it is inserted.
  twMainSelection->SetNodeImages(child, twMainSelection->AbsoluteIndex(child));
  node->setExpanded(true);
  // A folder the tree's file does not hold would be gone at the next start.
  if (!SaveTree(true)) delete child;
}

// Counts are taken before asking, so the question names how many messages go and how many being
// sent stay. The store is changed first; on any failure the node stays.
void MessagesTab::pmDeleteClick() {
  QTreeWidgetItem* node = twMainSelection->currentItem();
  const int index = twMainSelection->AbsoluteIndex(node);
  if (index <= kFoldersNode) return;
  const std::string key = FolderKeyAt(twMainSelection->Nodes(), static_cast<size_t>(index));
  const FolderTreeCount count = CountFolderTreeMessages(key);
  std::string text = GetMsgText("m001") + QStringToAnsi(node->text(0)) + "]\n" +
                     GetMsgText("msgFolderMessagesDeleted") + " " + std::to_string(count.deleted);
  if (count.sending > 0) text += "\n" + GetMsgText("msgFolderMessagesKept") + " " + std::to_string(count.sending);
  if (Box(GetMsgText("m002"), text, platform::kBoxOkCancel | platform::kBoxIconWarning) != platform::kIdOk) return;
  const FolderChange change = DeleteMsgFolder(key);
  if (change.failed > 0) {
    Box(GetMsgText("msgError"), GetMsgText("msgFolderNotChanged"), platform::kBoxOk | platform::kBoxIconError);
    return;
  }
  if (change.skippedSending > 0) {
    SessionLog(0, key + ": " + std::to_string(change.skippedSending) +
                      " message(s) being sent were not deleted; the send files them under Sent or Failed");
    // A send that began after the question was not announced by it.
    if (change.skippedSending > count.sending)
      Box(kAppTitle, GetMsgText("msgFolderMessagesKept") + " " + std::to_string(change.skippedSending),
          platform::kBoxOk | platform::kBoxIconInformation);
  }
  QTreeWidgetItem* parentNode = node->parent();
  {
    const QSignalBlocker quiet(twMainSelection);
    // Deleting the node also deletes its subfolders. Blocking signals keeps the removal from
    // starting a listing; the one listing comes after the save.
    delete node;
    twMainSelection->setCurrentItem(parentNode);
  }
  SaveTree(true);
  twMainSelectionChange();
}

// The dialog gets the tree, the parent's key and SubFolderKeyTail. The new key is the parent key
// plus the chosen name plus "/". The node's text changes only after the store renamed the
// messages.
void MessagesTab::pmRenameClick() {
  QTreeWidgetItem* node = twMainSelection->currentItem();
  const int index = twMainSelection->AbsoluteIndex(node);
  if (index <= kFoldersNode) return;
  const std::vector<FolderNode> nodes = twMainSelection->Nodes();
  const size_t at = static_cast<size_t>(index);
  const std::string parentKey = FolderKeyAt(nodes, static_cast<size_t>(ParentOf(nodes, at)));
  fGetNewFolder->Prepare(nodes, parentKey, SubFolderKeyTail(nodes, at));
  if (fGetNewFolder->exec() != QDialog::Accepted) return;
  const std::string name = fGetNewFolder->Name();
  const std::string oldKey = FolderKeyAt(nodes, at);
  const std::string newKey = parentKey + name + "/";
  const FolderChange change = RenameMsgFolder(oldKey, newKey);
  if (change.failed > 0) {
    Box(GetMsgText("msgError"), GetMsgText("msgFolderNotChanged"), platform::kBoxOk | platform::kBoxIconError);
    return;
  }
  node->setText(0, AnsiToQString(name));
  // The rows on display keep their places: only their folder's key changed.
  if (InFolderTree(listedKey_, oldKey)) listedKey_ = newKey + listedKey_.substr(oldKey.size());
  SaveTree(true);
}

// Refuses empty space, every node up to kFailedNode, and the current folder, whose rows are the
// ones being dragged.
bool MessagesTab::twMainSelectionDragOver(QTreeWidgetItem* target) const {
  const int index = twMainSelection->AbsoluteIndex(target);
  // A key too long for the store (from an older tree file) would be cut,
  // and the moved messages listed by no folder.
  return target && index > kFailedNode && target != twMainSelection->currentItem() &&
         FolderKeyFits(FolderKeyAt(twMainSelection->Nodes(), static_cast<size_t>(index)));
}

// Gives the selection in list order rather than in the order the rows were selected.
std::vector<QTreeWidgetItem*> MessagesTab::SelectedRowsInOrder() const {
  std::vector<QTreeWidgetItem*> rows;
  for (int i = 0; i < lvMessages->topLevelItemCount(); ++i)
    if (lvMessages->topLevelItem(i)->isSelected()) rows.push_back(lvMessages->topLevelItem(i));
  return rows;
}

// The position is the last removed row's index at the moment it was removed. The row before it
// becomes current, within the rows left. With position 5 and three rows left, clamp(4, 0, 2)
// selects row 2.
void MessagesTab::SelectAfterRemoval(int lastRemovedPosition) {
  const int count = lvMessages->topLevelItemCount();
  if (count == 0) return;
  const int next = std::clamp(lastRemovedPosition - 1, 0, count - 1);
  lvMessages->setCurrentItem(lvMessages->topLevelItem(next));
}

// The rows come from the current selection, not from the drag data. Only rows whose IDs the store
// reports as moved are removed, and only when the target is not the listed folder.
void MessagesTab::twMainSelectionDragDrop(QTreeWidgetItem* target) {
  if (!twMainSelectionDragOver(target)) return;
  const std::string key = FolderKeyAt(twMainSelection->Nodes(), static_cast<size_t>(twMainSelection->AbsoluteIndex(target)));
  const std::vector<QTreeWidgetItem*> rows = SelectedRowsInOrder();
  if (rows.empty()) return;
  std::vector<std::string> ids;
  for (QTreeWidgetItem* row : rows) ids.push_back(RowMessageId(row));
  const MoveOutcome outcome = MoveMessages(ids, key);
  const std::set<std::string> moved(outcome.moved.begin(), outcome.moved.end());
  int lastRemoved = -1;
  if (key != listedKey_) {
    // Repaints are held off while the rows are deleted one by one.
    lvMessages->setUpdatesEnabled(false);
    for (QTreeWidgetItem* row : rows) {
      if (!moved.count(RowMessageId(row))) continue;
      lastRemoved = lvMessages->indexOfTopLevelItem(row);
      delete row;
    }
    lvMessages->setUpdatesEnabled(true);
  }
  // An unreadable record is reported in preference to a write failure.
  if (!outcome.unreadable.empty())
    Box(GetMsgText("msgError"), GetMsgText("msgStoredMessageUnreadable") + " " + MessageDateCaption(outcome.unreadable),
        platform::kBoxOk | platform::kBoxIconError);
  else if (outcome.writeFailed)
    Box(GetMsgText("msgError"), GetMsgText("msgMessagesNotChanged"), platform::kBoxOk | platform::kBoxIconError);
  if (lastRemoved >= 0) SelectAfterRemoval(lastRemoved);
  UpdateMsgCount(lvMessages->topLevelItemCount());
}

void MessagesTab::lvMessagesChange() {
  const std::vector<QTreeWidgetItem*> rows = SelectedRowsInOrder();
  // Resubmit depends on how many rows are selected and the state of the first one in list order.
  bResubmit->setEnabled(ResubmitOffered(static_cast<int>(rows.size()), rows.empty() ? -1 : RowMessageState(rows.front())));
}

void MessagesTab::lvMessagesColumnClick(int column) {
  SortByColumnClick(lvMessages, signs_, kMessageSigns, column);
}

void MessagesTab::lvMessagesDblClick() {
  const std::vector<QTreeWidgetItem*> rows = SelectedRowsInOrder();
  if (rows.empty()) return;
  TMessageType record;
  // The record is read again from the store, because the row holds only its ID and state.
  if (!ReadMessageRecord(RowMessageId(rows.front()), record)) {
    Box(GetMsgText("msgError"), GetMsgText("msgStoredMessageUnreadable") + " " + RowText(rows.front(), 0),
        platform::kBoxOk | platform::kBoxIconError);
    return;
  }
  Box(GetMsgText("m147"), JoinMessageTextLines(GetMessageLines(record.ID, record.NbrMsgLines), "\n") + "\n",
      platform::kBoxOk);
}

// Delete is consumed here, so the list does nothing else with it.
bool MessagesTab::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lvMessages && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    bDeleteMessageClick();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void MessagesTab::bDeleteMessageClick() {
  const std::vector<QTreeWidgetItem*> rows = SelectedRowsInOrder();
  if (rows.empty()) {
    platform::Ui().Beep();
    return;
  }
  // The rows before the first one being sent, as the rows know their state.
  size_t stop = 0;
  while (stop < rows.size() && RowMessageState(rows[stop]) != msSending) ++stop;
  const auto refuseSending = [this] {
    Box(kAppTitle, GetMsgText("m171"), platform::kBoxOk | platform::kBoxIconWarning);
  };
  if (stop == 0) {
    refuseSending();
    return;
  }
  // The question covers the whole selection: a single row is named, and several get the general
  // question.
  const std::string question = rows.size() == 1 ? GetMsgText("m001") + RowText(rows.front(), 0) + "]"
                                                 : GetMsgText("m188");
  if (Box(GetMsgText("m002"), question, platform::kBoxOkCancel | platform::kBoxIconWarning) != platform::kIdOk)
    return;
  std::vector<std::string> ids;
  for (size_t i = 0; i < stop; ++i) ids.push_back(RowMessageId(rows[i]));
  const DeleteOutcome outcome = DeleteMessages(ids);
  const std::set<std::string> deleted(outcome.deleted.begin(), outcome.deleted.end());
  int lastRemoved = -1;
  lvMessages->setUpdatesEnabled(false);
  for (size_t i = 0; i < stop; ++i) {
    // Rows the store did not delete stay in the list.
    if (!deleted.count(RowMessageId(rows[i]))) continue;
    lastRemoved = lvMessages->indexOfTopLevelItem(rows[i]);
    delete rows[i];
  }
  lvMessages->setUpdatesEnabled(true);
  if (outcome.writeFailed) {
    Box(GetMsgText("msgError"), GetMsgText("msgMessagesNotChanged"), platform::kBoxOk | platform::kBoxIconError);
  } else if (stop < rows.size() || !outcome.sending.empty()) {
    refuseSending();
  }
  if (lastRemoved >= 0) SelectAfterRemoval(lastRemoved);
  UpdateMsgCount(lvMessages->topLevelItemCount());
}

void MessagesTab::bResubmitClick() {
  const std::vector<QTreeWidgetItem*> rows = SelectedRowsInOrder();
  if (rows.empty()) return;
  const std::string id = RowMessageId(rows.front());
  const std::string caption = RowText(rows.front(), 0);
  TMessageType record;
  if (!ReadMessageRecord(id, record)) {
    Box(GetMsgText("msgError"), GetMsgText("msgStoredMessageUnreadable") + " " + caption,
        platform::kBoxOk | platform::kBoxIconError);
    return;
  }
  const auto refuseSending = [&] {
    Box(kAppTitle, GetMsgText("msgResubmitSending"), platform::kBoxOk | platform::kBoxIconWarning);
  };
  // The sending check uses the stored record, not the row's state, which may be stale.
  if (record.Sent == msSending) {
    refuseSending();
    return;
  }
  // Yes hands the message to the main window and closes this window. No resubmits it here, and
  // Cancel does nothing. Without the edit hook, Yes does nothing.
  if (EditableInMainWindow(record.Type)) {
    const int answer = Box(GetMsgText("m002"), GetMsgText("m187"),
                           platform::kBoxYesNoCancel | platform::kBoxIconQuestion);
    if (answer == platform::kIdYes) {
      if (!hooks.editInMainWindow) return;
      hooks.editInMainWindow(record.Type, GetMessageLines(id, record.NbrMsgLines));
      window()->close();
      return;
    }
    if (answer != platform::kIdNo) return;
  } else if (Box(GetMsgText("m002"), GetMsgText("m156") + "[" + caption + "]",
                 platform::kBoxOkCancel | platform::kBoxIconQuestion) != platform::kIdOk) {
    return;
  }
  switch (ResubmitMessage(id)) {
    // The message now lies in the Outbox, so its row is removed unless the Outbox is the listed
    // folder.
    case ResubmitResult::Queued: ShowMsgChangeInList(id, msQueued, folders::kOutbox, ""); break;
    case ResubmitResult::Sending: refuseSending(); break;
    case ResubmitResult::Unreadable:
      Box(GetMsgText("msgError"), GetMsgText("msgStoredMessageUnreadable") + " " + caption,
          platform::kBoxOk | platform::kBoxIconError);
      break;
    case ResubmitResult::WriteFailed:
      Box(GetMsgText("msgError"), GetMsgText("msgMessagesNotChanged"), platform::kBoxOk | platform::kBoxIconError);
      break;
  }
}

void MessagesTab::bSynchronizeInboxClick() {
  // The Terminal tab (the next page) shows the dialogue with the phone.
  QTabWidget* tabs = nullptr;
  // Looks for the nearest tab widget among the ancestors. Without one, or on the last page, the
  // page is not switched.
  for (QWidget* w = parentWidget(); w && !tabs; w = w->parentWidget()) tabs = qobject_cast<QTabWidget*>(w);
  const int mine = tabs ? tabs->indexOf(this) : -1;
  if (mine >= 0 && mine + 1 < tabs->count()) tabs->setCurrentIndex(mine + 1);
  if (hooks.synchronizeInbox) hooks.synchronizeInbox();
  // Returns to this page after the hook returns, then relists to show what the sync brought in.
  if (mine >= 0) tabs->setCurrentIndex(mine);
  twMainSelectionChange();
}

void MessagesTab::bSetFilterClick() {
  // Copies the typed text into the filter in force and relists the selected folder with it.
  tbFilterSet->setText(tbFilter->text());
  twMainSelectionChange();
}
