#include "engine/gateways/gateway_reply.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "common/hex_digits.h"
#include "common/text_helpers.h"
#include "engine/gateways/gateway_template.h"
#include "platform/core/text_lines.h"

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

bool IsWordChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// A message ID as the delivery-report page names it again: a short word of
// letters, digits and "_", "." or "-" (never a blank, a ":" or a line end,
// which the page's lines would split).
bool IsMessageId(const std::string& text, bool dashAllowed) {
  if (text.empty() || text.size() > 64) return false;
  for (char c : text)
    if (!IsWordChar(c) && c != '.' && !(dashAllowed && c == '-')) return false;
  return true;
}

// The line forms that carry the maker's gateway's message ID: a positive
// number ("4711"), or a name, "=" and the ID ("MsgID=4711"). Anything else
// (a sentence, an error page, a blank) confirms nothing.
bool IsMessageIdLine(const std::string& line) {
  const size_t eq = line.find('=');
  if (eq == std::string::npos) {
    return !line.empty() && line.find_first_not_of("0123456789") == std::string::npos &&
           line.find_first_not_of('0') != std::string::npos;
  }
  const std::string name = line.substr(0, eq);
  return !name.empty() && std::all_of(name.begin(), name.end(), IsWordChar) &&
         IsMessageId(line.substr(eq + 1), false);
}

// The maker's gateway names a message's ID in its own forms only: a
// positive number, or its ID field ("MsgID=4711", any case). A line of
// another name ("status=rejected") confirms nothing.
bool IsMakersGatewayIdLine(const std::string& line) {
  const size_t eq = line.find('=');
  if (eq != std::string::npos && UpperText(line.substr(0, eq)) != "MSGID") return false;
  return IsMessageIdLine(line);
}

// A gateway's numeric error code: "-" and digits.
bool IsErrorCode(const std::string& text) {
  return text.size() >= 2 && text[0] == '-' && text.find_first_not_of("0123456789", 1) == std::string::npos;
}

// The text of the first element <tag>...</tag>; none: nullopt.
std::optional<std::string> ElementText(const std::string& xml, const std::string& tag) {
  const std::string open = "<" + tag + ">";
  const size_t begin = xml.find(open);
  if (begin == std::string::npos) return std::nullopt;
  const size_t from = begin + open.size();
  const size_t end = xml.find("</" + tag + ">", from);
  if (end == std::string::npos) return std::nullopt;
  return platform::TrimLowBytes(std::string_view(xml).substr(from, end - from));
}

// The reply on one line: its line ends and tabs as single blanks.
std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : platform::TrimLowBytes(text)) {
    const bool space = c == '\r' || c == '\n' || c == '\t' || c == ' ';
    if (space && !out.empty() && out.back() == ' ') continue;
    out += space ? ' ' : c;
  }
  return out;
}

// Infobip's XML reply (<results><result><status>..</status><messageid>..
// </messageid>...): status 0 is the one its interface gives for a message it
// took; every other status refuses, and the reason is the reply itself.
GatewayVerdict JudgeInfobipResults(const std::string& reply) {
  GatewayVerdict v;
  const std::optional<std::string> status = ElementText(reply, "status");
  const std::optional<std::string> id = ElementText(reply, "messageid");
  if (status && *status == "0" && id && IsMessageId(*id, true)) {
    v.accepted = true;
    v.withMessageId = true;
    v.messageId = *id;
    return v;
  }
  v.shownLine = OneLine(reply);
  v.refused = status && IsErrorCode(*status);
  return v;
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

GatewayReplies GatewayRepliesOf(const std::string& host1) {
  if (IsKzqnetHost(host1)) return GatewayReplies::kMakersGateway;
  if (IsInfobipHost(host1)) return GatewayReplies::kInfobip;
  return GatewayReplies::kGeneric;
}

GatewayVerdict JudgeGatewayReply(const std::string& reply, GatewayReplies rules,
                                 const std::vector<std::string>& acceptedReplies) {
  if (acceptedReplies.empty() && rules == GatewayReplies::kInfobip &&
      reply.find("<status>") != std::string::npos)
    return JudgeInfobipResults(reply);
  GatewayVerdict v;
  const std::string firstLine = TextBefore(reply, "\n");
  v.shownLine = firstLine;
  // A reply of one line is shown once.
  if (reply.find('\n') != std::string::npos) v.shownRest = TextAfter(reply, "\n");
  if (!acceptedReplies.empty()) {
    const std::string line = WithoutLineEnd(firstLine);
    v.accepted = std::any_of(acceptedReplies.begin(), acceptedReplies.end(),
                             [&](const std::string& text) { return line.rfind(text, 0) == 0; });
    v.unrecognised = !v.accepted;
    return v;
  }
  if (IsIdLine(firstLine) || firstLine.find("Page accept") != std::string::npos ||
      firstLine.find("ResultCode:0\t") != std::string::npos) {
    v.accepted = true;
    return v;
  }
  if (rules == GatewayReplies::kGeneric) {
    v.unrecognised = true;
    return v;
  }
  const std::string line = platform::TrimLowBytes(firstLine);
  const bool idLine = rules == GatewayReplies::kMakersGateway ? IsMakersGatewayIdLine(line) : IsMessageIdLine(line);
  if (line.find('-') == std::string::npos && UpperText(line).find("ERROR") == std::string::npos && idLine) {
    v.accepted = true;
    v.withMessageId = true;
    v.messageId = TextAfter(line, "=");
    return v;
  }
  v.shownLine = GatewayCodeName(firstLine);
  v.refused = IsErrorCode(line);
  return v;
}
