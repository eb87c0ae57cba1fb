#pragma once
// Questions about a service record of Services.DB, read afresh each time; an
// unknown service answers false.
#include <optional>
#include <string>
#include <vector>

#include "storage/records.h"

// The service's Capability has "1" at the 1-based position (beyond its end: "0").
bool ServiceSupports(const std::string& serviceName, int position);
// The service is not a TAP centre, and an internet one's name has no "(free".
bool IsMultiLineService(const std::string& serviceName);
// The link is the internet and the service's protocol is spInternet.
bool IsInternetGateway(const std::string& serviceName, int32_t linkType);
// The keyword occurs in the service's Parameter4 (exact case; "" never does).
bool ServiceParamHas(const std::string& serviceName, const std::string& keyword);
// The service's Protocol; nullopt when there is no such service.
std::optional<int32_t> ServiceProtocolOf(const std::string& serviceName);
// The service's Capability text; nullopt when there is no such service.
std::optional<std::string> ServiceCapabilityText(const std::string& serviceName);
// The service's "Accepted Reply" texts (split at "|", blanks around each
// trimmed, empty pieces dropped); empty for none or no such service.
std::vector<std::string> ServiceAcceptedReplies(const std::string& serviceName);
// The same split of a field's text.
std::vector<std::string> SplitAcceptedReplies(const std::string& field);

// What an internet gateway still lacks to send a text: its address
// (Parameter1) and its request template (Parameter3). The service dialog
// shows it as the gateway is edited, and a send through such a gateway is
// refused before anything is queued. Empty when it lacks nothing or is no
// internet gateway.
std::string GatewayGapsNote(int32_t protocol, const std::string& parameter1, const std::string& parameter3);

// Why the link cannot send through the configured centre, checked before a
// message is queued; empty when it can (or when the centre is unknown, which
// the send step reports, naming it). A modem dials a centre (TAP or UCP):
// an internet record is no centre it can reach. An internet gateway must be
// able to build its request.
std::string LinkCentreRefusal(int32_t linkType, const std::string& central);
