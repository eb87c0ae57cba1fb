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
  // All eight capability characters are '1' here, against all '0' in ReadmeLocalGateway.
  s.Capability = "11111111";
  return s;
}

TPagerService ReadmeLocalGateway() {
  TPagerService s;
  s.ServiceName = "Local gateway";
  s.AccessID = "me";
  s.AccessPassword = "secret";
  s.Parameter1 = "http://127.0.0.1:8765";
  s.Parameter2 = "&type=text|&type=flash|&type=tone|&type=oplogo|&type=grplogo|&type=pic|";
  s.Parameter3 = "/send|/tone|/bin|/unused|user=&api=&password=&to=&text=&tone=&data=&op=&from=&";
  s.Protocol = spInternet;
  s.Capability = "00000000";
  return s;
}

}  // namespace testsupport
