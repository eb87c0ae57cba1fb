#include "tests/support/gateway_service.h"

namespace testsupport {

TPagerService LoopbackGatewayService(const std::string& name, const std::string& host,
                                     const std::string& accessId) {
  TPagerService s;
  s.ServiceName = name;
  s.AccessID = accessId;
  s.API_ID = "77";
  s.AccessPassword = "pw";
  s.Parameter1 = host;
  s.Parameter2 = "&t=1|&t=2|&t=3|&t=4|&t=5|&t=6|&t=7";
  s.Parameter3 = "/send|/ring|/bin|/x|user=&api=&password=&to=&text=&ring=&data=&oper=&from=&&";
  s.Protocol = spInternet;
  s.Capability = "11111111";
  return s;
}

}  // namespace testsupport
