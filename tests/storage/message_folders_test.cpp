// Folders of the message store: a folder's messages and those of its
// sub-folders follow a rename and go with a delete, in one write, and no
// change undoes what a sending pass stored meanwhile.
#include <gtest/gtest.h>

#include "platform/core/file_util.h"
#include "storage/message_changes.h"
#include "storage/message_folders.h"
#include "storage/message_store.h"
#include "tests/storage/storage_fixture.h"

namespace {

class MessageFoldersTest : public StorageTest {
 protected:
  std::string Store(const std::string& folder, const std::string& line, int32_t state = msQueued) {
    const std::string id = AddMessageToDB("20261217120000", "Ann", {line}, mtText, "Outbox");
    MessageChange c;
    c.id = id;
    c.folder = folder;
    c.state = state;
    EXPECT_EQ(DBChangeMessages({c}), std::vector<DBResult>{DBResult::Done});
    return id;
  }
  TMessageType Get(const std::string& id) {
    TMessageType m;
    EXPECT_EQ(DBGetRecord(fDB->DBMessages, id, m), DBResult::Done) << id;
    return m;
  }
};

TEST_F(MessageFoldersTest, RenameCarriesSubFoldersAndLeavesLookAlikesAlone) {
  const std::string work = Store("Messages/Folders/Work/", "a");
  const std::string deep = Store("Messages/Folders/Work/2026/", "b");
  const std::string other = Store("Messages/Folders/Workshop/", "c");
  const std::string sent = Store("Sent", "d", msSent);
  EXPECT_EQ(CountFolderTreeMessages("Messages/Folders/Work/").deleted, 2);

  const auto signatureBefore = platform::GetFileSignature(Path(kMessagesFile));
  const FolderChange change = RenameMsgFolder("Messages/Folders/Work/", "Messages/Folders/Job/");
  EXPECT_EQ(change.changed, 2);
  EXPECT_NE(platform::GetFileSignature(Path(kMessagesFile)), signatureBefore);
  EXPECT_EQ(Get(work).Folder, "Messages/Folders/Job/");
  EXPECT_EQ(Get(deep).Folder, "Messages/Folders/Job/2026/");
  EXPECT_EQ(Get(other).Folder, "Messages/Folders/Workshop/");
  EXPECT_EQ(Get(sent).Folder, "Sent");
  EXPECT_EQ(Get(work).Message[0], "a");  // nothing but the folder changed
}

TEST_F(MessageFoldersTest, DeleteTakesTheSubTreeButNoRecordBeingSent) {
  const std::string a = Store("Messages/Folders/Old/", "a");
  const std::string b = Store("Messages/Folders/Old/Sub/", "b");
  const std::string busy = Store("Messages/Folders/Old/", "c", msSending);
  const FolderChange change = DeleteMsgFolder("Messages/Folders/Old/");
  EXPECT_EQ(change.changed, 2);
  EXPECT_EQ(change.skippedSending, 1);
  EXPECT_FALSE(DBKeyExists(fDB->DBMessages, a));
  EXPECT_FALSE(DBKeyExists(fDB->DBMessages, b));
  EXPECT_EQ(Get(busy).Sent, msSending);
}

TEST_F(MessageFoldersTest, ChangesCheckTheStateAsStoredNow) {
  const std::string id = Store("Outbox", "x");
  // Another process's pass claims the record after this process read it.
  ASSERT_EQ(DBClaimMessage(id, msQueued, msSending), DBResult::Done);
  MessageChange resubmit;
  resubmit.id = id;
  resubmit.notIn = msSending;
  resubmit.state = msQueued;
  MessageChange missing;
  missing.id = "20000101000000000";
  missing.remove = true;
  MessageChange receipt;
  receipt.id = id;
  receipt.onlyIn = msSending;
  receipt.receipt = std::string("line\r\nbreak") + std::string(300, 'r');
  EXPECT_EQ(DBChangeMessages({resubmit, missing, receipt}),
            (std::vector<DBResult>{DBResult::StateDiffers, DBResult::NotFound, DBResult::Done}));
  const TMessageType m = Get(id);
  EXPECT_EQ(m.Sent, msSending);
  EXPECT_EQ(m.Receipt.substr(0, 11), "line  break");  // control characters stored as blanks
  EXPECT_EQ(m.Receipt.size(), static_cast<size_t>(TMessageType::kReceiptSize));
}

TEST_F(MessageFoldersTest, ListingTakesTheExactKeyAndFiltersTheFirstLine) {
  Store("Messages/Folders/Work/", "Meeting at noon");
  Store("Messages/Folders/Work/", "lunch");
  Store("Messages/Folders/work/", "meeting too");
  const std::vector<TMessageType> all = ReadAllMessages();
  EXPECT_EQ(ReadFolderMessages(all, "Messages/Folders/Work/", "").size(), 2u);
  const auto filtered = ReadFolderMessages(all, "Messages/Folders/Work/", "MEETING");
  ASSERT_EQ(filtered.size(), 1u);
  EXPECT_EQ(filtered[0].Message[0], "Meeting at noon");
}

TEST_F(MessageFoldersTest, AnEntryWithoutANumberMarksOnlyItsOwnRecord) {
  const std::string ids[] = {Store("Messages/Folders/Work/", "a"), Store("Messages/Folders/Work/", "b"),
                             Store("Messages/Folders/Work/", "c"), Store("Messages/Folders/Work/", "d")};
  // Damaged by hand: blanks around a number read as the number (as the
  // record functions read it); a value that is no number marks its record.
  std::string bytes = Bytes(kMessagesFile);
  auto damage = [&bytes](const std::string& id, const std::string& entry, const std::string& value) {
    const size_t section = bytes.find("[" + id + "]");
    const size_t at = bytes.find(entry + "=", section);
    bytes.replace(at, bytes.find("\r\n", at) - at, entry + "=" + value);
  };
  damage(ids[0], "Type", "1 ");
  damage(ids[1], "Sent", "x");
  damage(ids[2], "Type", " 2\t");
  Write(kMessagesFile, bytes);
  for (int pass = 0; pass < 2; ++pass) {
    const std::vector<TMessageType> all = ReadAllMessages();
    ASSERT_EQ(all.size(), 4u) << "every record after the damaged one is read";
    EXPECT_EQ(all[0].Type, mtText);
    EXPECT_FALSE(MessageUnreadable(all[0]));
    EXPECT_EQ(all[1].Sent, kNoNumber);
    EXPECT_TRUE(MessageUnreadable(all[1]));
    EXPECT_EQ(all[1].Message[0], "b");
    EXPECT_EQ(all[2].Type, mtFlash);
    EXPECT_EQ(all[3].Message[0], "d");
  }
  // Logged once, naming the record and the entry.
  const std::string log = Log();
  const std::string line = "the record " + ids[1] + " holds no number in Sent=x";
  ASSERT_NE(log.find(line), std::string::npos) << log;
  EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << log;
  // Folder operations reach every record of the folder.
  EXPECT_EQ(RenameMsgFolder("Messages/Folders/Work/", "Messages/Folders/Job/").changed, 4);
  for (const std::string& id : ids) EXPECT_EQ(Get(id).Folder, "Messages/Folders/Job/") << id;
  EXPECT_EQ(DeleteMsgFolder("Messages/Folders/Job/").changed, 4);
}

}  // namespace

// The lists and the Outbox pass read a message's state by one rule: a state
// the lists call unreadable is none to the pass, and only a state that reads
// as queued is queued.
TEST_F(MessageFoldersTest, TheListsAndTheOutboxPassReadTheStateAlike) {
  struct Case {
    const char* line;  // the record's "Sent" line; "" for none
    bool readable;
    int32_t state;
  } cases[] = {
      {"Sent=0", true, msQueued},      {"Sent= 0 ", true, msQueued},  {"Sent=4", true, msReceived},
      {"Sent=", false, 0},             {"Sent=abc", false, 0},        {"Sent=received", false, 0},
      {"Sent=0x2", false, 0},          {"Sent=-0", false, 0},         {"Sent=+0", false, 0},
      {"Sent=\"0\"", false, 0},        {"", false, 0},
  };
  for (const Case& c : cases) {
    const std::string line = *c.line ? std::string(c.line) + "\r\n" : "";
    Write(kMessagesFile,
          "[Index]\r\n20261217080000000=#\r\n[Defaults]\r\n_Entries=1\r\n[20261217080000000]\r\n"
          "Recipient=[SMS:+4917000000]\r\nType=1\r\n" + line + "Folder=Inbox\r\nNbrMsgLines=1\r\nMessage[0]=text\r\n");
    const std::vector<TMessageType> all = ReadAllMessages();
    ASSERT_EQ(all.size(), 1u) << c.line;
    EXPECT_EQ(MessageUnreadable(all[0]), !c.readable) << c.line;
    EXPECT_EQ(DBMessageState("20261217080000000"), c.readable ? c.state : kNoNumber) << c.line;
    const bool queued = c.readable && c.state == msQueued;
    EXPECT_EQ(DBAnyMessageInState(msQueued), queued) << c.line;
    EXPECT_EQ(DBMessagesInStates({msQueued, msSending}).size(), queued ? 1u : 0u) << c.line;
    EXPECT_EQ(DBClaimMessage("20261217080000000", msQueued, msSending) == DBResult::Done, queued) << c.line;
  }
}
