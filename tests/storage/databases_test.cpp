// Record access across processes: results of the access functions, change
// detection, the limit with the purge of sent messages, the count repair and
// the claim of a queued message.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <functional>

#include "platform/core/profile_file.h"
#include "storage/databases.h"
#include "storage/message_store.h"
#include "storage_fixture.h"

namespace {

// Adds nothing to StorageTest; the tests use its fDB databases and file helpers.
class DatabasesTest : public StorageTest {};

// Builds an address entry with only Name and Number set.
TAddressBook Entry(const std::string& name, const std::string& number) {
  TAddressBook a;
  a.Name = name;
  a.Number = number;
  return a;
}

// Each call's DBResult is checked against its cause. Keys match without regard to case ("ann"
// clashes with "Ann"), and a bracket makes a key unusable (BadKey). DBAddUniqueRecord takes the
// key separately, so the record's own Name can be empty.
TEST_F(DatabasesTest, AccessFunctionsReportWhatHappened) {
  TApdIniDBase& book = fDB->DBAddressBook;
  EXPECT_EQ(DBAddRecord(book, Entry("Ann", "1")), DBResult::Done);
  EXPECT_EQ(DBAddRecord(book, Entry("Bob", "2")), DBResult::Done);
  EXPECT_EQ(DBAddRecord(book, Entry("ann", "3")), DBResult::KeyTaken);
  EXPECT_EQ(DBAddRecord(book, Entry("[x]", "3")), DBResult::BadKey);
  EXPECT_EQ(DBAddUniqueRecord(book, "Bob", Entry("", "4")), DBResult::KeyTaken);
  EXPECT_EQ(DBAddUniqueRecord(book, "Cid", Entry("", "4")), DBResult::Done);
  // Snapshot taken so the refused update and delete below can be shown to leave the file
  // untouched.
  const std::string before = Bytes(kAddressFile);

  EXPECT_EQ(DBUpdateRecord(book, "Nobody", Entry("Nobody", "5")), DBResult::NotFound);
  EXPECT_EQ(DBUpdateRecord(book, "Ann", Entry("Bob", "5")), DBResult::KeyTaken);
  EXPECT_EQ(DBDeleteRecord(book, "Nobody"), DBResult::NotFound);
  EXPECT_EQ(Bytes(kAddressFile), before);

  // The output is prefilled so the test can show that a NotFound read leaves it as it was.
  TAddressBook read = Entry("kept", "kept");
  EXPECT_EQ(DBGetRecord(book, "Nobody", read), DBResult::NotFound);
  EXPECT_EQ(read.Number, "kept");
  EXPECT_EQ(DBGetRecord(book, "cid", read), DBResult::Done);
  EXPECT_EQ(read.Number, "4");

  // Renaming Ann to Dora moves the record to the end, so the names read Cid, Dora.
  EXPECT_EQ(DBUpdateRecord(book, "Ann", Entry("Dora", "6")), DBResult::Done);
  EXPECT_EQ(DBDeleteRecord(book, "Bob"), DBResult::Done);
  EXPECT_EQ(GetAddressBookNames(), (std::vector<std::string>{"Cid", "Dora"}));
}

// The cases run in order on the same book, each starting from the state the one before left. kKeep
// writes under the stored spelling. kRecord with a new spelling stores the new name and moves the
// record to the end. kRecord with the spelling already stored leaves it in place. A clash with
// another record is still KeyTaken.
TEST_F(DatabasesTest, ANameEditedOnlyInItsLetterCaseIsStoredWhenTheCallerSaysSo) {
  TApdIniDBase& book = fDB->DBAddressBook;
  ASSERT_EQ(DBAddRecord(book, Entry("Ann", "1")), DBResult::Done);
  ASSERT_EQ(DBAddRecord(book, Entry("Bob", "2")), DBResult::Done);
  struct Case {
    const char* what;
    std::string key;
    TAddressBook record;
    KeySpelling spelling;
    DBResult result;
    std::vector<std::string> names;  // afterwards, in file order
  } cases[] = {
      {"the profile semantics keep the stored spelling", "ann", Entry("ANN", "3"), KeySpelling::kKeep,
       DBResult::Done, {"Ann", "Bob"}},
      {"an edited name takes its new spelling", "Ann", Entry("ANN", "4"), KeySpelling::kRecord, DBResult::Done,
       {"Bob", "ANN"}},
      {"the same spelling stays in place", "ann", Entry("ANN", "5"), KeySpelling::kRecord, DBResult::Done,
       {"Bob", "ANN"}},
      {"another record's name is still taken", "ANN", Entry("bob", "6"), KeySpelling::kRecord,
       DBResult::KeyTaken, {"Bob", "ANN"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DBUpdateRecord(book, c.key, c.record, c.spelling), c.result) << c.what;
    EXPECT_EQ(GetAddressBookNames(), c.names) << c.what;
  }
  // The number 5 comes from the third case. The bytes no longer hold an "[Ann]" header, only the
  // new spelling.
  TAddressBook read;
  ASSERT_EQ(DBGetRecord(book, "ann", read), DBResult::Done);
  EXPECT_EQ(read.Number, "5");
  EXPECT_EQ(Bytes(kAddressFile).find("[Ann]"), std::string::npos);
}

// Primes the book's view of the file, then changes the file through a separate ProfileFile within
// the same second. The next access must still see the change.
TEST_F(DatabasesTest, AChangeByAnotherWriterInTheSameSecondIsSeen) {
  TApdIniDBase& book = fDB->DBAddressBook;
  ASSERT_EQ(DBAddRecord(book, Entry("Ann", "1")), DBResult::Done);
  ASSERT_EQ(book.GetRecordList().size(), 1u);
  // Another process writes the file: same size class, same second.
  platform::ProfileFile other(Path(kAddressFile));
  ASSERT_TRUE(other.Edit([](platform::ProfileData& d) {
    // Only an index entry and the count are written, with no section for Bea, yet Bea counts as a
    // record.
    d.Set("Index", "Bea", "#");
    d.Set("Defaults", "_Entries", "2");
    return true;
  }));
  EXPECT_TRUE(DBKeyExists(book, "Bea"));
  EXPECT_EQ(book.GetRecordList(), (std::vector<std::string>{"Ann", "Bea"}));
  EXPECT_EQ(book.GetNumRecs(), 2);
}

// A message store of 999 (or count) records whose states follow the pattern.
std::string FullStore(const std::function<int(int)>& stateOf, int count = 999) {
  // Ids are "20260101" plus the 6-digit position plus "000", so they ascend with i and position i
  // is the i-th oldest. For example, i = 297 gives "20260101000297000".
  std::vector<std::string> keys;
  std::string sections;
  for (int i = 0; i < count; ++i) {
    char id[32];
    std::snprintf(id, sizeof id, "20260101%06d000", i);
    keys.push_back(id);
    // Each record is a text message (Type=1) whose Sent entry holds the state the pattern gives
    // for its position.
    sections += "[" + std::string(id) + "]\r\nType=1\r\nSent=" + std::to_string(stateOf(i)) + "\r\n";
  }
  // DBFileText wraps the sections with the index of these keys and the given _Entries count.
  return DBFileText(keys, count, sections);
}

// 999 records, 333 of them sent. Adding one more deletes the 100 oldest sent ones, positions 0, 3,
// ..., 297, and then stores the new message. The count goes 999 - 100 + 1 = 900.
TEST_F(DatabasesTest, AtTheLimitTheOldestSentMessagesMakeRoom) {
  // Sent messages at every third position, oldest first; others queued or failed.
  Write(kMessagesFile, FullStore([](int i) { return i % 3 == 0 ? msSent : (i % 3 == 1 ? msQueued : msFailed); }));
  DBResult outcome;
  std::string id = AddMessageToDB("20270101000000", "Ann", {"hello"}, mtText, "Outbox", &outcome);
  EXPECT_EQ(outcome, DBResult::Done);
  // The id is the 14-digit timestamp followed by the suffix "000".
  EXPECT_EQ(id, "20270101000000000");
  const auto& keys = fDB->DBMessages.GetRecordList();
  EXPECT_EQ(keys.size(), 999u - 100u + 1u);
  // The 100 oldest sent ones (positions 0, 3, ..., 297) went; the next sent one stayed.
  EXPECT_FALSE(DBKeyExists(fDB->DBMessages, "20260101000297000"));
  EXPECT_TRUE(DBKeyExists(fDB->DBMessages, "20260101000300000"));
  EXPECT_TRUE(DBKeyExists(fDB->DBMessages, "20260101000001000"));
  EXPECT_NE(Log().find("MAX NUMBER OF RECORDS (999) REACHED, DELETE 100 OLD MESSAGES FROM SENT FOLDER"),
            std::string::npos);
  EXPECT_NE(Bytes(kMessagesFile).find("_Entries=900\r\n"), std::string::npos);
}

// With nothing sent there is nothing to purge. The add returns an empty id, reports Full, leaves
// the file byte for byte and logs both texts.
TEST_F(DatabasesTest, AFullStoreWithoutSentMessagesStoresNothing) {
  Write(kMessagesFile, FullStore([](int) { return msQueued; }));
  const std::string before = Bytes(kMessagesFile);
  DBResult outcome;
  EXPECT_EQ(AddMessageToDB("20270101000000", "Ann", {"hello"}, mtText, "Outbox", &outcome), "");
  EXPECT_EQ(outcome, DBResult::Full);
  EXPECT_EQ(Bytes(kMessagesFile), before);
  EXPECT_NE(Log().find("MAX NUMBER OF RECORDS"), std::string::npos);
  EXPECT_NE(Log().find("FATAL UNABLE TO DELETE ANY MESSAGES"), std::string::npos);
}

// 998 queued records leave room for exactly one more. The first message of the batch is stored and
// the second is refused; the batch reports Full and returns only the stored id.
TEST_F(DatabasesTest, ABatchAtTheLimitStoresTheFirstMessagesOnly) {
  Write(kMessagesFile, FullStore([](int) { return msQueued; }, 998));
  DBResult outcome;
  const auto ids = AddMessagesToDB("20270101000000", {{"Ann", {"one"}, mtText, ""}, {"Bob", {"two"}, mtText, ""}},
                                   "Outbox", &outcome);
  EXPECT_EQ(outcome, DBResult::Full);
  EXPECT_EQ(ids, std::vector<std::string>{"20270101000000000"});
  EXPECT_TRUE(DBKeyExists(fDB->DBMessages, "20270101000000000"));
  EXPECT_NE(Bytes(kMessagesFile).find("_Entries=999\r\n"), std::string::npos);
}

// The address book at 999 entries refuses with Full and purges nothing. Only the message store
// writes the limit and purge texts to the log.
TEST_F(DatabasesTest, OtherDatabasesRefuseAtTheLimit) {
  std::vector<std::string> keys;
  for (int i = 0; i < 999; ++i) keys.push_back("Name" + std::to_string(i));
  Write(kAddressFile, DBFileText(keys, 999, ""));
  const std::string before = Bytes(kAddressFile);
  EXPECT_EQ(DBAddRecord(fDB->DBAddressBook, Entry("One more", "1")), DBResult::Full);
  EXPECT_EQ(Bytes(kAddressFile), before);
  // The message store's texts are no part of another database's refusal.
  EXPECT_EQ(Log().find("FATAL UNABLE TO DELETE ANY MESSAGES"), std::string::npos);
  EXPECT_EQ(Log().find("MAX NUMBER OF RECORDS"), std::string::npos);
}

// Seven index keys against a padded count of 5. The repair must change only that count line and
// keep every other byte, including the non-ASCII ones.
TEST_F(DatabasesTest, RepairCorrectsTheCountAndKeepsThePreviousFileByteForByte) {
  // Windows-1252 bytes: accented names and texts must come through unchanged.
  const std::string original =
      "[Index]\r\n20260101000000000=#\r\n20260101000000001=#\r\n20260101000000002=#\r\n"
      "20260101000000003=#\r\n20260101000000004=#\r\n20260101000000005=#\r\n20260101000000006=#\r\n"
      "[Defaults]\r\n_Entries= 5 \r\n"
      "[20260101000000000]\r\nRecipient=Jos\xE9 M\xFCller\r\nMessage[0]=Gr\xFC\xDF" "e \x80 5\r\n";
  Write(kMessagesFile, original);
  Write(kAddressFile, DBFileText({"A"}, 1, ""));
  // Replaces the fixture's database object so that opening starts from the files just written.
  delete fDB;
  fDB = new TfDB;
  SecondInstance = true;
  OpenDatabases();  // a second instance repairs nothing
  EXPECT_EQ(Bytes(kMessagesFile), original);
  SecondInstance = false;
  OpenDatabases();
  std::string repaired = original;
  // 12 is the length of "_Entries= 5 "; the repair writes "_Entries=7", one per index entry.
  repaired.replace(repaired.find("_Entries= 5 "), 12, "_Entries=7");
  EXPECT_EQ(Bytes(kMessagesFile), repaired);
  // The file as it was before the repair is kept beside it with the ".ERR" suffix.
  EXPECT_EQ(Bytes(std::string(kMessagesFile) + ".ERR"), original);
  EXPECT_FALSE(platform::FileExists(Path(kAddressFile + ".ERR")));  // its count was right
  TMessageType m;
  ASSERT_EQ(DBGetRecord(fDB->DBMessages, "20260101000000000", m), DBResult::Done);
  EXPECT_EQ(m.Recipient, "Jos\xE9 M\xFCller");
  EXPECT_EQ(GetMessageLines("20260101000000000", 1)[0], "Gr\xFC\xDF" "e \x80 5");
  // A file that does not exist counts as nothing to repair.
  EXPECT_TRUE(DBRepairIndex(Path("Absent.DB")));
}

// "Bob" and "bob" are one record. A count of 1 is right, so no ".ERR" file appears. A count of 2
// is set to 1, and the old bytes are kept as ".ERR".
TEST_F(DatabasesTest, KeysThatDifferOnlyInCaseAreCountedOnceSoTheRepairRunsOnce) {
  // The record functions see one record under both keys and keep its count
  // as 1 at every write: the repair counts the same, so it runs only on a
  // count that is really wrong, and only once.
  const std::string sections = "[Bob]\r\nNumber=1\r\n";
  Write(kAddressFile, DBFileText({"Bob", "bob"}, 1, sections));
  EXPECT_TRUE(DBRepairIndex(Path(kAddressFile)));
  EXPECT_FALSE(platform::FileExists(Path(kAddressFile + ".ERR")));

  Write(kAddressFile, DBFileText({"Bob", "bob"}, 2, sections));
  EXPECT_TRUE(DBRepairIndex(Path(kAddressFile)));
  EXPECT_EQ(Bytes(kAddressFile), DBFileText({"Bob", "bob"}, 1, sections));
  EXPECT_EQ(Bytes(kAddressFile + ".ERR"), DBFileText({"Bob", "bob"}, 2, sections));
  // A write and the next start leave the kept copy and the log as they were.
  std::remove(Path(kAddressFile + ".ERR").c_str());
  DBFlush(fDB->DBAddressBook);
  ASSERT_EQ(DBAddRecord(fDB->DBAddressBook, Entry("Ann", "2")), DBResult::Done);
  const std::string log = Log();
  EXPECT_TRUE(DBRepairIndex(Path(kAddressFile)));
  EXPECT_FALSE(platform::FileExists(Path(kAddressFile + ".ERR")));
  EXPECT_EQ(Log(), log);
}

// The services file arrives readable by all (0644); opening the databases sets it to 0600. The
// later update must keep 0600.
TEST_F(DatabasesTest, OpeningMakesADatabaseCopiedInReadableByAllPrivate) {
  // A shipped service table copied in keeps the mode it was installed with;
  // it will hold passwords, and every later replace keeps the mode it finds.
  Write(kServicesFile, DBFileText({"A"}, 1, "[A]\r\nAccess Password=pw\r\n"));
  ASSERT_EQ(::chmod(Path(kServicesFile).c_str(), 0644), 0);
  OpenDatabases();
  struct stat st{};
  ASSERT_EQ(::stat(Path(kServicesFile).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  TPagerService s;
  ASSERT_EQ(DBGetRecord(fDB->DBPagerService, "A", s), DBResult::Done);
  s.AccessPassword = "new";
  ASSERT_EQ(DBUpdateRecord(fDB->DBPagerService, "A", s), DBResult::Done);
  ASSERT_EQ(::stat(Path(kServicesFile).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A claim changes Sent only when it holds the expected state, and it returns the whole record,
// lines included. A second claim from msQueued fails because the first already moved the record to
// msSending.
TEST_F(DatabasesTest, ClaimChangesTheStateOnlyFromTheExpectedOne) {
  std::string id = AddMessageToDB("20260505101010", "Ann", {"one", "two"}, mtText, "Outbox");
  TMessageType claimed;
  EXPECT_EQ(DBClaimMessage(id, msQueued, msSending, &claimed), DBResult::Done);
  EXPECT_EQ(claimed.Sent, msSending);
  EXPECT_EQ(claimed.Message[1], "two");
  EXPECT_EQ(DBClaimMessage(id, msQueued, msSending), DBResult::StateDiffers);
  EXPECT_EQ(DBClaimMessage("20990101000000000", msQueued, msSending), DBResult::NotFound);
  TMessageType stored;
  ASSERT_EQ(DBGetRecord(fDB->DBMessages, id, stored), DBResult::Done);
  EXPECT_EQ(stored.Sent, msSending);
  EXPECT_EQ(GetMessageLines(id, 2), (std::vector<std::string>{"one", "two"}));
}

// The Outbox pass's cheap view of the store agrees with the record reads
// where a record holds its state: a record without its own "Sent" entry is
// in no state (a default "Sent" in "Defaults" does not make its state
// readable); an index entry that is not "#", keys in other letter case.
TEST_F(DatabasesTest, StatesAreReadFromTheIndexAndTheStateEntries) {
  // Records as seen in the file. The index order is not id order. 20260101000004000 has an index
  // value other than "#". 20260101000001000 has no Type. 20260101000003000 has no Sent. The oldest
  // record's Sent is padded with spaces. "Defaults" holds a Sent=1.
  Write(kMessagesFile,
        "[Index]\r\n20260101000002000=#\r\n20260101000001000=#\r\n20260101000003000=#\r\n"
        "20260101000004000=x\r\n20260101000000000=#\r\n"
        "[Defaults]\r\n_Entries=5\r\nSent=1\r\n"
        "[20260101000002000]\r\nType=4\r\nSent=0\r\n"
        "[20260101000001000]\r\nSent=3\r\n"
        "[20260101000003000]\r\nType=1\r\n"
        "[20260101000004000]\r\nSent=0\r\n"
        "[20260101000000000]\r\nType=2\r\nSent= 0 \r\n");
  struct Case {
    std::vector<int32_t> states;
    std::vector<std::string> ids;  // oldest first
  };
  // Results come in id order, oldest first, not in index order. The padded " 0 " is matched like
  // "0". Each returned state and type must equal what a full record read gives.
  const std::vector<Case> cases = {
      {{msQueued}, {"20260101000000000", "20260101000002000"}},
      {{msSending}, {}},  // not from the default in "Defaults"
      {{msQueued, msFailed}, {"20260101000000000", "20260101000001000", "20260101000002000"}},
      {{msSent}, {}}};
  for (const Case& c : cases) {
    std::vector<std::string> ids;
    for (const MessageState& m : DBMessagesInStates(c.states)) {
      ids.push_back(m.id);
      TMessageType read;
      ASSERT_EQ(DBGetRecord(fDB->DBMessages, m.id, read), DBResult::Done);
      EXPECT_EQ(m.state, read.Sent) << m.id;
      EXPECT_EQ(m.type, read.Type) << m.id;
    }
    EXPECT_EQ(ids, c.ids);
  }
  // A record in the index without its own Sent gives kNoNumber. A record whose index value is not
  // "#", or an unknown id, gives nullopt.
  EXPECT_EQ(DBMessageState("20260101000003000"), std::optional<int32_t>(kNoNumber));
  EXPECT_EQ(DBMessageState("20260101000004000"), std::nullopt);
  EXPECT_EQ(DBMessageState("20990101000000000"), std::nullopt);
  EXPECT_TRUE(DBAnyMessageInState(msQueued));
  EXPECT_TRUE(DBAnyMessageInState(msFailed));
  EXPECT_FALSE(DBAnyMessageInState(msSent));
}

// Filing needs the expected current state. The first call fails because the message is still
// queued, not sending.
TEST_F(DatabasesTest, FilingSetsStateFolderAndResultOnlyFromTheExpectedState) {
  const std::string id = AddMessageToDB("20260505101010", "Ann", {"one", "two"}, mtText, "Outbox");
  EXPECT_EQ(DBFileMessage(id, msSending, msSent, "Sent", "ok"), DBResult::StateDiffers);
  ASSERT_EQ(DBClaimMessage(id, msQueued, msSending), DBResult::Done);
  // 300 'r' followed by a line break and "x" are stored as the first 255 'r' only, so no line
  // break reaches the file.
  EXPECT_EQ(DBFileMessage(id, msSending, msFailed, "Failed", std::string(300, 'r') + "\r\nx"),
            DBResult::Done);
  EXPECT_EQ(DBFileMessage("20990101000000000", msSending, msSent, "Sent", ""), DBResult::NotFound);
  TMessageType stored;
  ASSERT_EQ(DBGetRecord(fDB->DBMessages, id, stored), DBResult::Done);
  EXPECT_EQ(stored.Sent, msFailed);
  EXPECT_EQ(stored.Folder, "Failed");
  EXPECT_EQ(stored.Receipt, std::string(255, 'r'));
  EXPECT_EQ(stored.Recipient, "Ann");
  EXPECT_EQ(GetMessageLines(id, 2), (std::vector<std::string>{"one", "two"}));
  // An empty result text removes the entry, as every write of a record does.
  ASSERT_EQ(DBClaimMessage(id, msFailed, msSending), DBResult::Done);
  EXPECT_EQ(DBFileMessage(id, msSending, msSent, "Sent", ""), DBResult::Done);
  EXPECT_EQ(Bytes(kMessagesFile).find("Receipt="), std::string::npos);
}

// An absent file gives -1. Otherwise the value is the DOS packing of local time: the date goes in
// the high 16 bits as (year - 1980) << 9 | month << 5 | day, and the time in the low 16 bits as
// hour << 11 | minute << 5 | seconds / 2.
TEST_F(DatabasesTest, FileAgeIsAPackedDosTime) {
  EXPECT_EQ(GetFileAge(Path("Absent.DB")), -1);
  Write("Age.DB", "x");
  struct timespec times[2] = {};
  struct tm t{};
  t.tm_year = 2026 - 1900;
  // tm_mon counts from 0, so 11 is December. That is the 12 in the expected date.
  t.tm_mon = 11;
  t.tm_mday = 17;
  t.tm_hour = 13;
  t.tm_min = 45;
  t.tm_sec = 31;
  // -1 lets mktime decide whether daylight saving applies on that date.
  t.tm_isdst = -1;
  times[0].tv_sec = times[1].tv_sec = mktime(&t);
  ASSERT_EQ(utimensat(AT_FDCWD, Path("Age.DB").c_str(), times, 0), 0);
  const uint32_t date = ((2026 - 1980) << 9) | (12 << 5) | 17;
  // 31 seconds pack as 15, because the DOS field counts two-second steps.
  const uint32_t time = (13 << 11) | (45 << 5) | 15;
  EXPECT_EQ(static_cast<uint32_t>(GetFileAge(Path("Age.DB"))), (date << 16) | time);
}

}  // namespace

namespace {

// Three messages in a file another program wrote.
std::string ThreeMessages(const std::string& eol, const std::string& before = "",
                          const std::string& secondIndexAt = "") {
  // Builds the file with the given line end and an optional prefix. When secondIndexAt is set, the
  // third index entry is moved under that second header after the sections.
  std::string text = before + "[Index]" + eol + "20260101000000000=#" + eol + "20260101000000001=#" + eol;
  if (secondIndexAt.empty()) text += "20260101000000002=#" + eol;
  text += "[Defaults]" + eol + "_Entries=3" + eol;
  for (int i = 0; i < 3; ++i)
    text += "[2026010100000000" + std::to_string(i) + "]" + eol + "Recipient=R" + std::to_string(i) + eol +
            "NbrMsgLines=1" + eol + "Message[0]=line " + std::to_string(i) + eol;
  if (!secondIndexAt.empty()) text += secondIndexAt + eol + "20260101000000002=#" + eol;
  return text;
}

}  // namespace

// Each layout must survive an add. Afterwards the store holds four keys: the three old records in
// their order with their texts, and the new one after them.
TEST_F(DatabasesTest, StoresOtherProgramsWroteKeepEveryRecordThroughAWrite) {
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"CR only", ThreeMessages("\r")},
      {"LF only", ThreeMessages("\n")},
      {"byte-order mark", ThreeMessages("\r\n", "\xEF\xBB\xBF")},
      {"a second Index", ThreeMessages("\r\n", "", "[INDEX]")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(kMessagesFile, c.text);
    // Flushed before the add so the book works from the file just written rather than an earlier
    // view.
    DBFlush(fDB->DBMessages);
    EXPECT_NE(AddMessageToDB("20260202000000", "[SMS:1]", {"new"}, mtText, "Outbox"), "");
    DBFlush(fDB->DBMessages);
    const std::vector<std::string> keys = fDB->DBMessages.GetRecordList();
    ASSERT_EQ(keys.size(), 4u);
    for (int i = 0; i < 3; ++i) {
      TMessageType m;
      ASSERT_EQ(DBGetRecord(fDB->DBMessages, keys[static_cast<size_t>(i)], m), DBResult::Done);
      EXPECT_EQ(m.Recipient, "R" + std::to_string(i));
      EXPECT_EQ(GetMessageLines(keys[static_cast<size_t>(i)], 1)[0], "line " + std::to_string(i));
    }
  }
}

// Record 1 has a section but no index entry. Opening logs it by key and says nothing of the
// indexed record 0.
TEST_F(DatabasesTest, ARecordNoKeyReachesIsLoggedByItsKey) {
  Write(kMessagesFile, DBFileText({"20260101000000000"}, 1,
                                  "[20260101000000000]\r\nRecipient=A\r\n[20260101000000001]\r\nRecipient=B\r\n"));
  OpenDatabases();
  EXPECT_NE(Log().find("The record \"20260101000000001\" of " + Path(kMessagesFile) +
                       " is not in its index and cannot be reached"),
            std::string::npos)
      << Log();
  EXPECT_EQ(Log().find("\"20260101000000000\""), std::string::npos);
}

// Three ways the store's path can refuse a write. Each makes the add return an empty id with Error
// and log the file and the reason.
TEST_F(DatabasesTest, AStoreThatCannotBeWrittenStaysAsItIsAndSaysWhy) {
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* reason;
  } cases[] = {
      {"read-only", [&] {
         Write(kMessagesFile, DBFileText({}, 0, ""));
         ASSERT_EQ(::chmod(Path(kMessagesFile).c_str(), 0444), 0);
       }, "is read-only"},
      {"a folder", [&] { ASSERT_EQ(::mkdir(Path(kMessagesFile).c_str(), 0700), 0); }, "is a directory"},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(Path(kMessagesFile).c_str(), 0600), 0); }, "is a FIFO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case left: remove for a file or FIFO, rmdir for the folder.
    std::remove(Path(kMessagesFile).c_str());
    ::rmdir(Path(kMessagesFile).c_str());
    c.make();
    DBFlush(fDB->DBMessages);
    DBResult outcome = DBResult::Done;
    EXPECT_EQ(AddMessageToDB("20260202000000", "[SMS:1]", {"new"}, mtText, "Outbox", &outcome), "");
    EXPECT_EQ(outcome, DBResult::Error);
    // The log line names the file and the reason.
    const std::string log = Log();
    EXPECT_NE(log.find("Cannot store message: "), std::string::npos) << log;
    EXPECT_NE(log.find("\"" + Path(kMessagesFile) + "\" " + c.reason), std::string::npos) << log;
  }
  // The FIFO from the last case is still a FIFO, so the failed add did not replace it with a
  // regular file.
  struct stat st{};
  ASSERT_EQ(::lstat(Path(kMessagesFile).c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// NUL bytes where a power loss left a file's blocks unwritten: the lines
// they hit go, and so do the lines after them up to the next section (they
// may be the rest of a record whose header went); the damaged file is kept
// as ".ERR" and the log names what was lost.
TEST_F(DatabasesTest, NulBytesTakeOutTheLinesTheyHitAndTheLogNamesWhatWasLost) {
  // Six NUL bytes are placed differently in each case. In the first they precede an index line,
  // which is dropped, so B keeps its section but is unreachable and the count becomes 2. In the
  // second they run into "[B]" on Number's line, so Number goes and [B] stays. In the third they
  // take the "[B" of a header, so B's lines go up to [C], while B's index entry and the count
  // stay.
  const std::string nul(6, '\0');
  struct Case {
    const char* name;
    std::string damaged, mended;
    std::vector<std::string> logged;
  } cases[] = {
      {"index lines: their records cannot be reached",
       "[Index]\r\nA=#\r\n" + nul + "B=#\r\nC=#\r\n[Defaults]\r\n_Entries=3\r\n[A]\r\nName=A\r\n[B]\r\nName=B\r\n"
       "[C]\r\nName=C\r\n",
       "[Index]\r\nA=#\r\nC=#\r\n[Defaults]\r\n_Entries=2\r\n[A]\r\nName=A\r\n[B]\r\nName=B\r\n[C]\r\nName=C\r\n",
       {"1 lines of the index of " + Path(kAddressFile) + " were overwritten by NUL bytes",
        "The record \"B\" of " + Path(kAddressFile) + " is not in its index"}},
      {"a record cut short, its neighbour whole after the NUL bytes",
       DBFileText({"A", "B"}, 2, "[A]\r\nName=A\r\nNumber=1" + nul + "[B]\r\nName=B\r\n"),
       DBFileText({"A", "B"}, 2, "[A]\r\nName=A\r\n[B]\r\nName=B\r\n"),
       {"The record \"A\" of " + Path(kAddressFile) + " was partly overwritten by NUL bytes"}},
      {"a record's header gone: the rest of it goes too",
       DBFileText({"A", "B", "C"}, 3, "[A]\r\nName=A\r\n" + nul + "]\r\nName=B\r\nNumber=2\r\n[C]\r\nName=C\r\n"),
       DBFileText({"A", "B", "C"}, 3, "[A]\r\nName=A\r\n[C]\r\nName=C\r\n"),
       {"The record \"B\" of " + Path(kAddressFile) + " was overwritten by NUL bytes and is lost"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(kAddressFile, c.damaged);
    ::unlink(Path("SESSION.LOG").c_str());
    EXPECT_TRUE(DBRepairIndex(Path(kAddressFile)));
    EXPECT_EQ(Bytes(kAddressFile), c.mended);
    EXPECT_EQ(Bytes(kAddressFile + ".ERR"), c.damaged);
    EXPECT_NE(Log().find(Path(kAddressFile) + " held 6 NUL bytes"), std::string::npos) << Log();
    for (const std::string& line : c.logged) EXPECT_NE(Log().find(line), std::string::npos) << line << "\n" << Log();
  }
}
