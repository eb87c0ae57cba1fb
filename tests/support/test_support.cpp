/*
 * Implements the shared test helpers. The folder lookups prefer the environment over compiled-in
 * defaults. Three guard objects each save process-wide state and put it back in their destructors:
 * a temporary folder that can serve as ApplicationDir, a zero file-size limit, and a code page.
 * Plain functions run a child program, find a free loopback port and pull one decoded value from
 * an HTTP request line.
 */
#include "tests/support/test_support.h"

#include "platform/core/ansi_codec.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "common/globals.h"

namespace testsupport {

std::string SourceDir() {
  // An environment value wins even when it is empty; the compiled default serves only when the
  // variable is unset.
  if (const char* s = std::getenv("VELMIRA_SOURCE_DIR")) return s;
  return VELMIRA_SOURCE_DIR_DEFAULT;
}

std::string BuildDir() {
  if (const char* s = std::getenv("VELMIRA_BUILD_DIR")) return s;
  return VELMIRA_BUILD_DIR_DEFAULT;
}

FileWritesFail::FileWritesFail() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  // Only the soft limit changes, so the hard limit stays and the destructor can raise the soft one
  // back without privilege.
  savedLimit_ = limit.rlim_cur;
  // Past the limit a write fails with EFBIG instead of ending the process.
  savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  limit.rlim_cur = 0;
  setrlimit(RLIMIT_FSIZE, &limit);
}

FileWritesFail::~FileWritesFail() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = static_cast<rlim_t>(savedLimit_);
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, savedHandler_);
}

TempDir::TempDir(bool asAppDir) : asAppDir_(asAppDir) {
  QTemporaryDir dir(QDir::tempPath() + "/velmira-test-XXXXXX");
  if (!dir.isValid()) throw std::runtime_error("cannot make a temporary folder");
  // The QTemporaryDir object dies when the constructor ends, so auto-removal is off and the
  // destructor removes the folder instead.
  dir.setAutoRemove(false);
  path_ = dir.path().toStdString() + "/";
  if (asAppDir_) {
    oldAppDir_ = ApplicationDir;
    ApplicationDir = path_;
    setenv("VELMIRA_HOME", path_.c_str(), 1);
  }
}

TempDir::~TempDir() {
  if (asAppDir_) {
    ApplicationDir = oldAppDir_;
    unsetenv("VELMIRA_HOME");
  }
  // The folder and its contents go whether or not it served as ApplicationDir.
  QDir(QString::fromStdString(path_)).removeRecursively();
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(File(name), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

int RunProgram(const std::vector<std::string>& argv, const std::string& stdinText,
               std::string* stdoutText, int timeoutMs) {
  // An empty vector names no program and counts as a run that could not happen (-1).
  if (argv.empty()) return -1;
  QProcess p;
  QStringList args;
  for (size_t i = 1; i < argv.size(); ++i) args << QString::fromStdString(argv[i]);
  p.start(QString::fromStdString(argv[0]), args);
  if (!p.waitForStarted(10000)) return -1;
  if (!stdinText.empty()) p.write(stdinText.data(), static_cast<qint64>(stdinText.size()));
  // Closing stdin even when nothing was written gives the child end-of-file rather than a read
  // that waits.
  p.closeWriteChannel();
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    p.waitForFinished();
    return -1;
  }
  if (stdoutText) {
    QByteArray out = p.readAllStandardOutput();
    stdoutText->assign(out.constData(), static_cast<size_t>(out.size()));
  }
  // A crash also gives -1, but only after stdout has been collected, so a caller still sees
  // partial output.
  if (p.exitStatus() != QProcess::NormalExit) return -1;
  return p.exitCode();
}

int FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Binding port 0 makes the kernel choose a free port, which getsockname reports; the socket
  // closes at once, so the port is free at that moment but not reserved.
  socklen_t len = sizeof a;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

std::string QueryValue(const std::string& requestLine, const std::string& key) {
  const std::string query = requestLine.substr(0, requestLine.rfind(' '));
  const size_t at = query.find("&" + key + "=");
  if (at == std::string::npos) return "<none>";
  const size_t start = at + key.size() + 2;
  const std::string raw = query.substr(start, query.find('&', start) - start);
  return QByteArray::fromPercentEncoding(QByteArray::fromStdString(raw)).toStdString();
}

// The previous page is read in the initializer list, before the new one is set, so the destructor
// can restore it.
ScopedCodePage::ScopedCodePage(int codePage) : previous_(platform::AnsiCodePage()) {
  platform::SetAnsiCodePage(codePage);
}
ScopedCodePage::~ScopedCodePage() { platform::SetAnsiCodePage(previous_); }

}  // namespace testsupport
