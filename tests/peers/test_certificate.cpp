#include "tests/peers/test_certificate.h"

#include "tests/support/test_support.h"

namespace testpeers {

bool MakeTestCertificate(const std::string& certFile, const std::string& keyFile,
                         const std::vector<std::string>& hostNames) {
  std::string names = "subjectAltName=IP:127.0.0.1";
  for (const std::string& host : hostNames) names += ",DNS:" + host;
  return testsupport::RunProgram({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                                  "-subj", "/CN=127.0.0.1", "-addext", names, "-keyout", keyFile,
                                  "-out", certFile},
                                 "", nullptr) == 0;
}

}  // namespace testpeers
