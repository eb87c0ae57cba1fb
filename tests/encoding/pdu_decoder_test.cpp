#include <gtest/gtest.h>

#include "tests/support/test_support.h"

#include <ctime>
#include <random>

#include "encoding/charset.h"
#include "encoding/pdu.h"
#include "hex_test_util.h"

namespace {

const std::string kHelloDeliver = Hex("00 04 0B 91 5155100099F9 00 00 42214131515440 0A E8329BFD4697D9EC37");

// An SMS-DELIVER from +15550100999 stamped 2024-12-14 13:15:45.
std::string Deliver(const std::string& firstOctet, const std::string& dcs, const std::string& udl,
                    const std::string& userData) {
  return Hex("00" + firstOctet + "0B915155100099F900" + dcs + "42214131515440" + udl + userData);
}

std::string LocalStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[16];
  std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local);
  return stamp;
}

TEST(DecodePDU, ReadsNumberStampAndTextOfADeliver) {
  for (int set = csGSM; set <= csTurkish; ++set) {  // 7-bit data reads alike under every set
    std::string number, stamp;
    EXPECT_EQ(DecodePDU(kHelloDeliver, "Inbox", set, number, stamp), "hellohello") << "set " << set;
    EXPECT_EQ(number, "+15550100999");
    EXPECT_EQ(stamp, "20241214131545");
  }
  DecodedPdu pdu = DecodePDU(Hex("07 91 4421436587F9") + kHelloDeliver.substr(2), "Inbox", csGSM);
  EXPECT_EQ(pdu.text, "hellohello");  // the service centre is skipped
  EXPECT_EQ(pdu.dataCoding, "00");
  EXPECT_FALSE(pdu.hasHeader);
  EXPECT_EQ(pdu.partTotal, 0);
}

TEST(DecodePDU, ReadsTheYearAlwaysAs20yy) {
  std::string pdu = kHelloDeliver;
  pdu.replace(pdu.find("42214131515440"), 14, "99309251619580");
  EXPECT_EQ(DecodePDU(pdu, "Inbox", csGSM).timeStamp, "20990329151659");
}

TEST(DecodePDU, ReadsASubmitWithEachValidityPeriodFormat) {
  struct Case {
    std::string firstOctet, validity;
  };
  for (const Case& c : {Case{"01", ""}, Case{"11", "AA"}, Case{"09", "01020304050607"}, Case{"19", "42214131515440"}}) {
    const std::string before = LocalStamp();
    DecodedPdu pdu = DecodePDU(Hex("00" + c.firstOctet + "00 0B 91 5155100099F9 00 08" + c.validity + "04 0048 0069"),
                               "Sent", csCyrillic);
    const std::string after = LocalStamp();
    EXPECT_EQ(pdu.text, "Hi") << c.firstOctet;
    EXPECT_EQ(pdu.number, "+15550100999");
    EXPECT_GE(pdu.timeStamp, before);  // the reading time: a submit carries none
    EXPECT_LE(pdu.timeStamp, after);
  }
}

TEST(DecodePDU, ReadsNumbersOfEveryKind) {
  struct Case {
    std::string address, number;
  };
  const Case cases[] = {
      {"05 81 2143F5", "12345"},                   // odd length, national
      {"04 91 2143", "+1234"},                     // even length, international
      {"0D D0" + Pack7Bit("Velmira"), "Velmira"},  // alphanumeric: 13 digits read as 14
      {"0C D0" + Pack7Bit("Sender"), "Sender"},
      {"00 80", ""},
  };
  for (const Case& c : cases) {
    DecodedPdu pdu = DecodePDU(Hex("00 04" + c.address + "00 00 42214131515440 02 C834"), "Inbox", csGSM);
    EXPECT_EQ(pdu.number, c.number) << c.address;
    EXPECT_EQ(pdu.text, "Hi") << c.address;
  }
}

struct TextCase {
  std::string name;
  std::string pdu;
  int set;
  std::string text;  // spaced hex of the expected PC text
  int page = 1252;   // the program's code page
  // Test listings show the case by its name.
  friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
};

class DecodePduText : public ::testing::TestWithParam<TextCase> {};

TEST_P(DecodePduText, GivesThePcText) {
  testsupport::ScopedCodePage page(GetParam().page);
  EXPECT_EQ(TextToHex(DecodePDU(GetParam().pdu, "Inbox", GetParam().set).text), Hex(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodePduText,
    ::testing::Values(
        // The header's seven septets (six octets and a fill bit) go before conversion.
        TextCase{"Concatenated7Bit", Deliver("44", "00", "09", "050003A702019069"), csISO8859_1, "28 31 2F 32 29 48 69"},
        TextCase{"Concatenated7BitPcDn", Deliver("44", "00", "09", "050003A702019069"), csPCDN, "28 31 2F 32 29 48 69"},
        // No indicator, no prefix, even with a second octet of 00 (two at signs).
        TextCase{"AtSignsWithoutHeader", Deliver("04", "00", "04", Pack7Bit(std::string("\0\0Hi", 4))), csGSM,
                 "40 40 48 69"},
        // The data coding says what each letter is; it is stored as itself in
        // the program's code page, whatever the set.
        TextCase{"Ucs2UnderGsm", Deliver("04", "08", "06", "00E9 0041 20AC"), csGSM, "E9 41 80"},
        TextCase{"Ucs2UnderCyrillic", Deliver("04", "08", "04", "0410 0041"), csCyrillic, "C0 41", 1251},
        TextCase{"SevenBitUnderCyrillic", Deliver("04", "00", "02", Pack7Bit(Bytes("09 41"))), csCyrillic, "C7 41"},
        // Extension characters arrive as escape pairs; an unknown pair reads
        // as its second code, a lone last escape is no character.
        TextCase{"ExtensionTable", Deliver("04", "00", "10", Pack7Bit(Bytes("1B65 35 1B3C 1B3E 1B14 1B28 1B29 1B2F 1B"))),
                 csGSM, "80 35 5B 5D 5E 7B 7D 5C"},
        TextCase{"ExtensionUnderIra", Deliver("04", "00", "06", Pack7Bit(Bytes("1B3D 1B40 1B41"))), csIRA, "7E 7C 41"},
        TextCase{"EightBitUnchanged", Deliver("04", "04", "04", "80FF0041"), csGSM, "80 FF 00 41"},
        TextCase{"EightBitClassF5", Deliver("04", "F5", "02", "0102"), csISO8859_1, "01 02"},
        // Message-waiting groups: C and D hold 7-bit text, E UCS2.
        TextCase{"GroupC", Deliver("04", "C8", "02", "C834"), csGSM, "48 69"},
        TextCase{"GroupD", Deliver("04", "DB", "02", "C834"), csGSM, "48 69"},
        TextCase{"GroupE", Deliver("04", "E0", "04", "0048 0069"), csGSM, "48 69"},
        TextCase{"ReservedAlphabet", Deliver("04", "0C", "02", "C834"), csGSM, ""},
        // Every header goes; a 16-bit concatenation reference makes a prefix too.
        TextCase{"Concatenated16BitUcs2", Deliver("44", "08", "0B", "06 08 04 1234 03 02 0048 0069"), csCyrillic,
                 "28 32 2F 33 29 48 69"},
        // Seven header octets are exactly eight septets: the text starts on an octet.
        TextCase{"Concatenated16Bit7Bit", Deliver("44", "00", "0A", "06 08 04 1234 03 02 C834"), csGSM,
                 "28 32 2F 33 29 48 69"},
        TextCase{"PortHeaderOnly", Deliver("44", "F5", "09", "06 05 04 1581 0000 4142"), csGSM, "41 42"},
        TextCase{"PortThenConcatenation", Deliver("44", "F5", "0E", "0B 05 04 158A 0000 00 03 01 03 02 4142"), csGSM,
                 "28 32 2F 33 29 41 42"},
        TextCase{"HeaderLongerThanData", Deliver("44", "00", "02", "0A00"), csGSM, ""},
        TextCase{"HeaderCutShort", Deliver("44", "04", "06", "05 00 03"), csGSM, ""},
        TextCase{"HeaderElementRunsOver", Deliver("44", "04", "04", "03 00 05 01"), csGSM, ""}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// A letter the code page in force cannot hold is named, so the text is never
// taken for whole; the code page that holds it stores it as itself.
TEST(DecodePDU, NamesTheFirstLetterTheCodePageCannotHold) {
  struct Case {
    std::string pdu;
    int page;
    std::string text;  // spaced hex
    char32_t unstorable;
  } cases[] = {
      {Deliver("04", "08", "04", "0416 0041"), 1252, "41", U'\u0416'},
      {Deliver("04", "08", "04", "0416 0041"), 1251, "C6 41", 0},
      {Deliver("04", "00", "04", Pack7Bit(Bytes("63 61 66 05"))), 1251, "63 61 66", U'\u00E9'},
      {Deliver("04", "00", "02", Pack7Bit(Bytes("10 41"))), 1253, "C4 41", 0},  // Δ
      {Deliver("04", "08", "04", "D83D DE00"), 1252, "", U'\U0001F600'},
  };
  for (const Case& c : cases) {
    testsupport::ScopedCodePage page(c.page);
    const DecodedPdu pdu = DecodePDU(c.pdu, "Inbox", csGSM);
    EXPECT_EQ(TextToHex(pdu.text), Hex(c.text)) << c.pdu;
    EXPECT_EQ(pdu.unstorable, c.unstorable) << c.pdu;
  }
}

TEST(DecodePDU, OutOfRangeSetGivesEmptyText) {
  EXPECT_EQ(DecodePDU(kHelloDeliver, "Inbox", 11).text, "");
  EXPECT_EQ(DecodePDU(Deliver("04", "08", "04", "0048 0069"), "Inbox", 11).text, "");
  EXPECT_EQ(DecodePDU(Deliver("04", "08", "04", "0048 0069"), "Inbox", -1).number, "+15550100999");
}

// Twelve PDUs of every shape, cut at every length: nothing reads past the
// end, and read as their own type a PDU is complete only whole (one of them
// carries an octet more than its length says).
TEST(DecodePDU, EveryPrefixOfValidPdusDecodesSafely) {
  const std::string pdus[] = {
      kHelloDeliver,
      Hex("07 91 4421436587F9") + kHelloDeliver.substr(2),
      Deliver("44", "00", "09", "050003A702019069"),
      Deliver("44", "08", "0B", "06 08 04 1234 03 02 0048 0069"),
      Deliver("44", "F5", "0E", "0B 05 04 158A 0000 00 03 01 03 02 4142"),
      Deliver("04", "04", "04", "80FF0041"),
      Deliver("04", "E0", "04", "0048 0069"),
      Hex("00 04 0D D0" + Pack7Bit("Velmira") + "00 00 42214131515440 02 C834"),
      Hex("00 11 00 0B 91 5155100099F9 00 08 AA 04 0048 0069"),
      Hex("00 19 00 0B 91 5155100099F9 00 00 42214131515440 02 C834"),
      Hex("00 51 00 0B 91 5155100099F9 00 F5 A7 0A 06 05 04 1581 0000 0102 0304"),
      Hex("00 04 05 81 2143F5 00 00 42214131515440 A0") + Pack7Bit(std::string(160, 'x')),
  };
  for (const std::string& pdu : pdus) {
    for (const char* folder : {"Inbox", "Sent"}) {
      const bool ownType = IsSubmitPdu(pdu) == (std::string(folder) == "Sent");
      for (std::size_t length = 0; length <= pdu.size(); ++length) {
        DecodedPdu decoded = DecodePDU(pdu.substr(0, length), folder, csISO8859_1);
        EXPECT_LE(decoded.text.size(), 255u + 9u);
        EXPECT_LE(decoded.timeStamp.size(), 14u);
        if (ownType && length == pdu.size()) {
          EXPECT_TRUE(decoded.complete) << pdu;
        }
        if (ownType && length + 2 < pdu.size()) {
          EXPECT_FALSE(decoded.complete) << pdu << " cut at " << length;
        }
      }
    }
  }
  EXPECT_EQ(DecodePDU("", "Inbox", csGSM).text, "");
  EXPECT_FALSE(DecodePDU("", "Inbox", csGSM).complete);
  EXPECT_TRUE(IsSubmitPdu(pdus[8]));
  EXPECT_FALSE(IsSubmitPdu(kHelloDeliver));
  EXPECT_FALSE(IsSubmitPdu("00"));
}

// A phone's listing may hold a PDU cut short or with lengths that do not add
// up: the decoder says so, so the message can stay on the phone.
TEST(DecodePDU, SaysWhetherEveryFieldAndTheAnnouncedUserDataWereThere) {
  struct Whole {
    std::string pdu;
    const char* folder;
  };
  const Whole wholes[] = {
      {kHelloDeliver, "Inbox"},
      {Deliver("44", "00", "09", "050003A702019069"), "Inbox"},
      {Deliver("44", "08", "0B", "06 08 04 1234 03 02 0048 0069"), "Inbox"},
      {Deliver("04", "E0", "04", "0048 0069"), "Inbox"},
      {Hex("00 04 0D D0" + Pack7Bit("Velmira") + "00 00 42214131515440 02 C834"), "Inbox"},
      {Hex("00 19 00 0B 91 5155100099F9 00 00 42214131515440 02 C834"), "Sent"},
      {Hex("00 11 00 0B 91 5155100099F9 00 08 AA 04 0048 0069"), "Sent"},
  };
  for (const Whole& whole : wholes) {
    SCOPED_TRACE(whole.pdu);
    EXPECT_TRUE(DecodePDU(whole.pdu, whole.folder, csGSM).complete);
    for (std::size_t length = 0; length < whole.pdu.size(); ++length)
      EXPECT_FALSE(DecodePDU(whole.pdu.substr(0, length), whole.folder, csGSM).complete) << length;
  }

  struct Row {
    const char* name;
    std::string pdu;
    bool complete;
    bool knownCoding;
  };
  const Row rows[] = {
      {"more user data than announced", kHelloDeliver + "00", true, true},
      {"lower-case digits", Deliver("04", "04", "02", "abcd"), false, true},
      {"a blank inside", Deliver("04", "04", "02", "AB") + " CD", false, true},
      {"a header longer than the user data", Deliver("44", "04", "04", "09000300"), false, true},
      {"half a UCS2 character", Deliver("04", "08", "03", "004800"), false, true},
      {"a header and half a UCS2 character", Deliver("44", "08", "07", "050003A70201 00"), false, true},
      {"an unknown coding", Deliver("04", "0C", "02", "4142"), true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const DecodedPdu decoded = DecodePDU(row.pdu, "Inbox", csGSM);
    EXPECT_EQ(decoded.complete, row.complete);
    EXPECT_EQ(decoded.knownCoding, row.knownCoding);
  }
}

// The first octet names the layout; a listing of zero octets, a type of
// address without its high bit or a time stamp that is no date are not what
// a phone sends, though every field is there. (The status report is the one
// gammu reads back as a status report, tests/peers/gammu_phone_messages.py.)
TEST(DecodePDU, NamesTheMessageTypeAndWhetherItsFieldsAreOnesAPhoneSends) {
  struct Row {
    const char* name;
    std::string pdu;
    PduType type;
    bool complete, wellFormed;
  };
  const Row rows[] = {
      {"a deliver", kHelloDeliver, PduType::kDeliver, true, true},
      {"a submit", Hex("00 11 00 0B 91 5155100099F9 00 08 AA 04 0048 0069"), PduType::kSubmit, true, true},
      {"a status report", Hex("07 91 947101670000 06 2A 0C 91 947110111111 21304050607000 21304050607000 00"),
       PduType::kStatusReport, false, false},
      {"the reserved type", Hex("00 07") + kHelloDeliver.substr(4), PduType::kReserved, true, true},
      {"5000 zero octets", std::string(10000, '0'), PduType::kDeliver, true, false},
      {"a type of address 11", Hex("00 04 0B 11 5155100099F9 00 00 42214131515440 02 C834"), PduType::kDeliver,
       true, false},
      {"month 13", Hex("00 04 0B 91 5155100099F9 00 00 42314131515440 02 C834"), PduType::kDeliver, true, false},
      {"a digit F in the stamp", Hex("00 04 0B 91 5155100099F9 00 00 422141F1515440 02 C834"), PduType::kDeliver,
       true, false},
      {"no time zone check", Hex("00 04 0B 91 5155100099F9 00 00 422141315154FF 02 C834"), PduType::kDeliver, true,
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(PduTypeOf(row.pdu), row.type);
    const DecodedPdu decoded = DecodePDU(row.pdu, row.type == PduType::kSubmit ? "Sent" : "Inbox", csGSM);
    EXPECT_EQ(decoded.type, row.type);
    EXPECT_EQ(decoded.complete, row.complete);
    EXPECT_EQ(decoded.wellFormed, row.wellFormed);
  }
}

TEST(DecodePDU, StampsASubmitWithTheReadingTimeGiven) {
  const std::string submit = Hex("00 11 00 0B 91 5155100099F9 00 08 AA 04 0048 0069");
  EXPECT_EQ(DecodePDU(submit, "Sent", csGSM, "20250102030405").timeStamp, "20250102030405");
  EXPECT_EQ(DecodePDU(kHelloDeliver, "Inbox", csGSM, "20250102030405").timeStamp, "20241214131545");
}

TEST(DecodePDU, RandomHexDecodesSafely) {
  std::mt19937 random(20241214);
  const std::string alphabet = "0123456789ABCDEF0123456789ABCDEFaz ";
  for (int i = 0; i < 3000; ++i) {
    std::string pdu(random() % 400, '0');
    for (char& c : pdu) c = alphabet[random() % alphabet.size()];
    for (int set : {int{csGSM}, int{csPCDN}, int{csGreek}, 11}) {
      DecodedPdu decoded = DecodePDU(pdu, i % 2 ? "Sent" : "Inbox", set);
      EXPECT_LE(decoded.text.size(), 255u + 9u);
    }
  }
}

}  // namespace
