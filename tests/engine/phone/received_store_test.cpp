// The received-message store step: naming by the longest number ending, the
// stored lines, and what counts as already stored.
#include "engine/phone/received_store.h"
#include "tests/engine/phone/phone_sync_fixture.h"

TEST(NameForNumberTest, TheLongestCommonEndingNamesTheParty) {
  const std::vector<AddressCacheEntry> book = {
      {"Bob", "01701234567"},     // national form: only the last nine digits agree with Anna's
      {"Anna", "+491701234567"},  // the whole number
      {"Anna too", "+491701234567"},
      {"Short", "555"},
      {"Tail", "1234567890123456789"},
  };
  struct Row {
    const char* number;
    const char* expected;
  };
  const Row rows[] = {
      {"+491701234567", "Anna"},   // score 7 beats Bob's 1; the first of equal numbers wins
      {"01701234567", "Bob"},      // whole number: 7
      {"+441701234567", "Bob"},    // 10 agree with Bob ("1701234567"), 10 with Anna: the earlier
      {"+491709999999", "+491709999999"},  // no entry shares the last nine
      {"555", "Short"},            // equal as a whole, however short
      {"55", "55"},
      {"9991234567890123456789", "Tail"},  // agreeing beyond 16 scores as 16
      {"", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.number);
    EXPECT_EQ(NameForNumber(book, row.number), row.expected);
  }
  // Whatever the order of the entries, the whole number wins over the nine digits.
  EXPECT_EQ(NameForNumber({book[1], book[0]}, "+491701234567"), "Anna");
  EXPECT_EQ(NameForNumber({book[1], book[0]}, "01701234567"), "Bob");
}

TEST(MessageLinesTest, SplitsAtEveryKindOfLineEndAndTrimsEachLine) {
  EXPECT_EQ(MessageLines("one\r\ntwo\rthree\nfour"), (std::vector<std::string>{"one", "two", "three", "four"}));
  EXPECT_EQ(MessageLines("  padded \t\x01"), (std::vector<std::string>{"padded"}));
  EXPECT_EQ(MessageLines("a\tb\x1B" "c"), (std::vector<std::string>{"a b c"}));  // no control character is stored
  EXPECT_EQ(MessageLines("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(MessageLines(""), (std::vector<std::string>{""}));
  EXPECT_EQ(MessageLines("a\r\n"), (std::vector<std::string>{"a", ""}));  // the last line end keeps its line
  // At most 100 lines: the non-empty ones from the 100th on join the last.
  std::vector<std::string> hundred(TMessageType::kMaxLines, "");
  hundred.front() = "top";
  hundred.back() = "x y z";
  EXPECT_EQ(MessageLines("top" + std::string(99, '\n') + "x\n\ny\nz"), hundred);
}

class ReceivedStoreTest : public PhoneSyncFixture {
 protected:
  StoreOutcome Add(const std::string& pdu, const std::string& folder, bool first,
                   const std::string& readingTime = "20250101120000") {
    return store_.Add(pdu, folder, first, readingTime);
  }
  ReceivedMessageStore store_;
};

TEST_F(ReceivedStoreTest, RecognisesWhatTheStoreHoldsByPartyStampAndText) {
  const auto pdus = peers::EncodeWithGammu({
      {.number = "+491701111111", .text = "Hello", .stamp = "20240301102030"},
      {.number = "+491701111111", .text = "Hello", .stamp = "20240301102031"},
      {.number = "+491701111111", .text = "  Hello  ", .stamp = "20240301102030"},
      {.folder = "Sent", .number = "+491702222222", .text = "Sent twice"},
      {.number = "+491703333333", .text = "Who is it?"},
  });
  EXPECT_EQ(Add(pdus[0][0], "Inbox", true), StoreOutcome::Stored);
  EXPECT_EQ(Add(pdus[0][0], "Inbox", false), StoreOutcome::AlreadyStored);  // the same PDU twice in a run
  EXPECT_EQ(Add(pdus[1][0], "Inbox", false), StoreOutcome::Stored);         // another time stamp
  EXPECT_EQ(Add(pdus[2][0], "Inbox", false), StoreOutcome::AlreadyStored);  // differs only in blanks
  // An outgoing message has no stamp of its own: read again later, it is known.
  EXPECT_EQ(Add(pdus[3][0], "Sent", false, "20250101120000"), StoreOutcome::Stored);
  EXPECT_EQ(Add(pdus[3][0], "Sent", true, "20250202120000"), StoreOutcome::AlreadyStored);
  EXPECT_EQ(Add(pdus[4][0], "Inbox", false), StoreOutcome::Stored);
  // Once the sender is in the address book the message is still known: the
  // party is compared by number, the stored number or name resolved.
  AddContact("Carol", "+491703333333");
  EXPECT_EQ(Add(pdus[4][0], "Inbox", true), StoreOutcome::AlreadyStored);
  AddContact("Dan", "01702222222");
  EXPECT_EQ(Add(pdus[3][0], "Sent", true), StoreOutcome::AlreadyStored);

  EXPECT_EQ(StoredMessages(), (std::vector<std::string>{"Inbox|+491701111111|Hello", "Inbox|+491701111111|Hello",
                                                        "Inbox|+491703333333|Who is it?",
                                                        "Sent|+491702222222|Sent twice"}));
  // The stamps: the centre's for a received message, the reading time for a sent one.
  const std::vector<std::string> keys = fDB->DBMessages.GetRecordList();
  auto startingWith = [&keys](const std::string& stamp) {
    return std::count_if(keys.begin(), keys.end(), [&stamp](const std::string& k) { return k.rfind(stamp, 0) == 0; });
  };
  EXPECT_EQ(startingWith("20240301102031"), 1);
  EXPECT_EQ(startingWith("20250101120000"), 1);
}

TEST_F(ReceivedStoreTest, AQueuedMessageIsNoStoredOutgoingOne) {
  const auto pdus = peers::EncodeWithGammu({{.folder = "Sent", .number = "+491702222222", .text = "Hi"}});
  // A queued message to the same party with the same text is no stored outgoing one.
  ASSERT_FALSE(AddMessageToDB("20240101000000", "+491702222222", {"Hi"}, 1, folders::kOutbox).empty());
  EXPECT_EQ(Add(pdus[0][0], "Sent", true), StoreOutcome::Stored);
}

TEST_F(ReceivedStoreTest, AFullStoreIsReportedAndTheCacheNeverGrowsBeyondItsRoom) {
  // 899 received and 100 sent messages: the store is full, but may purge.
  std::vector<NewMessage> received(899, NewMessage{"Dave", {"old"}, 1});
  std::vector<NewMessage> sent(100, NewMessage{"Dave", {"gone"}, 1});
  ASSERT_EQ(AddMessagesToDB("20200101000000", sent, folders::kSent).size(), 100u);
  ASSERT_EQ(AddMessagesToDB("20230101000000", received, folders::kInbox).size(), 899u);
  const auto pdus = peers::EncodeWithGammu({{.number = "+491701111111", .text = "One"},
                                            {.number = "+491701111111", .text = "Two"},
                                            {.number = "+491701111111", .text = "Three"}});
  EXPECT_EQ(Add(pdus[0][0], "Inbox", true), StoreOutcome::Stored);  // the oldest sent ones make room
  EXPECT_EQ(store_.Messages().size(), 900u);                         // and leave the cache
  EXPECT_EQ(Add(pdus[1][0], "Inbox", false), StoreOutcome::Stored);
  EXPECT_LE(store_.Messages().size(), ReceivedMessageStore::kCacheRoom);
  EXPECT_EQ(Add(pdus[0][0], "Inbox", false), StoreOutcome::AlreadyStored);
  EXPECT_EQ(Add(pdus[1][0], "Inbox", false), StoreOutcome::AlreadyStored);

  std::vector<NewMessage> more(999 - 901, NewMessage{"Dave", {"filler"}, 1});
  ASSERT_EQ(AddMessagesToDB("20230202000000", more, folders::kInbox).size(), more.size());
  EXPECT_EQ(Add(pdus[2][0], "Inbox", false), StoreOutcome::StoreFull);  // nothing left to purge
}
