/*
 * Maps a +CMS ERROR code, given as digits, to its meaning from a fixed table, and formats the
 * error text shown to the user. CmsErrorText calls CmsErrorMeaning, which checks the digits and
 * then searches the table row by row. A code that is not in the table leaves the text without a
 * bracketed meaning.
 */
#include "engine/phone/cms_error.h"

#include <algorithm>
#include <iterator>

#include "common/text_helpers.h"

namespace {

// One row of the table: a numeric code and its fixed English meaning.
struct Meaning {
  int code;
  const char* text;
};

// Each code appears once, and the rows run in ascending order, though the lookup does not rely on
// that order; codes in the gaps, such as 0 or 400, have no meaning.
constexpr Meaning kMeanings[] = {
    {1, "Unassigned (unallocated) number"},
    {8, "Operator determined barring"},
    {10, "Call barred"},
    {21, "Short message transfer rejected"},
    {27, "Destination out of service"},
    {28, "Unidentified subscriber"},
    {29, "Facility rejected"},
    {30, "Unknown subscriber"},
    {38, "Network out of order"},
    {41, "Temporary failure"},
    {42, "Congestion"},
    {47, "Resources unavailable, unspecified"},
    {50, "Requested facility not subscribed"},
    {69, "Requested facility not implemented"},
    {81, "Invalid short message transfer reference value"},
    {95, "Invalid message, unspecified"},
    {96, "Invalid mandatory information"},
    {97, "Message type non-existent or not implemented"},
    {98, "Message not compatible with short message protocol state"},
    {99, "Information element non-existent or not implemented"},
    {111, "Protocol error, unspecified"},
    {127, "Interworking, unspecified"},
    {128, "Telematic interworking not supported"},
    {129, "Short message type 0 not supported"},
    {130, "Cannot replace short message"},
    {143, "Unspecified TP-PID error"},
    {144, "Data coding scheme (alphabet) not supported"},
    {145, "Message class not supported"},
    {159, "Unspecified TP-DCS error"},
    {160, "Command cannot be actioned"},
    {161, "Command unsupported"},
    {175, "Unspecified TP-Command error"},
    {176, "TPDU not supported"},
    {192, "SC busy"},
    {193, "No SC subscription"},
    {194, "SC system failure"},
    {195, "Invalid SME address"},
    {196, "Destination SME barred"},
    {197, "SM rejected, duplicate SM"},
    {198, "TP-VPF not supported"},
    {199, "TP-VP not supported"},
    {208, "SIM SMS storage full"},
    {209, "No SMS storage capability in SIM"},
    {210, "Error in MS"},
    {211, "Memory capacity exceeded"},
    {212, "SIM Application Toolkit busy"},
    {213, "SIM data download error"},
    {255, "Unspecified error cause"},
    {300, "ME failure"},
    {301, "SMS service of ME reserved"},
    {302, "Operation not allowed"},
    {303, "Operation not supported"},
    {304, "Invalid PDU mode parameter"},
    {305, "Invalid text mode parameter"},
    {310, "SIM not inserted"},
    {311, "SIM PIN required"},
    {312, "PH-SIM PIN required"},
    {313, "SIM failure"},
    {314, "SIM busy"},
    {315, "SIM wrong"},
    {316, "SIM PUK required"},
    {317, "SIM PIN2 required"},
    {318, "SIM PUK2 required"},
    {320, "Memory failure"},
    {321, "Invalid memory index"},
    {322, "Memory full"},
    {330, "SMSC address unknown"},
    {331, "No network service"},
    {332, "Network timeout"},
    {340, "No +CNMA acknowledgement expected"},
    {500, "Unknown error"},
};

}  // namespace

std::string CmsErrorMeaning(const std::string& code) {
  // At most four digits keeps std::stoi within int range, so it cannot throw. An empty text, a
  // sign, a blank or any other non-digit gives an empty result.
  if (code.empty() || code.size() > 4 || code.find_first_not_of("0123456789") != std::string::npos)
    return std::string();
  // Leading zeros are accepted: "0038" parses to 38 and finds "Network out of order".
  const int number = std::stoi(code);
  const auto found = std::find_if(std::begin(kMeanings), std::end(kMeanings),
                                  [&](const Meaning& m) { return m.code == number; });
  // A code that passes the digit check but has no row, such as "9999", also gives an empty result.
  return found == std::end(kMeanings) ? std::string() : found->text;
}

std::string CmsErrorText(const std::string& code) {
  const std::string meaning = CmsErrorMeaning(code);
  // The lookup used the raw code, and a code that holds control characters fails the digit check,
  // so when blanking changes the code it is always shown without a meaning.
  const std::string shown = "+CMS ERROR: " + BlankControlChars(code);
  // "42" gives "+CMS ERROR: 42 (Congestion)"; "9999" gives just "+CMS ERROR: 9999".
  return meaning.empty() ? shown : shown + " (" + meaning + ")";
}
