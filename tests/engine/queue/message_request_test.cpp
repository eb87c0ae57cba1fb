// The command line's grammar, the gathering of its message and the
// recipient checks.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

#include "common/globals.h"
#include "engine/queue/command_line_request.h"
#include "storage/records.h"
#include "tests/support/test_support.h"

// Keywords are matched without regard to case, and "/debug" anywhere inside the first word sets
// debug and moves the keyword to the next word. An unknown keyword such as "HELLO" still takes the
// keyword's place and yields a text message. Two words make no command-line run, but "/debug" plus
// two words does.
TEST(CommandLineGrammar, KeywordsSwitchAndParameterCount) {
  struct Case {
    std::vector<std::string> params;
    bool run, debug;
    int type;
    std::string recipient;
    // The count of words left after the recipient.
    size_t rest;
  } cases[] = {
      {{"SMST", "[SMS:+4412345]", "hello", "world"}, true, false, mtText, "[SMS:+4412345]", 2},
      {{"smsf", "Bob", "hi"}, true, false, mtFlash, "Bob", 1},
      {{"/debug", "SMST", "Bob"}, true, true, mtText, "Bob", 0},
      {{"x/DEBUGy", "smswap", "Bob", "f"}, true, true, mtWAPDownload, "Bob", 1},
      {{"HELLO", "Bob", "there"}, true, false, mtText, "Bob", 1},
      {{"SmsOl", "Bob", "Op:12345", "f.gif"}, true, false, mtLogo, "Bob", 2},
      {{"SMSR", "Bob", "f"}, true, false, mtRingTone, "Bob", 1},
      {{"SMSP", "Bob", "f"}, true, false, mtPicture, "Bob", 1},
      {{"SMSGL", "Bob", "f"}, true, false, mtGroupLogo, "Bob", 1},
      {{"SMST", "Bob"}, false, false, mtText, "", 0},
      {{}, false, false, mtText, "", 0},
  };
  for (const auto& c : cases) {
    const CommandLineWords w = ParseCommandLine(c.params);
    const std::string name = c.params.empty() ? "(none)" : c.params[0];
    EXPECT_EQ(w.commandLineRun, c.run) << name;
    // For a call that is no command-line run, the other fields are not compared.
    if (!c.run) continue;
    EXPECT_EQ(w.debug, c.debug) << name;
    EXPECT_EQ(w.msgType, c.type) << name;
    EXPECT_EQ(w.recipient, c.recipient) << name;
    EXPECT_EQ(w.rest.size(), c.rest) << name;
  }
}

class GatherTest : public ::testing::Test {
 protected:
  // Parses and gathers in one step and checks that the outcome matches expectOk; any refusal must
  // come with a message. The request is returned either way, so failing calls are made only for
  // these checks.
  SendRequest Gather(const std::vector<std::string>& params, bool expectOk = true) {
    SendRequest r;
    std::string error;
    const bool ok = GatherCommandLineRequest(ParseCommandLine(params), r, error);
    EXPECT_EQ(ok, expectOk) << error;
    if (!ok) {
      EXPECT_FALSE(error.empty());
    }
    return r;
  }
  testsupport::TempDir dir_;
};

// The words after the recipient are joined with one blank each, and the whole text is trimmed at
// both ends.
TEST_F(GatherTest, TextsAreJoinedTrimmedAndConvertedToTheCodePage) {
  EXPECT_EQ(Gather({"SMST", "Bob", " hello", "world\t"}).text, "hello world");
  // UTF-8 arguments arrive as code-page bytes (1252 by default).
  EXPECT_EQ(Gather({"SMST", "Bob", "Grüße"}).text, "Gr\xFC\xDF" "e");
  // An "[SMS:...]" recipient is kept as given, while a name is converted to code-page bytes like
  // the text.
  EXPECT_EQ(Gather({"SMST", "[SMS:1]", "x"}).recipient, "[SMS:1]");
  EXPECT_EQ(Gather({"SMST", "Jürgen", "x"}).recipient, "J\xFCrgen");
}

// Each case leaves nothing to send: an empty word, blanks, a bare line end, no word after the
// recipient (with "/DEBUG", "Bob" is the recipient), or a text file of blanks and line ends.
TEST_F(GatherTest, NothingToSendIsRefused) {
  dir_.Write("blank.txt", " \r\n\t\r\n");
  const std::vector<std::vector<std::string>> cases = {
      {"SMST", "[SMS:1]", ""}, {"SMSF", "[SMS:1]", " ", "\t"}, {"SMST", "Bob", "\r\n"}, {"/DEBUG", "SMST", "Bob"},
      {"SMST", "Bob", dir_.File("blank.txt")}};
  for (const auto& params : cases) {
    SendRequest r;
    std::string error;
    EXPECT_FALSE(GatherCommandLineRequest(ParseCommandLine(params), r, error)) << params.back();
    EXPECT_NE(error.find("nothing to send"), std::string::npos) << error;
  }
}

// The ".txt" suffix matches in any case. A final line end is dropped and the others become CR LF,
// so "first\nsecond\r\nthird" yields "first\r\nsecond\r\nthird".
TEST_F(GatherTest, ATxtFileStandsForItsLines) {
  dir_.Write("one.TXT", "single line\r\n");
  dir_.Write("many.txt", "first\nsecond\r\nthird");
  dir_.Write("empty.txt", "");
  dir_.Write("other.dat", "not read");
  EXPECT_EQ(Gather({"SMST", "Bob", dir_.File("one.TXT")}).text, "single line");
  EXPECT_EQ(Gather({"SMSF", "Bob", dir_.File("many.txt")}).text, "first\r\nsecond\r\nthird");
  Gather({"SMST", "Bob", dir_.File("empty.txt")}, false);  // nothing to send
  EXPECT_EQ(Gather({"SMST", "Bob", dir_.File("other.dat")}).text, dir_.File("other.dat"));
  // A missing ".TXT" file is sent as the text it is.
  EXPECT_EQ(Gather({"SMST", "Bob", dir_.File("gone.txt")}).text, dir_.File("gone.txt"));
}

TEST_F(GatherTest, FilesThatCannotBeSentAreRefusedWithTheRealReason) {
  // A directory and two FIFOs are given text and picture names, so the refusal has to come from
  // the kind of file and not from its suffix.
  ASSERT_EQ(::mkdir(dir_.File("folder.txt").c_str(), 0700), 0);
  ASSERT_EQ(::mkfifo(dir_.File("fifo.txt").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(dir_.File("fifo.gif").c_str(), 0600), 0);
  // A record's 100 lines of 255 characters with their line ends, and one more byte.
  dir_.Write("huge.TXT", std::string(100 * 257 + 1, 'x'));
  // A ring tone's limit is 100 × 255 = 25500 bytes, without the two line-end bytes per line that a
  // text file gets (100 × 257 = 25700).
  dir_.Write("huge-tone.txt", std::string(100 * 255 + 1, 'x'));
  dir_.Write("fits.TXT", std::string(100 * 257, 'x'));
  struct Case {
    std::vector<std::string> params;
    std::string reason;
  } cases[] = {
      {{"SMST", "Bob", dir_.File("folder.txt")}, "is a directory"},
      {{"SMSF", "Bob", dir_.File("fifo.txt")}, "is a FIFO"},
      {{"SMSP", "Bob", dir_.File("fifo.gif")}, "is a FIFO"},
      {{"SMSGL", "Bob", dir_.File("folder.txt")}, "is a directory"},
      {{"SMSR", "Bob", "/dev/null"}, "is a device"},
      {{"SMSWAP", "Bob", "/dev/zero"}, "is a device"},
      {{"SMSP", "Bob", dir_.File("none.gif")}, "does not exist"},
      {{"SMST", "Bob", dir_.File("huge.TXT")}, "is larger than the 25700 bytes a message holds"},
      {{"SMSR", "Bob", dir_.File("huge-tone.txt")}, "is larger than the 25500 bytes a message holds"},
  };
  // Each message must name both the reason and the offending path.
  for (const auto& c : cases) {
    SendRequest r;
    std::string error;
    EXPECT_FALSE(GatherCommandLineRequest(ParseCommandLine(c.params), r, error)) << c.params[2];
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.params[2] << ": " << error;
    EXPECT_NE(error.find(c.params[2]), std::string::npos) << error;
  }
  // A file of exactly 25700 bytes is still accepted.
  EXPECT_EQ(Gather({"SMSF", "Bob", dir_.File("fits.TXT")}).text.size(), 100u * 257);
}

// Unlike a ".txt" text, a ring-tone file is taken byte for byte, final CR LF included. The
// operator is looked up without regard to case and comes back in the list's own spelling.
TEST_F(GatherTest, FilesAndOperatorsThatTheTypeNeeds) {
  dir_.Write("tone.txt", "Tune:d=4,o=5,b=100:c\r\n");
  dir_.Write("pic.gif", "GIF");
  dir_.Write("operators.db", "Alpha Net:23415\r\nBeta:20801\r\n");
  EXPECT_EQ(Gather({"SMSR", "Bob", dir_.File("tone.txt")}).text, "Tune:d=4,o=5,b=100:c\r\n");
  EXPECT_EQ(Gather({"SMSP", "Bob", dir_.File("pic.gif")}).imageFile, dir_.File("pic.gif"));
  const SendRequest logo = Gather({"SMSOL", "Bob", "alpha net:23415", dir_.File("pic.gif")});
  EXPECT_EQ(logo.operatorEntry, "Alpha Net:23415");
  EXPECT_EQ(logo.imageFile, dir_.File("pic.gif"));

  // These calls are refused: a missing tone file, a folder as a picture, a missing group-logo
  // file, a name without its code, a logo without an image, and a missing WAP file.
  Gather({"SMSR", "Bob", dir_.File("none.txt")}, false);
  Gather({"SMSP", "Bob", "/"}, false);  // a folder is no file
  Gather({"SMSGL", "Bob", "x"}, false);
  Gather({"SMSOL", "Bob", "Alpha Net", dir_.File("pic.gif")}, false);  // a bare name is not listed
  Gather({"SMSOL", "Bob", "Beta:20801"}, false);                        // no image file
  Gather({"SMSWAP", "Bob", dir_.File("none.jpg")}, false);
}

TEST_F(GatherTest, WapDownloadStoresTheAbsolutePath) {
  dir_.Write("song.mid", "MThd");
  const QString before = QDir::currentPath();
  // The relative name is resolved against the current directory, which is changed and restored
  // right after gathering.
  QDir::setCurrent(QString::fromStdString(dir_.Path()));
  const SendRequest r = Gather({"SMSWAP", "Bob", "song.mid"});
  QDir::setCurrent(before);
  // The two paths are compared in canonical form, so links within the temporary path do not
  // matter.
  EXPECT_EQ(QFileInfo(QString::fromStdString(r.text)).canonicalFilePath(),
            QFileInfo(QString::fromStdString(dir_.File("song.mid"))).canonicalFilePath());
  EXPECT_EQ(r.text.front(), '/');
}

// In an "[SMS:...]" address, blanks and parentheses are dropped and the prefix is upper-cased. It
// may hold up to 20 digits with a leading "+", and nothing may follow the bracket. A name is
// limited to 30 characters without control characters.
TEST(RecipientCheck, ControlCharactersAndNumberCharacters) {
  struct Case {
    std::string recipient;
    bool ok;
    std::string stored;  // as queued, when ok
  } cases[] = {
      {"Bob", true, "Bob"},
      {"[SMS:+44 (0) 12345]", true, "[SMS:+4412345]"},
      {"[sms:0123]", true, "[SMS:0123]"},
      // Longer than 20 characters before cleaning, 14 digits after: never cut.
      {"[SMS:+49 (0) 151 2345 6789]", true, "[SMS:+4915123456789]"},
      {"[SMS:12345678901234567890]", true, "[SMS:12345678901234567890]"},
      {"[SMS:+1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0]", true, "[SMS:+12345678901234567890]"},
      {"[SMS:123456789012345678901]", false, ""},  // more digits than an address holds
      {"[SMS:]", false, ""},
      {"[SMS: ()]", false, ""},
      {"[SMS:+]", false, ""},
      {"[SMS:1+2]", false, ""},
      {"", false, ""},
      {"Bob\nEve", false, ""},
      {"Tab\there", false, ""},
      {"[SMS:123abc]", false, ""},
      {"[SMS:123]&x=1", false, ""},
      {"[SMS:123", false, ""},
      {std::string(30, 'n'), true, std::string(30, 'n')},
      {std::string(31, 'n'), false, ""},  // a cut name could name someone else
  };
  // Every refusal must carry a reason, and StoredRecipient is only checked for accepted
  // recipients.
  for (const auto& c : cases) {
    std::string reason;
    EXPECT_EQ(RecipientAcceptable(c.recipient, reason), c.ok) << c.recipient;
    if (!c.ok) {
      EXPECT_FALSE(reason.empty());
    } else {
      EXPECT_EQ(StoredRecipient(c.recipient), c.stored);
    }
  }
}
