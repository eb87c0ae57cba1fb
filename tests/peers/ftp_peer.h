#pragma once
// The local FTP server (tests/peers/ftp_server.py on Debian's python3) for
// one test: started with its users, stopped by closing its input. With host
// names it speaks FTPS only (explicit TLS on control and data connections),
// with a test certificate (test_certificate.h) for them.
#include <QProcess>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

class FtpPeer {
 public:
  // users: "name:password:home[:perm]".
  FtpPeer(const std::vector<std::string>& users, const std::string& eventsFile,
          const std::vector<std::string>& tlsHostNames = {});
  ~FtpPeer();
  int Port() const { return port_; }
  // The certificate to trust (PEM), with TLS.
  std::string CaFile() const { return certDir_ ? certDir_->File("cert.pem") : std::string(); }
  std::string ConnectToEntry(const std::string& host, int port = 21) const;

 private:
  std::unique_ptr<testsupport::TempDir> certDir_;
  QProcess process_;
  int port_ = 0;
};
