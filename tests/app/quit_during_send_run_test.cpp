// A window run told to end (SIGTERM, as a session manager at logout) while
// a gateway keeps a send waiting: the transfer ends at once, the record,
// which the gateway had, is filed "may have been sent" with the reason, and
// the process leaves, long before the transfer's time-out.
#include "tests/app/app_fixture.h"

TEST_F(AppTest, ATermSignalEndsASendThatAGatewayNeverAnswersAndFilesItsRecord) {
  SetGatewayReply({200, "", /*stall=*/true});
  // Ten minutes: a run that waited for it would be stopped by Finish first.
  dir_->Write("velmira.ini", "[Settings]\r\nInetTransferTimeoutMs=600000\r\n");
  const std::string id = AddMessageToDB("20260101120000", "[SMS:+1]", {"never answered"}, mtText, "Outbox");
  auto run = Start({}, Environment());
  ASSERT_TRUE(WaitFor([&] { return SendRequests().size() == 1; }));
  run->terminate();
  EXPECT_EQ(Finish(*run, 60000), 0);
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].ID, id);
  EXPECT_EQ(messages[0].Sent, msMayHaveBeenSent);
  EXPECT_EQ(messages[0].Folder, "Sent");
  EXPECT_EQ(messages[0].Receipt.rfind("May have been sent: do not send it again. ", 0), 0u) << messages[0].Receipt;
}
