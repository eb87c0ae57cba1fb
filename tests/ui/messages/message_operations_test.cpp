// Moving, deleting, resubmitting and showing messages: every operation takes
// the record's ID and state from the row's item data, stops at a record it
// cannot read or one being sent, and never writes a stale or empty record.
#include <QItemSelectionModel>
#include <QMimeData>
#include <memory>
#include <QDropEvent>

#include "engine/queue/outbox_store.h"
#include "tests/ui/messages/messages_fixture.h"
#include "ui/messages/message_actions.h"
#include "tests/ui/real_box.h"

namespace {

using platform::kIdCancel;
using platform::kIdNo;
using platform::kIdOk;
using platform::kIdYes;

// Sends a drag-move and, when it is accepted, a drop of message rows onto the
// tree at the node's place; true when the drop was accepted.
bool DropOn(FolderTreeView* tree, QTreeWidgetItem* node, const QByteArray& ids = "x\n") {
  QApplication::processEvents();  // laid out, so the node has its place
  const QPointF at = tree->visualItemRect(node).center();
  QMimeData data;
  data.setData(kMessageRowsMime, ids);
  QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(tree->viewport(), &enter);
  QDragMoveEvent move(at.toPoint(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(tree->viewport(), &move);
  if (!move.isAccepted()) return false;
  QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(tree->viewport(), &drop);
  return drop.isAccepted();
}

TEST_F(MessagesTabTest, DropIsRefusedOnTheRootTheFixedFoldersAndTheSelectedNode) {
  WriteUserFolders();
  const std::string id = Add("20261217100000", "Sent", msSent);
  Tab().resize(700, 400);
  Tab().show();
  SelectNode(kSentNode);
  SelectRows({id});
  for (int index : {kRootNode, kInboxNode, kOutboxNode, kSentNode, kFailedNode}) {
    EXPECT_FALSE(Tab().twMainSelectionDragOver(Node(index))) << index;
    EXPECT_FALSE(DropOn(Tab().twMainSelection, Node(index))) << index;
  }
  EXPECT_FALSE(Tab().twMainSelectionDragOver(nullptr));
  EXPECT_EQ(Stored(id).Folder, "Sent");
  SelectNode(6);
  EXPECT_FALSE(Tab().twMainSelectionDragOver(Node(6))) << "the selected node";
  EXPECT_TRUE(Tab().twMainSelectionDragOver(Node(kFoldersNode)));
}

TEST_F(MessagesTabTest, DropIsRefusedOnAFolderWhoseKeyTheStoreCannotHold) {
  // An older tree file may hold a path longer than a message's folder field:
  // a move there would cut the key and no folder would list the message.
  std::vector<FolderNode> nodes = BuiltInFolderNodes();
  nodes.push_back({2, std::string(237, 'a')});  // the longest that fits: 255
  nodes.push_back({2, std::string(238, 'b')});
  ASSERT_TRUE(SaveFolderTree(dir_->File("Folders.DB"), nodes));
  const std::string id = Add("20261217100000", "Sent", msSent);
  Tab();
  SelectRows({id});
  EXPECT_FALSE(Tab().twMainSelectionDragOver(Node(7)));
  Tab().twMainSelectionDragDrop(Node(7));
  EXPECT_EQ(Stored(id).Folder, "Sent");
  EXPECT_EQ(RowIds(), std::vector<std::string>{id});
  EXPECT_TRUE(Tab().twMainSelectionDragOver(Node(6)));
  Tab().twMainSelectionDragDrop(Node(6));
  EXPECT_EQ(Stored(id).Folder, "Messages/Folders/" + std::string(237, 'a') + "/");
}

TEST_F(MessagesTabTest, DroppedRowsMoveToTheFolderAndAQueuedOneIsStillSent) {
  WriteUserFolders();
  const std::string a = Add("20261217100000", "Outbox", msQueued);
  const std::string b = Add("20261217100001", "Outbox", msQueued);
  const std::string c = Add("20261217100002", "Outbox", msQueued);
  Tab().resize(700, 400);
  Tab().show();
  SelectNode(kOutboxNode);
  SelectRows({c, a});
  // What a drag of the selected rows carries: their IDs.
  QTreeWidget* list = Tab().lvMessages;
  std::unique_ptr<QMimeData> dragged(list->model()->mimeData(list->selectionModel()->selectedRows()));
  ASSERT_TRUE(dragged->hasFormat(kMessageRowsMime));
  const QByteArray ids = dragged->data(kMessageRowsMime);
  EXPECT_TRUE(ids == QByteArray::fromStdString(c + "\n" + a + "\n") || ids == QByteArray::fromStdString(a + "\n" + c + "\n"));
  ASSERT_TRUE(DropOn(Tab().twMainSelection, Node(8), ids));
  EXPECT_EQ(RowIds(), std::vector<std::string>{b});
  EXPECT_EQ(Count(), "1 entries");
  for (const std::string& id : {a, c}) {
    EXPECT_EQ(Stored(id).Folder, kQ1);
    EXPECT_EQ(Stored(id).Sent, msQueued);
  }
  // The Outbox pass goes by state, not folder: the moved records still go.
  EXPECT_EQ(Stored(b).Folder, "Outbox");
  ASSERT_EQ(DBDeleteRecord(fDB->DBMessages, b), DBResult::Done);
  EXPECT_TRUE(outbox_store::AnyQueued());
}

TEST_F(MessagesTabTest, MoveStopsAtARecordThatCannotBeReadAndWritesNothingForIt) {
  WriteUserFolders();
  const std::string a = Add("20261217100002", "Sent", msSent);
  const std::string gone = Add("20261217100001", "Sent", msSent);
  const std::string c = Add("20261217100000", "Sent", msSent);
  Tab();
  SelectRows({a, gone, c});
  ASSERT_EQ(DBDeleteRecord(fDB->DBMessages, gone), DBResult::Done);  // another process
  Tab().twMainSelectionDragDrop(Node(9));
  EXPECT_EQ(Stored(a).Folder, kHome);
  EXPECT_FALSE(Exists(gone)) << "nothing written under the missing ID";
  EXPECT_EQ(Stored(c).Folder, "Sent") << "the move stops at the unreadable record";
  EXPECT_EQ(RowIds(), (std::vector<std::string>{gone, c}));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].find("cannot be read"), std::string::npos);
  // With the first one unreadable the store file is not written at all.
  SelectRows({gone, c});
  const std::string before = StoreBytes();
  Tab().twMainSelectionDragDrop(Node(9));
  EXPECT_EQ(StoreBytes(), before);
}

TEST_F(MessagesTabTest, DeleteAsksOnceAndStopsAtASendingRowMidSelection) {
  const std::string a = Add("20261217100003", "Outbox", msQueued, {"a"});
  const std::string b = Add("20261217100002", "Outbox", msQueued, {"b"});
  const std::string sending = Add("20261217100001", "Outbox", msSending, {"s"});
  const std::string d = Add("20261217100000", "Outbox", msQueued, {"d"});
  Tab();
  SelectNode(kOutboxNode);
  SelectRows({a, b, sending, d});
  Tab().bDeleteMessageClick();
  EXPECT_FALSE(Exists(a));
  EXPECT_FALSE(Exists(b));
  EXPECT_TRUE(Exists(sending));
  EXPECT_TRUE(Exists(d)) << "the deletion stops at the row being sent";
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Do you really want to delete the selected entries?",
                                               "This message is being sent and cannot be deleted now."}));
  EXPECT_EQ(RowIds(), (std::vector<std::string>{sending, d}));
  EXPECT_EQ(Tab().lvMessages->currentItem(), Row(sending));
  EXPECT_EQ(Count(), "2 entries");
}

TEST_F(MessagesTabTest, DeleteGoesByTheRowsStateNotItsText) {
  const std::string sending = Add("20261217100000", "Outbox", msSending);
  const std::string queued = Add("20261217100001", "Outbox", msQueued);
  Tab();
  SelectNode(kOutboxNode);
  // A language file without the state texts shows no text at all.
  Row(sending)->setText(2, "");
  SelectRows({sending});
  Tab().bDeleteMessageClick();
  EXPECT_TRUE(Exists(sending));
  EXPECT_EQ(Boxes(), std::vector<std::string>{"This message is being sent and cannot be deleted now."});
  // A row still showing "Queued" whose record a pass has claimed meanwhile.
  ASSERT_TRUE(DBClaimMessage(queued, msQueued, msSending) == DBResult::Done);
  SelectRows({queued});
  Tab().bDeleteMessageClick();
  EXPECT_TRUE(Exists(queued));
  EXPECT_EQ(Boxes().back(), "This message is being sent and cannot be deleted now.");
}

TEST_F(MessagesTabTest, DeleteOfOneRowNamesItAndCancelKeepsIt) {
  const std::string id = Add("20261217100000", "Sent", msSent);
  Tab();
  Tab().lvMessages->clearSelection();
  Tab().bDeleteMessageClick();
  EXPECT_EQ(Beeps(), 1);
  SelectRows({id});
  ui_.boxAnswers = {kIdCancel};
  Tab().bDeleteMessageClick();
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Do you really want to delete [2026/12/17 10:00:00.000]"});
  EXPECT_TRUE(Exists(id));
  // The Delete key does the same.
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QCoreApplication::sendEvent(Tab().lvMessages, &del);
  EXPECT_FALSE(Exists(id));
  EXPECT_EQ(Count(), "0 entries");
}

TEST_F(MessagesTabTest, ResubmitIsOfferedBySentFailedOrConfirmedStateForOneRow) {
  struct Case {
    int state;
    bool offered;
  } cases[] = {{msQueued, false}, {msSending, false}, {msSent, true},
               {msFailed, true},  {msReceived, false}, {msConfirmed, true}};
  std::vector<std::string> ids;
  for (const Case& c : cases) ids.push_back(Add("20261217100000", "Outbox", c.state));
  Tab();
  SelectNode(kOutboxNode);
  for (size_t i = 0; i < ids.size(); ++i) {
    Row(ids[i])->setText(2, "Sent");  // the text never decides
    SelectRows({ids[i]});
    EXPECT_EQ(Tab().bResubmit->isEnabled(), cases[i].offered) << cases[i].state;
  }
  SelectRows({ids[2], ids[3]});
  EXPECT_FALSE(Tab().bResubmit->isEnabled());
}

TEST_F(MessagesTabTest, ResubmitQueuesAgainOrHandsTheTextToTheMainWindow) {
  const std::string text = Add("20261217100000", "Failed", msFailed, {"one", "two"}, "no network");
  const std::string picture = Add("20261217100001", "Failed", msFailed, {"00FF"}, "", mtPicture);
  int edits = 0;
  std::vector<std::string> editedLines;
  Tab().hooks.editInMainWindow = [&](int type, const std::vector<std::string>& lines) {
    ++edits;
    EXPECT_EQ(type, mtText);
    editedLines = lines;
  };
  SelectNode(kFailedNode);
  // Text, Yes: to the main window, the record unchanged.
  SelectRows({text});
  ui_.boxAnswers = {kIdYes};
  Tab().bResubmitClick();
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(editedLines, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(Stored(text).Sent, msFailed);
  // Cancel: nothing.
  ui_.boxAnswers = {kIdCancel};
  Tab().bResubmitClick();
  EXPECT_EQ(Stored(text).Sent, msFailed);
  // No: queued again unchanged, with its ID, lines and result text; the row leaves Failed.
  ui_.boxAnswers = {kIdNo};
  Tab().bResubmitClick();
  const TMessageType queued = Stored(text);
  EXPECT_EQ(queued.Sent, msQueued);
  EXPECT_EQ(queued.Folder, "Outbox");
  EXPECT_EQ(queued.Receipt, "no network");
  EXPECT_EQ(GetMessageLines(text, 2), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(Row(text), nullptr);
  // A picture asks OK/Cancel with its caption.
  SelectRows({picture});
  Tab().bResubmitClick();
  EXPECT_EQ(Boxes().back(), "Send this message again? [2026/12/17 10:00:01.000]");
  EXPECT_EQ(Stored(picture).Sent, msQueued);
}

TEST_F(MessagesTabTest, ResubmitRefusesARecordBeingSentOrGone) {
  const std::string id = Add("20261217100000", "Sent", msSent);
  const std::string gone = Add("20261217100001", "Sent", msSent);
  Tab();
  ASSERT_TRUE(DBClaimMessage(id, msSent, msSending) == DBResult::Done);  // the row still says Sent
  SelectRows({id});
  Tab().bResubmitClick();
  EXPECT_EQ(Stored(id).Sent, msSending);
  EXPECT_EQ(Stored(id).Folder, "Sent");
  EXPECT_EQ(Boxes(), std::vector<std::string>{"This message is being sent right now and cannot be sent again yet."});
  SelectRows({gone});
  ASSERT_EQ(DBDeleteRecord(fDB->DBMessages, gone), DBResult::Done);
  const std::string before = StoreBytes();
  Tab().bResubmitClick();
  EXPECT_FALSE(Exists(gone)) << "no record written under its ID";
  EXPECT_EQ(StoreBytes(), before);
  EXPECT_NE(Boxes().back().find("cannot be read"), std::string::npos);
}

TEST_F(MessagesTabTest, DoubleClickShowsEveryLine) {
  const std::string id = Add("20261217100000", "Sent", msSent, {"first", "second", "third"});
  Tab();
  SelectRows({id});
  Tab().lvMessagesDblClick();
  ASSERT_EQ(ui_.calls.size(), 1u);
  EXPECT_EQ(ui_.calls[0].caption, "Message");
  EXPECT_EQ(ui_.calls[0].text, "first\nsecond\nthird\n");
}

TEST_F(MessagesTabTest, ADoubleClickShowsTheTextAsWrittenNotAsMarkup) {
  const std::string text = "Meet <i>now</i>, price 1<2 for you";
  const std::string id = Add("20261217100000", "Sent", msSent, {text});
  QTreeWidgetItem* row = Row(id);
  ASSERT_NE(row, nullptr);
  SelectRows({id});
  // The real box the list's double-click signal opens.
  const ShownBox box = CatchRealBox([&] { emit Tab().lvMessages->itemDoubleClicked(row, 0); });
  ASSERT_TRUE(box.shown);
  EXPECT_EQ(box.format, Qt::PlainText);
  EXPECT_EQ(box.text, text + "\n");
}

TEST_F(MessagesTabTest, RenameCarriesSubFoldersAndTheirMessagesAlong) {
  WriteUserFolders();
  const std::string work = Add("20261217100000", kWork, msSent);
  const std::string q1 = Add("20261217100001", kQ1, msSent);
  const std::string home = Add("20261217100002", kHome, msSent);
  Tab();
  SelectNode(6);
  AnswerNameDialog(Tab().fGetNewFolder, {"Jobs"});
  Tab().pmRenameClick();
  EXPECT_EQ(Stored(work).Folder, "Messages/Folders/Jobs/");
  EXPECT_EQ(Stored(q1).Folder, "Messages/Folders/Jobs/2026/Q1/");
  EXPECT_EQ(Stored(home).Folder, kHome);
  EXPECT_EQ(platform::QStringToAnsi(Node(6)->text(0)), "Jobs");
  EXPECT_EQ(FolderKeyAt(LoadFolderTree(dir_->File("Folders.DB")), 8), "Messages/Folders/Jobs/2026/Q1/");
  EXPECT_EQ(RowIds(), std::vector<std::string>{work});
  EXPECT_EQ(Tab().ListedKey(), "Messages/Folders/Jobs/");
}

TEST_F(MessagesTabTest, DeleteFolderCountsItsTreeAndSkipsRecordsBeingSent) {
  WriteUserFolders();
  const std::string work = Add("20261217100000", kWork, msSent);
  const std::string q1 = Add("20261217100001", kQ1, msQueued);
  const std::string sending = Add("20261217100002", kQ1, msSending);
  const std::string home = Add("20261217100003", kHome, msSent);
  Tab();
  SelectNode(6);
  ui_.boxAnswers = {kIdCancel};
  Tab().pmDeleteClick();
  EXPECT_EQ(Boxes().back(),
            "Do you really want to delete [Work]\nMessages in it and its sub-folders that are deleted with it: 2\n" +
                GetMsgText("msgFolderMessagesKept") + " 1");
  EXPECT_TRUE(Exists(work));
  EXPECT_EQ(Tab().twMainSelection->Nodes().size(), 10u);
  ui_.calls.clear();
  Tab().pmDeleteClick();
  EXPECT_EQ(Boxes().size(), 1u) << "the question said what is kept";
  EXPECT_FALSE(Exists(work));
  EXPECT_FALSE(Exists(q1));
  EXPECT_TRUE(Exists(sending));
  EXPECT_TRUE(Exists(home));
  const std::vector<FolderNode> nodes = LoadFolderTree(dir_->File("Folders.DB"));
  ASSERT_EQ(nodes.size(), 7u);
  EXPECT_EQ(nodes[6].text, "Home");
  EXPECT_EQ(Tab().ListedKey(), "Messages/Folders/");
}

}  // namespace

namespace {

// A TAB within a folder's name, which earlier versions let in: the folder
// lists what is dropped into it at once, and after the next start too (no
// second node, nothing moved to "Unfiled"); an older record that holds the
// TAB in its folder field is listed there as well.
TEST_F(MessagesTabTest, AFolderWhoseNameHoldsATabListsWhatIsDroppedIntoIt) {
  ASSERT_TRUE(platform::ReplaceFileAtomically(
      dir_->File("Folders.DB"), "Messages\r\n\tInbox\r\n\tOutbox\r\n\tSent\r\n\tFailed\r\n\tFolders\r\n\t\tMy\tWork\r\n"));
  const std::string older = Add("20261217100000", "Sent", msSent);
  std::string bytes = StoreBytes();
  ASSERT_NE(bytes.find("Folder=Sent"), std::string::npos);
  bytes.replace(bytes.find("Folder=Sent"), 11, "Folder=Messages/Folders/My\tWork/");
  ASSERT_TRUE(platform::ReplaceFileAtomically(fDB->DBMessages.FileName(), bytes));
  const std::string dropped = Add("20261217100001", "Sent", msSent);
  Tab().resize(700, 400);
  Tab().show();
  SelectNode(kSentNode);
  SelectRows({dropped});
  ASSERT_TRUE(DropOn(Tab().twMainSelection, Node(6)));
  SelectNode(6);
  EXPECT_EQ(RowIds(), (std::vector<std::string>{dropped, older}));

  // The next start: the same folder, the same two messages.
  tab_.reset();
  SelectNode(6);
  EXPECT_EQ(RowIds(), (std::vector<std::string>{dropped, older}));
  EXPECT_EQ(Tab().twMainSelection->Nodes().size(), 7u);
}

}  // namespace
