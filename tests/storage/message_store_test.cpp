// Messages, contact lists, the list views' parse of a database file, and
// the service queries.
#include <gtest/gtest.h>

#include "storage/message_changes.h"
#include "storage/message_store.h"
#include "storage/service_queries.h"
#include "storage_fixture.h"

namespace {

// Adds nothing to StorageTest, so each test runs in a fresh ApplicationDir with newly opened
// databases, and the databases are deleted again when it ends.
class MessageStoreTest : public StorageTest {};

// Only "Inbox" and "Sent", matched with their exact case, keep the folder, their own state and the
// given result text. Every other folder, "inbox" included, is stored as a queued Outbox message
// with an empty receipt.
TEST_F(MessageStoreTest, FolderDecidesStateAndReceipt) {
  struct Case {
    std::string folder;
    int32_t state;
    std::string storedFolder, receipt;
  };
  // A message copied from a phone keeps the caller's result text; a queued one has none.
  const std::vector<Case> cases = {
      {"Inbox", msReceived, "Inbox", "Inbox => /dev/ttyUSB0"},
      {"Sent", msSent, "Sent", "Inbox => /dev/ttyUSB0"},
      {"Outbox", msQueued, "Outbox", ""},
      {"Failed", msQueued, "Outbox", ""},
      {"inbox", msQueued, "Outbox", ""},
      {"Messages/Folders/Work/", msQueued, "Outbox", ""},
  };
  for (const Case& c : cases) {
    DBResult outcome;
    // The 40-character recipient checks the cut: it reads back as its first 30 characters whatever
    // the folder.
    std::string id = AddMessageToDB("20261217120000", std::string(40, 'R'), {"text"}, mtFlash, c.folder, &outcome,
                                "Inbox => /dev/ttyUSB0");
    ASSERT_EQ(outcome, DBResult::Done) << c.folder;
    TMessageType m;
    ASSERT_EQ(DBGetRecord(fDB->DBMessages, id, m), DBResult::Done);
    EXPECT_EQ(m.Sent, c.state) << c.folder;
    EXPECT_EQ(m.Folder, c.storedFolder) << c.folder;
    EXPECT_EQ(m.Receipt, c.receipt) << c.folder;
    EXPECT_EQ(m.Recipient, std::string(30, 'R'));
    EXPECT_EQ(m.Type, mtFlash);
  }
  // The standard layout is back after every store.
  EXPECT_EQ(fDB->DBMessages.FieldList().size(), TMessageType::FieldList().size());
}

// An id is the given 14-digit time followed by a three-digit counter, so the second message in
// 20261217120000 gets 20261217120000001.
TEST_F(MessageStoreTest, IdsCountWithinOneSecondAndSortByTime) {
  EXPECT_EQ(AddMessageToDB("20261217120000", "A", {"1"}, mtText, "Outbox"), "20261217120000000");
  EXPECT_EQ(AddMessageToDB("20261217120000", "A", {"2"}, mtText, "Outbox"), "20261217120000001");
  // Another process took 002 meanwhile.
  platform::ProfileFile(Path(kMessagesFile)).Edit([](platform::ProfileData& d) {
    // This writes straight to the file, bypassing fDB, so the next add has to find the taken key
    // in the file's index rather than in a count it holds.
    return d.Set("Index", "20261217120000002", "#");
  });
  // 002 is already in the index, so the counter skips to 003.
  EXPECT_EQ(AddMessageToDB("20261217120000", "A", {"3"}, mtText, "Outbox"), "20261217120000003");
  // A different second starts its counter again at 000.
  EXPECT_EQ(AddMessageToDB("20261217115959", "A", {"0"}, mtText, "Outbox"), "20261217115959000");
  DBCheckChanged(fDB->DBMessages);
  // After DBCheckChanged the record list puts the earlier second first, although it was added
  // last.
  EXPECT_EQ(fDB->DBMessages.GetRecordList().front(), "20261217115959000");
}

// The three messages have different line counts and an empty middle line, so each record's own
// layout differs from the widest one.
TEST_F(MessageStoreTest, ABatchWritesWhatSingleAddsWouldWrite) {
  const std::vector<NewMessage> batch = {
      {"Ann", {"part one", "part two", "part three"}, mtText},
      {"Bob", {"only"}, mtFlash},
      {"Cy", {"a", "", "c"}, mtText},
  };
  for (const NewMessage& m : batch)
    ASSERT_NE(AddMessageToDB("20261217120000", m.recipient, m.lines, m.type, "Outbox"), "");
  const std::string oneByOne = Bytes(kMessagesFile);
  // With the file gone and the change noticed, the batch starts from an empty store and gets the
  // ids 000 to 002 again, so the bytes can be compared.
  ASSERT_TRUE(platform::RemoveFile(Path(kMessagesFile)));
  DBCheckChanged(fDB->DBMessages);

  DBResult outcome;
  const auto ids = AddMessagesToDB("20261217120000", batch, "Outbox", &outcome);
  EXPECT_EQ(outcome, DBResult::Done);
  EXPECT_EQ(ids, (std::vector<std::string>{"20261217120000000", "20261217120000001", "20261217120000002"}));
  // The widest layout wrote no entry that a record's own layout would not.
  EXPECT_EQ(Bytes(kMessagesFile), oneByOne);
  EXPECT_EQ(fDB->DBMessages.FieldList().size(), TMessageType::FieldList().size());
}

TEST_F(MessageStoreTest, LinesReadBackAsStoredAndEmptyBeyond) {
  std::vector<std::string> lines;
  // 120 lines are given, but only the first 100 are stored, and no Message[100] entry is written.
  for (int i = 0; i < 120; ++i) lines.push_back("line " + std::to_string(i));
  lines[1] = std::string(300, 'x');
  std::string id = AddMessageToDB("20261217120000", "A", lines, mtPicture, "Outbox");
  std::vector<std::string> read = GetMessageLines(id, 100);
  ASSERT_EQ(read.size(), 100u);
  EXPECT_EQ(read[0], "line 0");
  // A 300-character line reads back cut to its first 255 characters.
  EXPECT_EQ(read[1], std::string(255, 'x'));
  EXPECT_EQ(read[99], "line 99");
  TMessageType m;
  ASSERT_EQ(DBGetRecord(fDB->DBMessages, id, m), DBResult::Done);
  EXPECT_EQ(m.NbrMsgLines, 100);
  EXPECT_EQ(Bytes(kMessagesFile).find("Message[100]"), std::string::npos);

  std::string one = AddMessageToDB("20261217120001", "A", {"only"}, mtText, "Outbox");
  EXPECT_EQ(GetMessageLines(one, 1), std::vector<std::string>{"only"});
  // Asking for more lines than were stored pads with empty strings up to the count asked for. An
  // unknown id gives only empty strings.
  EXPECT_EQ(GetMessageLines(one, 3), (std::vector<std::string>{"only", "", ""}));
  EXPECT_EQ(GetMessageLines("20000101000000000", 2), (std::vector<std::string>{"", ""}));

  // A store that cannot be opened: a missing record, nothing stored, and the
  // standard layout afterwards.
  MakeUnreachable(fDB->DBMessages);
  // While the file cannot be reached, a read behaves as for an unknown id.
  EXPECT_EQ(GetMessageLines(one, 2), (std::vector<std::string>{"", ""}));
  DBResult outcome = DBResult::Done;
  // A failed add returns an empty id and reports Error through the outcome pointer.
  EXPECT_EQ(AddMessageToDB("20261217120002", "A", {"x", "y"}, mtText, "Outbox", &outcome), "");
  EXPECT_EQ(outcome, DBResult::Error);
  EXPECT_EQ(fDB->DBMessages.FieldList().size(), TMessageType::FieldList().size());
}

TEST_F(MessageStoreTest, ContactListsKeepTheirMembers) {
  // An empty second argument saves a new list. Lookup ignores case, empty members are dropped and
  // a 40-character member is cut to 30.
  ASSERT_EQ(SaveContactList("Team", "", {"Ann", "", "Bob", std::string(40, 'C')}), DBResult::Done);
  EXPECT_EQ(GetContactListMembers("team"), (std::vector<std::string>{"Ann", "Bob", std::string(30, 'C')}));
  EXPECT_TRUE(GetContactListMembers("Unknown").empty());
  EXPECT_TRUE(GetContactListMembers("").empty());

  // Fewer members: the former later entries stay in the section but are never read.
  ASSERT_EQ(SaveContactList("Team", "Team", {"Dan"}), DBResult::Done);
  EXPECT_EQ(GetContactListMembers("Team"), std::vector<std::string>{"Dan"});
  EXPECT_NE(Bytes(kContactListFile).find("Member[2]=Bob"), std::string::npos);

  ASSERT_EQ(SaveContactList("Alpha", "", {"Eve"}), DBResult::Done);
  // A rename moves the record to the end; onto an existing name it is refused.
  ASSERT_EQ(SaveContactList("Zulu", "Team", {"Dan", "Eve"}), DBResult::Done);
  // Renaming onto a name already in use changes nothing: Alpha keeps its member.
  EXPECT_EQ(SaveContactList("Alpha", "Zulu", {"X"}), DBResult::KeyTaken);
  EXPECT_EQ(GetContactListMembers("Alpha"), std::vector<std::string>{"Eve"});
  const std::string file = Bytes(kContactListFile);
  EXPECT_LT(file.find("[Alpha]"), file.find("[Zulu]"));
  EXPECT_EQ(file.find("[Team]"), std::string::npos);
  // Names come back in file order, so the renamed list comes last.
  EXPECT_EQ(GetContactListNames(), (std::vector<std::string>{"Alpha", "Zulu"}));
  EXPECT_EQ(fDB->ContactListDB.FieldList().size(), 2u);
}

TEST_F(MessageStoreTest, ParseDBRecordReadsEachKindInFileOrder) {
  Write("List.DB",
        "[Index]\r\nx=#\r\n[Defaults]\r\n_Entries=1\r\n\r\n"
        "[20261217120000000]\r\nRecipient= Ann \r\nType=2\r\nSent=3\r\nNbrMsgLines=2\r\n"
        "Message[0]=hi=there\r\nMessage[1]=not read\r\nUnknown=1\r\nno equals sign\r\n"
        "[Empty]\r\n"
        "[Team]\r\nNbrMembers=lots\r\n");
  // The returned lines start at the first record section, past Index and Defaults.
  std::vector<std::string> lines = DBRecordLines(Path("List.DB"));
  ASSERT_EQ(lines.front(), "[20261217120000000]");
  size_t pos = 0;
  // Each call fills the record kind named by the database and advances pos past that section.
  auto first = ParseDBRecord(lines, pos, "MessagesDB");
  ASSERT_TRUE(first);
  const auto& m = std::get<TMessageType>(*first);
  EXPECT_EQ(m.ID, "20261217120000000");
  EXPECT_EQ(m.Recipient, " Ann ");  // untrimmed, as in the file
  EXPECT_EQ(m.Type, 2);
  EXPECT_EQ(m.Sent, 3);
  EXPECT_EQ(m.NbrMsgLines, 2);
  // Only the first "=" splits a line, so the rest of the value stays whole.
  EXPECT_EQ(m.Message[0], "hi=there");
  EXPECT_EQ(m.Message[1], "");
  // Unknown entries and a line without "=" are passed over without an error, and pos stops on the
  // next header.
  EXPECT_EQ(lines[pos], "[Empty]");

  auto empty = ParseDBRecord(lines, pos, "AddressDB");
  ASSERT_TRUE(empty);
  EXPECT_EQ(std::get<TAddressBook>(*empty).Name, "Empty");
  EXPECT_EQ(lines[pos], "[Team]");  // a section followed directly by the next header

  auto team = ParseDBRecord(lines, pos, "ContactListDB");
  ASSERT_TRUE(team);
  EXPECT_EQ(std::get<TContactListInit>(*team).NbrMembers, 0);  // no number reads as 0 here
  // At the end of the lines there is no record left, so the call returns an empty result.
  EXPECT_FALSE(ParseDBRecord(lines, pos, "ContactListDB"));

  pos = 0;
  // A database name the parser does not know gives no record even where a section starts.
  EXPECT_FALSE(ParseDBRecord(lines, pos, "Unknown"));
  // The service list shows neither the API ID, the keywords nor the capabilities.
  const std::vector<std::string> service = {
      "[" + std::string(35, 'S') + "]", "Access ID=id", "API_ID=api", "Access Password=pw",
      "Parameter1=host", "Parameter3=p3", "Parameter4=HEXIMG", "Protocol=2", "Capability=11",
      "Comment=c", "[Next]"};
  pos = 0;
  auto svc = ParseDBRecord(service, pos, "PagerDB");
  ASSERT_TRUE(svc);
  const auto& s = std::get<TPagerService>(*svc);
  // Like the recipient, a 35-character service name is cut to 30.
  EXPECT_EQ(s.ServiceName, std::string(30, 'S'));
  EXPECT_EQ(s.AccessID + "|" + s.AccessPassword + "|" + s.Parameter1 + "|" + s.Parameter3 + "|" + s.Comment,
            "id|pw|host|p3|c");
  // A Protocol value of 2 reads as spUCP.
  EXPECT_EQ(s.Protocol, spUCP);
  EXPECT_EQ(s.API_ID + s.Parameter4 + s.Capability, "");
  EXPECT_EQ(service[pos], "[Next]");

  // A number that is no number: raised after the whole section is read, or
  // named, with the rest of the record read; blanks around one are no part.
  std::vector<std::string> bad = {"[Svc]", "Protocol=zero", "Comment=c", "[Next]", "Protocol= 1 "};
  pos = 0;
  EXPECT_THROW(ParseDBRecord(bad, pos, "PagerDB"), EConvertError);
  EXPECT_EQ(bad[pos], "[Next]");
  pos = 0;
  std::vector<std::string> unreadable;
  // Given a list, the parser records the bad entry in it, sets the field to kNoNumber and does not
  // throw.
  auto named = ParseDBRecord(bad, pos, "PagerDB", &unreadable);
  ASSERT_TRUE(named);
  EXPECT_EQ(std::get<TPagerService>(*named).Protocol, kNoNumber);
  EXPECT_EQ(std::get<TPagerService>(*named).Comment, "c");
  EXPECT_EQ(unreadable, std::vector<std::string>{"Protocol=zero"});
  // The list is only appended to. " 1 " reads as spXIO and adds nothing, so the first entry is
  // still the only one.
  auto next = ParseDBRecord(bad, pos, "PagerDB", &unreadable);
  ASSERT_TRUE(next);
  EXPECT_EQ(std::get<TPagerService>(*next).Protocol, spXIO);
  EXPECT_EQ(unreadable.size(), 1u);
}

TEST_F(MessageStoreTest, ServiceQueriesAnswerFromTheRecord) {
  // Capability and Parameter4 are plain texts on the record, and each query looks the service up
  // by name.
  auto add = [](const std::string& name, int protocol, const std::string& capability, const std::string& keywords) {
    TPagerService s;
    s.ServiceName = name;
    s.Protocol = protocol;
    s.Capability = capability;
    s.Parameter4 = keywords;
    ASSERT_EQ(DBAddRecord(fDB->DBPagerService, s), DBResult::Done);
  };
  add("Gateway", spInternet, "0010001000", "HEXIMG DELPLUS");
  add("Gateway (free)", spInternet, "11", "");
  add("Pager", spXIO, "1", "");
  add("Centre", spUCP, "", "");

  // The name is matched regardless of case, and the capability is taken from its character in the
  // Capability text.
  EXPECT_TRUE(ServiceSupports("Gateway", scPicture));
  EXPECT_TRUE(ServiceSupports("gateway", scSenderID));
  EXPECT_FALSE(ServiceSupports("Gateway", scFlash));
  EXPECT_FALSE(ServiceSupports("Gateway (free)", scSenderID));  // beyond the text
  EXPECT_FALSE(ServiceSupports("Missing", scFlash));

  // The two Internet services answer differently, so the result depends on the capability text and
  // not on the protocol alone. A missing service gives false.
  EXPECT_TRUE(IsMultiLineService("Gateway"));
  EXPECT_FALSE(IsMultiLineService("Gateway (free)"));
  EXPECT_FALSE(IsMultiLineService("Pager"));
  EXPECT_TRUE(IsMultiLineService("Centre"));
  EXPECT_FALSE(IsMultiLineService("Missing"));

  // Only an Internet service on an ltInternet line counts as a gateway.
  EXPECT_FALSE(IsInternetGateway("Gateway", ltModem));
  EXPECT_TRUE(IsInternetGateway("Gateway", ltInternet));
  EXPECT_FALSE(IsInternetGateway("Centre", ltInternet));

  // The keyword must appear in Parameter4 with the same case. An empty keyword never matches.
  EXPECT_TRUE(ServiceParamHas("Gateway", "DELPLUS"));
  EXPECT_FALSE(ServiceParamHas("Gateway", "delplus"));
  EXPECT_FALSE(ServiceParamHas("Gateway", ""));
  EXPECT_FALSE(ServiceParamHas("Centre", "HEXIMG"));
}

}  // namespace

// What the writer stores reads back byte for byte, through the record
// functions and the windows' file parser alike, in every kind of record.
TEST_F(MessageStoreTest, AwkwardValuesReadBackAsStored) {
  // These values look like comments, quotes, section headers, key separators or padded text in the
  // file.
  const std::vector<std::string> values = {"#", ";x", "\"a\"", "'a'", "=", "[x]", " padded ", "\"Al\"", "#x", "'"};
  // The file stays in the original layout: one line a value, no escapes.
  for (size_t i = 0; i < values.size(); ++i) {
    const std::string& v = values[i];
    // Each id's time ends in i, so each value gets its own second and the records stay in the
    // order of the values.
    const std::string id = AddMessageToDB("2026121712000" + std::to_string(i), "[SMS:1]", {v, "after"}, mtText, "Outbox");
    EXPECT_EQ(GetMessageLines(id, 2), (std::vector<std::string>{v, "after"})) << v;
    MessageChange change;
    change.id = id;
    change.receipt = v;
    ASSERT_EQ(DBChangeMessages({change})[0], DBResult::Done) << v;
    TMessageType m;
    ASSERT_EQ(DBGetRecord(fDB->DBMessages, id, m), DBResult::Done);
    EXPECT_EQ(m.Receipt, v);

    ASSERT_EQ(SaveContactList("List" + std::to_string(i), "", {v, "Ann"}), DBResult::Done);
    EXPECT_EQ(GetContactListMembers("List" + std::to_string(i)), (std::vector<std::string>{v, "Ann"})) << v;

    TAddressBook a;
    a.Name = "Person" + std::to_string(i);
    a.Number = v;
    ASSERT_EQ(DBAddRecord(fDB->DBAddressBook, a), DBResult::Done);
    TAddressBook back;
    ASSERT_EQ(DBGetRecord(fDB->DBAddressBook, a.Name, back), DBResult::Done);
    EXPECT_EQ(back.Number, v);
  }
  // The windows' parser shows the same texts.
  std::vector<std::string> lines = DBRecordLines(Path(kMessagesFile));
  size_t pos = 0, i = 0;
  // The parser walks the records in file order, so the i-th record must hold the i-th value as
  // both its first line and its receipt.
  while (auto record = ParseDBRecord(lines, pos, "MessagesDB")) {
    ASSERT_LT(i, values.size());
    EXPECT_EQ(std::get<TMessageType>(*record).Message[0], values[i]);
    EXPECT_EQ(std::get<TMessageType>(*record).Receipt, values[i++]);
  }
  EXPECT_EQ(i, values.size());
  // A file of the original layout still reads as it did: an unquoted "#" is empty.
  Write(kMessagesFile, "[Index]\r\nold=#\r\n[Defaults]\r\n_Entries=1\r\n[old]\r\nNbrMsgLines=2\r\nMessage[0]=#\r\n"
                       "Message[1]=  \"quoted\"  \r\n");
  // The store is told that the file changed before the next read.
  DBCheckChanged(fDB->DBMessages);
  // In this older layout the blanks and double quotes around a value are removed, so "quoted"
  // comes back bare.
  EXPECT_EQ(GetMessageLines("old", 2), (std::vector<std::string>{"", "quoted"}));
}
