#pragma once
// An HTTPS peer for one test: a test certificate (test_certificate.h) for
// 127.0.0.1 and the host names given, and tests/peers/tls_http_server.py
// serving it on Debian's python3 at a free port; stopped by closing its input.
#include <QProcess>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

class TlsHttpPeer {
 public:
  // Throws std::runtime_error when it cannot start.
  explicit TlsHttpPeer(const std::string& body, const std::vector<std::string>& hostNames = {});
  ~TlsHttpPeer();
  TlsHttpPeer(const TlsHttpPeer&) = delete;
  TlsHttpPeer& operator=(const TlsHttpPeer&) = delete;

  int Port() const { return port_; }
  // The certificate to trust (PEM).
  std::string CaFile() const { return dir_->File("cert.pem"); }
  // Raw request lines ("GET /p?q HTTP/1.1"), in arrival order.
  std::vector<std::string> RequestLines() const;

 private:
  std::unique_ptr<testsupport::TempDir> dir_;
  QProcess process_;
  int port_ = 0;
};
