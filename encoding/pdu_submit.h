#pragma once
// The SMS-SUBMIT PDU (GSM 03.40, in the hex form of GSM 07.05's PDU mode) of
// one message for a GSM phone: plain text and flash in the 7-bit default
// alphabet or UCS2, ring tones, logos and picture-message parts as 8-bit
// Smart Messaging data addressed to the phone's port. Pure functions.
#include <cstddef>
#include <cstdint>
#include <string>

// The recipient as the phone needs it: digits only, and whether the number
// is international (given with "+" or "00", which is then removed).
struct RecipientNumber {
  std::string digits;
  bool international = false;
};
// Blanks, "(" and ")" and a leading "+" are removed; false when anything but
// digits remains, nothing, or more digits than an address holds.
inline constexpr size_t kMaxAddressDigits = 20;
bool ParseRecipientNumber(const std::string& text, RecipientNumber* number);

// The destination address: length in digits, type ("91" international, "81"
// otherwise), the digits as swapped semi-octets ("F" pads an odd count).
std::string AddressField(const RecipientNumber& number);

struct SubmitRequest {
  RecipientNumber number;
  int32_t type = 1;         // MsgType 1..7
  std::string payload;      // text; RTTTL; logo or bitmap hex
  std::string pictureText;  // shown with a picture (first part only)
  int32_t partIndex = 0;    // picture part 0, 1 or 2
  // The picture's concatenation reference (one octet): the same in its three
  // parts, another for the next picture, so a phone never joins two.
  int32_t concatRef = 1;
  int characterSet = 0;     // TCharacterSet
};

struct SubmitPdu {
  // Empty when the PDU cannot be built; errorKey then names the reason
  // ("msgMessageTooLong", "msgBadMessageData").
  std::string hex;
  std::string errorKey;
  // Octets after the SMSC octet: the count "AT+CMGS=" announces.
  int TpduOctets() const { return hex.empty() ? 0 : static_cast<int>(hex.size() / 2) - 1; }
};

// User data limits of one SMS.
inline constexpr int kMaxSeptets = 160;
inline constexpr int kMaxOctets = 140;
// Characters of a picture's text under a two-byte character set.
inline constexpr int kMaxPictureTextUcs2 = 16;

SubmitPdu BuildSubmitPdu(const SubmitRequest& request);
