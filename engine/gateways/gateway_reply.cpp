#include "engine/gateways/gateway_reply.h"

#include "common/hex_digits.h"
#include "common/text_helpers.h"

namespace {

// A line end left before the line feed is no part of a code or an ID.
std::string WithoutLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

}  // namespace

std::string GatewayCodeName(const std::string& line) {
  switch (TextToInt(WithoutLineEnd(line))) {
    case -1: return "SEND_ERROR";
    case -2:
    case -3:
    case -33: return "NETWORK_NOTCOVERED";
    case -4: return "SOCKET_EXCEPTION";
    case -5: return "INVALID_USER_OR_PASSWORD";
    case -6: return "MISSING_DESTINATION_ADDRESS";
    case -7:
    case -23: return "MISSING_SMSTEXT";
    case -8: return "MISSING_SENDERNAME";
    case -9: return "DESTINATIONADDR_INVALID";
    case -10: return "MISSING_USERNAME";
    case -11: return "MISSING_PASSWORD";
    case -27: return "INVALID_DESTINATION_ADDRESS";
    case -34: return "INVALID_SENDERNAME";
    case -99: return "NO_MORE_CREDITS_AVAILABLE";
    default: return "Unspecified Error: " + WithoutLineEnd(line);
  }
}

namespace {

// An ID line ("ID: 4711", as Clickatell answers): "ID:" starts the line,
// after blanks. A refusal that merely mentions an ID ("... for API_ID: 77",
// an error page's "request ID: 4711") is no acceptance.
bool IsIdLine(const std::string& line) {
  size_t first = 0;
  while (first < line.size() && (line[first] == ' ' || line[first] == '\t')) ++first;
  return line.compare(first, 3, "ID:") == 0;
}

// Percent escapes decoded, "+" read as a blank: two spellings of one query
// compare equal.
std::string Decoded(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

bool ReplyRepeatsRequest(const std::string& reply, const std::string& url) {
  const size_t query = url.find('?');
  const std::string request = Decoded(query == std::string::npos ? url : url.substr(query + 1));
  return !request.empty() && Decoded(reply).find(request) != std::string::npos;
}

GatewayVerdict JudgeGatewayReply(const std::string& firstLine, bool numericCodes) {
  GatewayVerdict v;
  v.shownLine = firstLine;
  if (IsIdLine(firstLine) || firstLine.find("Page accept") != std::string::npos ||
      firstLine.find("ResultCode:0\t") != std::string::npos) {
    v.accepted = true;
    return v;
  }
  if (!numericCodes) return v;
  const std::string line = WithoutLineEnd(firstLine);
  if (!line.empty() && line.find('-') == std::string::npos &&
      UpperText(line).find("ERROR") == std::string::npos) {
    v.accepted = true;
    v.withMessageId = true;
    v.messageId = TextAfter(line, "=");
    return v;
  }
  v.shownLine = GatewayCodeName(firstLine);
  return v;
}
