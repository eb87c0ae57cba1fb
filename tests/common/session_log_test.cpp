// The session log: line format, restart at the size limit, masking, echo
// targets, file mode; and the error report.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <regex>
#include <stdexcept>

#include "common/globals.h"
#include "common/session_log.h"
#include "platform/ui_services.h"
#include "tests/support/test_support.h"

namespace {

// Restores the program-wide state the tests touch.
struct LogTest : ::testing::Test {
  // Each test logs into its own temporary folder, and message boxes are recorded instead of shown.
  testsupport::TempDir dir;
  platform::RecordingUiServices ui;
  LogTest() { platform::SetUiServices(&ui); }
  // Resets the echo targets, the secrets and the command-line flag so that no test passes them on
  // to the next. DebugMode is reset by the test that sets it.
  ~LogTest() override {
    platform::SetUiServices(nullptr);
    SetTrayHintEcho({});
    SetTerminalEcho({});
    ClearSecrets();
    CommandLineMode = false;
  }
  std::string Log() const { return dir.Read("SESSION.LOG"); }
};

}  // namespace

// The time fields go through mktime with tm_isdst at -1, so they are read as local time. Adding 5
// ms gives ".005" and 120 ms more gives ".125"; an empty text still ends in the two blanks.
TEST_F(LogTest, LineFormat) {
  using namespace std::chrono;
  struct tm t{};
  t.tm_year = 2024 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 7;
  t.tm_hour = 9;
  t.tm_min = 4;
  t.tm_sec = 3;
  t.tm_isdst = -1;
  auto when = system_clock::from_time_t(mktime(&t)) + milliseconds(5);
  EXPECT_EQ(FormatLogLineAt("hello", when), "[2024/03/07 09:04:03.005]  hello");
  EXPECT_EQ(FormatLogLineAt("", when + milliseconds(120)), "[2024/03/07 09:04:03.125]  ");

  SessionLog(0, "first");
  // An empty text still produces a whole timestamped line ending in CRLF.
  SessionLogEx(0, "", 3);
  const std::regex line(R"(\[\d{4}/\d\d/\d\d \d\d:\d\d:\d\d\.\d{3}\]  (first)?\r\n)");
  std::string bytes = Log();
  // Splits after the first LF, so each half must match the line pattern on its own.
  size_t split = bytes.find('\n') + 1;
  EXPECT_TRUE(std::regex_match(bytes.substr(0, split), line)) << bytes;
  EXPECT_TRUE(std::regex_match(bytes.substr(split), line)) << bytes;
  struct stat st{};
  ASSERT_EQ(::stat(SessionLogPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// The limit lies between 32767 bytes, where "next" is appended, and 32768, where the log restarts.
// The old bytes move to SESSION.LOG.1, and the new file holds only the new line.
TEST_F(LogTest, RestartsAboveTheSizeLimitKeepingOneOldCopy) {
  struct Case { size_t size; char fill; bool restarted; };
  for (Case c : {Case{32767, '#', false}, Case{32768, '$', true}, Case{40000, '%', true}}) {
    SCOPED_TRACE(c.size);
    const std::string old(c.size, c.fill);
    dir.Write("SESSION.LOG", old);
    SessionLogFileOnly(0, "next");
    std::string bytes = Log();
    // After a restart the file is shorter than the old one and holds none of its fill character.
    EXPECT_EQ(bytes.size() > c.size, !c.restarted);
    EXPECT_EQ(bytes.find(c.fill) == std::string::npos, c.restarted);
    EXPECT_EQ(bytes.substr(bytes.size() - 8), "  next\r\n");
    // The full log is kept whole, replacing the copy of an earlier restart.
    if (c.restarted) {
      EXPECT_EQ(dir.Read("SESSION.LOG.1"), old);
      struct stat st{};
      ASSERT_EQ(::stat(SessionLogPath().c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0600u);  // the new file, like the first one
    }
  }
  // The last restart replaced the earlier copy, so SESSION.LOG.1 holds the 40000-byte log.
  EXPECT_EQ(dir.Read("SESSION.LOG.1"), std::string(40000, '%'));
}

// The empty secret masks nothing. "s3cret-longer" becomes a single "****", not "****-longer".
// Masking applies to both the file and the echo.
TEST_F(LogTest, MasksRegisteredSecrets) {
  RegisterSecret("");  // masks nothing
  RegisterSecret("s3cret");
  RegisterSecret("s3cret-longer");
  std::vector<std::string> echoed;
  SetTerminalEcho([&](const std::string& l) { echoed.push_back(l); });
  SessionLog(0, "pw=s3cret, again s3cret; key s3cret-longer end");
  SessionLogFileOnly(0, "trace s3cret");
  std::string bytes = Log();
  EXPECT_EQ(bytes.find("s3cret"), std::string::npos);
  EXPECT_NE(bytes.find("pw=****, again ****; key **** end\r\n"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("trace ****\r\n"), std::string::npos);
  // The file-only line is not echoed, so exactly one echoed line is expected.
  ASSERT_EQ(echoed.size(), 1u);  // the file-only line is not echoed
  EXPECT_EQ(echoed[0].find("s3cret"), std::string::npos);
  EXPECT_EQ(MaskSecrets("no secret here"), "no secret here");
}

TEST_F(LogTest, MasksASecretInEveryEncodingAServerMayEchoIt) {
  RegisterSecret("p@ss word/1");
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"as it is", "pw=p@ss word/1&x"},
      {"our own escapes", "pw=p%40ss%20word%2F1&x"},
      {"lower-case escapes", "pw=p%40ss%20word%2f1&x"},
      {"a plus for the blank", "pw=p%40ss+word%2F1&x"},
      {"every byte escaped", "pw=%70%40%73%73%20%77%6F%72%64%2F%31&x"},
      {"partly escaped", "pw=p@ss+word%2f1&x"},
  };
  // Each form decodes to the secret, in upper- or lower-case escapes, with "+" for the blank, or
  // partly escaped, and becomes "****".
  for (const Case& c : cases) EXPECT_EQ(MaskSecrets(c.text), "pw=****&x") << c.name;
}

// A piece of the secret standing as a word of four or more characters, such as "ss w" or "ord/1",
// is masked, and so is a short secret standing whole. Three-character pieces, pieces inside longer
// words, and letters that are not consecutive in the secret stay.
TEST_F(LogTest, APartOfASecretThatAPeerEchoesAsAWordIsMaskedFromFourCharactersOn) {
  RegisterSecret("p@ss word/1");
  RegisterSecret("abc");
  struct Case {
    std::string text, shown;
  } cases[] = {
      {"bad request gw p@ss/", "bad request gw ****/"},
      {"user ss w rejected", "user **** rejected"},
      {"echo ord/1 and p%40ss+wo", "echo **** and ****"},
      {"near miss pw=p%40ss+word%2F2", "near miss pw=****%2F2"},
      {"inside longer words: password, swordfish", "inside longer words: password, swordfish"},
      {"three p@s and d/1 stay", "three p@s and d/1 stay"},
      {"a short secret whole: xabcx, ab", "a short secret whole: x****x, ab"},
      {"the same letters apart: p@s s", "the same letters apart: p@s s"},
  };
  for (const Case& c : cases) EXPECT_EQ(MaskSecrets(c.text), c.shown) << c.text;
  // The same masking applies on the way into the log file.
  SessionLog(0, "gateway said: bad request gw p@ss/");
  EXPECT_EQ(Log().find("p@ss"), std::string::npos) << Log();
}

// Line ends, ESC and DEL in a text become blanks, so a forged timestamp stays inside the one line.
// The file holds two LFs for its two lines, and the echo holds no CR, LF or ESC.
TEST_F(LogTest, AnOutsideTextCannotStartALineOfItsOwn) {
  std::vector<std::string> terminal;
  SetTerminalEcho([&](const std::string& l) { terminal.push_back(l); });
  SessionLog(0, "queued hi\r\n[2020/01/01 00:00:00.000]  Sending message forged\x1B[2J\x7F");
  SessionLogFileOnly(0, "trace\nline");
  const std::string bytes = Log();
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 2) << bytes;
  EXPECT_NE(bytes.find("queued hi  [2020/01/01 00:00:00.000]  Sending message forged [2J \r\n"), std::string::npos)
      << bytes;
  EXPECT_NE(bytes.find("trace line\r\n"), std::string::npos);
  ASSERT_EQ(terminal.size(), 1u);
  EXPECT_EQ(terminal[0].find_first_of("\r\n\x1B"), std::string::npos);
}

// The target is above the restart size, so a restart that followed the link would empty it. It
// must read back unchanged.
TEST_F(LogTest, ALogThatIsALinkIsNotWrittenThrough) {
  // Above the restart size: through the link it would be emptied.
  const std::string other(40000, '#');
  dir.Write("victim", other);
  ASSERT_EQ(::symlink(dir.File("victim").c_str(), SessionLogPath().c_str()), 0);
  SessionLog(0, "a line");
  EXPECT_EQ(dir.Read("victim"), other);
}

// A line logged before any target is set goes to the file only. In command-line mode a line goes
// to the tray hint as bare text; otherwise it goes to the terminal as a full timestamped line. A
// throwing echo must not stop the file write.
TEST_F(LogTest, EchoTargets) {
  std::vector<std::string> tray, terminal;
  // No target set yet: the file only.
  SessionLog(0, "quiet");
  SetTrayHintEcho([&](const std::string& t) { tray.push_back(t); });
  SetTerminalEcho([&](const std::string& l) { terminal.push_back(l); });

  SessionLog(0, "interactive");
  CommandLineMode = true;
  SessionLog(0, "sending");
  SetTerminalEcho([](const std::string&) { throw std::runtime_error("memo gone"); });
  CommandLineMode = false;
  SessionLog(0, "echo fails");  // the failure is swallowed, the line is written

  EXPECT_EQ(tray, std::vector<std::string>{"sending"});
  ASSERT_EQ(terminal.size(), 1u);
  // The terminal gets the whole timestamped line, unlike the tray, which gets only the text.
  EXPECT_EQ(terminal[0].substr(terminal[0].size() - 14), "]  interactive");
  std::string bytes = Log();
  for (const char* text : {"quiet", "interactive", "sending", "echo fails"})
    EXPECT_NE(bytes.find(std::string("  ") + text + "\r\n"), std::string::npos) << text;
}

// Without DebugMode nothing is written. With it every trace goes to the file, and only kShown
// traces are echoed.
TEST_F(LogTest, DebugTraceLogsOnlyUnderDebugModeAndEchoesOnlyWhenShown) {
  std::vector<std::string> terminal;
  SetTerminalEcho([&](const std::string& l) { terminal.push_back(l); });
  DebugMode = false;
  DebugTrace(0, "hidden file line");
  DebugTrace(0, "hidden shown line", TraceEcho::kShown);
  DebugMode = true;
  DebugTrace(0, "traced to the file");
  DebugTrace(0, "traced and shown", TraceEcho::kShown);
  DebugMode = false;

  const std::string bytes = Log();
  EXPECT_EQ(bytes.find("hidden"), std::string::npos);
  EXPECT_NE(bytes.find("  traced to the file\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("  traced and shown\r\n"), std::string::npos);
  ASSERT_EQ(terminal.size(), 1u);
  EXPECT_NE(terminal[0].find("traced and shown"), std::string::npos);
}

// Each report is logged as "Exception : <type> => <text>", with an empty text allowed. A box is
// shown only outside command-line mode, so two of the three reports give one.
TEST_F(LogTest, ReportException) {
  ReportException(std::runtime_error("disk full"));
  ReportException(std::logic_error(""));
  CommandLineMode = true;
  ReportException("EAPDException", "no box in a command-line run");

  std::string bytes = Log();
  EXPECT_NE(bytes.find("]  Exception : std::runtime_error => disk full\r\n"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("]  Exception : std::logic_error => \r\n"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("]  Exception : EAPDException => no box in a command-line run\r\n"), std::string::npos);
  ASSERT_EQ(ui.calls.size(), 2u);
  for (const auto& call : ui.calls) {
    EXPECT_EQ(call.kind, "box");
    EXPECT_EQ(call.caption, "Velmira!");
    // The box text is the same whatever the exception; its details go only to the log.
    EXPECT_EQ(call.text, "There has been an unexpected error.\n Please contact KZQ Support.");
    EXPECT_EQ(call.flags, platform::kBoxOk);
  }
}
