// Handing a message to the program: the argument vector and the refusals,
// ExtractDirectory, and the add-in's session-log lines.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <set>

#include "addin/addin_services.h"
#include "addin/hand_over.h"
#include "addin/session_log_writer.h"
#include "platform/core/file_util.h"
#include "tests/addin/addin_fixture.h"

namespace {

using dorvane::PlanSend;

// Each case runs PlanSend once; an empty expected vector means no arguments at all and the case's
// refusal instead.
TEST(HandOverTest, ArgumentVectorKeepsEachPartWholeAndRefusesWhatMustNotStart) {
  const std::string program = "/opt/my velmira/velmira";
  const std::string longText(200, 'x');
  std::string accented;
  // 170 two-byte characters: the cut at 160 characters keeps the first 320 bytes.
  for (int i = 0; i < 170; ++i) accented += "\xC3\xA9";  // é
  std::string emojiAtEnd(159, 'a');
  // The 159 letters plus this pair make 161 units, so a cut at 160 would fall inside the pair; the
  // whole pair goes and only the 159 letters remain.
  emojiAtEnd += "\xF0\x9F\x98\x80";  // one character outside the basic plane: two units
  // The only paths the check below reports as existing; the program's path must be among them, or
  // every case would be refused as not installed.
  const std::set<std::string> files = {program, "/home/u/note.TXT", "notes.txt", "/home/u/letter.pdf", "word"};
  struct Case {
    const char* name;
    std::string message, recipient;
    bool flash;
    std::vector<std::string> expected;  // empty: refused
    // Empty when the plan is expected to go ahead.
    std::string refusal = "";
  } cases[] = {
      {"plain", "hello world", "[SMS:+4412345]", false, {program, "SMST", "[SMS:+4412345]", "hello world"}},
      {"flash", "hi", "[SMS:+4412345]", true, {program, "SMSF", "[SMS:+4412345]", "hi"}},
      // The brackets go to the program: a "(0)" after the country code is
      // a trunk prefix it leaves out, and without them it would be dialled.
      {"number with blanks and parentheses", "hi", " [SMS:+44 (20) 7946 0000] ", false,
       {program, "SMST", "[SMS:+44(20)79460000]", "hi"}},
      {"a trunk prefix after the country code", "hi", "[SMS:+44 (0) 7700 900123]", false,
       {program, "SMST", "[SMS:+44(0)7700900123]", "hi"}},
      {"quotes and shell characters stay in the text", "say \"hi\" 'you'; rm -rf $HOME &", "[SMS:1]", false,
       {program, "SMST", "[SMS:1]", "say \"hi\" 'you'; rm -rf $HOME &"}},
      {"line breaks become blanks", "two\r\nwords", "[SMS:1]", false, {program, "SMST", "[SMS:1]", "two  words"}},
      {"only line breaks are nothing to send", "\r\n\r\n", "[SMS:1]", false, {}, dorvane::kEmptyMessage},
      {"only blanks are nothing to send", " \t ", "[SMS:1]", false, {}, dorvane::kEmptyMessage},
      {"161 characters are cut to 160", std::string(161, 'y'), "[SMS:1]", false,
       {program, "SMST", "[SMS:1]", std::string(160, 'y')}},
      {"200 characters are cut to 160", longText, "[SMS:1]", false,
       {program, "SMST", "[SMS:1]", std::string(160, 'x')}},
      {"characters, not bytes", accented, "[SMS:1]", false, {program, "SMST", "[SMS:1]", accented.substr(0, 320)}},
      {"a pair is never split", emojiAtEnd, "[SMS:1]", false,
       {program, "SMST", "[SMS:1]", std::string(159, 'a')}},
      {"a name keeps its blanks", "hi", " Ann Lee (work) ", false, {program, "SMST", "Ann Lee (work)", "hi"}},
      {"a contact list sign is only text", ">friends", "[SMS:1]", false, {program, "SMST", "[SMS:1]", ">friends"}},
      {"empty number from an empty list", "hi", "[SMS:]", false, {program, "SMST", "[SMS:]", "hi"}},
      {"empty", "", "[SMS:1]", false, {}, dorvane::kEmptyMessage},
      {"text naming a .TXT file", "/home/u/note.TXT", "[SMS:1]", false, {}, dorvane::kMessageNamesFile},
      {"text naming a file, with blanks around", "  notes.txt ", "[SMS:1]", false, {}, dorvane::kMessageNamesFile},
      {"text naming no file", "/home/u/other.TXT", "[SMS:1]", false,
       {program, "SMST", "[SMS:1]", "/home/u/other.TXT"}},
      // The program reads only ".TXT" paths: any other file name is text.
      {"text naming a file that is no .TXT", "/home/u/letter.pdf", "[SMS:1]", false,
       {program, "SMST", "[SMS:1]", "/home/u/letter.pdf"}},
      {"one word matching a file in the working folder", "word", "[SMS:1]", false,
       {program, "SMST", "[SMS:1]", "word"}},
  };
  // One lookup serves as both existence callbacks PlanSend takes.
  auto exists = [&](const std::string& path) { return files.count(path) > 0; };
  for (const auto& c : cases) {
    const auto plan = PlanSend(program, c.message, c.recipient, c.flash, exists, exists);
    EXPECT_EQ(plan.arguments, c.expected) << c.name;
    EXPECT_EQ(plan.refusal, c.refusal) << c.name;
  }
  // An empty path and a path the lookup does not know both give the not-installed refusal and no
  // arguments, whatever the message.
  for (const std::string& missing : {std::string(""), std::string("/opt/none/velmira")}) {
    const auto plan = PlanSend(missing, "hi", "[SMS:1]", false, exists, exists);
    EXPECT_TRUE(plan.arguments.empty());
    EXPECT_EQ(plan.refusal, dorvane::kNotInstalled) << missing;
  }
}

// The directory is everything before the last slash or backslash: "C:\velmira.exe" and
// "X:velmira.exe" keep the drive ("C:", "X:"), while "/velmira" and a bare name give an empty
// string.
TEST(HandOverTest, ExtractDirectory) {
  struct Case {
    const char* path;
    const char* directory;
  } cases[] = {
      {"C:\\Program Files\\Velmira\\velmira.exe", "C:\\Program Files\\Velmira"},
      {"C:\\velmira.exe", "C:"},
      {"X:velmira.exe", "X:"},
      {"/opt/velmira/velmira", "/opt/velmira"},
      {"/velmira", ""},
      {"velmira", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(dorvane::ExtractDirectory(c.path), c.directory) << c.path;
}

// Builds a time point from local calendar fields; tm_isdst -1 lets mktime decide whether summer
// time applies, so formatting it back in local time shows the same hour and minute.
std::chrono::system_clock::time_point LocalTime(int year, int month, int day, int h, int m, int s, int ms) {
  struct tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = h;
  t.tm_min = m;
  t.tm_sec = s;
  t.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&t)) + std::chrono::milliseconds(ms);
}

// The stamp puts dots between year, month and day and pads milliseconds to three digits, so 5 ms
// gives ".005" and 45 ms ".045".
TEST(SessionLogLineTest, StampWithDotsAndTextAsOneLineInTheCodePage) {
  EXPECT_EQ(dorvane::LogTimestampAt(LocalTime(2024, 3, 1, 9, 5, 7, 45)), "2024.03.01 09:05:07.045");
  EXPECT_EQ(dorvane::LogTimestampAt(LocalTime(2023, 12, 31, 23, 59, 59, 5)), "2023.12.31 23:59:59.005");
  const auto when = LocalTime(2024, 3, 1, 9, 5, 7, 45);
  struct Case {
    const char* name;
    std::string text;
    int codePage;
    std::string line;
  } cases[] = {
      {"plain", "Outlook interface started", 1252, "[2024.03.01 09:05:07.045]  Outlook interface started"},
      {"line breaks inside become blanks", "Outlook reminder detected : a\r\n[2024.01.01 00:00:00.000]  forged", 1252,
       "[2024.03.01 09:05:07.045]  Outlook reminder detected : a  [2024.01.01 00:00:00.000]  forged"},
      {"other controls too", "tab\there\x01", 1252, "[2024.03.01 09:05:07.045]  tab here "},
      {"Latin in 1252", "Jos\xC3\xA9 \xE2\x82\xAC", 1252, "[2024.03.01 09:05:07.045]  Jos\xE9 \x80"},
      {"Cyrillic in 1251", "\xD0\x96", 1251, "[2024.03.01 09:05:07.045]  \xC6"},
      {"what the page lacks", "\xD0\x96", 1252, "[2024.03.01 09:05:07.045]  ?"},
      {"empty", "", 1252, "[2024.03.01 09:05:07.045]  "},
  };
  // Each line is the bracketed stamp, two blanks, then the text with every control character
  // turned into one blank and recoded into the given code page; a character the page lacks becomes
  // "?". So "\r\n" inside the text becomes two blanks, and a forged stamp stays on the same line.
  for (const auto& c : cases) EXPECT_EQ(dorvane::FormatLogLine(c.text, when, c.codePage), c.line) << c.name;
}

// Both variables are saved first and restored at the end; with VELMIRA_HOME unset, the data folder
// is XDG_DATA_HOME followed by "velmira/".
TEST(SessionLogLineTest, TheLogIsWhereTheProgramKeepsItsFilesNeverBesideTheProgram) {
  const char* saved = std::getenv("VELMIRA_HOME");
  const std::string old = saved ? saved : "";
  testsupport::TempDir data(false);
  unsetenv("VELMIRA_HOME");
  const char* savedXdg = std::getenv("XDG_DATA_HOME");
  const std::string oldXdg = savedXdg ? savedXdg : "";
  setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
  // The program's folder may well be writable (a build tree): the data is never there.
  EXPECT_EQ(dorvane::ProgramHome(), data.Path() + "velmira/");
  if (savedXdg) setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  // VELMIRA_HOME comes back only if it was set before the test.
  if (saved) setenv("VELMIRA_HOME", old.c_str(), 1);
}

TEST(SessionLogLineTest, LinesGoToTheProgramsLogWhichIsNeverShortened) {
  testsupport::TempDir home;  // $VELMIRA_HOME
  addintest::ConfigHome config;
  std::vector<std::string> boxes;
  dorvane::AddinServices services("", [&](const std::string& t) { boxes.push_back(t); }, nullptr);

  // Not installed: no line anywhere, the box all the same.
  services.WriteSessionLog("first", true);
  EXPECT_FALSE(platform::FileExists(home.File("SESSION.LOG")));
  EXPECT_EQ(boxes, std::vector<std::string>{"first"});

  config.SetProgramPath(addintest::FakeProgramPath());
  // Larger than the program's restart size, so the check below proves the lines are appended and
  // the old contents kept.
  const std::string big(40000, 'x');  // above the program's restart size
  home.Write("SESSION.LOG", big);
  // The add-in takes its code page from the program's settings file.
  home.Write("velmira.ini", "[Settings]\r\nAnsiCodePage=1251\r\n");
  services.WriteSessionLog("second \xD0\x96", false);
  services.WriteSessionLog("third", false);
  const std::string log = home.Read("SESSION.LOG");
  ASSERT_EQ(log.substr(0, big.size()), big);
  const std::string added = log.substr(big.size());
  // Two stamped lines of fixed width plus their texts: "second " and the one two-byte character
  // recoded to a single byte make 8, "third" makes 5.
  EXPECT_EQ(added.size(), 2 * std::string("[2024.03.01 09:05:07.045]  \r\n").size() + 8 + 5) << added;
  EXPECT_NE(added.find("]  second \xC6\r\n["), std::string::npos) << added;
  EXPECT_EQ(added.substr(added.size() - 10), "]  third\r\n") << added;
  // Only the first call asked for a box.
  EXPECT_EQ(boxes.size(), 1u);
}

}  // namespace
