// Records the program cannot read as queued messages, in a store that a run
// sends from: none of them goes out, and only the user's message does.
#include "tests/app/app_fixture.h"

// The store is written by hand with eight records that all share one recipient, so any send of
// them would show up as a second gateway request.
TEST_F(AppTest, OnlyTheQueuedMessageGoesOutAndARecordOfUnknownTypeIsFailedWithItsReason) {
  // This is the body of a received message; the first six records differ only in a Sent field that
  // is empty, not a plain number, or absent.
  const std::string received = "Type=1\r\nFolder=Inbox\r\nNbrMsgLines=1\r\nMessage[0]=private received text\r\n"
                               "Receipt=Received on /dev/ttyUSB0\r\n";
  struct Record {
    const char* id;
    std::string fields;
  } records[] = {
      {"20261217080000000", "Sent=\r\n" + received},
      {"20261217080000001", "Sent=abc\r\n" + received},
      {"20261217080000002", "Sent=received\r\n" + received},
      {"20261217080000003", "Sent=0x2\r\n" + received},
      {"20261217080000004", "Sent=-0\r\n" + received},
      {"20261217080000005", received},
      {"20261217080000006", "Type=x1\r\nSent=0\r\nFolder=Outbox\r\nNbrMsgLines=1\r\nMessage[0]=queued odd\r\n"},
      {"20261217080000007", "Type=9\r\nSent=0\r\nFolder=Outbox\r\nNbrMsgLines=1\r\nMessage[0]=queued odd\r\n"},
  };
  // The index names all eight IDs before any record section, and _Entries below is set to match
  // that count.
  std::string index = "[Index]\r\n", sections;
  for (const Record& r : records) {
    index += std::string(r.id) + "=#\r\n";
    sections += std::string("[") + r.id + "]\r\nRecipient=[SMS:+4917000000]\r\n" + r.fields;
  }
  dir_->Write("Messages.DB", index + "[Defaults]\r\n_Entries=8\r\n" + sections);

  // Exit 0 shows that the unreadable records do not fail the user's own send.
  const Outcome outcome = RunCaptured({"SMST", "[SMS:+4412345]", "hello"}, Environment());
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  const auto sends = SendRequests();
  ASSERT_EQ(sends.size(), 1u) << server_.RequestLines().size() << " requests";
  EXPECT_NE(sends[0].find("to=%2B4412345"), std::string::npos) << sends[0];
  EXPECT_NE(sends[0].find("text=hello"), std::string::npos) << sends[0];

  // The received ones are left as they are, byte for byte.
  const std::string store = dir_->Read("Messages.DB");
  // Only the first six must stay byte for byte; records 6 and 7 are rewritten as failed, so their
  // sections change.
  for (size_t i = 0; i < 6; ++i) {
    const std::string section = std::string("[") + records[i].id + "]\r\nRecipient=[SMS:+4917000000]\r\n" +
                                records[i].fields;
    EXPECT_NE(store.find(section), std::string::npos) << records[i].id << "\n" << store;
  }
  // Records 6 and 7 sit queued in Outbox with Sent=0, but their Type is not a plain number or is
  // 9, so they are filed as failed with that reason instead of being sent.
  for (const TMessageType& m : Messages()) {
    if (m.ID == records[6].id || m.ID == records[7].id) {
      EXPECT_EQ(m.Sent, msFailed) << m.ID;
      EXPECT_EQ(m.Folder, "Failed") << m.ID;
      EXPECT_NE(m.Receipt.find("type is unknown or cannot be read"), std::string::npos) << m.Receipt;
    } else if (m.Message[0] == "hello") {
      EXPECT_EQ(m.Folder, "Sent");
    }
  }
}
