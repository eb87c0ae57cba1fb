// Takes apart the SMS-DELIVER and SMS-SUBMIT PDUs that a phone lists. Every
// read goes through a cursor that yields empty text past the end, so a
// truncated or malformed PDU gives empty or partial fields; the cursor notes
// a read that ran short, so the caller learns that the PDU was incomplete.
#include <algorithm>
#include <string_view>

#include "common/hex_digits.h"
#include "common/text_helpers.h"
#include "encoding/charset.h"
#include "encoding/pdu.h"
#include "encoding/pdu_internal.h"
#include "platform/core/ansi_codec.h"
#include "platform/core/text_lines.h"

namespace {

class HexCursor {
 public:
  explicit HexCursor(std::string_view hex) : hex_(hex) {}
  // The next `digits` characters (fewer, or none, at the end).
  std::string_view Take(std::size_t digits) {
    std::string_view part = hex_.substr(pos_, digits);
    pos_ += part.size();
    if (part.size() < digits) short_ = true;
    return part;
  }
  // Two digits as a number; a lone last digit counts alone, none gives 0.
  int TakeOctet() {
    int value = 0;
    for (char c : Take(2)) value = value * 16 + UpperHexValue(c);
    return value;
  }
  void Skip(std::size_t digits) { Take(digits); }
  std::string_view Rest() const { return hex_.substr(pos_); }
  // A read or skip asked for more digits than were left.
  bool RanShort() const { return short_; }

 private:
  std::string_view hex_;
  std::size_t pos_ = 0;
  bool short_ = false;
};

enum class Alphabet { kSevenBit, kEightBit, kUcs2, kUnknown };

// GSM 03.38 data coding groups; the message-waiting groups C and D carry
// default-alphabet text and E UCS2, whatever their low digit says.
Alphabet AlphabetOf(std::string_view dcs) {
  const char group = dcs.empty() ? '0' : dcs[0];
  if (group == 'C' || group == 'D') return Alphabet::kSevenBit;
  if (group == 'E') return Alphabet::kUcs2;
  const int low = dcs.size() < 2 ? 0 : UpperHexValue(dcs[1]);
  if (low <= 3) return Alphabet::kSevenBit;
  if (low <= 7) return Alphabet::kEightBit;
  if (low <= 11) return Alphabet::kUcs2;
  return Alphabet::kUnknown;
}

std::string SwapSemiOctets(std::string_view field) {
  std::string digits;
  digits.reserve(field.size());
  for (std::size_t i = 0; i + 1 < field.size(); i += 2) {
    digits.push_back(field[i + 1]);
    digits.push_back(field[i]);
  }
  if (field.size() % 2) digits.push_back(field.back());
  return digits;
}

// Looks through the user data header for a concatenation element, with an
// 8-bit (00) or a 16-bit (08) reference, and for an application port
// addressing element, with 8-bit (04) or 16-bit (05) ports; the first of
// each kind counts. True when a concatenation element was found.
bool ReadHeaderElements(const std::string& header, DecodedPdu& pdu) {
  bool concatenated = false;
  std::size_t at = 0;
  while (at + 2 <= header.size()) {
    const auto id = static_cast<unsigned char>(header[at]);
    const std::size_t length = static_cast<unsigned char>(header[at + 1]);
    at += 2;
    if (length > header.size() - at) break;
    const auto octet = [&](std::size_t i) { return static_cast<int>(static_cast<unsigned char>(header[at + i])); };
    if (!concatenated && ((id == 0x00 && length == 3) || (id == 0x08 && length == 4))) {
      pdu.partTotal = octet(length - 2);
      pdu.partSequence = octet(length - 1);
      concatenated = true;
    } else if (pdu.destinationPort < 0 && id == 0x04 && length == 2) {
      pdu.destinationPort = octet(0);
    } else if (pdu.destinationPort < 0 && id == 0x05 && length == 4) {
      pdu.destinationPort = octet(0) * 256 + octet(1);
    }
    at += length;
  }
  return concatenated;
}

PduType TypeOfFirstOctet(int firstOctet) {
  switch (firstOctet & 0x03) {
    case 0x00: return PduType::kDeliver;
    case 0x01: return PduType::kSubmit;
    case 0x02: return PduType::kStatusReport;
    default: return PduType::kReserved;
  }
}

// The first octet after the service-centre information; -1 when there is none.
int FirstOctetOf(const std::string& pduHex) {
  HexCursor cursor(pduHex);
  cursor.Skip(2 * static_cast<std::size_t>(cursor.TakeOctet()));  // service centre
  return cursor.Rest().empty() ? -1 : cursor.TakeOctet();
}

// A type of address always has its high bit set (GSM 03.40, 9.1.2.5).
bool IsAddressType(std::string_view type) {
  return type.size() == 2 && IsHexOctets(type, HexCase::kUpper) && UpperHexValue(type[0]) >= 8;
}

// Twelve decimal digits yymmddhhnnss naming a real month, day and time of day.
bool IsDateAndTime(const std::string& digits) {
  if (digits.size() != 12 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  const auto field = [&](std::size_t at) { return (digits[at] - '0') * 10 + (digits[at + 1] - '0'); };
  const int month = field(2), day = field(4), hour = field(6), minute = field(8), second = field(10);
  return month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour <= 23 && minute <= 59 && second <= 59;
}

}  // namespace

PduType PduTypeOf(const std::string& pduHex) { return TypeOfFirstOctet(std::max(0, FirstOctetOf(pduHex))); }

bool IsSubmitPdu(const std::string& pduHex) {
  const int firstOctet = FirstOctetOf(pduHex);
  return firstOctet >= 0 && TypeOfFirstOctet(firstOctet) == PduType::kSubmit;
}

DecodedPdu DecodePDU(const std::string& pduHex, const std::string& folder, int characterSet) {
  return DecodePDU(pduHex, folder, characterSet, std::string());
}

DecodedPdu DecodePDU(const std::string& pduHex, const std::string& folder, int characterSet,
                     const std::string& readingTime) {
  DecodedPdu pdu;
  HexCursor cursor(pduHex);
  const bool submit = folder == "Sent";

  cursor.Skip(2 * static_cast<std::size_t>(cursor.TakeOctet()));  // service centre

  const int firstOctet = cursor.TakeOctet();
  pdu.type = TypeOfFirstOctet(firstOctet);
  pdu.hasHeader = (firstOctet & 0x40) != 0;
  std::size_t validityOctets = 0;
  if (submit) {
    static const std::size_t kValidityLength[4] = {0, 7, 1, 7};  // TP-VPF 00, 01, 10, 11
    validityOctets = kValidityLength[(firstOctet >> 3) & 3];
    cursor.Skip(2);  // TP-MR
  }

  std::size_t addressDigits = static_cast<std::size_t>(cursor.TakeOctet());
  if (addressDigits % 2) ++addressDigits;
  const std::string_view addressType = cursor.Take(2);
  const std::string_view address = cursor.Take(addressDigits);
  bool wellFormed = IsAddressType(addressType);
  const char typeDigit = addressType.empty() ? '0' : addressType[0];
  if (typeDigit == 'D') {
    pdu.number = platform::TrimLowBytes(Unpack7BitView(address, static_cast<int>(addressDigits)));
  } else {
    pdu.number = SwapSemiOctets(address);
    if (!pdu.number.empty() && pdu.number.back() == 'F') pdu.number.pop_back();
    if (typeDigit == '9') pdu.number.insert(0, "+");
  }

  cursor.Skip(2);  // TP-PID
  pdu.dataCoding = std::string(cursor.Take(2));

  if (submit) {
    pdu.timeStamp = readingTime.empty() ? LocalTimeText("%Y%m%d%H%M%S") : readingTime;
    cursor.Skip(2 * validityOctets);
  } else {
    const std::string stamp = SwapSemiOctets(cursor.Take(12));
    wellFormed = wellFormed && IsDateAndTime(stamp);
    pdu.timeStamp = "20" + stamp;
    cursor.Skip(2);  // time zone
  }

  const int userDataLength = cursor.TakeOctet();
  const bool fieldsPresent = !cursor.RanShort();
  const std::string_view userData = cursor.Rest();

  const Alphabet alphabet = AlphabetOf(pdu.dataCoding);
  pdu.knownCoding = alphabet != Alphabet::kUnknown;
  pdu.eightBitData = alphabet == Alphabet::kEightBit;
  // Octets the user data must have: TP-UDL counts septets of 7-bit data.
  const std::size_t dataOctets = alphabet == Alphabet::kSevenBit
                                     ? (static_cast<std::size_t>(userDataLength) * 7 + 7) / 8
                                     : static_cast<std::size_t>(userDataLength);
  std::size_t headerOctetsInData = 0;
  std::string data;
  switch (alphabet) {
    case Alphabet::kSevenBit: data = Unpack7BitView(userData, userDataLength); break;
    case Alphabet::kEightBit:
    case Alphabet::kUcs2: data = HexToBytesView(userData, userDataLength); break;
    case Alphabet::kUnknown: break;
  }

  std::string prefix;
  if (pdu.hasHeader) {
    // The whole header goes, whatever it holds; for 7-bit data with the fill
    // bits up to the next septet.
    HexCursor header(userData);
    const std::size_t headerOctets = static_cast<std::size_t>(header.TakeOctet()) + 1;
    const std::size_t present = std::min(headerOctets - 1, header.Rest().size() / 2);  // no padding of a cut header
    if (ReadHeaderElements(HexToBytesView(header.Rest(), static_cast<int>(present)), pdu))
      prefix = "(" + std::to_string(pdu.partSequence) + "/" + std::to_string(pdu.partTotal) + ")";
    const std::size_t headerUnits = alphabet == Alphabet::kSevenBit ? (headerOctets * 8 + 6) / 7 : headerOctets;
    data.erase(0, headerUnits);
    headerOctetsInData = headerOctets;
  }
  // Only upper-case digits: the decoder reads anything else as 0.
  pdu.complete = fieldsPresent && IsUpperHexOctets(pduHex) &&
                 userData.size() >= 2 * dataOctets && headerOctetsInData <= dataOctets &&
                 (alphabet != Alphabet::kUcs2 || (dataOctets - headerOctetsInData) % 2 == 0);
  pdu.wellFormed = wellFormed;

  // The letters are stored as themselves, in the code page in force: the
  // air's alphabet says what each one is, whatever set the phone is set to.
  // One that the code page cannot hold is named, so the text is never taken
  // for whole.
  const int codePage = platform::AnsiCodePage();
  const bool knownSet = characterSet >= 0 && characterSet < kCharacterSetCount;
  PhoneText converted;
  switch (knownSet ? alphabet : Alphabet::kUnknown) {
    case Alphabet::kSevenBit:
      converted = PhoneToText(data, csGSM, codePage);
      data = std::move(converted.bytes);
      break;
    case Alphabet::kUcs2:
      converted = Ucs2ToText(data, codePage);
      data = std::move(converted.bytes);
      break;
    case Alphabet::kEightBit: break;
    case Alphabet::kUnknown:
      if (!knownSet && alphabet != Alphabet::kEightBit) data.clear();  // no set: no text
      break;
  }
  pdu.unstorable = converted.missing;
  pdu.text = prefix.empty() ? std::move(data) : prefix + data;
  return pdu;
}

std::string DecodePDU(const std::string& pduHex, const std::string& folder, int characterSet,
                      std::string& number, std::string& timeStamp) {
  DecodedPdu pdu = DecodePDU(pduHex, folder, characterSet);
  number = pdu.number;
  timeStamp = pdu.timeStamp;
  return pdu.text;
}
