// Listing a folder: the rows of exactly its key, newest first, the filter
// on the first line only, the count line, captions from the ID, the fixed
// folders by position, and the delivery reports merged into Sent.
#include <QAction>
#include <QLineEdit>
#include <QTest>

#include "common/text_helpers.h"
#include "engine/queue/pass_lock.h"
#include "tests/ui/messages/messages_fixture.h"
#include "ui/controls/input_controls.h"
#include "ui/messages/folder_listing.h"
#include "ui/messages/message_rows.h"

namespace {

using platform::QStringToAnsi;

// A 17-digit ID is read as year, month, day, hour, minute, second and milliseconds, so
// "20261217103005999" becomes "2026/12/17 10:30:05.999"; a string of another length comes back as
// it is.
TEST(MessageRows, DateCaptionFromTheId) {
  EXPECT_EQ(MessageDateCaption("20261217103005000"), "2026/12/17 10:30:05.000");
  EXPECT_EQ(MessageDateCaption("20261217103005999"), "2026/12/17 10:30:05.999");
  EXPECT_EQ(MessageDateCaption("2026"), "2026");  // not an ID: shown as it is
}

// The name is "New" unless a given name equals it exactly, and then counts on past the highest
// taken suffix, as with "New(2)" giving "New(3)"; "new" and "NEW" differ in letter case, so they
// don't block "New".
TEST(MessageRows, NewFolderNamesCountOnAndCaseCounts) {
  EXPECT_EQ(NewFolderName({"Messages", "Folders"}), "New");
  EXPECT_EQ(NewFolderName({"Messages", "New"}), "New(1)");
  EXPECT_EQ(NewFolderName({"New", "New(1)", "New(2)"}), "New(3)");
  EXPECT_EQ(NewFolderName({"new", "NEW"}), "New");
}

// Only rows whose key is exactly "Sent" are listed. The "Inbox" row and the "Messages/Folders/"
// row stay out, and the first call of Tab() lists Sent without any selection.
TEST_F(MessagesTabTest, SentIsListedNewestFirstWithCaptionsAndCount) {
  const std::string older = Add("20261217090000", "Sent", msSent, {"first"}, "ok");
  const std::string newer = Add("20261217100000", "Sent", msSent, {"second"});
  // This row shares its second with the one above. Its ID ends in 001, so it sorts above that row,
  // and its caption shows ".001".
  const std::string sameSecond = Add("20261217100000", "Sent", msSent, {"third"});
  Add("20261217110000", "Inbox", msReceived);
  Add("20261217120000", "Messages/Folders/", msSent);
  Tab();
  EXPECT_EQ(Tab().ListedKey(), "Sent");
  EXPECT_EQ(Tab().twMainSelection->currentItem(), Node(kSentNode));
  // The newest ID comes first, and the first row becomes the current item.
  EXPECT_EQ(RowIds(), (std::vector<std::string>{sameSecond, newer, older}));
  QTreeWidgetItem* first = Tab().lvMessages->topLevelItem(0);
  EXPECT_EQ(Tab().lvMessages->currentItem(), first);
  EXPECT_EQ(RowText(first, 0), "2026/12/17 10:00:00.001");
  EXPECT_EQ(RowText(first, 1), "Ann");
  EXPECT_EQ(RowText(first, 2), "Sent");
  EXPECT_EQ(RowText(first, 4), "third");
  EXPECT_EQ(RowText(Row(older), 3), "ok");
  EXPECT_EQ(QStringToAnsi(Tab().lvMessages->headerItem()->text(0)), "Date            ");
  // Column 4 holds the message text. Column 5 is kept at width zero, so it never takes room.
  EXPECT_EQ(Tab().lvMessages->columnWidth(4), 8 * 160);
  EXPECT_EQ(Tab().lvMessages->columnWidth(5), 0);
  EXPECT_EQ(Count(), "3 entries");
}

// Each stored state has its own caption, and msConfirmed shows as "Delivered". A picture row shows
// "(image)" in place of its first line, and a WAP download row shows its path.
TEST_F(MessagesTabTest, PicturesShowTheImageTextAndEveryStateItsText) {
  struct Case {
    int state;
    const char* text;
  } cases[] = {{msQueued, "Queued"}, {msSending, "Sending"}, {msSent, "Sent"},
               {msFailed, "Failed"}, {msReceived, "Received"}, {msConfirmed, "Delivered"}};
  std::vector<std::string> ids;
  // All six rows share one timestamp, so their IDs differ only in the millisecond suffix.
  for (const Case& c : cases) ids.push_back(Add("20261217100000", "Outbox", c.state, {"text"}));
  const std::string picture = Add("20261217110000", "Outbox", msQueued, {"00FF00"}, "", mtPicture);
  const std::string wap = Add("20261217110001", "Outbox", msQueued, {"/home/ann/tune.mid"}, "", mtWAPDownload);
  Tab();
  SelectNode(kOutboxNode);
  for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(RowText(Row(ids[i]), 2), cases[i].text);
  EXPECT_EQ(RowText(Row(picture), 4), "(image)");
  EXPECT_EQ(RowText(Row(wap), 4), "/home/ann/tune.mid");
}

// "noon" matches "Meeting at NOON" regardless of case. The second message has "noon" only on its
// second line, so it is left out.
TEST_F(MessagesTabTest, FilterLooksAtTheFirstLineIgnoringCaseAndShowsInTheCount) {
  const std::string hit = Add("20261217100000", "Sent", msSent, {"Meeting at NOON", "x"});
  Add("20261217100001", "Sent", msSent, {"nothing", "noon only here"});
  Tab();
  Tab().tbFilter->setText("noon");
  Tab().bSetFilter->click();
  EXPECT_EQ(RowIds(), std::vector<std::string>{hit});
  EXPECT_EQ(Count(), "1 entries   [Filter: noon]");
  // The filter holds for every folder listed.
  SelectNode(kInboxNode);
  // Inbox has no matching row, yet the count line still names the filter because the filter is
  // kept across folders.
  EXPECT_EQ(Count(), "0 entries   [Filter: noon]");
  // Typed but not set: nothing changes; Enter sets it; an empty one removes it.
  Tab().tbFilter->setText("");
  SelectNode(kSentNode);
  EXPECT_EQ(RowIds().size(), 1u);
  emit Tab().tbFilter->returnPressed();
  EXPECT_EQ(RowIds().size(), 2u);
  EXPECT_EQ(Count(), "2 entries");
}

// The keys are compared with letter case, so "messages/folders/work/" doesn't match kWork. It gets
// filed under the stray folder at node 10, which follows the six built-in nodes and the four user
// nodes.
TEST_F(MessagesTabTest, UserFoldersListTheirTreePathAndTheRootKeepsTheList) {
  WriteUserFolders();
  const std::string work = Add("20261217100000", kWork, msSent);
  const std::string q1 = Add("20261217100001", kQ1, msSent);
  const std::string folders = Add("20261217100002", "Messages/Folders/", msSent);
  const std::string lower = Add("20261217100003", "messages/folders/work/", msSent);  // letter case counts
  Tab();
  // The key no node gives is filed where a folder of its own shows it.
  ASSERT_EQ(Tab().twMainSelection->Nodes().size(), 11u);
  SelectNode(10);
  EXPECT_EQ(RowIds(), std::vector<std::string>{lower});
  // Node 6 is Work, 7 is 2026 and 8 is Q1. Each node lists only its own key and not the keys of
  // its child nodes.
  SelectNode(6);
  EXPECT_EQ(RowIds(), std::vector<std::string>{work});
  EXPECT_TRUE(Tab().FolderPopupOn());
  SelectNode(8);
  EXPECT_EQ(RowIds(), std::vector<std::string>{q1});
  SelectNode(kFoldersNode);
  EXPECT_EQ(RowIds(), std::vector<std::string>{folders});
  EXPECT_TRUE(Tab().FolderPopupOn());
  // Selecting the root keeps the previous listing in place and only turns the folder popup off.
  SelectNode(kRootNode);
  EXPECT_EQ(RowIds(), std::vector<std::string>{folders});
  EXPECT_FALSE(Tab().FolderPopupOn());
  SelectNode(kFailedNode);
  EXPECT_FALSE(Tab().FolderPopupOn());
}

// A screen reader selects a folder through the selection alone; the list
// and the current item follow it.
TEST_F(MessagesTabTest, ASelectionWithoutCurrentItemListsTheSelectedFolder) {
  // A screen reader changes only the selection, so this test drives the selection without setting
  // the current item. The listing and the current item must still follow the selection alone.
  Add("20261217090000", "Sent", msSent);
  const std::string failed = Add("20261217100000", "Failed", msFailed);
  Tab();
  ASSERT_EQ(Tab().twMainSelection->currentItem(), Node(kSentNode));
  Tab().twMainSelection->clearSelection();
  Node(kFailedNode)->setSelected(true);
  EXPECT_EQ(Tab().ListedKey(), "Failed");
  EXPECT_EQ(RowIds(), std::vector<std::string>{failed});
  EXPECT_EQ(Tab().twMainSelection->currentItem(), Node(kFailedNode));
}

// On the Folders node the popup hides Delete and Rename. A user folder such as node 6 shows both.
TEST_F(MessagesTabTest, FolderPopupOffersRenameAndDeleteOnlyForUserFolders) {
  WriteUserFolders();
  Tab();
  SelectNode(kFoldersNode);
  EXPECT_TRUE(Tab().FolderPopupOn());
  EXPECT_FALSE(Tab().pmDelete->isVisible());
  EXPECT_FALSE(Tab().pmRename->isVisible());
  SelectNode(6);
  EXPECT_TRUE(Tab().pmDelete->isVisible());
  EXPECT_TRUE(Tab().pmRename->isVisible());
}

// The tree file gives fixed folders German texts. Keys are still chosen by position, so the node
// at position 3 ("Gesendet") lists key "Sent". The user folder "Sent" gets the key built from its
// path, "Post/Ordner/Sent/".
TEST_F(MessagesTabTest, PositionsNotTextsDecideWhichNodesListTheFixedFolders) {
  ASSERT_TRUE(platform::ReplaceFileAtomically(
      dir_->File("Folders.DB"), "Post\r\n\tEingang\r\n\tAusgang\r\n\tGesendet\r\n\tFehler\r\n\tOrdner\r\n\t\tSent\r\n"));
  const std::string sent = Add("20261217100000", "Sent", msSent);
  const std::string mine = Add("20261217100001", "Post/Ordner/Sent/", msSent);
  Tab();
  EXPECT_EQ(RowIds(), std::vector<std::string>{sent});  // "Gesendet" at position 3
  SelectNode(6);
  EXPECT_EQ(RowIds(), std::vector<std::string>{mine});
}

// Depth jumps from 1 to 3 in this file. The built-in six-node tree is used instead, Sent is still
// listed, and the original bytes are kept in Folders.DB.ERR.
TEST_F(MessagesTabTest, DamagedFoldersFileGivesTheBuiltInTreeAndIsKept) {
  const std::string damaged = "Messages\r\n\tInbox\r\n\t\t\tDeep\r\n";
  ASSERT_TRUE(platform::ReplaceFileAtomically(dir_->File("Folders.DB"), damaged));
  Tab();
  EXPECT_EQ(Tab().twMainSelection->Nodes().size(), 6u);
  EXPECT_EQ(Tab().ListedKey(), "Sent");
  EXPECT_EQ(dir_->Read("Folders.DB.ERR"), damaged);
}

TEST_F(MessagesTabTest, FoldersTheStoreNamesComeBackWhenTheTreeFileIsLost) {
  // Folders.DB lost (or older than the store): every folder a message is
  // filed under gets its node again, each once, and the tree is kept.
  const std::string work = Add("20261217100000", kWork, msSent);
  const std::string q1 = Add("20261217100001", kQ1, msSent);
  const std::string q1b = Add("20261217100002", kQ1, msSent);
  const std::string home = Add("20261217100003", kHome, msSent);
  const std::string elsewhere = Add("20261217100004", "Elsewhere/Old/", msSent);  // no place in this tree
  const std::string lead = Add("20261217100005", "Messages/Folders/ lead/", msSent);  // no line could give it
  Tab();
  // The nodes come out as Home (6), Work (7), 2026 (8) and Q1 (9), followed by the stray folder
  // (10). Work gets its node even though only its child path is used.
  std::vector<FolderNode> expected = BuiltInFolderNodes();
  for (const FolderNode& n : std::vector<FolderNode>{{2, "Home"}, {2, "Work"}, {3, "2026"}, {4, "Q1"},
                                                     {2, GetMsgText("msgStrayFolder")}})
    expected.push_back(n);
  const std::vector<FolderNode> nodes = Tab().twMainSelection->Nodes();
  ASSERT_EQ(nodes.size(), expected.size());
  for (size_t i = 0; i < nodes.size(); ++i) {
    EXPECT_EQ(nodes[i].depth, expected[i].depth) << i;
    EXPECT_EQ(nodes[i].text, expected[i].text) << i;
  }
  SelectNode(9);
  EXPECT_EQ(RowIds(), (std::vector<std::string>{q1b, q1}));
  SelectNode(6);
  EXPECT_EQ(RowIds(), std::vector<std::string>{home});
  // The keys no node could give are listed by a folder of their own.
  SelectNode(10);
  // "Elsewhere/Old/" lies outside the root, and "Messages/Folders/ lead/" starts its name with a
  // space. Both are listed by the stray folder, newest first.
  EXPECT_EQ(RowIds(), (std::vector<std::string>{lead, elsewhere}));
  // The rebuilt tree is written back, so a second start finds every key already covered and adds
  // no node.
  EXPECT_EQ(dir_->Read("Folders.DB"), FolderTreeText(nodes));
  // A tree that has them already gains nothing.
  tab_.reset();
  Tab();
  EXPECT_EQ(Tab().twMainSelection->Nodes().size(), expected.size());
}

TEST_F(MessagesTabTest, AFoldersFileSavedAsUtf8WithAByteOrderMarkKeepsItsFolders) {
  // "B\xFCro" (u-umlaut) written as UTF-8, as an editor saves it.
  ASSERT_TRUE(platform::ReplaceFileAtomically(
      dir_->File("Folders.DB"), "\xEF\xBB\xBFMessages\r\n\tInbox\r\n\tOutbox\r\n\tSent\r\n\tFailed\r\n\tFolders\r\n"
                                "\t\tWork\r\n\t\tB\xC3\xBCro\r\n"));
  const std::string work = Add("20261217100000", kWork, msSent);
  const std::string office = Add("20261217100001", "Messages/Folders/B\xFCro/", msSent);
  Tab();
  const std::vector<FolderNode> nodes = Tab().twMainSelection->Nodes();
  ASSERT_EQ(nodes.size(), 8u);
  EXPECT_EQ(nodes[0].text, "Messages");
  EXPECT_EQ(nodes[7].text, "B\xFCro");
  SelectNode(6);
  EXPECT_EQ(RowIds(), std::vector<std::string>{work});
  SelectNode(7);
  EXPECT_EQ(RowIds(), std::vector<std::string>{office});
  // A message dropped there gets the key the others have.
  const std::string dropped = Add("20261217100002", "Sent", msSent);
  SelectNode(kSentNode);
  SelectRows({dropped});
  // A dropped message takes node 6's key, which must equal kWork exactly.
  Tab().twMainSelectionDragDrop(Node(6));
  EXPECT_EQ(Stored(dropped).Folder, kWork);
}

TEST_F(MessagesTabTest, MessagesUnderKeysNoNodeGivesAreFiledWhereAFolderShowsThem) {
  struct Case {
    const char* folder;
  } cases[] = {{"inbox"}, {"Garbage"}, {"Messages/Other/"}, {""}, {"Messages/"}};
  std::vector<std::string> ids;
  int second = 0;
  // The IDs are built from seconds "10" to "14", so each row has its own 14-digit stamp.
  for (const Case& c : cases) ids.push_back(Add("202612171000" + std::to_string(10 + second++), c.folder, msSent));
  const std::string inbox = Add("20261217110000", "Inbox", msReceived);
  Tab();
  const std::vector<FolderNode> nodes = Tab().twMainSelection->Nodes();
  ASSERT_EQ(nodes.size(), 7u);
  EXPECT_EQ(nodes[6].depth, 2);
  EXPECT_EQ(nodes[6].text, GetMsgText("msgStrayFolder"));
  const std::string key = "Messages/Folders/" + GetMsgText("msgStrayFolder") + "/";
  for (const std::string& id : ids) EXPECT_EQ(Stored(id).Folder, key) << id;
  // "Inbox" matches a fixed folder exactly, so it is left alone.
  EXPECT_EQ(Stored(inbox).Folder, "Inbox");
  SelectNode(6);
  EXPECT_EQ(RowIds().size(), ids.size());
  EXPECT_EQ(Count(), std::to_string(ids.size()) + " entries");
  // Kept in the tree's file; the next start finds nothing left to file.
  EXPECT_EQ(LoadFolderTree(dir_->File("Folders.DB")).size(), 7u);
  const std::string later = Add("20261217120000", "outbox", msSent);
  tab_.reset();
  Tab();
  EXPECT_EQ(Tab().twMainSelection->Nodes().size(), 7u) << "the same folder takes them in";
  EXPECT_EQ(Stored(later).Folder, key);
}

// Record b gets an unreadable Type and record a gets "Sent=2 " with a trailing space. Only b's
// state column shows msgRecordUnreadable, while its text and a's "Sent" caption still show.
TEST_F(MessagesTabTest, AFieldThatCannotBeReadShowsOnlyItsOwnRowSo) {
  WriteUserFolders();
  const std::string a = Add("20261217100000", kWork, msSent, {"first"});
  const std::string b = Add("20261217100001", kWork, msSent, {"second"});
  const std::string c = Add("20261217100002", kWork, msSent, {"third"});
  std::string bytes = StoreBytes();
  // This finds the Type entry that follows b's section header and replaces the entry up to its
  // CRLF.
  const size_t at = bytes.find("Type=", bytes.find("[" + b + "]"));
  bytes.replace(at, bytes.find("\r\n", at) - at, "Type=one");
  const size_t blank = bytes.find("Sent=", bytes.find("[" + a + "]"));
  bytes.replace(blank, bytes.find("\r\n", blank) - blank, "Sent=2 ");
  ASSERT_TRUE(platform::ReplaceFileAtomically(fDB->DBMessages.FileName(), bytes));
  Tab();
  SelectNode(6);
  EXPECT_EQ(RowIds(), (std::vector<std::string>{c, b, a}));
  EXPECT_EQ(Count(), "3 entries");
  EXPECT_EQ(RowText(Row(b), 2), GetMsgText("msgRecordUnreadable"));
  EXPECT_EQ(RowText(Row(b), 4), "second");
  EXPECT_EQ(RowText(Row(a), 2), "Sent");
  SelectRows({b});
  // A row whose fields can't be read can't be resubmitted.
  EXPECT_FALSE(Tab().bResubmit->isEnabled());
  // The folder's rename reaches all three.
  SelectNode(6);
  // The name "Job" is queued as the dialog's answer before the rename is triggered. The rename
  // rewrites the key of all three records, the unreadable one included.
  AnswerNameDialog(Tab().fGetNewFolder, {"Job"});
  Tab().pmRename->trigger();
  for (const std::string& id : {a, b, c}) EXPECT_EQ(Stored(id).Folder, "Messages/Folders/Job/") << id;
}

// Each case rewrites the whole store and resets the tab, so the next listing reads the file
// afresh.
TEST_F(MessagesTabTest, EachRecordIsListedWithTheStateAndFolderASendUses) {
  const std::string id = "20261217100000000";
  const std::string head = "[Index]\r\n" + id + "=#\r\n[Defaults]\r\n_Entries=1\r\n[" + id + "]\r\n";
  const std::string body = "Recipient=Ann\r\nType=0\r\nNbrMsgLines=1\r\nMessage[0]=hi\r\n";
  struct Case {
    const char* what;
    std::string file;
    int node;   // where it is listed, -1 nowhere
    int state;  // the state its row shows
  } cases[] = {
      {"a repeated state: the first wins", head + body + "Sent=4\r\nSent=0\r\nFolder=Inbox\r\n", kInboxNode,
       msReceived},
      {"a repeated folder: the first wins", head + body + "Sent=2\r\nFolder=Sent\r\nFolder=Failed\r\n",
       kSentNode, msSent},
      {"entry names in another letter case", head + body + "sent=3\r\nFOLDER=Failed\r\n", kFailedNode, msFailed},
      {"a section no index line names",
       "[Index]\r\n[Defaults]\r\n_Entries=0\r\n[" + id + "]\r\n" + body + "Sent=2\r\nFolder=Sent\r\n", -1, 0},
      {"no count line", "[Index]\r\n" + id + "=#\r\n[" + id + "]\r\n" + body + "Sent=0\r\nFolder=Outbox\r\n",
       kOutboxNode, msQueued},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(platform::ReplaceFileAtomically(fDB->DBMessages.FileName(), c.file));
    tab_.reset();
    int listedAt = -1;
    // A record must appear in at most one fixed folder. In each folder where it appears, its row
    // state, the state DBMessageState reads, and its stored key must all agree.
    for (int node : {kInboxNode, kOutboxNode, kSentNode, kFailedNode}) {
      SelectNode(node);
      if (QTreeWidgetItem* row = Row(id)) {
        EXPECT_EQ(listedAt, -1) << c.what << ": listed twice";
        listedAt = node;
        EXPECT_EQ(RowMessageState(row), c.state) << c.what;
        // The Outbox pass reads the same state.
        EXPECT_EQ(DBMessageState(id), std::optional<int32_t>(c.state)) << c.what;
        TMessageType stored;
        ASSERT_EQ(DBGetRecord(fDB->DBMessages, id, stored), DBResult::Done) << c.what;
        EXPECT_EQ(stored.Folder, FolderKeyAt(Tab().twMainSelection->Nodes(), static_cast<size_t>(node))) << c.what;
      }
    }
    EXPECT_EQ(listedAt, c.node) << c.what;
    // A section that no index line names is neither listed nor given a state.
    if (c.node < 0) {
      EXPECT_FALSE(DBMessageState(id)) << c.what;
    }
  }
}

// The Sent listing starts a report fetch. While the fetch runs, the hook clicks Failed, so the
// report's page must not fill the Failed listing.
TEST_F(MessagesTabTest, ALatePageMergesOnlyIntoTheListingItWasAskedFor) {
  const std::string sent = Add("20261217100000", "Sent", msSent, {"s"}, "ok MsgID=77");
  Add("20261217100001", "Sent", msSent, {"t"}, "ok");
  const std::string failed = Add("20261217100002", "Failed", msFailed, {"f"});
  Tab().resize(700, 400);
  Tab().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Tab()));
  QTreeWidget* tree = Tab().twMainSelection;
  auto click = [tree](QTreeWidgetItem* node) {
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(node).center());
  };
  click(Node(kInboxNode));
  // The page is slow: while it is awaited the user clicks Failed.
  int fetches = 0;
  Tab().hooks.deliveryReports = [&] {
    ++fetches;
    click(Node(kFailedNode));
    return std::string("77:1:\n");
  };
  // The page "77:1:" matches the receipt "MsgID=77". The Failed listing stays as it is, but the
  // sent record is still stored as msConfirmed.
  click(Node(kSentNode));
  EXPECT_EQ(fetches, 1);
  EXPECT_EQ(tree->currentItem(), Node(kFailedNode));
  EXPECT_EQ(Tab().ListedKey(), "Failed");
  EXPECT_EQ(RowIds(), std::vector<std::string>{failed});
  EXPECT_EQ(Count(), "1 entries");
  EXPECT_EQ(Stored(sent).Sent, msConfirmed) << "the report is stored all the same";
}

// While FileWritesFail is in scope, a new folder isn't added. The tree file keeps its bytes, and
// one error box is shown with an OK button that starts with msgFoldersNotSaved.
TEST_F(MessagesTabTest, AFolderTheTreeFileCannotHoldIsNotMadeAndTheBoxSaysWhy) {
  WriteUserFolders();
  Tab();
  const std::string before = dir_->Read("Folders.DB");
  SelectNode(kFoldersNode);
  {
    testsupport::FileWritesFail full;
    Tab().pmNew->trigger();
  }
  EXPECT_EQ(Tab().twMainSelection->Nodes().size(), 10u);
  EXPECT_EQ(dir_->Read("Folders.DB"), before);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].rfind(GetMsgText("msgFoldersNotSaved") + " ", 0), 0u) << Boxes()[0];
  EXPECT_NE(Boxes()[0].find("too large"), std::string::npos) << Boxes()[0];
  EXPECT_EQ(ui_.calls.back().flags, platform::kBoxOk | platform::kBoxIconError);
  // Once writes work again, the same command adds "New".
  Tab().pmNew->trigger();
  EXPECT_EQ(Tab().twMainSelection->Nodes().back().text, "New");
}

// The first click on a column sorts ascending. By text, "a", "b", "c" gives b, a, c, and a second
// click on the same column reverses it to c, a, b.
TEST_F(MessagesTabTest, ColumnClickSortsAscendingFirstThenDescending) {
  const std::string a = Add("20261217100000", "Sent", msSent, {"b"});
  const std::string b = Add("20261217100001", "Sent", msSent, {"a"});
  const std::string c = Add("20261217100002", "Sent", msSent, {"c"});
  Tab();
  EXPECT_EQ(RowIds(), (std::vector<std::string>{c, b, a}));
  Tab().lvMessagesColumnClick(0);
  EXPECT_EQ(RowIds(), (std::vector<std::string>{a, b, c}));
  Tab().lvMessagesColumnClick(4);
  EXPECT_EQ(RowIds(), (std::vector<std::string>{b, a, c}));
  Tab().lvMessagesColumnClick(4);
  EXPECT_EQ(RowIds(), (std::vector<std::string>{c, a, b}));
  // A new listing is newest first again.
  Tab().PageShown();
  EXPECT_EQ(RowIds(), (std::vector<std::string>{c, b, a}));
}

TEST_F(MessagesTabTest, DeliveryReportsAreMergedIntoSentAndStoredByExactId) {
  // The merge stamps the day it runs; a run across midnight may see either day.
  const std::string dayBefore = NowStamp().substr(0, 11);
  struct Case {
    const char* what;
    std::string receipt;
    int state;
    std::string folder;
    std::string added;  // what the result text gains, before the time
  } cases[] = {
      {"delivered", "ok MsgID=77", msConfirmed, "Sent", ", Delivered @ "},
      {"refused, reason without its CR", "ok MsgID=78", msFailed, "Failed", ", Failed @ "},
      {"a longer ID that ends alike", "ok MsgID=7", msSent, "Sent", ""},
      {"no ID", "ok MsgID=", msSent, "Sent", ""},
      {"no MsgID", "77", msSent, "Sent", ""},
  };
  page_ = "177:1:\n77:1:\n78:2:expired\r\n:1:\n77";
  std::vector<std::string> ids;
  for (const Case& c : cases) ids.push_back(Add("20261217100000", "Sent", msSent, {"x"}, c.receipt));
  // This message is in Outbox, so the merge leaves it queued even though its receipt names 77.
  const std::string queued = Add("20261217100001", "Outbox", msQueued, {"x"}, "ok MsgID=77");
  Tab();
  EXPECT_EQ(reportFetches_, 1);
  for (size_t i = 0; i < ids.size(); ++i) {
    const Case& c = cases[i];
    const TMessageType m = Stored(ids[i]);
    EXPECT_EQ(m.Sent, c.state) << c.what;
    EXPECT_EQ(m.Folder, c.folder) << c.what;
    EXPECT_EQ(m.Receipt.substr(0, c.receipt.size() + c.added.size()), c.receipt + c.added) << c.what;
    // The rows of the current listing show the new states at once. The refused one stays in Sent
    // until the next listing.
    EXPECT_EQ(RowMessageState(Row(ids[i])), c.state) << c.what << ": still shown in this listing";
  }
  EXPECT_EQ(Stored(ids[1]).Receipt.substr(Stored(ids[1]).Receipt.size() - 9), ", expired");
  const std::string delivered = Stored(ids[0]).Receipt;
  const std::string dayAfter = NowStamp().substr(0, 11);
  EXPECT_TRUE(delivered.find(dayBefore) != std::string::npos || delivered.find(dayAfter) != std::string::npos)
      << delivered;
  EXPECT_EQ(Stored(queued).Sent, msQueued);
  // The refused one has moved to Failed by the next listing.
  Tab().PageShown();
  EXPECT_EQ(Row(ids[1]), nullptr);
  SelectNode(kFailedNode);
  EXPECT_NE(Row(ids[1]), nullptr);
}

// A fetch happens only when a Sent message has a "MsgID=" receipt and is still msSent.
TEST_F(MessagesTabTest, DeliveryReportsAreFetchedOnlyForSentOnTheInternetLinkAndNeverWhileSending) {
  // Nothing in Sent awaits a report: no request at all.
  Add("20261217090000", "Sent", msSent, {"x"}, "Message sent");
  Add("20261217090001", "Sent", msConfirmed, {"x"}, "ok MsgID=5, Delivered");
  Tab();
  EXPECT_EQ(reportFetches_, 0);
  Add("20261217100000", "Sent", msSent, {"x"}, "ok MsgID=77");
  Tab().PageShown();
  EXPECT_EQ(reportFetches_, 1);
  SelectNode(kInboxNode);
  SelectNode(kFailedNode);
  // Listing other folders never fetches.
  EXPECT_EQ(reportFetches_, 1);
  // A pass that is running blocks the fetch, whether the main window shows it or the
  // OutboxPassLock is held. Once the lock is released, the next Sent listing fetches again.
  sending_ = true;
  SelectNode(kSentNode);
  EXPECT_EQ(reportFetches_, 1) << "the main window shows a pass at work";
  sending_ = false;
  {
    OutboxPassLock pass(ApplicationDir);  // a pass of any process holds it
    ASSERT_TRUE(pass.Held());
    Tab().PageShown();
    EXPECT_EQ(reportFetches_, 1) << "a pass holds the lock";
  }
  Tab().PageShown();
  EXPECT_EQ(reportFetches_, 2);
  // Another Internet central, or a modem link, gets no fetch.
  SystemConfig.SMSCentral = "(Internet) Clickatell";  // no delivery reports
  Tab().PageShown();
  SystemConfig.SMSCentral = "(Internet) KZQ Software";
  SystemConfig.LinkType = ltModem;
  Tab().PageShown();
  EXPECT_EQ(reportFetches_, 2);
}

TEST_F(MessagesTabTest, TreeIsWrittenAfterEveryFolderChangeWithCrLf) {
  WriteUserFolders();
  Tab();
  SelectNode(kFoldersNode);
  // Each new folder is added after the last Folders child. The tree file is rewritten with tabs
  // and CRLF, while the selection stays on Folders and its listing is unchanged.
  Tab().pmNewClick();
  Tab().pmNewClick();
  EXPECT_EQ(dir_->Read("Folders.DB"),
            "Messages\r\n\tInbox\r\n\tOutbox\r\n\tSent\r\n\tFailed\r\n\tFolders\r\n\t\tWork\r\n\t\t\t2026\r\n"
            "\t\t\t\tQ1\r\n\t\tHome\r\n\t\tNew\r\n\t\tNew(1)\r\n");
  // Neither selected nor listed.
  EXPECT_EQ(Tab().twMainSelection->currentItem(), Node(kFoldersNode));
  EXPECT_EQ(Tab().ListedKey(), "Messages/Folders/");
}

}  // namespace
