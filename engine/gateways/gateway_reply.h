#pragma once
// How the first line of a gateway's reply is judged. Pure functions.
#include <string>

// The name of a numeric reply code of the maker's gateway and Infobip;
// "Unspecified Error: " and the line for any other.
std::string GatewayCodeName(const std::string& line);

struct GatewayVerdict {
  bool accepted = false;
  bool withMessageId = false;  // accepted by a numeric-code gateway
  std::string messageId;       // then: the line after its first "="
  std::string shownLine;       // the first line as the result text shows it
};

// firstLine: the reply before its first line feed (a CR before it stays).
// numericCodes: the host is the maker's gateway or Infobip.
GatewayVerdict JudgeGatewayReply(const std::string& firstLine, bool numericCodes);

// Whether the reply repeats the request (its query, however the server
// re-encoded it: escapes in either case, "+" for a blank). Such a reply
// carries the password and the message and is never stored or shown.
bool ReplyRepeatsRequest(const std::string& reply, const std::string& url);
