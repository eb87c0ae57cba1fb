// A message store that a power loss left with NUL bytes in place of some of
// its lines: the program keeps the damaged file aside, names in the session
// log each record the bytes took, and reads and writes the rest.
#include "tests/app/app_fixture.h"

TEST_F(AppTest, NulBytesInTheStoreAreKeptAsideAndEachRecordTheyTookIsNamed) {
  std::vector<NewMessage> received;
  for (const char* text : {"first", "second", "third", "fourth"})
    received.push_back(NewMessage{"+491701111111", {text}, mtText, "Inbox => /dev/ttyUSB0"});
  DBResult outcome = DBResult::Error;
  const std::vector<std::string> ids = AddMessagesToDB("20240301102030", received, folders::kInbox, &outcome);
  ASSERT_EQ(ids.size(), 4u);
  // From the middle of the first record's text (its last line) to the middle
  // of the third's: the second record and the third's header are gone.
  std::string bytes = dir_->Read("Messages.DB");
  const size_t from = bytes.find("[" + ids[1] + "]") - 4;
  const size_t to = bytes.find("Message[0]=third") + 13;
  ASSERT_LT(from, to);
  bytes.replace(from, to - from, std::string(to - from, '\0'));
  dir_->Write("Messages.DB", bytes);

  const Outcome run = RunCaptured({"SMST", "[SMS:+4412345]", "hello"}, Environment());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(dir_->Read("Messages.DB.ERR"), bytes);
  const std::string log = Log();
  const std::string store = ApplicationDir + "Messages.DB";
  EXPECT_NE(log.find(store + " held " + std::to_string(to - from) + " NUL bytes"), std::string::npos) << log;
  for (size_t i : {1, 2})
    EXPECT_NE(log.find("The record \"" + ids[i] + "\" of " + store + " was overwritten by NUL bytes and is lost"),
              std::string::npos)
        << ids[i] << "\n" << log;
  EXPECT_NE(log.find("The record \"" + ids[0] + "\" of " + store + " was partly overwritten"), std::string::npos)
      << log;
  // What the bytes spared is read as it was (the first record without its
  // damaged line), and the run's message is filed.
  const std::string after = dir_->Read("Messages.DB");
  EXPECT_EQ(after.find('\0'), std::string::npos);
  std::vector<std::string> texts;
  for (const TMessageType& m : Messages())
    if (m.Sent == msReceived || m.Sent == msSent) texts.push_back(m.Message[0]);
  EXPECT_EQ(texts, (std::vector<std::string>{"", "fourth", "hello"}));
}
