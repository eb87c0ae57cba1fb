/*
 * Answers questions about one record of the pager service table, reading it afresh through
 * ReadService on every call, so edits to the table show at once. A missing or unreadable record
 * gives false, nullopt or empty, never an error. SplitAcceptedReplies and GatewayGapsNote only
 * work on the texts they are given, and LinkCentreRefusal joins the record read with the gaps
 * note.
 */
#include "storage/service_queries.h"

#include "common/language.h"
#include "storage/databases.h"

namespace {

// The service record read afresh; false when there is none, or when the
// table cannot be read (the send step reports that, naming the file).
bool ReadService(const std::string& name, TPagerService& service) {
  TApdIniDBase& db = fDB->DBPagerService;
  try {
    // The key is checked first, so a missing service gives false without a record read; an
    // EAPDException from either call is caught below.
    return DBKeyExists(db, name) && DBGetRecord(db, name, service) == DBResult::Done;
  } catch (const EAPDException&) {
    return false;
  }
}

}  // namespace

bool ServiceSupports(const std::string& serviceName, int position) {
  TPagerService s;
  if (!ReadService(serviceName, s)) return false;
  // Position is 1-based: Capability "0101" at position 4 checks index 3, '1', so true; position 0
  // or 5 is false.
  return position >= 1 && position <= static_cast<int>(s.Capability.size()) &&
         s.Capability[static_cast<size_t>(position - 1)] == '1';
}

bool IsMultiLineService(const std::string& serviceName) {
  TPagerService s;
  // A TAP centre never takes several lines and UCP always does; an internet gateway does unless
  // its name holds "(free", matched in exact case.
  if (!ReadService(serviceName, s) || s.Protocol == spXIO) return false;
  return s.Protocol != spInternet || s.ServiceName.find("(free") == std::string::npos;
}

bool IsInternetGateway(const std::string& serviceName, int32_t linkType) {
  // The link is checked before the record is read, so other links cost no table access.
  if (linkType != ltInternet) return false;
  TPagerService s;
  return ReadService(serviceName, s) && s.Protocol == spInternet;
}

bool ServiceParamHas(const std::string& serviceName, const std::string& keyword) {
  // find would match an empty keyword in any text, so it is refused here.
  if (keyword.empty()) return false;
  TPagerService s;
  return ReadService(serviceName, s) && s.Parameter4.find(keyword) != std::string::npos;
}

std::optional<int32_t> ServiceProtocolOf(const std::string& serviceName) {
  TPagerService s;
  if (!ReadService(serviceName, s)) return std::nullopt;
  return s.Protocol;
}

std::optional<std::string> ServiceCapabilityText(const std::string& serviceName) {
  TPagerService s;
  if (!ReadService(serviceName, s)) return std::nullopt;
  return s.Capability;
}

std::vector<std::string> SplitAcceptedReplies(const std::string& field) {
  std::vector<std::string> texts;
  size_t start = 0;
  for (;;) {
    const size_t bar = field.find('|', start);
    // For " OK | |200 " the pieces are " OK ", " " and "200 ", giving "OK" and "200"; only spaces
    // are trimmed, and an all-blank piece is dropped.
    std::string piece = field.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    const size_t first = piece.find_first_not_of(' ');
    if (first != std::string::npos) texts.push_back(piece.substr(first, piece.find_last_not_of(' ') - first + 1));
    if (bar == std::string::npos) return texts;
    start = bar + 1;
  }
}

std::vector<std::string> ServiceAcceptedReplies(const std::string& serviceName) {
  TPagerService s;
  if (!ReadService(serviceName, s)) return {};
  return SplitAcceptedReplies(s.AcceptedReply);
}

std::string GatewayGapsNote(int32_t protocol, const std::string& parameter1, const std::string& parameter3) {
  if (protocol != spInternet) return "";
  std::vector<std::string> gaps;
  // An address of blanks only counts as missing, but the template counts only when exactly empty.
  if (parameter1.find_first_not_of(' ') == std::string::npos)
    gaps.push_back(GetMsgText("msgGatewayLacksAddress", "its address (the box above)"));
  if (parameter3.empty())
    gaps.push_back(GetMsgText("msgGatewayLacksTemplate",
                              "its paths and key names: Parameter2 and Parameter3 of its record in "
                              "Services.DB, as the README's \"A gateway of your own\" shows"));
  if (gaps.empty()) return "";
  std::string note = GetMsgText("msgGatewayCannotSendYet", "This gateway cannot send yet. It lacks");
  // With both gaps, the note reads "...It lacks <address>; <template>.".
  for (size_t i = 0; i < gaps.size(); ++i) note += (i == 0 ? " " : "; ") + gaps[i];
  return note + ".";
}

std::string LinkCentreRefusal(int32_t linkType, const std::string& central) {
  // Any other link type, such as a direct link, is never refused here.
  if (linkType != ltModem && linkType != ltInternet) return "";
  TPagerService s;
  if (!ReadService(central, s)) return "";
  const std::string named = "\"" + central + "\": ";
  if (linkType == ltModem && s.Protocol == spInternet)
    return named + GetMsgText("msgModemNeedsDialUpCentre",
                              "The modem link dials an SMS centre (UCP or TAP), and this is an internet gateway. "
                              "Choose a dial-up centre on the Settings tab (add one with New on the SMS central "
                              "tab), or choose the Internet link for the gateway.");
  // An internet link to a non-internet record gets no refusal, because GatewayGapsNote returns
  // empty for it.
  if (linkType == ltInternet) {
    const std::string note = GatewayGapsNote(s.Protocol, s.Parameter1, s.Parameter3);
    if (!note.empty()) return named + note;
  }
  return "";
}
