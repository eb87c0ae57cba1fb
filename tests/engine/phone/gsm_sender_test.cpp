// The GSM phone sender against a simulated phone: every PDU the phone
// receives is read back by gammu and compared with what was sent.

#include "common/hex_digits.h"
#include "common/language.h"
#include "common/settings.h"
#include "encoding/charset.h"
#include "engine/link_spacing.h"
#include "platform/core/profile_file.h"
#include "tests/engine/phone/gsm_fixture.h"

namespace {

// A bitmap of `rows` rows of 72 pixels with a pattern that shows any shift.
std::string PatternBitmap(int rows) {
  std::string hex;
  // Each row takes 9 octets (72 one-bit pixels), giving 18 hex digits per row: 14 rows give 252
  // digits and 28 rows give 504. Octet i is i*37+11, so octet 0 is 0x0B and octet 1 is 0x30.
  // Neighbouring octets differ, so an extra or missing octet changes the rows that follow.
  for (int i = 0; i < rows * 9; ++i) AppendHexOctet(hex, static_cast<unsigned>(i * 37 + 11));
  return hex;
}

// The rows gammu's XPM should show for that bitmap ('#' black).
std::vector<std::string> PatternRows(int rows) {
  const std::string hex = PatternBitmap(rows);
  std::vector<std::string> lines;
  for (int y = 0; y < rows; ++y) {
    std::string line;
    for (int x = 0; x < 72; ++x) {
      // Row y starts at octet y*9, pixel x lies in octet x/8, and each octet is two hex digits.
      // The most significant bit comes first, so for y=0, x=10 the code reads octet 1 (0x30),
      // shifts it right by 5 and gets 1, which is '#'.
      const int octet = std::stoi(hex.substr(static_cast<size_t>((y * 9 + x / 8) * 2), 2), nullptr, 16);
      line += ((octet >> (7 - x % 8)) & 1) ? '#' : ' ';
    }
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> XpmRows(const QJsonObject& bitmap) {
  std::vector<std::string> rows;
  const QJsonArray xpm = bitmap["XPM"].toArray();
  // The pixel rows follow the size line and the two colour lines.
  for (int i = 3; i < xpm.size(); ++i) rows.push_back(xpm[i].toString().toStdString());
  return rows;
}

QJsonObject FirstEntry(const QJsonObject& decoded) {
  // Takes the first entry of the first linked message, which is where gammu puts the ringtone or
  // bitmap.
  return decoded["linked"].toArray()[0].toObject()["Entries"].toArray()[0].toObject();
}

}  // namespace

class GsmSenderTest : public GsmFixture {
 protected:
  // Checks the dialogue of one successful send and returns its PDU.
  std::string CheckDialogue(const std::string& setName) {
    // Passing rfind a position of 0 checks only that the receipt begins with the sent text, the
    // device and " @ "; whatever follows "@" is not compared.
    EXPECT_EQ(sender_->GetPagerReceipt().rfind(GetMsgText("msgMsgSent") + " => " + Device() + " @ ", 0),
              0u)
        << sender_->GetPagerReceipt();
    // The sender must close the port when it has finished a successful send.
    EXPECT_FALSE(link_->IsOpen());
    const auto pdus = phone_->Pdus();
    const auto announced = phone_->AnnouncedOctets();
    EXPECT_EQ(pdus.size(), 1u);
    // Returning early keeps pdus[0] and announced[0] from being read out of range; the caller then
    // gets an empty PDU.
    if (pdus.size() != 1 || announced.size() != 1) return {};
    // "AT+CMGS=" counts the octets after the leading SMSC octet "00".
    EXPECT_EQ(pdus[0].substr(0, 2), "00");
    // For example, a PDU of 40 hex digits is 20 octets, so the phone must have been told 19.
    EXPECT_EQ(announced[0], static_cast<int>(pdus[0].size() / 2) - 1);
    // The whole dialogue is compared in order; any added, missing or reordered command fails the
    // check.
    EXPECT_EQ(phone_->Commands(),
              (std::vector<std::string>{"AT", "AT+CSCS=\"" + setName + "\"", "AT+CMGF=0",
                                        "AT+CMMS=1", "AT+CMGS=" + std::to_string(announced[0])}));
    return pdus[0];
  }
};

TEST_F(GsmSenderTest, TextAndFlashUnderEachKindOfCharacterSet) {
  struct Row {
    int32_t type;
    int characterSet;
    std::string text;      // ANSI
    const char* expected;  // as gammu reads it (UTF-8)
    const char* coding;
    int messageClass;
    std::string number;
    const char* gammuNumber;
  };
  const std::string cyrillic = "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0!";  // code page 1251
  const std::vector<Row> rows = {
      {mtText, csGSM, "Hello @ world_$", "Hello @ world_$", "Default_No_Compression", -1,
       "+49 (171) 1234567", "+491711234567"},
      {mtFlash, csGSM, "Flash!", "Flash!", "Default_No_Compression", 0, "0171 1234567",
       "01711234567"},
      {mtText, csISO8859_1, "Gr\xFC\xDF" "e aus K\xF6ln", "Grüße aus Köln",
       "Default_No_Compression", -1, "0049 171 1234567", "+491711234567"},
      {mtFlash, csISO8859_1, "\xC4rger", "Ärger", "Default_No_Compression", 0, "12345", "12345"},
      {mtText, csCyrillic, cyrillic, "Привет, мир!", "Unicode_No_Compression", -1,
       "+7 (495) 1234567", "+74951234567"},
      {mtFlash, csCyrillic, cyrillic, "Привет, мир!", "Unicode_No_Compression", 0,
       "+74951234567", "+74951234567"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.expected);
    SystemConfig.CharacterSet = row.characterSet;
    // The ANSI row text is read under its set's code page, which is restored when the iteration
    // ends.
    testsupport::ScopedCodePage page(CharacterSetCodePage(row.characterSet));
    StartPhone();
    ASSERT_TRUE(Send(row.number, row.text, row.type)) << sender_->GetPagerReceipt();
    const std::string pdu = CheckDialogue(CharacterSetPhoneName(row.characterSet));
    const QJsonObject message = Decode({pdu})["messages"].toArray()[0].toObject();
    EXPECT_EQ(message["Type"].toString(), "Submit");
    // The number is expected without spaces or brackets, with "0049" turned into "+49", while a
    // national "0171 ..." keeps its leading zero.
    EXPECT_EQ(message["Number"].toString().toStdString(), row.gammuNumber);
    EXPECT_EQ(message["Text"].toString().toStdString(), row.expected);
    EXPECT_EQ(message["Coding"].toString().toStdString(), row.coding);
    // The rows expect class 0 for flash messages and -1 for plain text.
    EXPECT_EQ(message["Class"].toInt(), row.messageClass);
  }
}

TEST_F(GsmSenderTest, RingToneAndLogosReachThePhonePortIntact) {
  const std::string logo = PatternBitmap(14);
  // Scripted with echo and split writes, the phone must still hand over one PDU that gammu decodes
  // fully.
  StartPhone({.echo = true, .splitWrites = true});
  ASSERT_TRUE(Send("+4917112345", "Velmira:d=4,o=5,b=125:8c,8d,e,p,2g6", mtRingTone))
      << sender_->GetPagerReceipt();
  QJsonObject entry = FirstEntry(Decode({CheckDialogue("GSM")}));
  EXPECT_EQ(entry["ID"].toString(), "NokiaRingtone");
  const QJsonObject tone = entry["Ringtone"].toObject();
  EXPECT_EQ(tone["Name"].toString(), "Velmira");
  std::string notes;
  for (const auto& note : tone["Notes"].toArray())
    notes += note.toObject()["Note"].toString() == "Pause"
                 ? std::string("p")
                 : note.toObject()["Note"].toString().toStdString();
  // Each note's name is concatenated, with a pause written as "p", so the five notes of the tone
  // string must come out as "CDEpG".
  EXPECT_EQ(notes, "CDEpG");

  StartPhone();
  // The operator logo carries a prefix that gammu must read as network "234 15", followed by the
  // 14-row pattern.
  ASSERT_TRUE(Send("+4917112345", "32F451" "00480E01" + logo, mtLogo));
  entry = FirstEntry(Decode({CheckDialogue("GSM")}));
  QJsonObject bitmap = entry["Bitmap"].toArray()[0].toObject();
  EXPECT_EQ(bitmap["Type"].toString(), "OperatorLogo");
  EXPECT_EQ(bitmap["NetworkCode"].toString(), "234 15");
  EXPECT_EQ(XpmRows(bitmap), PatternRows(14));

  StartPhone();
  // The group logo is the same bitmap without the network prefix.
  ASSERT_TRUE(Send("+4917112345", "00480E01" + logo, mtGroupLogo));
  entry = FirstEntry(Decode({CheckDialogue("GSM")}));
  bitmap = entry["Bitmap"].toArray()[0].toObject();
  EXPECT_EQ(bitmap["Type"].toString(), "CallerGroupLogo");
  EXPECT_EQ(XpmRows(bitmap), PatternRows(14));  // no shift by a stray octet
}

TEST_F(GsmSenderTest, PictureMessagePartsJoinIntoOnePicture) {
  const std::string picture = PatternBitmap(28);  // 504 digits: 170, 170, 164
  struct Row {
    int characterSet;
    std::string text;
    const char* expected;
  };
  // The last row checks a picture that has no text.
  const std::vector<Row> rows = {
      {csGSM, "Hi there", "Hi there"},
      {csISO8859_1, "Good day", "Good day"},
      {csCyrillic, "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
      {csGSM, "", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.expected);
    SystemConfig.CharacterSet = row.characterSet;
    std::vector<std::string> pdus;
    testsupport::ScopedCodePage page(CharacterSetCodePage(row.characterSet));
    for (int part = 0; part < 3; ++part) {
      StartPhone();
      // Each part goes to a fresh phone, so CheckDialogue sees only that part's PDU; the three
      // PDUs are then decoded together.
      sender_->SetPartIndex(part);
      // The parts start at digits 0, 170 and 340, and the last one takes the remaining 164 digits.
      // Only the first part carries the text.
      ASSERT_TRUE(Send("+4917112345", picture.substr(static_cast<size_t>(part) * 170, 170),
                       mtPicture, part == 0 ? row.text : ""))
          << sender_->GetPagerReceipt();
      pdus.push_back(CheckDialogue(CharacterSetPhoneName(row.characterSet)));
    }
    const QJsonObject decoded = Decode(pdus);
    // Gammu must link the three parts into a single message.
    ASSERT_EQ(decoded["linked"].toArray().size(), 1);
    const QJsonObject bitmap = FirstEntry(decoded)["Bitmap"].toArray()[0].toObject();
    EXPECT_EQ(bitmap["Type"].toString(), "PictureImage");
    EXPECT_EQ(bitmap["Text"].toString().toStdString(), row.expected);
    EXPECT_EQ(XpmRows(bitmap), PatternRows(28));
  }
}

// The pause after a sent message is not waited out by the send: it is owed
// to the port's next use (and kept for a later run); a failed send owes none.
TEST_F(GsmSenderTest, ThePauseAfterASentMessageIsOwedToThePortsNextUse) {
  auto owed = [this] {
    // The cache is flushed so the state file is read afresh after each send.
    platform::FlushProfileCache();
    const std::string value = platform::ProfileFile(ApplicationDir + link_spacing::kStateFile)
                                  .GetString("Links", link_spacing::PortKey(Device()), "");
    // Returns the text after the first space of the port's entry, or an empty string when there is
    // no entry.
    return value.empty() ? std::string() : value.substr(value.find(' ') + 1);
  };
  StartPhone();
  ASSERT_TRUE(Send("+491711234567", "Hello", mtText)) << sender_->GetPagerReceipt();
  // A successful send leaves 5000 owed rather than waiting out the pause itself.
  EXPECT_EQ(owed(), "5000");
  StartPhone({.atReply = "ERROR"});
  EXPECT_FALSE(Send("+491711234567", "Hello", mtText));
  // A send that fails at the first AT command must leave no pause owed for this device.
  EXPECT_EQ(owed(), "");
}
