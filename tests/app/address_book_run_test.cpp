// Command-line sends to address-book names of a hand-edited Address.DB:
// what the file holds is what is dialled, never a cut or a guessed number.
#include "platform/core/file_util.h"
#include "tests/app/app_fixture.h"

namespace {

// Numbers longer than the book's field of 20 characters: one whole number
// of 17 digits, one of more digits than an address holds.
const char kBook[] =
    "[Index]\r\nKate=#\r\nLars=#\r\n[Defaults]\r\n_Entries=2\r\n"
    "[Kate]\r\nNumber=+49 151 2345 6789 0123\r\n"
    "[Lars]\r\nNumber=+49 151 2345 6789 0123 4567 89\r\n";

TEST_F(AppTest, ANumberLongerThanItsFieldIsSentWholeOrRefusedNamingTheEntry) {
  ASSERT_TRUE(platform::ReplaceFileAtomically(dir_->File(kAddressFile), kBook));
  EXPECT_EQ(Run({"SMST", "Kate", "hello"}), 0);
  const Outcome refused = RunCaptured({"SMST", "Lars", "hello"}, Environment());
  EXPECT_EQ(refused.exitCode, 255) << refused.err;
  EXPECT_NE(refused.err.find("Lars"), std::string::npos) << refused.err;
  const auto sends = SendRequests();
  ASSERT_EQ(sends.size(), 1u);
  EXPECT_NE(sends[0].find("to=%2B49151234567890123"), std::string::npos) << sends[0];
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].Sent, msSent);
  EXPECT_NE(messages[1].Sent, msSent);
  EXPECT_NE(messages[1].Receipt.find("Lars"), std::string::npos) << messages[1].Receipt;
  EXPECT_NE(messages[1].Receipt.find("digits"), std::string::npos) << messages[1].Receipt;
}

}  // namespace
