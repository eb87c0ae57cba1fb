#include "engine/centres/ucp_frame.h"

#include <cstdio>

#include "common/hex_digits.h"
#include "common/text_helpers.h"
#include "encoding/smart_messaging.h"
#include "encoding/user_data_header.h"

namespace {

constexpr char kSTX = 0x02;
constexpr char kETX = 0x03;
constexpr size_t kMaxFrameLength = 99999;

std::string Decimal(long value, int width) {
  char out[24];
  std::snprintf(out, sizeof out, "%0*ld", width, value);
  return out;
}

// The XSer element of type 01 (GSM user-data header) around a header.
std::string XSerUdh(const std::string& udhHex) {
  return "01" + HexOctet(static_cast<unsigned>(udhHex.size() / 2)) + udhHex;
}

std::string BitsOf(const std::string& hex) { return std::to_string(4 * hex.size()); }

// The picture reference is written as two decimal digits that the header
// reads as one hex octet (42 travels as 0x42).
uint8_t DecimalDigitsAsOctet(int32_t ref) {
  const int r = ((ref % 100) + 100) % 100;
  return static_cast<uint8_t>((r / 10) * 16 + r % 10);
}

}  // namespace

std::string Checksum8Hex(const std::string& text) {
  unsigned sum = 0;
  for (unsigned char c : text) sum += c;
  return HexOctet(sum);
}

std::string UcpAddress(const std::string& number) {
  std::string out;
  size_t start = 0;
  if (!number.empty() && number[0] == '+') {
    out = "00";
    start = 1;
  }
  for (size_t i = start; i < number.size(); ++i) {
    const char c = number[i];
    if (c != ' ' && c != '(' && c != ')') out += c;
  }
  return out;
}

bool IsUcpDigits(const std::string& text) { return IsDecimalDigits(text); }

bool IsUcpFieldSafe(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c > 0x7E || c == '/') return false;
  return true;
}

std::string UcpFrame(const std::string& trn, const std::string& body) {
  // LEN covers TRN, "/", the five LEN digits, the body and two checksum digits.
  const std::string head = trn + "/" + Decimal(static_cast<long>(trn.size() + 8 + body.size()), 5);
  const std::string checked = head + body;
  return std::string(1, kSTX) + checked + Checksum8Hex(checked) + std::string(1, kETX);
}

std::string UcpOperation01Body(const std::string& adc, const std::string& oadc,
                               const std::string& ac, const std::string& amsgHex) {
  return "/O/01/" + adc + "/" + oadc + "/" + ac + "/3/" + amsgHex + "/";
}

std::string UcpOperation51Body(const Ucp51Fields& f) {
  const std::string fields[33] = {
      f.adc, f.oadc, f.ac, "0" /*NRq*/, "" /*NAdC*/, "" /*NT*/, "" /*NPID*/, "" /*LRq*/,
      "" /*LRAd*/, "" /*LPID*/, "" /*DD*/, "" /*DDT*/, "" /*VP*/, "" /*RPID*/, "" /*SCTS*/,
      "" /*Dst*/, "" /*Rsn*/, "" /*DSCTS*/, f.mt, f.nb, f.msg, f.mms, "" /*PR*/, "" /*DCs*/,
      f.mcls, "" /*RPI*/, "" /*CPg*/, "" /*RPLy*/, "" /*OTOA*/, "" /*HPLMN*/, f.xser,
      "" /*RES4*/, "" /*RES5*/};
  std::string body = "/O/51/";
  for (const std::string& field : fields) body += field + "/";
  return body;
}

std::string UcpTransactionNumber(const UcpSubmit& s) {
  switch (s.msgType) {
    case 5:
    case 6:
      return "00";
    case 4:
      return Decimal(s.partIndex, 2);
    default:
      return "01";
  }
}

std::string UcpOperationType(const UcpSubmit& s) {
  return s.msgType == 1 || s.msgType == 7 ? "01" : "51";
}

std::string BuildUcpSubmitFrame(const UcpSubmit& s) {
  std::string body;
  Ucp51Fields f{s.adc, s.oadc, s.ac, "4", "", s.messageHex, "", "1", ""};
  switch (s.msgType) {
    case 1:  // text
    case 7:  // WAP link
      body = UcpOperation01Body(s.adc, s.oadc, s.ac, s.messageHex);
      break;
    case 2:  // flash: class 0 alphanumeric
      f.mt = "3";
      f.nb = "40";
      f.mcls = "0";
      body = UcpOperation51Body(f);
      break;
    case 3:
      f.nb = BitsOf(f.msg);
      f.xser = XSerUdh(SmartPortUdh(smart::kPortRingTone));
      body = UcpOperation51Body(f);
      break;
    case 4: {
      const int part = s.partIndex;
      if (part < 0 || part > 2) return "";
      // The first part opens the picture message: version 30, bitmap item 02
      // of 256 octets, OTA bitmap header 72 x 28, one bit a pixel.
      if (part == 0) f.msg = kPictureVersion + std::string(kPictureBitmapItem) + s.messageHex;
      f.nb = BitsOf(f.msg);
      f.mms = part < 2 ? "1" : "0";
      f.xser = XSerUdh(SmartConcatPortUdh(DecimalDigitsAsOctet(s.concatRef), 3,
                                          static_cast<uint8_t>(part + 1), smart::kPortPicture));
      body = UcpOperation51Body(f);
      break;
    }
    case 5:
      f.nb = "1064";
      f.xser = XSerUdh(SmartPortUdh(smart::kPortOperatorLogo));
      body = UcpOperation51Body(f);
      break;
    case 6:
      f.nb = "1040";
      f.xser = XSerUdh(SmartPortUdh(smart::kPortGroupLogo));
      body = UcpOperation51Body(f);
      break;
    default:
      return "";
  }
  if (body.size() + 10 > kMaxFrameLength) return "";  // LEN has five digits
  return UcpFrame(UcpTransactionNumber(s), body);
}
