#pragma once
// A self-signed certificate for the TLS peers of one test, made on the spot
// with the openssl command: valid for 127.0.0.1 and the host names given
// (those the connect-to setting sends to the peer). It is its own CA, so a
// client trusts it only when told to.
#include <string>
#include <vector>

namespace testpeers {

// Writes the certificate and its key (PEM); false when openssl failed.
bool MakeTestCertificate(const std::string& certFile, const std::string& keyFile,
                         const std::vector<std::string>& hostNames);

}  // namespace testpeers
