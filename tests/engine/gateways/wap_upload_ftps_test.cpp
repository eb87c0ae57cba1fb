// The WAP download upload against Debian's vsftpd with its defaults for
// FTPS: TLS on every connection, and each data connection must resume the
// control connection's TLS session.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "common/settings.h"
#include "engine/gateways/wap_upload.h"
#include "storage/records.h"
#include "tests/engine/gateways/gateway_fixture.h"
#include "tests/engine/internet/inet_test_util.h"
#include "tests/peers/vsftpd_peer.h"

namespace {

namespace fs = std::filesystem;

// Each test runs its sends through a fresh FTPS peer. The account request and the final send
// request get fixed replies, so only the FTP leg can vary between cases.
class WapUploadFtpsTest : public GatewayFixture {
 protected:
  void SetUp() override {
    // A non-empty Problem() means the peer could not be brought up, so the test is skipped rather
    // than reported as a failure.
    if (!peer.Problem().empty()) GTEST_SKIP() << "no vsftpd peer: " << peer.Problem();
    // The fixture's existing host mappings are kept and the peer's entry is appended, so the
    // upload host resolves to the peer while the other mappings still hold.
    std::vector<std::string> entries = TINETCom::ConnectTo();
    entries.push_back(peer.ConnectToEntry("ftp.kzqnet.example"));
    TINETCom::SetConnectTo(entries);
    // Certificate checks use the peer's own CA file. The failure test clears this setting to
    // provoke a certificate error.
    WriteSetting("InetCaFile", peer.CaFile());
    Account(peer.Password());
    AddService("Gw", "gw.test", "");
    server.SetReply("/send.php", {200, "ID: 3"});
  }
  // The account reply is one "user:password" line. Passing a different password makes the peer
  // refuse the login with a 530.
  void Account(const std::string& password) {
    server.SetReply("/cgi-bin/getupload.pl", {200, peer.User() + ":" + password + "\n"});
  }
  // What the account's folder holds, by name.
  std::map<std::string, std::string> Stored() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(peer.Home())) {
      std::ifstream in(entry.path(), std::ios::binary);
      files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
  }

  VsftpdPeer peer{{"ftp.kzqnet.example"}};
};

// Ten back-to-back sends open a new control and data connection each time, so every round goes
// through the TLS handshake and session resumption again.
TEST_F(WapUploadFtpsTest, TenSendsInARowEachStoreTheFileAndItsPage) {
  for (int i = 0; i < 10; ++i) {
    const std::string name = "game" + std::to_string(i) + ".jar";
    dir.Write(name, "game number " + std::to_string(i));
    // A number of its own for each: the remote names hold the second.
    const std::string number = "4917" + std::to_string(i);
    ASSERT_TRUE(Send("Gw", "gw.test", number, dir.File(name), mtWAPDownload))
        << i << ": " << sender.GetPagerReceipt() << "\n" << peer.Log();
    bool file = false, page = false;
    for (const auto& [stored, bytes] : Stored()) {
      // rfind at position 0 works as a starts-with test.
      if (stored.rfind(number + "_", 0) != 0) continue;
      // The stored file ends with the local name, e.g. "game3.jar", which has nothing for name
      // cleaning to remove. The other file with the prefix is the ".htm" page.
      if (stored.size() > name.size() && stored.compare(stored.size() - name.size(), name.size(), name) == 0) {
        EXPECT_EQ(bytes, "game number " + std::to_string(i));
        file = true;
      } else if (stored.size() > 4 && stored.compare(stored.size() - 4, 4, ".htm") == 0) {
        EXPECT_NE(bytes.find(name), std::string::npos) << bytes;
        page = true;
      }
    }
    EXPECT_TRUE(file && page) << i << "\n" << peer.Log();
  }
  // Across all ten rounds the FTP password never reaches the session log.
  EXPECT_EQ(ReadSessionLog().find(peer.Password()), std::string::npos);
}

TEST_F(WapUploadFtpsTest, AFailedUploadSaysWhatTheServerOrTheTlsLayerAnswered) {
  dir.Write("game.jar", "game");
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string reason;
  } cases[] = {
      {"wrong password", [&] { Account("not-" + peer.Password()); }, "530 Login incorrect."},
      {"read-only folder", [&] { ::chmod(peer.Home().c_str(), 0555); }, "553 Could not create file."},
      {"untrusted certificate", [&] { WriteSetting("InetCaFile", ""); }, "SSL certificate problem"},
  };
  for (const Case& c : cases) {
    c.arrange();
    EXPECT_FALSE(Send("Gw", "gw.test", "4917", dir.File("game.jar"), mtWAPDownload)) << c.name;
    const std::string receipt = sender.GetPagerReceipt();
    // Only the start of the receipt is fixed. The server or TLS text may go on past the expected
    // reason.
    EXPECT_EQ(receipt.rfind("Upload failed " + dir.File("game.jar") + ", reason: " + c.reason, 0), 0u)
        << c.name << ": " << receipt;
    EXPECT_NE(ReadSessionLog().find(receipt), std::string::npos) << c.name;
    // Each case alone.
    Account(peer.Password());
    ::chmod(peer.Home().c_str(), 0755);
    WriteSetting("InetCaFile", peer.CaFile());
  }
  // None of the failures, including the login refusal, writes the password to the log.
  EXPECT_EQ(ReadSessionLog().find(peer.Password()), std::string::npos);
}

}  // namespace
