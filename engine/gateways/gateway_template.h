#pragma once
// How an internet gateway service describes its HTTP request: Parameter2
// holds seven "|"-separated query fragments, Parameter3 four paths and then
// the nine key names with a tail ("user=&api=&...&from=&tail"). Pure
// functions: the request is built here, sent by the sender.
#include <array>
#include <string>

struct GatewayTemplate {
  std::array<std::string, 7> fragments;  // [0] is fragment 1
  std::array<std::string, 4> paths;
  std::array<std::string, 9> keys;  // key 1 "name=", keys 2..9 "&name="
  std::string tail;                 // appended to flash messages only
};

GatewayTemplate ParseGatewayTemplate(const std::string& param2, const std::string& param3);

// The message text's encoding: every byte outside the unreserved set becomes
// "%XX" (the same as EncodeQueryValue), so a server decodes exactly the bytes
// of the text and a strict one does not refuse the URL.
std::string URLEncodeMsg(const std::string& text);
// A value that must stay one value (account, password, number, codes):
// every byte but letters, digits and "-._~" becomes "%XX".
std::string EncodeQueryValue(const std::string& value);

// A text (in the code page ansiCodePage) as the service at host1 reads it:
// Infobip takes UTF-8; Clickatell takes ISO-8859-1, or with "&unicode=1"
// the hex digits of the text in UCS-2 (big-endian) when a letter lies beyond
// ISO-8859-1; every other gateway gets the code page's own bytes (a gateway
// of the user's own names that code page in its template, as Kannel's
// "charset"). value is percent-encoded; flags go right after it.
struct GatewayText {
  std::string value;
  std::string flags;
};
GatewayText GatewayTextValue(const std::string& host1, const std::string& text, int ansiCodePage);

// What the request of one message needs besides the template.
struct GatewayMessage {
  std::string userId, apiId, password;
  std::string number;  // as prepared (see PrepareGatewayNumber)
  std::string message;
  std::string senderId;  // raw; encoded here
  std::string pictureText;
  int type = 0;  // MsgType
  bool sendSenderId = false;
  // Service keywords.
  bool noPicMsg = false, clearLogo = false, noOperator = false, reqFeat32 = false;
};

// Drops a leading "+" and then a leading "00" when delPlus; always removes
// blanks and round brackets.
std::string PrepareGatewayNumber(const std::string& number, bool delPlus);

// Where a gateway's requests go, from its Parameter1. One that begins with
// "http://" or "https://" (any case) names the scheme and may carry a port
// ("https://api.example.com:8443"); a "/" at its end is dropped. Without a
// scheme it is a bare host: the text before its first ":" (so stored
// records keep going where they always went).
std::string GatewayBaseURL(const std::string& host1);

// The base URL (GatewayBaseURL); the path and query by message type; the
// maker's gateway (host containing KZQNET) gets the ANSI code page.
std::string BuildGatewayURL(const std::string& host1, const GatewayTemplate& tpl,
                            const GatewayMessage& msg, int ansiCodePage);

// "KZQNET" / "INFOBIP" / "CLICKATELL" in the upper-cased host.
bool IsKzqnetHost(const std::string& host1);
bool IsInfobipHost(const std::string& host1);
bool IsClickatellHost(const std::string& host1);
