#pragma once
// How a gateway's reply is judged. Pure functions.
#include <string>
#include <vector>

// The name of a numeric reply code of the maker's gateway and Infobip;
// "Unspecified Error: " and the line for any other.
std::string GatewayCodeName(const std::string& line);

// Which replies a gateway gives: any gateway ("ID: ..." accepts), the
// maker's gateway (its message ID as a positive number or "MsgID=...", or
// a numeric code), or
// Infobip (its XML results, whose status 0 accepts, or the maker's lines).
enum class GatewayReplies { kGeneric, kMakersGateway, kInfobip };

// The rules of the gateway that Parameter1 names.
GatewayReplies GatewayRepliesOf(const std::string& host1);

struct GatewayVerdict {
  bool accepted = false;
  bool withMessageId = false;  // accepted with the gateway's message ID
  std::string messageId;
  // The gateway's reply fits none of the rules: it answered, and may have
  // taken the message in words these rules do not know.
  bool unrecognised = false;
  // The gateway's own error code (the maker's gateway's or Infobip's
  // negative number, Infobip's XML status other than 0): it clearly refused,
  // nothing was sent.
  bool refused = false;
  // A refusal's reason as the result text shows it: the first line (or the
  // name of its code) and what follows it, empty when nothing does.
  std::string shownLine;
  std::string shownRest;
};

// reply: the body of the reply as it arrived. acceptedReplies: the service's
// own acceptance ("Accepted Reply"); when there are any, they alone decide:
// the reply is accepted when its first line starts with one of them.
GatewayVerdict JudgeGatewayReply(const std::string& reply, GatewayReplies rules,
                                 const std::vector<std::string>& acceptedReplies = {});

// Whether the reply repeats the request (its query, however the server
// re-encoded it: escapes in either case, "+" for a blank). Such a reply
// carries the password and the message and is never stored or shown.
bool ReplyRepeatsRequest(const std::string& reply, const std::string& url);
