// The send queue's reports keep an open list current: a row found by its ID
// is updated, and removed when its folder key is not the one on display; a
// record filed under the folder on display is added; keys are compared, not
// node texts.
#include "tests/ui/messages/messages_fixture.h"

namespace {

TEST_F(MessagesTabTest, ReportOfAListedRowUpdatesItOrTakesItAway) {
  const std::string id = Add("20261217100000", "Outbox", msQueued);
  const std::string other = Add("20261217100001", "Outbox", msQueued);
  Tab();
  SelectNode(kOutboxNode);
  ASSERT_EQ(RowIds().size(), 2u);
  Tab().ShowMsgChangeInList(id, msSending, "Outbox", "");
  EXPECT_EQ(RowText(Row(id), 2), "Sending");
  EXPECT_EQ(RowMessageState(Row(id)), msSending);
  // Filed elsewhere: the row goes and the count follows.
  Tab().ShowMsgChangeInList(id, msSent, "Sent", "Message sent");
  EXPECT_EQ(Row(id), nullptr);
  EXPECT_EQ(Count(), "1 entries");
  // A result text replaces the shown one; an empty one keeps it.
  Tab().ShowMsgChangeInList(other, msQueued, "Outbox", "try again");
  Tab().ShowMsgChangeInList(other, msSending, "Outbox", "");
  EXPECT_EQ(RowText(Row(other), 3), "try again");
}

TEST_F(MessagesTabTest, ReportOfAnUnlistedRecordAddsItOnlyToTheFolderOnDisplay) {
  Tab();
  SelectNode(kOutboxNode);
  const std::string queued = Add("20261217100000", "Outbox", msQueued, {"new one"});
  Tab().ShowMsgChangeInList(queued, msQueued, "Outbox", "");
  ASSERT_NE(Row(queued), nullptr);
  EXPECT_EQ(RowText(Row(queued), 4), "new one");
  EXPECT_EQ(Count(), "1 entries");
  // Inbox on display: a record filed under Sent adds nothing.
  SelectNode(kInboxNode);
  const std::string sent = Add("20261217100001", "Sent", msSent);
  Tab().ShowMsgChangeInList(sent, msSent, "Sent", "ok");
  EXPECT_TRUE(RowIds().empty());
  // An ID the store does not hold adds nothing.
  Tab().ShowMsgChangeInList("20261217100009000", msReceived, "Inbox", "");
  EXPECT_TRUE(RowIds().empty());
  // A report whose folder disagrees with the store adds nothing either.
  Tab().ShowMsgChangeInList(sent, msSent, "Inbox", "");
  EXPECT_TRUE(RowIds().empty());
}

TEST_F(MessagesTabTest, ReportsCompareKeysNotNodeTexts) {
  // A tree whose Sent node reads "Gesendet": its key is still "Sent".
  ASSERT_TRUE(platform::ReplaceFileAtomically(
      dir_->File("Folders.DB"), "Post\r\n\tEingang\r\n\tAusgang\r\n\tGesendet\r\n\tFehler\r\n\tOrdner\r\n\t\tSent\r\n"));
  Tab();
  const std::string id = Add("20261217100000", "Sent", msSent);
  Tab().ShowMsgChangeInList(id, msSent, "Sent", "");
  EXPECT_EQ(RowIds(), std::vector<std::string>{id});
  // A user folder named like a fixed one lists its own key only.
  SelectNode(6);
  Tab().ShowMsgChangeInList(id, msSent, "Sent", "");
  EXPECT_TRUE(RowIds().empty());
  const std::string mine = Add("20261217100001", "Post/Ordner/Sent/", msQueued);
  Tab().ShowMsgChangeInList(mine, msQueued, "Post/Ordner/Sent/", "");
  EXPECT_EQ(RowIds(), std::vector<std::string>{mine});
}

TEST_F(MessagesTabTest, ReportedRecordThatTheFilterHidesIsNotAdded) {
  Tab();
  SelectNode(kOutboxNode);
  Tab().tbFilter->setText("urgent");
  Tab().bSetFilterClick();
  const std::string hidden = Add("20261217100000", "Outbox", msQueued, {"later"});
  const std::string shown = Add("20261217100001", "Outbox", msQueued, {"URGENT: call"});
  Tab().ShowMsgChangeInList(hidden, msQueued, "Outbox", "");
  Tab().ShowMsgChangeInList(shown, msQueued, "Outbox", "");
  EXPECT_EQ(RowIds(), std::vector<std::string>{shown});
}

}  // namespace
