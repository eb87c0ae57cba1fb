/*
 * Starts the Python TLS server on a freshly made certificate in a temporary directory, then reads
 * the port from the first line the server prints. The server writes the request lines into
 * requests.txt in the same directory, which RequestLines reads back. The destructor stops the
 * server by closing its input.
 */
#include "tests/peers/tls_http_peer.h"

#include <QStringList>
#include <sstream>
#include <stdexcept>

#include "tests/peers/test_certificate.h"

TlsHttpPeer::TlsHttpPeer(const std::string& body, const std::vector<std::string>& hostNames)
    : dir_(std::make_unique<testsupport::TempDir>(false)) {
  const bool made = testpeers::MakeTestCertificate(dir_->File("cert.pem"), dir_->File("key.pem"), hostNames);
  if (!made) throw std::runtime_error("openssl could not make the test certificate");
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process_.start(QString::fromStdString(testsupport::kSystemPython),
                 {QString::fromStdString(testsupport::SourceDir() + "/tests/peers/tls_http_server.py"),
                  "--cert", QString::fromStdString(dir_->File("cert.pem")), "--key",
                  QString::fromStdString(dir_->File("key.pem")), "--body", QString::fromStdString(body),
                  "--requests", QString::fromStdString(dir_->File("requests.txt"))});
  if (!process_.waitForStarted(10000)) throw std::runtime_error("tls peer did not start");
  // Waits until a whole line can be read. If no data arrives for 20 seconds the loop ends,
  // readLine returns nothing or a partial line, and the PORT check below throws.
  while (!process_.canReadLine() && process_.waitForReadyRead(20000)) {
  }
  const QString line = QString::fromUtf8(process_.readLine()).trimmed();
  if (!line.startsWith("PORT ")) throw std::runtime_error("tls peer gave no port");
  // For example, "PORT 40123" gives port 40123.
  port_ = line.mid(5).toInt();
}

TlsHttpPeer::~TlsHttpPeer() {
  process_.closeWriteChannel();  // the server ends when its input closes
  // Kill is used only when the server does not exit within 10 seconds of losing its input.
  if (!process_.waitForFinished(10000)) {
    process_.kill();
    process_.waitForFinished(5000);
  }
}

std::vector<std::string> TlsHttpPeer::RequestLines() const {
  std::vector<std::string> lines;
  std::istringstream in(dir_->Read("requests.txt"));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
