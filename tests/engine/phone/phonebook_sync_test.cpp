// The phone-book synchronisation against a simulated phone: import with its
// counts, export with its erasing, names under UCS2, refusals.
#include <algorithm>

#include "common/text_helpers.h"
#include "encoding/charset.h"
#include "tests/engine/phone/phone_sync_fixture.h"

namespace {

using Book = std::map<int, peers::PhoneBookEntry>;

peers::PhoneScript PhoneWithBook(const std::string& name, const Book& book) {
  peers::PhoneScript script;
  script.memory.phoneBooks[name] = book;
  return script;
}

std::vector<std::string> Entries(const Book& book) {
  std::vector<std::string> entries;
  for (const auto& [location, e] : book)
    entries.push_back(std::to_string(location) + ":" + e.number + "," + std::to_string(e.type) + "," + e.name);
  return entries;
}

}  // namespace

class PhoneBookSyncTest : public PhoneSyncFixture {
 protected:
  bool Sync(int32_t type, void* owner = nullptr) {
    return receiver_->SynchronizeAddressbookWithMobile(Device(), "9600", "", type, owner);
  }
};

TEST_F(PhoneBookSyncTest, ImportAddsOrReplacesByNameAndCountsBoth) {
  AddContact("Bob", "000");
  StartPhone(PhoneWithBook("SM", {{1, {"4917011111", 145, "Anna"}},
                                  {2, {"+4930123", 145, "Bob"}},
                                  {3, {"0301111", 129, "Anna"}},  // the later number wins
                                  {4, {"555", 129, "   "}},        // no name left: skipped
                                  {7, {"666", 129, "Eve [x]=y"}},
                                  // Numbers the send would refuse are not stored, nor cut.
                                  {8, {"*100#", 129, "Balance"}},
                                  {9, {"123456789012345678901234", 129, "Long"}}}));
  ASSERT_TRUE(Sync(2, &owner_));
  EXPECT_EQ(AddressBook(), (std::vector<std::string>{"Bob=+4930123", "Anna=0301111", "Eve xy=666"}));
  // The box counts what was refused, and why, with the warning icon.
  const std::string text = "2 " + GetMsgText("msgEntriesImported") + "\n2 " + GetMsgText("msgEntriesReplaced") +
                           "\n1 " + GetMsgText("msgPhoneBookEntriesNoName") + "\n2 " +
                           GetMsgText("msgPhoneBookEntriesBadNumber");
  ASSERT_FALSE(ui_.calls.empty());
  EXPECT_EQ(ui_.calls.back().text, text);
  EXPECT_EQ(ui_.calls.back().flags, platform::kBoxOk | platform::kBoxIconWarning);
  EXPECT_TRUE(Logged(ReplaceAll(text, "\n", " ")));
  EXPECT_TRUE(Logged(GetMsgText("msgPhoneBookNameEmpty") + " 555"));
  EXPECT_TRUE(Logged(GetMsgText("msgBadRecipientNumber") + ": Long (The number \"123456789012345678901234\" has 24 digits"));
  EXPECT_TRUE(Logged(GetMsgText("msgBadRecipientNumber") + ": Balance (The number \"*100#\""));
  EXPECT_EQ(CommandsAfterAt(), (std::vector<std::string>{"AT+CPBR=?", "AT+CSCS=\"GSM\"", "AT+CPBS=\"SM\"",
                                                         "AT+CPBR=?", "AT+CPBR=1,50"}));
  EXPECT_FALSE(link_->IsOpen());
}

TEST_F(PhoneBookSyncTest, ExportWritesEachEntryAndErasesTheRestUpToTheFirstEmptyLocation) {
  AddContact("Anna", "0049170111");
  AddContact("Bob \"The Builder\"", "0301234");
  AddContact("Carol", "+4412");
  struct Row {
    const char* name;
    Book phone;
    std::vector<std::string> after;
    std::vector<std::string> erasing;
    std::string erasedLine;  // what the box adds
  };
  const peers::PhoneBookEntry old{"1", 129, "old"};
  const std::vector<std::string> written = {"1:+49170111,145,Anna", "2:0301234,129,Bob The Builder",
                                            "3:+4412,145,Carol"};
  const Row rows[] = {
      {"locations 1 to 5 used", {{1, old}, {2, old}, {3, old}, {4, old}, {5, old}}, written,
       {"AT+CPBR=4", "AT+CPBW=4", "AT+CPBR=5", "AT+CPBW=5", "AT+CPBR=6"}, "\n2 " + GetMsgText("msgPhoneLocationsErased")},
      {"location 4 empty", {{1, old}, {5, old}},
       {written[0], written[1], written[2], "5:1,129,old"}, {"AT+CPBR=4"}, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    StartPhone(PhoneWithBook("ME", row.phone));
    ASSERT_TRUE(Sync(3));
    EXPECT_EQ(Entries(phone_->Memory().PhoneBook("ME")), row.after);
    const auto commands = CommandsAfterAt();
    const std::vector<std::string> erasing(commands.begin() + 7, commands.end());
    EXPECT_EQ(erasing, row.erasing);
    ui_.calls.clear();
    StartPhone(PhoneWithBook("ME", row.phone));
    ASSERT_TRUE(Sync(3, &owner_));
    ASSERT_EQ(ui_.calls.size(), 2u);
    EXPECT_EQ(ui_.calls[1].text, "3 " + GetMsgText("msgEntriesAdded") + row.erasedLine);
    EXPECT_EQ(ui_.calls[1].flags, platform::kBoxOk | platform::kBoxIconInformation);
  }
}

// The status window offers Cancel while the export writes and erases; a
// press stops it before the next command, and the box says what was done.
TEST_F(PhoneBookSyncTest, AnExportCancelledBetweenCommandsSaysWhatItDid) {
  for (const char* name : {"Anna", "Bob", "Carol", "Dan"}) AddContact(name, "1");
  Book phone;
  for (int location = 1; location <= 40; ++location) phone[location] = {"9", 129, "old"};
  struct Case {
    const char* what;
    int marksBeforeCancel;  // the marks of the steps before the writing count too
    int written, erased;
  } cases[] = {{"while writing", 4 + 2, 2, 0}, {"while erasing", 4 + 4 + 3, 4, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartPhone(PhoneWithBook("SM", phone));
    status_.cancelPressed = false;
    status_.marks = 0;
    status_.events.clear();
    status_.onMark = [&] {
      if (status_.marks == c.marksBeforeCancel) status_.cancelPressed = true;
    };
    ui_.calls.clear();
    ASSERT_TRUE(Sync(4, &owner_));
    EXPECT_NE(std::find(status_.events.begin(), status_.events.end(), "offer cancel"), status_.events.end());
    const auto after = phone_->Memory().PhoneBook("SM");
    EXPECT_EQ(after.size(), 40u - static_cast<size_t>(c.erased));
    const auto commands = CommandsAfterAt();
    const std::string lastWrite = "AT+CPBW=" + std::to_string(c.written + c.erased);
    EXPECT_EQ(commands.back().rfind(lastWrite, 0), 0u) << commands.back();
    std::string text = std::to_string(c.written) + " " + GetMsgText("msgEntriesAdded");
    if (c.erased) text += "\n" + std::to_string(c.erased) + " " + GetMsgText("msgPhoneLocationsErased");
    text += "\n" + GetMsgText("msgPhoneBookExportCancelled") + " " + std::to_string(4 - c.written);
    ASSERT_EQ(ui_.calls.size(), 2u);
    EXPECT_EQ(ui_.calls[1].text, text);
    EXPECT_EQ(ui_.calls[1].flags, platform::kBoxOk | platform::kBoxIconWarning);
    EXPECT_EQ(ui_.sendCouldRun.back(), true);
    ui_.sendCouldRun.clear();
  }
  status_.onMark = nullptr;
}

TEST_F(PhoneBookSyncTest, MoreEntriesThanThePhoneHoldsAreLoggedAndTheCopyEnds) {
  AddContact("Anna", "1");
  AddContact("Bob", "2");
  AddContact("Carol", "3");
  peers::PhoneScript script = PhoneWithBook("SM", {});
  script.memory.phoneBookSize = 2;
  StartPhone(script);
  ASSERT_TRUE(Sync(4, &owner_));
  EXPECT_EQ(Entries(phone_->Memory().PhoneBook("SM")), (std::vector<std::string>{"1:1,129,Anna", "2:2,129,Bob"}));
  EXPECT_TRUE(Logged(GetMsgText("msgCouldNotAddEntry") + " Carol"));
  // The box counts what the phone confirmed and names what it refused.
  ASSERT_EQ(ui_.calls.size(), 2u);
  EXPECT_EQ(ui_.calls[1].text, "2 " + GetMsgText("msgEntriesAdded") + "\n1 " + GetMsgText("msgEntriesNotWritten"));
  EXPECT_EQ(ui_.calls[1].caption, GetMsgText("msgImportExport"));
  EXPECT_EQ(ui_.calls[1].flags, platform::kBoxOk | platform::kBoxIconWarning);
  EXPECT_EQ(ui_.sendCouldRun, (std::vector<bool>{true, true}));
}

// A phone that claims two thousand million locations (and answers for each)
// is not walked through: no location beyond the address book's 999 was ever
// written from here.
TEST_F(PhoneBookSyncTest, ErasingStopsAtTheAddressBooksLastLocationWhateverRangeThePhoneClaims) {
  AddContact("Anna", "1");
  Book phone;
  for (int location = 1; location <= 1005; ++location) phone[location] = {"9", 129, "old"};
  peers::PhoneScript script = PhoneWithBook("SM", phone);
  script.memory.rangeReply = "+CPBR: (1-2000000000),40,18";
  script.memory.phoneBookSize = 2000000000;
  StartPhone(script);
  ASSERT_TRUE(Sync(4));
  const auto after = phone_->Memory().PhoneBook("SM");
  EXPECT_EQ(Entries(Book(after.begin(), after.find(1000))), (std::vector<std::string>{"1:1,129,Anna"}));
  EXPECT_EQ(after.size(), 1u + 6u);  // 1000 to 1005 stay
  EXPECT_EQ(CommandsAfterAt().back(), "AT+CPBW=999");
}

// An import into an address book that fills up: the names it has no room
// for are counted in the box and each is named in the log; no message-store
// text is logged for the address book.
TEST_F(PhoneBookSyncTest, AnImportThatOverfillsTheAddressBookSaysHowManyItRefused) {
  std::string book = "[Index]\r\n";
  for (int i = 0; i < 990; ++i) book += "Name" + std::to_string(i) + "=#\r\n";
  dir_->Write(kAddressFile, book + "[Defaults]\r\n_Entries=990\r\n");
  Book phone;
  for (int location = 1; location <= 30; ++location) phone[location] = {"123", 129, "New" + std::to_string(location)};
  phone[31] = {"456", 129, "Name5"};  // an existing name is still replaced
  StartPhone(PhoneWithBook("SM", phone));
  ASSERT_TRUE(Sync(2, &owner_));
  EXPECT_EQ(fDB->DBAddressBook.GetRecordList().size(), 999u);
  const std::string text = "9 " + GetMsgText("msgEntriesImported") + "\n1 " + GetMsgText("msgEntriesReplaced") +
                           "\n21 " + GetMsgText("msgAddressBookFullEntriesRefused");
  ASSERT_EQ(ui_.calls.size(), 2u);
  EXPECT_EQ(ui_.calls[1].text, text);
  EXPECT_EQ(ui_.calls[1].flags, platform::kBoxOk | platform::kBoxIconWarning);
  EXPECT_TRUE(Logged(ReplaceAll(text, "\n", " ")));
  EXPECT_FALSE(Logged("FATAL"));
  for (int location = 10; location <= 30; ++location)
    EXPECT_TRUE(Logged(GetMsgText("msgAddressBookFullEntriesRefused") + " New" + std::to_string(location) + "\r"))
        << location;
  EXPECT_FALSE(Logged(GetMsgText("msgAddressBookFullEntriesRefused") + " New9\r"));
  EXPECT_FALSE(Logged(GetMsgText("msgCouldNotAddEntry")));
}

TEST_F(PhoneBookSyncTest, ARangeWithoutUpperEndImportsNothingAndErasesNothing) {
  AddContact("Anna", "1");
  peers::PhoneScript script = PhoneWithBook("SM", {{1, {"9", 129, "Zed"}}, {2, {"8", 129, "Yan"}}});
  script.memory.rangeReply = "+CPBR: (1),40,18";
  StartPhone(script);
  ASSERT_TRUE(Sync(2));
  EXPECT_EQ(AddressBook(), (std::vector<std::string>{"Anna=1"}));
  EXPECT_TRUE(Logged("0 " + GetMsgText("msgEntriesImported")));
  EXPECT_EQ(CommandsAfterAt().back(), "AT+CPBR=?");
  StartPhone(script);
  ASSERT_TRUE(Sync(4));
  EXPECT_EQ(Entries(phone_->Memory().PhoneBook("SM")), (std::vector<std::string>{"1:1,129,Anna", "2:8,129,Yan"}));
}

TEST_F(PhoneBookSyncTest, CyrillicNamesRoundTripUnderUcs2ThroughThePhonesOwnBookNames) {
  SystemConfig.CharacterSet = csCyrillic;
  testsupport::ScopedCodePage page(1251);
  AddContact("\xC0\xED\xED\xE0", "+74951234567");  // Анна in code page 1251
  StartPhone(PhoneWithBook("ME", {}));
  ASSERT_TRUE(Sync(3));
  EXPECT_EQ(Entries(phone_->Memory().PhoneBook("ME")), (std::vector<std::string>{"1:+74951234567,145,Анна"}));
  EXPECT_EQ(CommandsAfterAt()[2], "AT+CPBS=?");
  EXPECT_EQ(CommandsAfterAt()[3], "AT+CPBS=\"004D0045\"");  // the first name the phone lists

  ASSERT_EQ(DBDeleteRecord(fDB->DBAddressBook, "\xC0\xED\xED\xE0"), DBResult::Done);
  StartPhone(PhoneWithBook("SM", {{1, {"+74957654321", 145, "Борис"}}}));
  ASSERT_TRUE(Sync(2));
  EXPECT_EQ(AddressBook(), (std::vector<std::string>{"\xC1\xEE\xF0\xE8\xF1=+74957654321"}));
  EXPECT_EQ(CommandsAfterAt()[3], "AT+CPBS=\"0053004D\"");  // the second
}

// A name whose letters the code page in force cannot hold is not stored
// without them: the entry stays on the phone, and the box counts it and
// names the set that holds it.
TEST_F(PhoneBookSyncTest, NamesTheCodePageCannotHoldAreNotImportedChanged) {
  SystemConfig.CharacterSet = csCyrillic;
  testsupport::ScopedCodePage page(1251);
  StartPhone(PhoneWithBook("SM", {{1, {"+4930123", 145, "Ünïcödé"}}, {2, {"+7495", 145, "Борис"}}}));
  ASSERT_TRUE(Sync(2, &owner_));
  EXPECT_EQ(AddressBook(), (std::vector<std::string>{"\xC1\xEE\xF0\xE8\xF1=+7495"}));
  ASSERT_FALSE(ui_.calls.empty());
  EXPECT_EQ(ui_.calls.back().text, "1 " + GetMsgText("msgEntriesImported") + "\n1 " +
                                       GetMsgText("msgPhoneBookNamesNotInCodePage") + " " +
                                       GetMsgText("msgChooseCharacterSet") + " " +
                                       CharacterSetListText(csISO8859_1) + ".");
  EXPECT_EQ(ui_.calls.back().flags, platform::kBoxOk | platform::kBoxIconWarning);
  EXPECT_TRUE(Logged(GetMsgText("msgPhoneBookNameNotInCodePage")));
}

// Under a one-byte set the phone book speaks that set (GSM 07.07): under
// "GSM" the default alphabet, one code an octet, so @ _ $ are codes 00 11
// 02 and [ { the escape and its code. Names go through the table the sends
// use both ways; a name the set or the code page cannot hold is not copied
// changed, and the box names a set that holds it.
TEST_F(PhoneBookSyncTest, NamesTravelInTheDefaultAlphabetUnderGsm) {
  StartPhone(PhoneWithBook("SM", {{1, {"+41791112233", 145, "Jürgen Müller"}},
                                  {2, {"+4930", 145, "Café_Bar@Home"}},
                                  {3, {"+4931", 145, "[evil]=x"}},
                                  {4, {"+4932", 145, "Price $5 {x} €"}},
                                  {5, {"+4933", 145, "ΣΩ"}}}));
  ASSERT_TRUE(Sync(2, &owner_));
  EXPECT_EQ(AddressBook(), (std::vector<std::string>{"J\xFCrgen M\xFCller=+41791112233", "Caf\xE9_Bar@Home=+4930",
                                                     "evilx=+4931", "Price $5 {x} \x80=+4932"}));
  ASSERT_FALSE(ui_.calls.empty());
  EXPECT_EQ(ui_.calls.back().text, "4 " + GetMsgText("msgEntriesImported") + "\n1 " +
                                       GetMsgText("msgPhoneBookNamesNotInCodePage") + " " +
                                       GetMsgText("msgChooseCharacterSet") + " " + CharacterSetListText(csGreek) + ".");

  // Back to an empty phone: the same names arrive as written; one with a
  // letter the default alphabet lacks (Š) is not written and takes no location.
  ASSERT_EQ(DBAddRecord(fDB->DBAddressBook, TAddressBook{"\x8Akoda", "0302"}), DBResult::Done);
  StartPhone(PhoneWithBook("ME", {{7, {"1", 129, "old"}}}));
  ASSERT_TRUE(Sync(3, &owner_));
  EXPECT_EQ(Entries(phone_->Memory().PhoneBook("ME")),
            (std::vector<std::string>{"1:+41791112233,145,Jürgen Müller", "2:+4930,145,Café_Bar@Home",
                                      "3:+4931,145,evilx", "4:+4932,145,Price $5 {x} €", "7:1,129,old"}));
  const auto commands = phone_->Commands();
  EXPECT_NE(std::find(commands.begin(), commands.end(), "AT+CPBW=1,\"+41791112233\",145,\"J\x7Ergen M\x7Eller\""),
            commands.end());
  EXPECT_NE(std::find(commands.begin(), commands.end(),
                      std::string("AT+CPBW=2,\"+4930\",145,\"Caf\x05\x11" "Bar") + '\0' + "Home\""),
            commands.end());
  EXPECT_EQ(ui_.calls.back().text, "4 " + GetMsgText("msgEntriesAdded") + "\n1 " +
                                       GetMsgText("msgPhoneBookNamesNotInCharacterSet") + " U+0160: " +
                                       GetMsgText("msgChooseCharacterSet") + " " + CharacterSetListText(csBaltic) + ".");
  EXPECT_EQ(ui_.calls.back().flags, platform::kBoxOk | platform::kBoxIconWarning);
  EXPECT_TRUE(Logged(GetMsgText("msgPhoneBookNameNotInCharacterSet") + " U+0160: \x8Akoda"));
}

// Under "8859-1" names travel as Latin-1; a letter the set's table would
// fold into another (Á as A) is not written.
TEST_F(PhoneBookSyncTest, NamesTravelAsLatin1Under8859_1) {
  SystemConfig.CharacterSet = csISO8859_1;
  AddContact("J\xFCrgen", "+41791112233");
  AddContact("\xC1gnes", "0301");
  StartPhone(PhoneWithBook("SM", {}));
  ASSERT_TRUE(Sync(4, &owner_));
  EXPECT_EQ(Entries(phone_->Memory().PhoneBook("SM")), (std::vector<std::string>{"1:+41791112233,145,Jürgen"}));
  EXPECT_EQ(CommandsAfterAt()[1], "AT+CSCS=\"8859-1\"");
  EXPECT_NE(ui_.calls.back().text.find("U+00C1"), std::string::npos) << ui_.calls.back().text;

  ASSERT_EQ(DBDeleteRecord(fDB->DBAddressBook, "J\xFCrgen"), DBResult::Done);
  StartPhone(PhoneWithBook("SM", {{1, {"+4930", 145, "Zoë Ørsted"}}}));
  ASSERT_TRUE(Sync(2));
  EXPECT_EQ(AddressBook(), (std::vector<std::string>{"\xC1gnes=0301", "Zo\xEB \xD8rsted=+4930"}));
}

TEST_F(PhoneBookSyncTest, FailuresCloseThePortAndSayWhy) {
  struct Row {
    const char* name;
    std::function<void(peers::PhoneScript&)> script;
    const char* key;
    bool withDevice;
    const char* lastCommand;
    const char* after = "";
  };
  const Row rows[] = {
      {"no phone book commands", [](auto& s) { s.memory.rangeRefused = true; }, "msgNoCompatibleMobilePhone", true,
       "AT+CPBR=?"},
      // The phone is asked what it offers, as by the inbox synchronisation.
      {"character set refused", [](auto& s) { s.acceptedSets = {"UCS2"}; }, "msgCSNotSupported", false,
       "AT+CSCS=?", "\"GSM\",\"IRA\",\"UCS2\""},
      {"character set refused, no list", [](auto& s) {
         s.acceptedSets = {"UCS2"};
         s.setList = "ERROR";
       }, "msgCSNotSupportedNoList", false, "AT+CSCS=?"},
      {"phone book not selectable", [](auto& s) { s.memory.phoneBooks.erase("SM"); }, "msgNoCompatibleMobilePhone",
       true, "AT+CPBS=\"SM\""},
      {"device does not answer", [](auto& s) { s.atReply = "ERROR"; }, "msgCanNotInitialiseCommPort", true, "AT"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    peers::PhoneScript script;
    row.script(script);
    StartPhone(script);
    ui_.calls.clear();
    status_.events.clear();
    EXPECT_FALSE(Sync(2, &owner_));
    ASSERT_EQ(ui_.calls.size(), 2u);
    EXPECT_EQ(ui_.calls[1].text, GetMsgText(row.key) + row.after + (row.withDevice ? " => " + Device() : ""));
    EXPECT_EQ(ui_.calls[1].caption, GetMsgText("msgError"));
    EXPECT_EQ(ui_.calls[1].flags, platform::kBoxOk | platform::kBoxIconError);
    EXPECT_EQ(status_.events, (std::vector<std::string>{"show", "close"}));
    EXPECT_FALSE(link_->IsOpen());
    EXPECT_EQ(phone_->Commands().back(), row.lastCommand);
  }
  EXPECT_FALSE(receiver_->SynchronizeAddressbookWithMobile("(None)", "9600", "", 1, nullptr));
  EXPECT_TRUE(Logged(GetMsgText("msgDeviceDoesNotExist") + " => (None)"));
  EXPECT_FALSE(receiver_->SynchronizeAddressbookWithMobile(Device(), "96k", "", 1, nullptr));
  EXPECT_TRUE(Logged(GetMsgText("msgBadPortSpeed") + " => 96k"));

  ui_.boxAnswers = {platform::kIdCancel};
  ui_.calls.clear();
  const size_t commandsBefore = phone_->Commands().size();
  EXPECT_FALSE(Sync(1, &owner_));
  EXPECT_TRUE(Logged(GetMsgText("msgActionCanceled")));
  EXPECT_EQ(ui_.calls.size(), 1u);
  EXPECT_EQ(phone_->Commands().size(), commandsBefore);
}
