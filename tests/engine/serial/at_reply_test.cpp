// Reading the captured listings of AT+CMGL, AT+CPMS=?, AT+CPBS=? and AT+CPBR.
#include <gtest/gtest.h>

#include "engine/serial/at_reply.h"

namespace {

// Flattens each message into "[index|status|pdu]" so a whole listing compares as one string, and
// an empty listing compares as "".
std::string Listed(const std::vector<ListedMessage>& messages) {
  std::string text;
  for (const auto& m : messages) text += "[" + m.index + "|" + m.status + "|" + m.pdu + "]";
  return text;
}

}  // namespace

// The rows pin the rules: the echo line yields nothing, a header with no line after it is dropped,
// LF, CR and CRLF each end a line, and a header must begin its line in upper case. The status is
// the text between the first and second comma, blanks included. A header with no comma gives the
// number as index and the whole header line as status.
TEST(AtReplyTest, MessageListingTakesEachHeaderWithTheLineAfterIt) {
  struct Row {
    const char* name;
    std::string capture;
    std::string expected;
  };
  const Row rows[] = {
      {"echo, two messages, OK",
       "AT+CMGL=4\r\r\n+CMGL: 1,0,,24\r\n07AB\r\n+CMGL: 12,3,,14\r\n07CD\r\n\r\nOK", "[1|0|07AB][12|3|07CD]"},
      {"empty storage", "\r\nOK", ""},
      {"blanks after the commas are kept in the status", "\r\n+CMGL: 1, 1, ,23\r\n07AB\r\nOK",
       "[1| 1|07AB]"},
      {"a header as the last line has no PDU", "\r\n+CMGL: 1,0,,24\r\n07AB\r\n+CMGL: 2,1,,9", "[1|0|07AB]"},
      {"lone LF and lone CR end lines too", "+CMGL: 4,1,,9\n07EF\r+CMGL: 5,2,,9\r\n07AA\n", "[4|1|07EF][5|2|07AA]"},
      {"a header must start its line, in upper case", " +CMGL: 1,0,,9\r\n07\r\n+cmgl: 2,0,,9\r\n07\r\n", ""},
      {"a header without commas", "+CMGL: 7\r\n07AB\r\n", "[7|+CMGL: 7|07AB]"},
  };
  // One loop checks every row, so the trace names the failing row in the output.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Listed(ReadMessageListing(row.capture)), row.expected);
  }
}

// Only quoted names inside the first parentheses count, and at most `most` of them. Five names
// with `most` 3 give SM, ME, MT, and the third row shows that a longer later group is ignored.
// "()" and a reply with no group both give an empty list.
TEST(AtReplyTest, FirstGroupNamesReadsOnlyTheFirstParenthesisedGroup) {
  struct Row {
    const char* reply;
    size_t most;
    std::vector<std::string> expected;
  };
  const Row rows[] = {
      {"+CPMS: (\"SM\",\"ME\",\"MT\"),(\"SM\",\"ME\"),(\"SM\")", 3, {"SM", "ME", "MT"}},
      {"+CPMS: (\"SM\",\"ME\",\"MT\",\"BM\",\"SR\"),(\"SM\")", 3, {"SM", "ME", "MT"}},
      {"+CPMS: (\"SM\"),(\"SM\",\"ME\"),(\"SM\",\"ME\")", 3, {"SM"}},
      {"+CPBS: (\"004D0045\",\"0053004D\")", 2, {"004D0045", "0053004D"}},
      {"+CPMS: ()", 3, {}},
      {"ERROR", 3, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.reply);
    EXPECT_EQ(FirstGroupNames(row.reply, row.most), row.expected);
  }
}

// The echo line and the range line "+CPBR: (1-250),40,18" yield no entry, so three remain. The
// type stays text, as in "145".
TEST(AtReplyTest, PhoneBookListingReadsNumberTypeAndName) {
  const auto entries = ReadPhoneBookListing(
      "AT+CPBR=1,250\r\r\n+CPBR: 1,\"+4917012345\",145,\"Anna\"\r\n"
      "+CPBR: 2,\"0301234\",129,\"Bob, \"the\" builder\"\r\n"
      "+CPBR: 3,\"555\",129,\"\"\r\n+CPBR: (1-250),40,18\r\n\r\nOK\r");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].number, "+4917012345");
  EXPECT_EQ(entries[0].type, "145");
  EXPECT_EQ(entries[0].name, "Anna");
  EXPECT_EQ(entries[1].number, "0301234");
  EXPECT_EQ(entries[1].type, "129");
  EXPECT_EQ(entries[1].name, "Bob, ");  // the name ends at its next double quote
  // An empty quoted name still yields an entry, with an empty name.
  EXPECT_EQ(entries[2].name, "");
}

// The result is the text after the dash inside the parentheses with blanks trimmed, so "( 1- 99 )"
// gives "99". A missing dash, an upper end of 0 or a non-number all give "0".
TEST(AtReplyTest, PhoneBookRangeEndIsTheUpperEndOrZero) {
  struct Row {
    const char* reply;
    const char* expected;
  };
  const Row rows[] = {
      {"+CPBR: (1-250),40,18\r\n\r\nOK", "250"},
      {"+CPBR: (1- 99 ),40,18", "99"},
      {"+CPBR: (1),40,18\r\nOK", "0"},
      {"+CPBR: (1-0),40,18", "0"},
      {"+CPBR: (1-x),40,18", "0"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.reply);
    EXPECT_EQ(PhoneBookRangeEnd(row.reply), row.expected);
  }
}

// Only a final result line ends a phone's answer: an "OK" inside another
// line, the echo or an unsolicited code before it ends nothing.
TEST(AtReplyTest, PhoneAnswerEndsOnlyAtItsFinalResultLine) {
  using K = PhoneAnswer::Kind;
  // `received` holds the bytes seen so far. `prompt` tells whether a "> " prompt is awaited,
  // because the same bytes give kPrompt or kNone depending on it.
  struct Case {
    std::string received;
    bool prompt;
    K kind;
    std::string code;
    std::vector<std::string> lines;
  } cases[] = {
      {"\r\nOK\r\n", false, K::kOk, "", {}},
      {"AT\r\r\nOK\r\n", false, K::kOk, "", {"AT"}},
      {"\r\n+CUSD: 0,\"Your BOOKING is confirmed\",15\r\n", false, K::kNone, "", {"+CUSD: 0,\"Your BOOKING is confirmed\",15"}},
      {"\r\nBOOKOK\r\n", false, K::kNone, "", {"BOOKOK"}},
      {"\r\nOK", false, K::kNone, "", {}},  // the line is not ended yet
      {"\r\n+CMTI: \"SM\",3\r\n\r\nRING\r\n\r\n+CMGS: 17\r\n\r\nOK\r\n", false, K::kOk, "",
       {"+CMTI: \"SM\",3", "RING", "+CMGS: 17"}},
      {"\r\n+CMS ERROR: 38\r\n", false, K::kCmsError, "38", {}},
      {"\r\n+CME ERROR: 10\r\n", false, K::kCmeError, "10", {}},
      {"\r\nERROR\r\n", false, K::kError, "", {}},
      {"\r\n> ", true, K::kPrompt, "", {}},
      {"\r\n> ", false, K::kNone, "", {}},
      {"\r\nnot > this\r\n", true, K::kNone, "", {"not > this"}},
  };
  // `lines` keeps the non-empty lines other than the final result, including the echo and
  // unsolicited codes. `code` is the number after "ERROR: ".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.received);
    const PhoneAnswer answer = ReadPhoneAnswer(c.received, c.prompt);
    EXPECT_EQ(answer.kind, c.kind);
    EXPECT_EQ(answer.code, c.code);
    EXPECT_EQ(answer.lines, c.lines);
  }
  // The reference is the number after "+CMGS: ", up to a comma if one follows.
  EXPECT_EQ(SubmitReference("+CMGS: 17"), "17");
  EXPECT_EQ(SubmitReference("+CMGS: 5,\"26/01/01,12:00:00+04\""), "5");
  // A missing or negative number, a non-digit, another code or a missing "+" all give "".
  for (const char* line : {"+CMGS:", "+CMGS: x", "+CMGS: -1", "+CMGL: 1", "CMGS: 3"})
    EXPECT_EQ(SubmitReference(line), "") << line;
}
