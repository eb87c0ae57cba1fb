/*
 * Turns a service's Param2 and Param3 into a GatewayTemplate, then assembles one message's HTTP
 * GET URL from it. ParseGatewayTemplate splits Param2 on "|" into seven query fragments, and
 * splits Param3 into paths, then keys ending in "=", then a tail. BuildGatewayURL joins the base
 * URL taken from Host1, a path chosen by message type, and a query of encoded values. The host
 * name also picks the text encoding: UTF-8 for Infobip, Latin-1 or UCS-2 hex for Clickatell, and
 * the ANSI bytes as they are for any other host.
 */
#include "engine/gateways/gateway_template.h"

#include "common/hex_digits.h"
#include "common/text_helpers.h"
#include "platform/core/ansi_codec.h"
#include "platform/qt_text.h"
#include "storage/records.h"

namespace {

std::string Percent(unsigned char c) { return "%" + HexOctet(c); }

// Cuts rest at its first "|": returns the piece before it, keeps the rest
// after it (the whole text both times when there is none).
std::string NextPiece(std::string& rest) {
  const std::string piece = TextBefore(rest, "|");
  rest = TextAfter(rest, "|");
  return piece;
}

}  // namespace

// Keys after the first keep their leading "&". Given rest "user=&pass=&", the first key is "user="
// and rest becomes "&pass=&". The next key is then "&pass=". What remains before "=&" is the tail,
// and a lone "&" counts as no tail.
GatewayTemplate ParseGatewayTemplate(const std::string& param2, const std::string& param3) {
  GatewayTemplate tpl;
  std::string rest = param2;
  for (size_t i = 0; i < 6; ++i) tpl.fragments[i] = NextPiece(rest);
  tpl.fragments[6] = rest;

  rest = param3;
  for (std::string& path : tpl.paths) path = NextPiece(rest);
  for (std::string& key : tpl.keys) {
    key = TextBefore(rest, "=&") + "=";
    rest = TextAfter(rest, key);
  }
  tpl.tail = TextBefore(rest, "=&");
  if (tpl.tail == "&") tpl.tail.clear();
  return tpl;
}

std::string URLEncodeMsg(const std::string& text) { return EncodeQueryValue(text); }

// Only letters, digits and "-._~" pass unchanged. Every other byte, including each byte of a
// multi-byte character, becomes "%" plus two hex digits, so "a b&" gives "a%20b%26".
std::string EncodeQueryValue(const std::string& value) {
  std::string out;
  for (unsigned char c : value) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    out += unreserved ? std::string(1, static_cast<char>(c)) : Percent(c);
  }
  return out;
}

// For Clickatell, a text whose UTF-16 units all stay at or below 0xFF is sent as percent-encoded
// Latin-1. A single unit above 0xFF switches the whole text to four hex digits per unit plus
// "&unicode=1", so even "A" then becomes "0041".
GatewayText GatewayTextValue(const std::string& host1, const std::string& text, int ansiCodePage) {
  if (IsInfobipHost(host1))
    return {URLEncodeMsg(platform::AnsiToQString(text, ansiCodePage).toUtf8().toStdString()), ""};
  if (IsClickatellHost(host1)) {
    const QString letters = platform::AnsiToQString(text, ansiCodePage);
    std::string latin1, ucs2;
    bool fitsLatin1 = true;
    for (QChar c : letters) {
      const char16_t unit = c.unicode();
      if (unit > 0xFF) fitsLatin1 = false;
      latin1 += static_cast<char>(unit & 0xFF);
      ucs2 += HexOctet(static_cast<unsigned char>(unit >> 8)) + HexOctet(static_cast<unsigned char>(unit & 0xFF));
    }
    if (fitsLatin1) return {URLEncodeMsg(latin1), ""};
    return {ucs2, "&unicode=1"};
  }
  return {URLEncodeMsg(text), ""};
}

// The "+" and "00" checks run one after the other, so with delPlus, "+0044" loses both and becomes
// "44". Blanks and parentheses go in every case, so "+44 (20)" becomes "4420".
std::string PrepareGatewayNumber(const std::string& number, bool delPlus) {
  std::string n = number;
  if (delPlus && n.rfind("+", 0) == 0) n.erase(0, 1);
  if (delPlus && n.rfind("00", 0) == 0) n.erase(0, 2);
  return RemoveChars(n, " ()");
}

// The match is case-insensitive and anywhere in Host1, not only in the host name.
bool IsKzqnetHost(const std::string& host1) {
  return UpperText(host1).find("KZQNET") != std::string::npos;
}

bool IsInfobipHost(const std::string& host1) {
  return UpperText(host1).find("INFOBIP") != std::string::npos;
}

bool IsClickatellHost(const std::string& host1) {
  return UpperText(host1).find("CLICKATELL") != std::string::npos;
}

std::string GatewayBaseURL(const std::string& host1) {
  for (const char* scheme : {"HTTP://", "HTTPS://"}) {
    const std::string prefix = scheme;
    if (UpperText(LeftText(host1, static_cast<int>(prefix.size()))) != prefix) continue;
    std::string base = platform::AnsiLowerCase(host1.substr(0, prefix.size())) + host1.substr(prefix.size());
    while (base.size() > prefix.size() && base.back() == '/') base.pop_back();
    return base;
  }
  return TextBefore(host1, ":");
}

std::string BuildGatewayURL(const std::string& host1, const GatewayTemplate& tpl,
                            const GatewayMessage& msg, int ansiCodePage) {
  const auto& k = tpl.keys;
  const auto& f = tpl.fragments;
  const std::string common = k[0] + EncodeQueryValue(msg.userId) + k[1] +
                             EncodeQueryValue(msg.apiId) + k[2] + EncodeQueryValue(msg.password) +
                             k[3] + EncodeQueryValue(msg.number);
  // A sender ID is one value: never the hex form of a whole text.
  const GatewayText sender = GatewayTextValue(host1, msg.senderId, ansiCodePage);
  // If the sender would come out as UCS-2 hex, it is percent-encoded as it stands instead, and it
  // never gets the unicode flag.
  const std::string senderPart =
      msg.sendSenderId ? k[8] + (sender.flags.empty() ? sender.value : URLEncodeMsg(msg.senderId)) : "";
  const GatewayText textValue = GatewayTextValue(host1, msg.message, ansiCodePage);
  const std::string text = textValue.value + textValue.flags;

  std::string path, query;
  // Text and WAP download share paths[0] and f[0]. Flash uses f[1] and adds the tail. Ringtones
  // use paths[1], and pictures and both logo kinds use paths[2]. Any other type leaves path and
  // query empty, so only the base, "?" and the extras below remain.
  switch (msg.type) {
    case mtText:
    case mtWAPDownload:  // the link text, after the upload
      path = tpl.paths[0];
      query = common + f[0] + k[4] + text + senderPart;
      break;
    case mtFlash:
      path = tpl.paths[0];
      query = common + f[1] + k[4] + text + senderPart + tpl.tail;
      break;
    case mtRingTone:
      path = tpl.paths[1];
      query = common + f[2] + k[5] + URLEncodeMsg(msg.message);
      break;
    case mtPicture:
      path = tpl.paths[2];
      query = common + f[5] + k[6] + EncodeQueryValue(msg.message);
      if (!msg.noPicMsg) {
        const GatewayText pictureText = GatewayTextValue(host1, msg.pictureText, ansiCodePage);
        query += k[4] + pictureText.value + pictureText.flags;
      }
      break;
    case mtLogo:
      path = tpl.paths[2];
      // CLEARLOGO with a message starting "00F000" sends a fixed clean request without fragments.
      // Otherwise the six leading characters go in k[7] and the text from MidText position 7 goes
      // in k[6]. NOOPERATOR drops the leading part.
      if (msg.clearLogo && LeftText(msg.message, 6) == "00F000") {
        query = common + "&msg_type=SMS_NOKIA_CLEAN&text=00";
      } else if (msg.noOperator) {
        query = common + f[3] + k[6] + EncodeQueryValue(MidText(msg.message, 7));
      } else {
        query = common + f[3] + k[7] + EncodeQueryValue(LeftText(msg.message, 6)) + k[6] +
                EncodeQueryValue(MidText(msg.message, 7));
      }
      break;
    case mtGroupLogo:
      path = tpl.paths[2];
      query = common + f[4] + k[6] + EncodeQueryValue(msg.message);
      break;
    default:
      break;
  }
  // These extras follow the switch, so they apply to every message type. For a kzqnet host with
  // code page 1252, the query gains "&cp=1252&NT=1".
  if (msg.sendSenderId && msg.reqFeat32) query += "&req_feat=32";
  if (IsKzqnetHost(host1)) query += "&cp=" + std::to_string(ansiCodePage) + "&NT=1";
  return GatewayBaseURL(host1) + path + "?" + query;
}
