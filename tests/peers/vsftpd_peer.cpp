/*
 * Runs a private vsftpd server for one test and tears it down afterwards. The constructor calls
 * Start, which checks in order for root, the vsftpd binary and a test certificate, then prepares
 * folders and a local account, writes a config, launches the server and waits until its port
 * accepts connections. Any failure stops Start at once and leaves its reason in problem_, so
 * Problem() is empty only when the server is reachable. The destructor stops the process, then
 * deletes the account if one was added, even after a partial start.
 */
#include "tests/peers/vsftpd_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QThread>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/peers/test_certificate.h"

namespace {

// The same path is checked for execute permission in Start and then handed to QProcess.
const char kVsftpd[] = "/usr/sbin/vsftpd";

// Readiness probe: opens a TCP connection to the loopback port and closes it at once. It is true
// only when connect succeeds, meaning the server is already listening.
bool Accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

VsftpdPeer::VsftpdPeer(const std::vector<std::string>& tlsHostNames)
    : dir_(std::make_unique<testsupport::TempDir>(false)) {
  // Start returns false without a reason when waitForStarted times out or the port still refuses
  // after the polling loop; this fills in a generic text in those cases.
  if (!Start(tlsHostNames) && problem_.empty()) problem_ = "vsftpd did not start";
}

bool VsftpdPeer::Start(const std::vector<std::string>& tlsHostNames) {
  if (::geteuid() != 0) {
    problem_ = "vsftpd logs in local accounts only, and adding one takes root";
    return false;
  }
  if (::access(kVsftpd, X_OK) != 0) {
    problem_ = std::string(kVsftpd) + " is not installed (Debian package vsftpd)";
    return false;
  }
  if (!testpeers::MakeTestCertificate(CaFile(), dir_->File("key.pem"), tlsHostNames)) {
    problem_ = "openssl could not make the test certificate";
    return false;
  }
  // The account's processes reach its home through the folder.
  ::chmod(dir_->Path().c_str(), 0755);
  // create_directories makes every missing level. The "empty" folder becomes the server's
  // secure_chroot_dir in the config below.
  std::filesystem::create_directories(Home());
  std::filesystem::create_directories(dir_->File("empty"));
  // The pid keeps accounts of test processes running side by side apart; pid 4242 gives the user
  // "vmftp4242" and the password "Up-4242-loAd".
  user_ = "vmftp" + std::to_string(::getpid());
  password_ = "Up-" + std::to_string(::getpid()) + "-loAd";
  if (testsupport::RunProgram({"useradd", "-M", "-d", Home(), "-s", "/bin/bash", user_}, "", nullptr) != 0) {
    problem_ = "useradd could not add the account " + user_;
    return false;
  }
  // Set as soon as useradd succeeds, so the destructor deletes the account even if a later step
  // fails.
  userAdded_ = true;
  // chpasswd reads "user:password" lines on its stdin. The chown gives the home to the account so
  // its uploads can be written there.
  if (testsupport::RunProgram({"chpasswd"}, user_ + ":" + password_ + "\n", nullptr) != 0 ||
      testsupport::RunProgram({"chown", user_, Home()}, "", nullptr) != 0) {
    problem_ = "the account " + user_ + " could not be set up";
    return false;
  }
  // This one port goes into the config, the readiness polling and ConnectToEntry.
  port_ = testsupport::FreeLoopbackPort();
  std::ostringstream config;
  config << "listen=YES\nlisten_address=127.0.0.1\nlisten_port=" << port_ << "\nbackground=NO\n"
         << "anonymous_enable=NO\nlocal_enable=YES\nwrite_enable=YES\nlocal_umask=022\n"
         << "ssl_enable=YES\nrequire_ssl_reuse=YES\nforce_local_logins_ssl=YES\nforce_local_data_ssl=YES\n"
         << "rsa_cert_file=" << CaFile() << "\nrsa_private_key_file=" << dir_->File("key.pem") << "\n"
         << "pasv_enable=YES\npasv_address=127.0.0.1\npam_service_name=vsftpd\n"
         // A container may refuse the sandboxes' system calls.
         << "seccomp_sandbox=NO\nsecure_chroot_dir=" << dir_->File("empty") << "\n"
         << "xferlog_enable=YES\nvsftpd_log_file=" << dir_->File("vsftpd.log") << "\n";
  // The temporary stream is flushed and closed at the end of this statement, before vsftpd is
  // started and reads the file.
  std::ofstream(dir_->File("vsftpd.conf")) << config.str();
  // The server's output goes straight to the test's own stdout and stderr.
  process_.setProcessChannelMode(QProcess::ForwardedChannels);
  process_.start(kVsftpd, {QString::fromStdString(dir_->File("vsftpd.conf"))});
  if (!process_.waitForStarted(10000)) return false;
  // Polls at most 200 times, 50 ms apart, which is about 10 seconds. It leaves early with the exit
  // code when the server has already ended.
  for (int i = 0; i < 200 && !Accepts(port_); ++i) {
    if (process_.state() != QProcess::Running) {
      problem_ = "vsftpd ended at once (exit code " + std::to_string(process_.exitCode()) + ")";
      return false;
    }
    QThread::msleep(50);
  }
  // The last probe decides; a port still refusing makes the start fail.
  return Accepts(port_);
}

VsftpdPeer::~VsftpdPeer() {
  // A polite stop first, up to 10 s; only then a kill and another wait of up to 5 s.
  if (process_.state() != QProcess::NotRunning) {
    process_.terminate();
    if (!process_.waitForFinished(10000)) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }
  // Sessions still open end with their connections; the account goes now.
  if (userAdded_) testsupport::RunProgram({"userdel", "-f", user_}, "", nullptr);
}

std::string VsftpdPeer::ConnectToEntry(const std::string& host, int port) const {
  return host + ":" + std::to_string(port) + ":127.0.0.1:" + std::to_string(port_);
}

// Reads the file that the config names as vsftpd_log_file.
std::string VsftpdPeer::Log() const { return dir_->Read("vsftpd.log"); }
