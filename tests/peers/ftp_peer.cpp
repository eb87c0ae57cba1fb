/*
 * Starts the Python FTP server as a child process with its users and events file. When host names
 * are given, it first makes a certificate and key in a temporary directory and passes them on. It
 * reads the port from the first line the server prints. The destructor closes the server's input
 * so it ends, and kills it if it has not finished within ten seconds.
 */
#include "tests/peers/ftp_peer.h"

#include <QStringList>
#include <stdexcept>

#include "tests/peers/test_certificate.h"

FtpPeer::FtpPeer(const std::vector<std::string>& users, const std::string& eventsFile,
                 const std::vector<std::string>& tlsHostNames) {
  QStringList args{QString::fromStdString(testsupport::SourceDir() + "/tests/peers/ftp_server.py"),
                   "--events", QString::fromStdString(eventsFile)};
  if (!tlsHostNames.empty()) {
    certDir_ = std::make_unique<testsupport::TempDir>(false);
    if (!testpeers::MakeTestCertificate(certDir_->File("cert.pem"), certDir_->File("key.pem"), tlsHostNames))
      throw std::runtime_error("openssl could not make the test certificate");
    args << "--cert" << QString::fromStdString(certDir_->File("cert.pem")) << "--key"
         << QString::fromStdString(certDir_->File("key.pem"));
  }
  for (const std::string& user : users) args << "--user" << QString::fromStdString(user);
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process_.start(QString::fromStdString(testsupport::kSystemPython), args);
  if (!process_.waitForStarted(10000)) throw std::runtime_error("ftp peer did not start");
  // Waits, up to 20 seconds at a time, for a whole line. If none comes, the empty line fails the
  // PORT check below.
  while (!process_.canReadLine() && process_.waitForReadyRead(20000)) {
  }
  const QString line = QString::fromUtf8(process_.readLine()).trimmed();
  if (!line.startsWith("PORT ")) throw std::runtime_error("ftp peer gave no port");
  port_ = line.mid(5).toInt();
}

FtpPeer::~FtpPeer() {
  process_.closeWriteChannel();  // the server ends when its input closes
  if (!process_.waitForFinished(10000)) {
    process_.kill();
    process_.waitForFinished(5000);
  }
}

std::string FtpPeer::ConnectToEntry(const std::string& host, int port) const {
  return host + ":" + std::to_string(port) + ":127.0.0.1:" + std::to_string(port_);
}
