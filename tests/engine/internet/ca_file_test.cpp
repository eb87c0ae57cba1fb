// A CA file setting that names no regular file fails each TLS request at
// once with the reason, before the TLS library would read it (a FIFO blocks
// that read past every time-out).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "common/settings.h"
#include "engine/internet/inet_com.h"
#include "tests/engine/internet/inet_test_util.h"
#include "tests/peers/tls_http_peer.h"
#include "tests/support/test_support.h"

namespace {

// Whoever opens the FIFO for reading gets its end at once, so that a read
// of it fails instead of waiting for ever.
class FifoCloser {
 public:
  explicit FifoCloser(std::string path)
      : path_(std::move(path)), thread_([this] {
          while (!stop_) {
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          }
        }) {}
  ~FifoCloser() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::string path_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST(CaFileTest, AFifoOrADeviceFailsEveryTlsRequestWithTheReason) {
  testsupport::TempDir dir;
  TlsHttpPeer peer("ID: 7", {"gw.test"});
  TINETCom::SetConnectTo({"gw.test:443:127.0.0.1:" + std::to_string(peer.Port()),
                          "ftp.test:21:127.0.0.1:" + std::to_string(RefusedPort())});
  ASSERT_EQ(::mkfifo(dir.File("ca.fifo").c_str(), 0600), 0);
  FifoCloser closer(dir.File("ca.fifo"));
  TINETCom link{0};
  for (const std::string& caFile : {dir.File("ca.fifo"), std::string("/dev/null")}) {
    WriteSetting("InetCaFile", caFile);
    EXPECT_EQ(link.GetURL("https://gw.test/send"), "") << caFile;
    EXPECT_NE(link.LastError().find("InetCaFile"), std::string::npos) << link.LastError();
    EXPECT_NE(link.LastError().find("not a regular file"), std::string::npos) << link.LastError();
    EXPECT_FALSE(link.OpenFTP("ftp.test", "21", "writer", "w-pass")) << caFile;
    EXPECT_NE(link.FtpLastError().find("InetCaFile"), std::string::npos) << link.FtpLastError();
    link.CloseFTP();
  }
  EXPECT_TRUE(peer.RequestLines().empty());
  // The certificate itself serves.
  WriteSetting("InetCaFile", peer.CaFile());
  EXPECT_EQ(link.GetURL("https://gw.test/send"), "ID: 7") << link.LastError();
  TINETCom::SetConnectTo({});
}

}  // namespace
