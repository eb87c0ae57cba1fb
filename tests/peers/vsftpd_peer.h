#pragma once
// Debian's vsftpd for one test: FTPS only (explicit TLS on the control and
// every data connection, each data connection resuming the control
// connection's TLS session), on 127.0.0.1 at a free port, with a test
// certificate (test_certificate.h). It logs in local accounts only: the peer
// adds one with a login shell and a home of its own, and removes it again.
// That takes root (CI runs the tests as root); where the peer cannot start,
// Problem() says why.
#include <QProcess>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

class VsftpdPeer {
 public:
  explicit VsftpdPeer(const std::vector<std::string>& tlsHostNames);
  ~VsftpdPeer();
  VsftpdPeer(const VsftpdPeer&) = delete;
  VsftpdPeer& operator=(const VsftpdPeer&) = delete;

  // Empty when the server runs; else why it does not.
  const std::string& Problem() const { return problem_; }
  int Port() const { return port_; }
  const std::string& User() const { return user_; }
  const std::string& Password() const { return password_; }
  // Where the account's uploads land ('/' at its end).
  std::string Home() const { return dir_->File("home/"); }
  std::string CaFile() const { return dir_->File("cert.pem"); }
  std::string ConnectToEntry(const std::string& host, int port = 21) const;
  // The server's own log of logins and transfers.
  std::string Log() const;

 private:
  bool Start(const std::vector<std::string>& tlsHostNames);
  std::unique_ptr<testsupport::TempDir> dir_;
  QProcess process_;
  std::string user_, password_, problem_;
  bool userAdded_ = false;
  int port_ = 0;
};
