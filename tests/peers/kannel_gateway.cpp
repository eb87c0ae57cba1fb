/*
 * Runs a local Kannel setup for a test. The constructor picks four free loopback ports and writes
 * one kannel.conf into a temporary directory. It starts bearerbox, then fakesmsc, then smsbox, and
 * polls the admin status page until all of them are connected. Failures are not thrown; they are
 * kept in problem_ for Ready() and Problem(). Each process writes its merged output to a file in
 * that directory, and SmscMessages parses the fake SMSC's file; the destructor stops the processes
 * in the reverse of their start order.
 */
#include "tests/peers/kannel_gateway.h"

#include "tests/support/test_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QThread>
#include <fstream>
#include <sstream>

namespace {

const char* const kBearerbox = "/usr/sbin/bearerbox";
const char* const kSmsbox = "/usr/sbin/smsbox";
const char* const kFakeSmsc = "/usr/lib/kannel/test/fakesmsc";
const char* const kAdminPassword = "admin-secret";


// One GET on 127.0.0.1, the whole answer; empty when nothing answered.
std::string LocalGet(int port, const std::string& path) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  std::string answer;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
    // HTTP/1.0 makes the server close after its answer, so reading until EOF collects the whole
    // answer.
    const std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
    // A short write is treated as no answer.
    if (::write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
      char buffer[4096];
      for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  return answer;
}

// "sender recipient ucs-2 <URL-encoded UTF-16BE>" with its text in UTF-8;
// any other line as it is.
std::string DecodedSmscLine(const std::string& line) {
  const std::string kind = " ucs-2 ";
  const size_t at = line.find(kind);
  if (at == std::string::npos) return line;
  QByteArray encoded = QByteArray::fromStdString(line.substr(at + kind.size()));
  // The text is form-encoded, so '+' stands for a space and is restored before percent-decoding.
  encoded.replace('+', ' ');
  const QByteArray bytes = QByteArray::fromPercentEncoding(encoded);
  QString text;
  // Bytes pair up big-endian into UTF-16 units: "%00h%00i" gives "hi"; an odd last byte is
  // dropped.
  for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
    text += QChar(static_cast<char16_t>((static_cast<unsigned char>(bytes[i]) << 8) |
                                        static_cast<unsigned char>(bytes[i + 1])));
  // Everything up to and including " ucs-2 " is kept as it was.
  return line.substr(0, at + kind.size()) + text.toStdString();
}

}  // namespace

KannelGateway::KannelGateway() : dir_(std::make_unique<testsupport::TempDir>(false)) {
  adminPort_ = testsupport::FreeLoopbackPort();
  boxPort_ = testsupport::FreeLoopbackPort();
  smscPort_ = testsupport::FreeLoopbackPort();
  sendsmsPort_ = testsupport::FreeLoopbackPort();
  // The result serves as the prefix for every file name below.
  const std::string dir = dir_->File("");
  std::ostringstream conf;
  conf << "group = core\n"
       << "admin-port = " << adminPort_ << "\nadmin-password = " << kAdminPassword
       << "\nadmin-interface = 127.0.0.1\n"
       << "smsbox-port = " << boxPort_ << "\nsmsbox-interface = 127.0.0.1\nbox-allow-ip = 127.0.0.1\n"
       << "log-file = \"" << dir << "bearerbox.log\"\nlog-level = 0\n\n"
       << "group = smsc\nsmsc = fake\nsmsc-id = fake\nhost = 127.0.0.1\nour-host = 127.0.0.1\n"
       << "port = " << smscPort_ << "\nconnect-allow-ip = 127.0.0.1\n\n"
       << "group = smsbox\nbearerbox-host = 127.0.0.1\nbearerbox-port = " << boxPort_ << "\n"
       << "sendsms-port = " << sendsmsPort_ << "\nsendsms-interface = 127.0.0.1\nglobal-sender = 4700\n"
       << "log-file = \"" << dir << "smsbox.log\"\nlog-level = 0\n\n"
       << "group = sendsms-user\nusername = " << kUser << "\npassword = " << kPassword << "\n";
  dir_->Write("kannel.conf", conf.str());

  Start(bearerbox_, kBearerbox, {"-v", "1", dir + "kannel.conf"}, dir + "bearerbox.out");
  // The fake SMSC connects to the bearerbox and prints what it receives; its
  // input stays open, so it waits for messages instead of ending.
  for (int i = 0; i < 100 && AdminStatus().empty(); ++i) QThread::msleep(100);
  Start(fakesmsc_, kFakeSmsc, {"-H", "127.0.0.1", "-r", std::to_string(smscPort_), "-i", "0.1", "-m", "0"},
        dir + "fakesmsc.out");
  Start(smsbox_, kSmsbox, {"-v", "1", dir + "kannel.conf"}, dir + "smsbox.out");
  // Ready: the fake SMSC is online and an smsbox is connected.
  for (int i = 0; i < 300; ++i) {
    const std::string status = AdminStatus();
    if (status.find("FAKE:" + std::to_string(smscPort_) + " (online") != std::string::npos &&
        status.find("smsbox:") != std::string::npos &&
        LocalGet(sendsmsPort_, "/cgi-bin/sendsms").find("HTTP/1.") != std::string::npos)
      return;
    QThread::msleep(100);
  }
  // Keeps the last status so the test can show why startup failed.
  problem_ = "Kannel did not come up; its status:\n" + AdminStatus();
}

KannelGateway::~KannelGateway() {
  for (QProcess* p : {&smsbox_, &fakesmsc_, &bearerbox_}) {
    if (p->state() == QProcess::NotRunning) continue;
    // terminate sends SIGTERM; kill follows only when the process is still running after 10 s.
    p->terminate();
    if (!p->waitForFinished(10000)) {
      p->kill();
      p->waitForFinished(5000);
    }
  }
}

void KannelGateway::Start(QProcess& process, const std::string& program, const std::vector<std::string>& args,
                          const std::string& outputFile) {
  QStringList list;
  for (const std::string& a : args) list << QString::fromStdString(a);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.setStandardOutputFile(QString::fromStdString(outputFile));
  process.start(QString::fromStdString(program), list);
  // Only the first problem is kept; later steps still run.
  if (!process.waitForStarted(10000) && problem_.empty()) problem_ = program + " did not start";
}

std::string KannelGateway::AdminStatus() const {
  const std::string answer = LocalGet(adminPort_, std::string("/status.txt?password=") + kAdminPassword);
  const size_t body = answer.find("\r\n\r\n");
  // Empty when nothing answered or the answer had no end of headers.
  return body == std::string::npos ? std::string() : answer.substr(body + 4);
}

std::string KannelGateway::SendsmsBase() const { return "http://127.0.0.1:" + std::to_string(sendsmsPort_); }

std::vector<std::string> KannelGateway::SmscMessages() const {
  std::vector<std::string> messages;
  // The whole file is reread on each call, so the result grows as the SMSC receives messages.
  std::ifstream in(dir_->File("fakesmsc.out"));
  for (std::string line; std::getline(in, line);) {
    const size_t got = line.find("Got message ");
    if (got == std::string::npos) continue;
    const size_t open = line.find(": <", got);
    const size_t close = line.rfind('>');
    // The last '>' on the line ends the text, and close must lie more than three characters past
    // open, so an empty "<>" is skipped.
    if (open != std::string::npos && close != std::string::npos && close > open + 3)
      messages.push_back(DecodedSmscLine(line.substr(open + 3, close - open - 3)));
  }
  return messages;
}
