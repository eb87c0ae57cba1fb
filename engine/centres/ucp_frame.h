#pragma once
// UCP (EMI) frames as this program sends them to an SMS centre: operation 01
// (alphanumeric submit) and operation 51 (submit short message, with the
// Smart Messaging user-data header in XSer). Pure functions; the sender does
// the encoding of the message and the dialogue with the centre.
#include <cstdint>
#include <string>

// The sum of the text's character codes modulo 256 as two upper-case hex
// digits ("00" for an empty text). The UCP frame checksum.
std::string Checksum8Hex(const std::string& text);

// An address as the AdC and OAdC fields carry it: a leading "+" becomes "00",
// blanks and parentheses are removed. Nothing else changes.
std::string UcpAddress(const std::string& number);
// True when the text is not empty and holds only the digits 0 to 9.
bool IsUcpDigits(const std::string& text);
// True when the text can stand in a field without changing the frame: no
// "/" and only printable ASCII.
bool IsUcpFieldSafe(const std::string& text);

// STX + TRN "/" LEN + body + checksum + ETX, where body starts with "/O/"
// and ends with "/", and LEN counts TRN through the checksum.
std::string UcpFrame(const std::string& trn, const std::string& body);

// Body of operation 01 with message type 3 (alphanumeric, AMsg in hex).
std::string UcpOperation01Body(const std::string& adc, const std::string& oadc,
                               const std::string& ac, const std::string& amsgHex);

// The fields of operation 51 that this program fills; every other field of
// the 33 stays empty and NRq is "0".
struct Ucp51Fields {
  std::string adc, oadc, ac;
  std::string mt, nb, msg, mms, mcls, xser;
};
std::string UcpOperation51Body(const Ucp51Fields& fields);

// What one send carries, with the message already in its hex form:
// GSM alphabet hex for text, flash and WAP link; the ringing-tone hex for a
// ring tone; the bitmap or logo hex for pictures and logos.
struct UcpSubmit {
  int32_t msgType = 1;     // MsgType 1 to 7
  int32_t partIndex = 0;   // picture part 0, 1 or 2
  int32_t concatRef = 0;   // picture reference 0 to 99, written as two decimal digits
  std::string adc, oadc, ac;
  std::string messageHex;
};
// The transaction number of the message type ("01", "00", or by picture part).
std::string UcpTransactionNumber(const UcpSubmit& submit);
// The operation type the frame carries: "01" for text and WAP link, "51"
// for every other type.
std::string UcpOperationType(const UcpSubmit& submit);
// The whole frame for the message type; empty for a type or picture part this
// sender does not know, or a message too long for the five digits of LEN.
std::string BuildUcpSubmitFrame(const UcpSubmit& submit);
