#pragma once
// The local FTP server (tests/peers/ftp_server.py on Debian's python3) for
// one test: started with its users, stopped by closing its input.
#include <QProcess>
#include <string>
#include <vector>

class FtpPeer {
 public:
  // users: "name:password:home[:perm]".
  explicit FtpPeer(const std::vector<std::string>& users, const std::string& eventsFile);
  ~FtpPeer();
  int Port() const { return port_; }
  std::string ConnectToEntry(const std::string& host, int port = 21) const;

 private:
  QProcess process_;
  int port_ = 0;
};
