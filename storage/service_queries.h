#pragma once
// Questions about a service record of Services.DB, read afresh each time; an
// unknown service answers false.
#include <optional>
#include <string>

#include "storage/records.h"

// The service's Capability has "1" at the 1-based position (beyond its end: "0").
bool ServiceSupports(const std::string& serviceName, int position);
// The service is not a TAP centre, and an internet one's name has no "(free".
bool IsMultiLineService(const std::string& serviceName);
// The link is the internet and the service's protocol is spInternet.
bool IsInternetGateway(const std::string& serviceName, int32_t linkType);
// The keyword occurs in the service's Parameter4 (exact case; "" never does).
bool ServiceParamHas(const std::string& serviceName, const std::string& keyword);
// The service's Capability text; nullopt when there is no such service.
std::optional<std::string> ServiceCapabilityText(const std::string& serviceName);
// The service's Protocol (ServiceProtocol); nullopt when there is no such service.
std::optional<int32_t> ServiceProtocolOf(const std::string& serviceName);
