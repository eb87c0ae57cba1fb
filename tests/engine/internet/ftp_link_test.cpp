// The internet link's FTP session against a local pyftpdlib server.
#include <gtest/gtest.h>

#include <QTimer>
#include <filesystem>

#include "common/globals.h"
#include "common/settings.h"
#include "engine/internet/inet_com.h"
#include "tests/peers/ftp_peer.h"
#include "tests/engine/internet/inet_test_util.h"
#include "tests/support/test_support.h"

namespace {

class FtpLinkTest : public testing::Test {
 protected:
  FtpLinkTest()
      : peer({"writer:w-pass:" + home.Path(), "reader:r-pass:" + home.Path() + ":elr"},
             events.File("events.txt")) {
    std::filesystem::create_directories(home.Path());
    TINETCom::SetConnectTo({peer.ConnectToEntry("ftp.test")});
    // The test server speaks plain FTP only.
    WriteSetting("FtpRequireTls", "0");
    dir.Write("one.bin", std::string("\x00\x01\r\n\xFF", 5));
    dir.Write("two.htm", "<p>page</p>");
  }
  ~FtpLinkTest() override {
    link.CloseFTP();
    TINETCom::SetConnectTo({});
    DebugMode = false;
  }
  std::string Events() const { return events.Read("events.txt"); }

  testsupport::TempDir dir;
  testsupport::TempDir home{false};
  testsupport::TempDir events{false};
  FtpPeer peer;
  TINETCom link{0};
};

TEST_F(FtpLinkTest, OneLoginCarriesSeveralUploadsByteForByte) {
  DebugMode = true;
  ASSERT_TRUE(link.OpenFTP("ftp.test", "21", "writer", "w-pass"));
  EXPECT_TRUE(link.FtpConnected());
  EXPECT_TRUE(link.UploadFile(dir.File("one.bin"), "0049_20261217_one.bin"));
  EXPECT_TRUE(link.UploadFile(dir.File("two.htm"), "0049_20261217.htm"));
  EXPECT_EQ(link.FtpError(), 0);
  EXPECT_TRUE(link.CloseFTP());
  EXPECT_FALSE(link.FtpConnected());

  EXPECT_EQ(home.Read("0049_20261217_one.bin"), std::string("\x00\x01\r\n\xFF", 5));
  EXPECT_EQ(home.Read("0049_20261217.htm"), "<p>page</p>");
  EXPECT_EQ(Events().find("login writer"), Events().rfind("login writer"));  // one login
  const std::string log = ReadSessionLog();
  EXPECT_EQ(log.find("w-pass"), std::string::npos);
  // The debug trace follows the session: connected, two transfers, closed.
  size_t at = 0;
  for (const char* line :
       {"FtpClientSessionConnected(TObject *Sender, WORD Error) ",
        "FtpClientSessionConnected, Error = 0", "FtpClientRequestDone(TObject *Sender, ",
        "FtpClientRequestDone, TFtpRequest = 1, Error = 0", "FtpClientRequestDone(TObject *Sender, ",
        "FtpClientRequestDone, TFtpRequest = 1, Error = 0",
        "FtpClientSessionClosed(TObject *Sender, WORD Error) ", "FtpClientSessionClosed, Error = 0"}) {
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << log;
    ++at;
  }
}

TEST_F(FtpLinkTest, ABadLoginOpensNoSessionAndUploadsNothing) {
  EXPECT_FALSE(link.OpenFTP("ftp.test", "21", "writer", "wrong"));
  EXPECT_FALSE(link.UploadFile(dir.File("one.bin"), "one.bin"));
  EXPECT_TRUE(link.CloseFTP());  // releases what OpenFTP made
  EXPECT_FALSE(link.CloseFTP());  // nothing left to close
  EXPECT_EQ(Events().find("login"), std::string::npos);
}

TEST_F(FtpLinkTest, AnUploadTheServerRefusesFails) {
  ASSERT_TRUE(link.OpenFTP("ftp.test", "21", "reader", "r-pass"));
  EXPECT_FALSE(link.UploadFile(dir.File("one.bin"), "one.bin"));
  EXPECT_NE(link.FtpError(), 0);
  EXPECT_FALSE(link.UploadFile(dir.File("missing.bin"), "missing.bin"));
  EXPECT_FALSE(std::filesystem::exists(home.File("one.bin")));
}

TEST_F(FtpLinkTest, AnFtpCallFromAnEventWhileOneWaitsIsRefused) {
  int nested = -1;
  QTimer::singleShot(0, [&] { nested = link.OpenFTP("ftp.test", "21", "reader", "r-pass"); });
  ASSERT_TRUE(link.OpenFTP("ftp.test", "21", "writer", "w-pass"));
  EXPECT_EQ(nested, 0);
  EXPECT_TRUE(link.UploadFile(dir.File("one.bin"), "one.bin"));  // the outer session stands
}

TEST_F(FtpLinkTest, TlsIsRequiredUnlessTheUserTurnsItOffAndThenTheLogSaysSo) {
  // By default (no setting) and when set: a server without TLS gets no password.
  for (const char* setting : {"", "1"}) {
    WriteSetting("FtpRequireTls", setting);
    EXPECT_FALSE(link.OpenFTP("ftp.test", "21", "writer", "w-pass")) << setting;
    EXPECT_EQ(Events().find("login"), std::string::npos) << setting;
    EXPECT_NE(ReadSessionLog().find("offers no TLS, which the setting FtpRequireTls demands"), std::string::npos);
    link.CloseFTP();
  }
  // Turned off: the session runs, and the log says that it ran in the clear.
  WriteSetting("FtpRequireTls", "0");
  ASSERT_TRUE(link.OpenFTP("ftp.test", "21", "writer", "w-pass"));
  EXPECT_NE(Events().find("login writer"), std::string::npos);
  EXPECT_NE(ReadSessionLog().find("the user name and password go in the clear (the setting FtpRequireTls is off)"),
            std::string::npos);
}

}  // namespace
