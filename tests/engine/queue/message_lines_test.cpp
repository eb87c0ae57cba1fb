// The record lines of each message type and link.
#include <gtest/gtest.h>

#include <QImage>

#include "encoding/charset.h"
#include "encoding/smart_messaging.h"
#include "engine/queue/message_lines.h"
#include "engine/queue/message_text_lines.h"
#include "platform/core/text_lines.h"
#include "storage/records.h"
#include "tools/art/gif_writer.h"
#include "tests/support/test_support.h"

namespace {

MessageLineLayout Direct(bool ucs2 = false) {
  MessageLineLayout l;
  l.linkType = ltDirectLink;
  l.directLinkMode = true;
  l.ucs2CharSet = ucs2;
  return l;
}
MessageLineLayout Modem() {
  MessageLineLayout l;
  l.linkType = ltModem;
  return l;
}
MessageLineLayout Phone(int characterSet) {
  MessageLineLayout l = Direct(IsUCS2CharSet(characterSet));
  l.alphabet = TextAlphabet::kPhoneSet;
  l.characterSet = characterSet;
  l.gsmSeptets = !l.ucs2CharSet;
  return l;
}
MessageLineLayout Centre(TextAlphabet alphabet) {
  MessageLineLayout l = Modem();
  l.alphabet = alphabet;
  l.gsmSeptets = alphabet == TextAlphabet::kGsmDefault;
  l.singleLine = alphabet == TextAlphabet::kAscii7;
  return l;
}
MessageLineLayout Gateway(const std::string& name = "Gateway", bool hexImage = false) {
  MessageLineLayout l;
  l.linkType = ltInternet;
  l.smsCentral = name;
  l.internetGateway = true;
  l.hexImage = hexImage;
  return l;
}

// A one-note tune of length characters, the blanks after its name making up the length.
std::string PaddedTune(size_t length) {
  const std::string rest = ":d=4,o=5,b=100:c";
  return "Tune" + std::string(length - 4 - rest.size(), ' ') + rest;
}
// A tune of more notes than one message carries.
std::string LongTune() {
  std::string tune = "Long:d=4,o=5,b=100:c";
  for (int i = 0; i < 120; ++i) tune += ",8d";
  return tune;
}

std::vector<size_t> RecordSizes(const std::vector<MessageRecordLines>& records) {
  std::vector<size_t> sizes;
  for (const auto& r : records) {
    size_t chars = 0;
    for (const auto& line : r) chars += line.size();
    sizes.push_back(chars);
  }
  return sizes;
}

}  // namespace

TEST(MessageLines, TextIsCutIntoAtMostThreePartsOfTheLinksSize) {
  struct Case {
    const char* name;
    MessageLineLayout layout;
    size_t length;
    std::vector<size_t> parts;
  } cases[] = {
      {"direct link, exactly one part", Direct(), 140, {140}},
      {"direct link, one more", Direct(), 141, {140, 1}},
      {"UCS2 on the direct link", Direct(true), 71, {70, 1}},
      {"modem, three whole parts", Modem(), 480, {160, 160, 160}},
      {"other gateway", Gateway(), 161, {160, 1}},
  };
  for (const auto& c : cases) {
    auto records = BuildMessageLines(c.layout, mtText, std::string(c.length, 'a'), "", "", "");
    EXPECT_EQ(RecordSizes(records), c.parts) << c.name;
  }
  // What three parts cannot hold is refused, not cut.
  EXPECT_THROW(BuildMessageLines(Modem(), mtText, std::string(481, 'a'), "", "", ""), MessageLinesError);
  EXPECT_THROW(BuildMessageLines(Direct(true), mtText, std::string(211, 'a'), "", "", ""), MessageLinesError);
  // A part of 480 characters is kept whole: in lines a stored line holds, or refused.
  auto kzq = BuildMessageLines(Gateway("(Internet) KZQ Software"), mtText,
                               std::string(240, 'x') + "\r\n" + std::string(238, 'y'), "", "", "");
  ASSERT_EQ(kzq.size(), 1u);
  EXPECT_EQ(kzq[0], (MessageRecordLines{std::string(240, 'x'), std::string(238, 'y')}));
}

// On a link that sends the GSM default alphabet a character of the extension
// table takes two septets of a part; elsewhere it is one character.
TEST(MessageLines, ExtensionCharactersCountTwoSeptetsOfAPart) {
  MessageLineLayout gsm = Direct();
  gsm.gsmSeptets = true;
  struct Case {
    const char* name;
    MessageLineLayout layout;
    std::string text;
    std::vector<size_t> parts;  // characters per record
  } cases[] = {
      {"70 brackets fill one part", gsm, std::string(70, '['), {70}},
      {"one more starts the second", gsm, std::string(71, '['), {70, 1}},
      {"never split from its part", gsm, std::string(139, 'a') + "{", {139, 1}},
      {"a character each elsewhere", Direct(), std::string(140, '['), {140}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RecordSizes(BuildMessageLines(c.layout, mtText, c.text, "", "", "")), c.parts) << c.name;
  EXPECT_THROW(BuildMessageLines(gsm, mtText, std::string(211, '~'), "", "", ""), MessageTooLargeError);
}

// A part is counted as the link transmits it: a line end goes as CR LF (a
// blank to a centre that takes one line) and none follows the last line. A
// line longer than a stored line goes on in the next one, and the send joins
// them without adding a character, so each record sends exactly its share of
// the text as typed, blanks and a final line end included.
TEST(MessageLines, EachPartGoesOutAsTypedAndAsCounted) {
  testsupport::ScopedCodePage cyrillic(1251);
  const std::string privet = "\xCF\xF0\xE8\xE2\xE5\xF2";  // Привет
  std::string abcd;
  for (int i = 0; i < 28; ++i) abcd += i ? "\nabcd" : "abcd";  // 139 characters, 166 septets as sent
  const std::string abcdSent = platform::ReplaceLineEnds(abcd, "\r\n");
  struct Case {
    const char* name;
    MessageLineLayout layout;
    std::string text;
    std::vector<std::string> sent;  // what each record sends
  } cases[] = {
      {"UCS2: a line end and 61 letters fill one part", Phone(csCyrillic), privet + "\n" + std::string(61, '\xE4'),
       {privet + "\r\n" + std::string(61, '\xE4')}},
      {"GSM: lines whose line ends overflow a part", Phone(csGSM), abcd,
       {abcdSent.substr(0, 140), abcdSent.substr(140)}},
      {"the maker's gateway: 480 characters without a line end", Gateway("(Internet) KZQ Software"),
       std::string(300, 'x') + std::string(180, 'y'), {std::string(300, 'x') + std::string(180, 'y')}},
      {"the maker's gateway: a long line after a line end", Gateway("(Internet) KZQ Software"),
       std::string(200, 'x') + "\n" + std::string(278, 'y'), {std::string(200, 'x') + "\r\n" + std::string(278, 'y')}},
      {"blanks and a final line end are kept", Gateway(), " two \nlines \n", {" two \r\nlines \r\n"}},
      {"one line to a TAP centre", Centre(TextAlphabet::kAscii7), "a\nb", {"a b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto records = BuildMessageLines(c.layout, mtText, c.text, "", "", "");
    std::vector<std::string> sent;
    for (const auto& lines : records) {
      for (const auto& line : lines) EXPECT_LE(line.size(), 255u);
      sent.push_back(JoinMessageTextLines(lines, c.layout.LineEnd()));
    }
    EXPECT_EQ(sent, c.sent);
  }
}

// What a record cannot hold as given is refused with a reason of its own,
// never cut and never reported as a picture fault.
TEST(MessageLines, RefusalsNameTheirOwnReason) {
  struct Case {
    const char* name;
    MessageLineLayout layout;
    int type;
    std::string text, operatorEntry, key;
  } cases[] = {
      {"a letter the phone's set lacks", Phone(csISO8859_1), mtText, "Sch\x8An", "", "msgTextNotInCharacterSet"},
      {"a letter the centre's alphabet lacks", Centre(TextAlphabet::kGsmDefault), mtFlash, "caf\xEA", "",
       "msgTextNotInCharacterSet"},
      {"a letter beyond 7-bit ASCII", Centre(TextAlphabet::kAscii7), mtText, "Gr\xFC\xDF" "e", "",
       "msgTextNotInCharacterSet"},
      {"the mark of a line that goes on", Gateway(), mtText, "a\x1F", "", "msgTextNotInCharacterSet"},
      {"a control character", Gateway(), mtText, "a\x07", "", "msgTextNotInCharacterSet"},
      // Counted as sent: each brace takes two septets.
      {"a flash beyond one message", Centre(TextAlphabet::kGsmDefault), mtFlash, std::string(81, '{'), "",
       "msgTextTooLong"},
      {"a text beyond three parts", Modem(), mtText, std::string(481, 't'), "", "msgTextTooLong"},
      {"a ring tone beyond a message", Modem(), mtRingTone, LongTune(), "", "msgRingToneTooLong"},
      {"a letter as a ring tone", Modem(), mtRingTone, "Dear Bob, ", "", "msgNoRingTone"},
      {"an empty ring tone", Modem(), mtRingTone, "", "", "msgNoRingTone"},
      {"a ring tone without notes", Modem(), mtRingTone, "Tune:d=4,o=5,b=100:", "", "msgNoRingTone"},
      {"a ring tone without a name", Modem(), mtRingTone, ":d=4,o=5,b=100:8c", "", "msgNoRingTone"},
      {"a ring tone with a note of junk", Modem(), mtRingTone, "Tune:d=4,o=5,b=100:8c,hello", "", "msgNoRingTone"},
      {"a short operator code", Modem(), mtLogo, "", "Op:2341", "msgBadOperatorCode"},
      {"an operator code of letters", Modem(), mtLogo, "", "Op:oNFCl", "msgBadOperatorCode"},
      {"an operator code of six digits", Modem(), mtLogo, "", "Op:234150", "msgBadOperatorCode"},
  };
  for (const Case& c : cases) {
    try {
      BuildMessageLines(c.layout, c.type, c.text, "", c.operatorEntry, "");
      ADD_FAILURE() << c.name << ": not refused";
    } catch (const MessageLinesError& e) {
      EXPECT_EQ(e.Key(), c.key) << c.name;
    }
  }
  EXPECT_EQ(BuildMessageLines(Modem(), mtFlash, std::string(160, 'f'), "", "", "")[0][0].size(), 160u);
}

// A text or flash message with nothing to send is refused on every path;
// a text of one blank line's worth of letters still goes.
TEST(MessageLines, AnEmptyTextOrFlashMessageIsRefused) {
  for (int type : {mtText, mtFlash})
    for (const char* text : {"", " ", "\r\n", " \r\n\t "}) {
      try {
        BuildMessageLines(Modem(), type, text, "", "", "");
        ADD_FAILURE() << "accepted \"" << text << "\" as type " << type;
      } catch (const MessageLinesError& e) {
        EXPECT_EQ(e.Key(), "msgNothingToSend");
      }
    }
  EXPECT_EQ(BuildMessageLines(Modem(), mtText, " a", "", "", "").size(), 1u);
}

TEST(MessageLines, LineEndsSplitAndCountAsCharacters) {
  EXPECT_EQ(platform::SplitLines("a\r\nb\rc\nd\r\n"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(platform::SplitLines("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(platform::SplitLines("").empty());
  // 139 characters and a CR LF: the LF starts the second part, which holds no line.
  auto records = BuildMessageLines(Direct(), mtText, std::string(139, 'a') + "\r\nb", "", "", "");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], (std::vector<std::string>{std::string(139, 'a')}));
  EXPECT_EQ(records[1], (std::vector<std::string>{"", "b"}));
}

TEST(MessageLines, FlashWapAndRingToneAreOneRecord) {
  const std::string long_text(150, 'f');
  auto flash = BuildMessageLines(Modem(), mtFlash, long_text + "\r\nend", "", "", "");
  ASSERT_EQ(flash.size(), 1u);
  EXPECT_EQ(flash[0], (std::vector<std::string>{long_text, "end"}));
  auto wap = BuildMessageLines(Modem(), mtWAPDownload, "/tmp/file.jpg", "", "", "");
  EXPECT_EQ(wap, (std::vector<MessageRecordLines>{{"/tmp/file.jpg"}}));
  auto ring = BuildMessageLines(Modem(), mtRingTone, PaddedTune(600), "", "", "");
  ASSERT_EQ(ring.size(), 1u);
  EXPECT_EQ(RecordSizes(ring), (std::vector<size_t>{600}));
  EXPECT_EQ(ring[0].size(), 3u);
  EXPECT_EQ(ring[0][2].size(), 90u);
  EXPECT_EQ(CutIntoLines("", 255), (std::vector<std::string>{""}));
  // A record holds 100 lines: a ring tone of 100 lines of 255 fits, one more character not.
  EXPECT_EQ(BuildMessageLines(Modem(), mtRingTone, PaddedTune(25500), "", "", "")[0].size(), 100u);
  EXPECT_THROW(BuildMessageLines(Modem(), mtRingTone, PaddedTune(25501), "", "", ""), MessageLinesError);
  std::string lines;
  for (int i = 0; i < 101; ++i) lines += "line\n";
  EXPECT_THROW(BuildMessageLines(Modem(), mtFlash, lines, "", "", ""), MessageLinesError);
}

TEST(MessageLines, OperatorNetworkCodeInSemiOctets) {
  EXPECT_EQ(OperatorNetworkCode("UK Operator:23415"), "32F451");
  EXPECT_EQ(OperatorNetworkCode("France:20801"), "02F810");
  EXPECT_EQ(OperatorNetworkCode("20801"), "02F810");
  EXPECT_THROW(OperatorNetworkCode("Short:2080"), MessageLinesError);
}

class MessageImages : public ::testing::Test {
 protected:
  void SetUp() override {
    // Black top-left pixel, the rest white.
    dir_.Write("pic.gif", art::TwoColourGif(72, 28, [](int x, int y) { return x == 0 && y == 0; }));
    dir_.Write("logo.gif", art::TwoColourGif(72, 14, [](int x, int y) { return x == 0 && y == 0; }));
    dir_.Write("notgif.gif", "plain text");
  }
  std::string Pic() const { return dir_.File("pic.gif"); }
  std::string Logo() const { return dir_.File("logo.gif"); }
  testsupport::TempDir dir_{false};
};

TEST_F(MessageImages, PictureInBitmapAndFileForm) {
  auto modem = BuildMessageLines(Modem(), mtPicture, "", Pic(), "", "hello");
  ASSERT_EQ(modem.size(), 1u);
  ASSERT_EQ(modem[0].size(), 3u);  // no text line off the direct link
  EXPECT_EQ(modem[0][0].size(), 170u);
  EXPECT_EQ(modem[0][1].size(), 170u);
  EXPECT_EQ(modem[0][2].size(), 164u);
  EXPECT_EQ(modem[0][0].substr(0, 2), "80");

  auto direct = BuildMessageLines(Direct(), mtPicture, "", Pic(), "", "hello");
  ASSERT_EQ(direct[0].size(), 4u);
  EXPECT_EQ(direct[0][3], "hello");

  auto file = BuildMessageLines(Gateway(), mtPicture, "", Pic(), "", "hello");
  const std::string hex = FileToHex(Pic());
  std::string joined;
  for (size_t i = 0; i + 1 < file[0].size(); ++i) joined += file[0][i];
  EXPECT_EQ(joined, hex);
  EXPECT_EQ(file[0].back(), "hello");

  // A gateway with "HEXIMG" takes the bitmap, and the text with it.
  auto hexImage = BuildMessageLines(Gateway("G", true), mtPicture, "", Pic(), "", "x");
  ASSERT_EQ(hexImage[0].size(), 4u);
  EXPECT_EQ(hexImage[0][0] + hexImage[0][1] + hexImage[0][2], modem[0][0] + modem[0][1] + modem[0][2]);
  EXPECT_EQ(hexImage[0][3], "x");
}

TEST_F(MessageImages, LogosInBitmapForm) {
  auto group = BuildMessageLines(Modem(), mtGroupLogo, "", Logo(), "", "");
  ASSERT_EQ(group[0].size(), 2u);
  EXPECT_EQ(group[0][0], "00480E01");
  EXPECT_EQ(group[0][1].size(), 252u);

  auto logo = BuildMessageLines(Modem(), mtLogo, "", Logo(), "France:20801", "");
  ASSERT_EQ(logo[0].size(), 2u);
  EXPECT_EQ(logo[0][0], "02F81000480E01");

  // A picture's 28 rows would go out as a logo's 14: refused, in bitmap form only.
  EXPECT_THROW(BuildMessageLines(Modem(), mtLogo, "", Pic(), "France:20801", ""), MessageLinesError);
  auto fileLogo = BuildMessageLines(Gateway(), mtLogo, "", Pic(), "France:20801", "");
  EXPECT_EQ(fileLogo[0][0], "02F810");
  EXPECT_EQ(fileLogo[0].size(), 1 + CutIntoLines(FileToHex(Pic()), 255).size());
}

TEST_F(MessageImages, UnfitImagesAreRefused) {
  EXPECT_THROW(BuildMessageLines(Modem(), mtPicture, "", dir_.File("notgif.gif"), "", ""),
               MessageLinesError);
  EXPECT_THROW(BuildMessageLines(Gateway(), mtGroupLogo, "", dir_.File("missing.gif"), "", ""),
               MessageLinesError);
  EXPECT_THROW(BuildMessageLines(Modem(), mtLogo, "", Pic(), "Operator:12", ""), MessageLinesError);
}

// A gateway that takes the file itself gets GIF pictures only: another image
// format or any other file is refused before anything is stored.
TEST_F(MessageImages, TheFileFormTakesOnlyGifPictures) {
  QImage png(72, 28, QImage::Format_RGB32);
  png.fill(Qt::black);
  ASSERT_TRUE(png.save(QString::fromStdString(dir_.File("pic.png")), "PNG"));
  dir_.Write("passwd", "root:x:0:0:root:/root:/bin/bash\n");
  dir_.Write("header.gif", "GIF89a not a picture");
  for (const char* file : {"pic.png", "passwd", "header.gif", "notgif.gif"})
    for (int type : {mtPicture, mtLogo, mtGroupLogo})
      EXPECT_THROW(BuildMessageLines(Gateway(), type, "", dir_.File(file), "France:20801", "t"), MessageLinesError)
          << file << " " << type;
  // The bitmap form reads any picture Qt reads: its bitmap is what is sent.
  EXPECT_EQ(BuildMessageLines(Gateway("G", true), mtPicture, "", dir_.File("pic.png"), "", "t")[0][0],
            std::string(170, 'F'));
  EXPECT_THROW(BuildMessageLines(Gateway("G", true), mtPicture, "", dir_.File("passwd"), "", "t"), MessageLinesError);
}

TEST_F(MessageImages, AFileBeyondARecordIsRefusedNotCut) {
  // In the file form a record holds 100 lines of 255 hex digits: a picture
  // leaves one of them to its text, an operator logo to its network code.
  struct Case {
    int type;
    size_t fits;  // the largest file that fits, in bytes
  } cases[] = {{mtPicture, 99 * 255 / 2}, {mtLogo, 99 * 255 / 2}, {mtGroupLogo, 100 * 255 / 2}};
  const std::string gif = art::TwoColourGif(72, 28, [](int, int) { return true; });
  for (const Case& c : cases) {
    dir_.Write("fits.gif", gif + std::string(c.fits - gif.size(), 'G'));
    dir_.Write("over.gif", gif + std::string(c.fits + 1 - gif.size(), 'G'));
    const auto records = BuildMessageLines(Gateway(), c.type, "", dir_.File("fits.gif"), "France:20801", "t");
    EXPECT_LE(records[0].size(), 100u) << c.type;
    EXPECT_THROW(BuildMessageLines(Gateway(), c.type, "", dir_.File("over.gif"), "France:20801", "t"),
                 MessageTooLargeError)
        << c.type;
  }
}

namespace {

TEST(MessageLines, LineEndsNeverReachRingToneOrPictureTextLines) {
  const auto ring = BuildMessageLines(Modem(), mtRingTone, "Tune:d=4,o=5,b=100:\r\n8e,8f\r,c\n", "", "", "");
  EXPECT_EQ(ring, (std::vector<MessageRecordLines>{{"Tune:d=4,o=5,b=100:8e,8f,c"}}));
  testsupport::TempDir dir(false);
  dir.Write("pic.gif", art::TwoColourGif(72, 28, [](int, int) { return false; }));
  for (const MessageLineLayout& layout : {Direct(), Gateway()}) {
    const auto picture = BuildMessageLines(layout, mtPicture, "", dir.File("pic.gif"), "", "Hi\r\nthere\nyou");
    EXPECT_EQ(picture[0].back(), "Hi there you");
  }
}

}  // namespace
