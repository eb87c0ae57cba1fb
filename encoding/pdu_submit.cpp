#include "encoding/pdu_submit.h"
#include "encoding/user_data_header.h"

#include "common/hex_digits.h"
#include "common/text_helpers.h"
#include "encoding/charset.h"
#include "encoding/pdu.h"
#include "encoding/smart_messaging.h"

namespace {

std::string Hex4(unsigned value) { return HexOctet(value >> 8) + HexOctet(value); }

// One of the three parts of a picture message, with its concatenation
// reference and the port element first: phones read the elements in any
// order, but readers that match Smart Messaging headers byte for byte (gammu
// among them) know the picture header only in this order.
std::string PictureHeader(int partIndex, int concatRef) {
  return SmartConcatPortUdh(static_cast<uint8_t>(concatRef), 3, static_cast<uint8_t>(partIndex + 1),
                            smart::kPortPicture, UdhOrder::kPortFirst);
}

// The first picture part's items before the bitmap bytes: version "30", the
// text item, then the bitmap item "02" of 256 octets with its OTA header
// (72 x 28, one bit per pixel).
std::string PictureItems(const std::string& text, int characterSet) {
  std::string items = kPictureVersion;
  if (text.empty()) {
    items += "000000";
  } else if (IsUCS2CharSet(characterSet)) {
    int count = 0;
    std::string ucs2 = ConvertCharSet(text, true, characterSet, count);
    ucs2 = ucs2.substr(0, 2 * kMaxPictureTextUcs2);
    items += "01" + Hex4(static_cast<unsigned>(ucs2.size())) + TextToHex(ucs2);
  } else {
    // Item 00 holds ISO 8859-1 text: the PC text's own bytes.
    items += "00" + Hex4(static_cast<unsigned>(text.size())) + TextToHex(text);
  }
  return items + kPictureBitmapItem;
}

struct UserData {
  std::string dcs;
  int length = 0;  // septets for 7-bit text, octets otherwise
  std::string hex;
  bool sevenBit = false;
  bool complete = true;  // every character of the text has a code in the set
};

UserData TextUserData(const SubmitRequest& request, bool flash) {
  UserData ud;
  int count = 0;
  const std::string converted =
      ConvertCharSet(request.payload, true, request.characterSet, count);
  if (IsUCS2CharSet(request.characterSet)) {
    ud.dcs = flash ? "18" : "08";
    ud.length = static_cast<int>(converted.size());
    ud.hex = TextToOctetHex(converted);
  } else {
    ud.dcs = flash ? "10" : "00";
    ud.length = static_cast<int>(converted.size());  // septets: an escape counts
    ud.hex = Pack7Bit(converted);
    ud.sevenBit = true;
  }
  ud.complete = static_cast<size_t>(count) == request.payload.size();
  return ud;
}

}  // namespace

bool ParseRecipientNumber(const std::string& text, RecipientNumber* number) {
  std::string digits;
  for (char c : text)
    if (c != ' ' && c != '(' && c != ')') digits.push_back(c);
  bool international = false;
  if (!digits.empty() && digits[0] == '+') {
    digits.erase(0, 1);
    international = true;
  } else if (digits.size() > 2 && digits.compare(0, 2, "00") == 0) {
    digits.erase(0, 2);
    international = true;
  }
  // An address holds at most 20 digits (10 octets): a longer number would
  // make a PDU the phone cannot read.
  if (!IsDecimalDigits(digits) || digits.size() > kMaxAddressDigits) return false;
  number->digits = digits;
  number->international = international;
  return true;
}

std::string AddressField(const RecipientNumber& number) {
  const std::string& d = number.digits;
  std::string field = HexOctet(static_cast<unsigned>(d.size())) + (number.international ? "91" : "81");
  for (size_t i = 0; i < d.size(); i += 2) {
    if (i + 1 < d.size()) {
      field += d[i + 1];
      field += d[i];
    } else {
      field += 'F';
      field += d[i];
    }
  }
  return field;
}

SubmitPdu BuildSubmitPdu(const SubmitRequest& request) {
  SubmitPdu pdu;
  UserData ud;
  const bool text = request.type == 1 || request.type == 2 || request.type == 7;
  if (text) {
    ud = TextUserData(request, request.type == 2);
    // A text that would lose characters on the way is not sent at all.
    if (!ud.complete) {
      pdu.errorKey = "msgTextNotInCharacterSet";
      return pdu;
    }
  } else {
    const std::string payload = UpperCaseHex(request.payload);
    // Binary payloads come from our own encoders as hex; anything else would
    // put raw bytes (a CR, a Ctrl-Z) into the command line to the phone.
    if (request.type != 3 && !IsHexOctets(payload)) {
      pdu.errorKey = "msgBadMessageData";
      return pdu;
    }
    ud.dcs = "F5";
    switch (request.type) {
      case 3: ud.hex = SmartPortUdh(smart::kPortRingTone) + EncodeRingTone(request.payload); break;
      case 4:
        ud.hex = PictureHeader(request.partIndex, request.concatRef) +
                 (request.partIndex == 0 ? PictureItems(request.pictureText, request.characterSet)
                                         : std::string()) +
                 payload;
        break;
      case 5: ud.hex = SmartPortUdh(smart::kPortOperatorLogo) + payload; break;
      case 6: ud.hex = SmartPortUdh(smart::kPortGroupLogo) + payload; break;
      default: pdu.errorKey = "msgBadMessageData"; return pdu;
    }
    ud.length = static_cast<int>(ud.hex.size() / 2);
  }
  const bool tooLong = ud.sevenBit ? ud.length > kMaxSeptets
                                   : static_cast<int>(ud.hex.size() / 2) > kMaxOctets;
  if (tooLong) {
    pdu.errorKey = "msgMessageTooLong";
    return pdu;
  }
  const std::string firstOctet = text ? "11" : "51";
  pdu.hex = "00" + firstOctet + "00" + AddressField(request.number) + "00" + ud.dcs + "A7" +
            HexOctet(static_cast<unsigned>(ud.length)) + ud.hex;
  return pdu;
}
