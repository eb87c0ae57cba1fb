/*
 * Tests the translator of a semicolon-separated language file: a first line of language names,
 * then one line per "section->key" with one text per language. Lookups go through
 * TLanguage::Translate, or through GetMsgText, which uses the global Language pointer. A key the
 * file lacks is answered from the caller's default or the built-in texts and appended to the file,
 * keeping every earlier byte. The cases cover mixed line ends, a file that is missing, empty, a
 * folder or read-only, two processes appending at once, and the pointer being cleared when its
 * translator is deleted.
 */
#include "common/language.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "common/session_log.h"
#include "tests/support/test_support.h"

namespace {

using testsupport::TempDir;

// Mixes CRLF, LF and a bare CR line end, a line without ";", an empty English text, line breaks
// escaped as \n and \N, and two keys equal except for case.
const char kSample[] =
    "Key;English;Deutsch\r\n"
    "MainForm->Caption;Phone;Telefon\r\n"
    "msg->OnlyKey\n"
    "MainForm->Empty;;Leer\r"
    "msg->Lines;Line one\\nLine two\\Nthree;Zeile\r\n"
    "msg->Dup;First;Erster\r\n"
    "msg->DUP;Second;Zweiter\r\n";

struct LookupCase {
  int column;
  const char* section;
  const char* key;
  const char* expected;
};

// Column 1 is English, since column 0 holds the key. Asking for column 3 on a line with two texts
// gives the last one.
TEST(TranslatorLookup, ReadsTheColumnOfTheCurrentLanguage) {
  const LookupCase cases[] = {
      {1, "MainForm", "Caption", "Phone"},
      {2, "MainForm", "Caption", "Telefon"},
      {3, "MainForm", "Caption", "Telefon"},  // a short line gives its last text
      {1, "mainform", "CAPTION", "Phone"},    // keys ignore case
      {1, "msg", "Lines", "Line one\r\nLine two\r\nthree"},
      {1, "msg", "OnlyKey", "msg->OnlyKey"},  // a line without ";" is its own text
      {1, "MainForm", "Empty", ""},
      {2, "MainForm", "Empty", "Leer"},
      {2, "msg", "dup", "Erster"},  // the first of equal keys counts
  };
  TempDir dir;
  dir.Write("language.csv", kSample);
  TLanguage language;
  language.LoadLanguageFile(dir.File("language.csv"));
  for (const LookupCase& c : cases) {
    // The language is changed between lookups on the same loaded file; nothing is reloaded.
    language.SetLanguage(c.column);
    EXPECT_EQ(language.Translate(c.section, c.key, "default"), c.expected)
        << c.section << "->" << c.key << " in column " << c.column;
  }
  EXPECT_EQ(dir.Read("language.csv"), kSample) << "a lookup that finds its key writes nothing";
}

TEST(TranslatorMiss, AppendsTheKeyAndKeepsEveryOtherByte) {
  // Windows-1252 texts, mixed line ends and a last line without its end.
  const std::string original =
      "Key;English;Deutsch\r\n"
      "msg->m001;Delete?;L\xF6schen?\n"
      "msg->m002;Caf\xE9 \x80 5;Gr\xFC\xDF\xE9";
  TempDir dir;
  dir.Write("language.csv", original);
  TLanguage language;
  language.LoadLanguageFile(dir.File("language.csv"));

  // Two misses in MainForm return their defaults. The second default's CRLF is written to the file
  // as "\n" and reads back as CRLF.
  EXPECT_EQ(language.Translate("MainForm", "bQuit->Caption", "&Quit"), "&Quit");
  EXPECT_EQ(language.Translate("MainForm", "lInfo->Caption", "two\r\nlines"), "two\r\nlines");
  // GetMsgText looks up the "msg" section through the global pointer, so the pointer is set only
  // around these calls. The second "m999" lookup is answered from memory, so the key is appended
  // once.
  Language = &language;
  EXPECT_EQ(GetMsgText("m999"), "");
  EXPECT_EQ(GetMsgText("m999"), "") << "asked again: found in memory, not added twice";
  Language = nullptr;

  // The original's last line had no line end, so one CRLF goes in before the first appended line.
  // The Windows-1252 bytes before it are unchanged.
  EXPECT_EQ(dir.Read("language.csv"), original +
                                          "\r\n"
                                          "MainForm->bQuit->Caption;&Quit\r\n"
                                          "MainForm->lInfo->Caption;two\\nlines\r\n"
                                          "msg->m999;\r\n");
  EXPECT_EQ(language.Translate("MainForm", "lInfo->Caption", "other"), "two\r\nlines")
      << "a default with a line break reads back as written";
}

// Without a usable file the shipped texts serve, and nothing is written in
// its place: a stand-in would hide the shipped file from every later start.
TEST(TranslatorMiss, AMissingEmptyOrUnreadableFileGivesTheBuiltInTextsAndStaysAsItIs) {
  // Three ways the file can be unusable: absent, empty, or a folder at its path.
  struct Case {
    const char* name;
    void (*make)(TempDir&);
  } cases[] = {
      {"missing", [](TempDir&) {}},
      {"empty", [](TempDir& d) { d.Write("language.csv", ""); }},
      {"a folder in its place", [](TempDir& d) { ASSERT_EQ(::mkdir(d.File("language.csv").c_str(), 0700), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.make(dir);
    TLanguage language;
    language.LoadLanguageFile(dir.File("language.csv"));
    Language = &language;
    // Even without a file there are two built-in languages, and GetMsgText finds built-in texts in
    // either column.
    EXPECT_EQ(language.GetLanguageList(), (std::vector<std::string>{"English", "Deutsch"}));
    EXPECT_EQ(GetMsgText("m024"), "Recipient not found in the address book:");
    language.SetLanguage(2);
    EXPECT_EQ(GetMsgText("m025"), "SMS-Zentrale nicht unter den Diensten gefunden:");
    EXPECT_EQ(language.Translate("MainForm", "NewCaption", "Velmira"), "Velmira");
    Language = nullptr;
    struct stat st{};
    // A missing file must still be missing, and an empty one must still be empty. For the folder
    // only its existence is checked.
    const bool existed = std::string(c.name) != "missing";
    EXPECT_EQ(::stat(dir.File("language.csv").c_str(), &st) == 0, existed);
    if (existed && S_ISREG(st.st_mode)) {
      EXPECT_EQ(dir.Read("language.csv"), "");
    }
    // Each case must log why the file is not used, in the session log of the same temporary
    // folder.
    EXPECT_NE(dir.Read("SESSION.LOG").find("The language file cannot be used ("), std::string::npos)
        << dir.Read("SESSION.LOG");
  }
}

// A file copied before a key existed gets the shipped English text for it.
TEST(TranslatorMiss, AKeyTheFileLacksGetsTheShippedEnglishText) {
  TempDir dir;
  dir.Write("language.csv", "Key;English;Deutsch\r\nmsg->m001;Yes;Ja\r\n");
  TLanguage language;
  language.LoadLanguageFile(dir.File("language.csv"));
  language.SetLanguage(2);
  Language = &language;
  // Although German is selected, a key the file lacks gets the built-in English text, and that
  // text is what gets appended.
  EXPECT_EQ(GetMsgText("m024"), "Recipient not found in the address book:");
  // A key unknown to both the file and the built-in texts gives the empty text, and it is still
  // appended with an empty text.
  EXPECT_EQ(GetMsgText("m999"), "");  // a key nothing knows
  Language = nullptr;
  EXPECT_EQ(dir.Read("language.csv"),
            "Key;English;Deutsch\r\nmsg->m001;Yes;Ja\r\nmsg->m024;Recipient not found in the address book:\r\n"
            "msg->m999;\r\n");
}

// With the file read-only, misses are kept in memory and logged once, and lookups of keys the file
// has still work.
TEST(TranslatorMiss, AFileThatCannotBeWrittenKeepsTheKeyInMemoryAndLogsOnce) {
  const std::string original = "Key;English;Deutsch\r\nmsg->m001;Yes;Ja\r\n";
  TempDir dir;
  dir.Write("language.csv", original);
  const std::string path = dir.File("language.csv");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  TLanguage language;
  language.LoadLanguageFile(path);

  EXPECT_EQ(language.Translate("AboutBox", "Caption", "About"), "About");
  EXPECT_EQ(language.Translate("AboutBox", "bOK->Caption", "OK"), "OK");
  EXPECT_EQ(language.Translate("msg", "m001", ""), "Yes") << "lookups go on";
  EXPECT_EQ(dir.Read("language.csv"), original);
  const std::string log = dir.Read("SESSION.LOG");
  EXPECT_NE(log.find("language file could not be written"), std::string::npos);
  // The first and last newline are the same one, so the log holds exactly one line.
  EXPECT_EQ(log.find('\n'), log.rfind('\n')) << "one log line, not one per key:\n" << log;

  // Writable again: the next miss brings the earlier ones along.
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  // Once the file is writable, one miss writes all three pending keys in the order they were
  // missed.
  EXPECT_EQ(language.Translate("AboutBox", "lVersion->Caption", "Version"), "Version");
  EXPECT_EQ(dir.Read("language.csv"), original +
                                          "AboutBox->Caption;About\r\n"
                                          "AboutBox->bOK->Caption;OK\r\n"
                                          "AboutBox->lVersion->Caption;Version\r\n");
}

// Waits until the pipe delivers a byte (or closes).
void AwaitSignal(int fd) {
  // Retries only while read reports an error. One byte read, or 0 when every write end is closed,
  // ends the wait.
  char c;
  while (::read(fd, &c, 1) < 0) {
  }
}

TEST(TranslatorMiss, TwoProcessesMissingDifferentKeysBothKeepTheirKey) {
  // Each also misses one key that both lack: it lands in the file once.
  const std::string original = "Key;English;Deutsch\r\nmsg->m001;Yes;Ja\r\n";
  TempDir dir;
  dir.Write("language.csv", original);
  const std::string path = dir.File("language.csv");

  // Both load the file before either misses, so each has only its own key in memory.
  int loaded[2], go[2];
  // Each child writes one byte to "loaded" once it has read the file. The parent writes to "go" to
  // release both children together.
  ASSERT_EQ(::pipe(loaded), 0);
  ASSERT_EQ(::pipe(go), 0);
  const char* keys[] = {"MainForm->bSend->Caption", "ConfigForm->Caption"};
  std::vector<pid_t> children;
  for (const char* key : keys) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      TLanguage language;
      language.LoadLanguageFile(path);
      (void)!::write(loaded[1], "x", 1);
      // Blocks until the parent releases both children, so both have loaded the file before either
      // misses a key.
      AwaitSignal(go[0]);
      std::string fullKey = key;
      size_t arrow = fullKey.find("->");
      // Splits at the first "->". "MainForm->bSend->Caption" becomes section "MainForm" and key
      // "bSend->Caption".
      language.Translate(fullKey.substr(0, arrow), fullKey.substr(arrow + 2), "text");
      // Both children miss this key, so the file must end up with its line exactly once.
      language.Translate("msg", "shared", "");
      ::_exit(0);
    }
    children.push_back(pid);
  }
  // One byte per child. After two reads both children have loaded the file.
  AwaitSignal(loaded[0]);
  AwaitSignal(loaded[0]);
  (void)!::write(go[1], "xx", 2);
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // Closed only after both children are reaped.
  for (int fd : {loaded[0], loaded[1], go[0], go[1]}) ::close(fd);

  const std::string after = dir.Read("language.csv");
  EXPECT_EQ(after.compare(0, original.size(), original), 0) << after;
  EXPECT_NE(after.find("\r\nMainForm->bSend->Caption;text\r\n"), std::string::npos) << after;
  EXPECT_NE(after.find("\r\nConfigForm->Caption;text\r\n"), std::string::npos) << after;
  const std::string shared = "\r\nmsg->shared;\r\n";
  ASSERT_NE(after.find(shared), std::string::npos) << after;
  EXPECT_EQ(after.find(shared), after.rfind(shared)) << after;
  // Exactly three lines were added. Each child's line is its key plus ";text\r\n". The shared line
  // is `shared` without its leading CRLF, which ends the line before it.
  EXPECT_EQ(after.size(), original.size() + 2 * std::string(";text\r\n").size() +
                              std::string("MainForm->bSend->Caption").size() +
                              std::string("ConfigForm->Caption").size() + shared.size() - 2);
}

// Every field of the first line after the first one names a language. Windows-1252 bytes are kept
// as they are, and a line with no ";" gives no languages.
TEST(TranslatorLanguages, NamesComeFromTheFirstLine) {
  struct Case {
    const char* file;
    std::vector<std::string> names;
  } cases[] = {
      {"Key;English;Deutsch;Fran\xE7" "ais\r\nmsg->m001;a;b;c\r\n", {"English", "Deutsch", "Fran\xE7" "ais"}},
      {"Key;English\r\n", {"English"}},
      {"KeyWithoutLanguages\r\n", {}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("language.csv", c.file);
    TLanguage language;
    language.LoadLanguageFile(dir.File("language.csv"));
    EXPECT_EQ(language.GetLanguageList(), c.names) << c.file;
    std::string name;
    // The result says whether more names follow index 0, so it is true only for two or more
    // languages. With none, the name stays empty.
    bool more = language.GetLanguageName(0, name);
    EXPECT_EQ(more, c.names.size() > 1) << c.file;
    EXPECT_EQ(name, c.names.empty() ? "" : c.names[0]) << c.file;
  }
}

// Deleting the translator clears the global pointer. After that, GetMsgText gives the empty text.
TEST(TranslatorLifetime, MessagesAreEmptyWithoutATranslator) {
  TempDir dir;
  dir.Write("language.csv", "Key;English\r\nmsg->m001;Yes\r\n");
  auto* language = new TLanguage;
  language->LoadLanguageFile(dir.File("language.csv"));
  Language = language;
  EXPECT_EQ(GetMsgText("m001"), "Yes");
  delete language;
  EXPECT_EQ(Language, nullptr);
  EXPECT_EQ(GetMsgText("m001"), "");
}

}  // namespace
