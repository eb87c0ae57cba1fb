#pragma once
// Bit-text, hex and septet primitives, and the decoder of the SMS-DELIVER and
// SMS-SUBMIT PDUs a phone lists. Bit texts are "0"/"1" digits, most
// significant first; hex texts are produced upper case; byte texts are
// counted strings that may hold NUL bytes.
#include <string>

// Exactly width digits. Negative values give all "0"; values of 2^width or
// more give "1" then the low width-1 bits.
std::string DecToBin(long long value, int width);
// One upper-case hex digit per complete group of four bits ("1" counts, any
// other character is 0); a trailing partial group is dropped.
std::string BinToHex(const std::string& bits);

// Exactly `septets` bytes (00-7F) read from packed septets; septets whose
// octets lie beyond the text are 00.
std::string Unpack7Bit(const std::string& hex, int septets);
// GSM codes (low seven bits of each byte) packed into octets, as hex.
std::string Pack7Bit(const std::string& gsmCodes);

// The first `count` hex pairs as bytes; a lone last digit gives its own value,
// pairs beyond the text give 00.
std::string HexToBytes(const std::string& hex, int count);

// Four hex digits a character; keeps each character's low byte.
std::string UCS2HexToText(const std::string& hex);
// Each byte as "00" and its two hex digits.
std::string TextToUCS2Hex(const std::string& bytes);
// Each byte as two upper-case hex digits (the two names give the same).
std::string TextToOctetHex(const std::string& bytes);
std::string TextToHex(const std::string& bytes);

// The message type a PDU names in the low two bits of its first octet
// (TP-MTI), as a phone stores messages: a received SMS-DELIVER, an outgoing
// SMS-SUBMIT, an SMS-STATUS-REPORT (a delivery report; the same value in an
// outgoing store is an SMS-COMMAND), or the reserved value. Neither of the
// last two carries a text.
enum class PduType { kDeliver, kSubmit, kStatusReport, kReserved };
PduType PduTypeOf(const std::string& pduHex);

// What the decoder reads from one PDU.
struct DecodedPdu {
  std::string text;       // PC text, with "(seq/total)" in front of a part
  std::string number;     // "+" in front of an international number
  std::string timeStamp;  // "yyyymmddhhnnss": centre's stamp (Inbox) or now (Sent)
  std::string dataCoding; // TP-DCS as two hex digits
  bool hasHeader = false; // TP-UDHI
  int partSequence = 0;   // 0 when the message is not a concatenated part
  int partTotal = 0;
  // Every field was there, with all the user data TP-UDL announces (a header
  // within it, UCS2 in whole characters), in upper-case hex digits only.
  bool complete = false;
  bool knownCoding = true;  // TP-DCS names an alphabet the decoder reads
  // The fields hold what a phone can send: the type of address has its high
  // bit set, and a DELIVER's time stamp is a date and time in decimal digits.
  // A run of zero octets, say, is complete but not well formed.
  bool wellFormed = false;
  PduType type = PduType::kDeliver;  // what the first octet names, whatever layout was read
  // The first letter of the text that the code page in force cannot hold
  // (left out of text); 0 when the text is whole.
  char32_t unstorable = 0;
  // TP-DCS names 8-bit data: octets for an application, not text.
  bool eightBitData = false;
  // The destination port of an application port addressing element (8-bit
  // or 16-bit) in the user data header; -1 without one.
  int destinationPort = -1;
};

// True when the PDU says it is an SMS-SUBMIT.
bool IsSubmitPdu(const std::string& pduHex);

// Folder "Sent" reads an SMS-SUBMIT, anything else an SMS-DELIVER. Never
// throws or reads past the end: a truncated PDU yields empty or partial
// fields and complete false.
DecodedPdu DecodePDU(const std::string& pduHex, const std::string& folder, int characterSet);
// The same; readingTime ("yyyymmddhhnnss") is the stamp of a "Sent" message
// (an SMS-SUBMIT carries no time); "" stands for the local time now.
DecodedPdu DecodePDU(const std::string& pduHex, const std::string& folder, int characterSet,
                     const std::string& readingTime);
std::string DecodePDU(const std::string& pduHex, const std::string& folder, int characterSet,
                      std::string& number, std::string& timeStamp);
