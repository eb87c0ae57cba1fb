#pragma once
// An internet gateway service whose templates the test gateway (and the
// benchmarks' loopback gateway) answer: "/send" for texts, "/ring" for ring
// tones, "/bin" for binary messages, user, API ID and password as given.
#include <string>

#include "storage/records.h"

namespace testsupport {

TPagerService LoopbackGatewayService(const std::string& name, const std::string& host,
                                     const std::string& accessId);

// The README's "A gateway of your own" record, as a user pastes it.
TPagerService ReadmeLocalGateway();

}  // namespace testsupport
