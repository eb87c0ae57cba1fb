// Files a command line names by letters beyond ASCII: each is opened by the
// name the user gave, never by a look-alike whose name is that text's
// code-page bytes, and a name the code page cannot hold is refused before
// anything is queued.
#include <filesystem>

#include "tests/app/app_fixture.h"
#include "tests/peers/ftp_peer.h"
#include "tools/art/gif_writer.h"

namespace {

bool Stripes(int x, int y) { return (x + y) % 5 == 0; }
bool Frame(int x, int y) { return x == 0 || y == 0 || x == 71 || y == 13; }

class NamedFilesRunTest : public AppTest {
 protected:
  // The records a request stored, line by line.
  std::vector<std::string> StoredLines(const std::string& id) {
    for (const auto& m : Messages())
      if (m.ID == id) return std::vector<std::string>(m.Message.begin(), m.Message.begin() + m.NbrMsgLines);
    return {};
  }
  std::string NewestId() {
    const auto messages = Messages();
    return messages.empty() ? std::string() : messages.back().ID;
  }
};

TEST_F(NamedFilesRunTest, EachFileIsOpenedByTheNameTheUserGaveNotByItsLookAlike) {
  // "Résumé élève" as the user types it (UTF-8) and as code page 1252 spells it.
  const std::string utf8 = "R\xC3\xA9sum\xC3\xA9 \xC3\xA9l\xC3\xA8ve";
  const std::string cp1252 = "R\xE9sum\xE9 \xE9l\xE8ve";
  dir_->Write("operators.db", "Alpha:23415\r\n");
  server_.SetDefaultReply({200, "ID=4711"});  // every type's path takes it
  struct Case {
    const char* keyword;
    std::vector<std::string> before;  // words before the file
    std::string suffix;
    std::string real, lookAlike;
  } cases[] = {
      {"SMSR", {}, ".rtttl", "Real:d=4,o=5,b=100:c,e,g", "Fake:d=4,o=5,b=100:a"},
      {"SMST", {}, ".TXT", "from the real file", "from the look-alike"},
      {"SMSP", {}, ".gif", art::TwoColourGif(72, 28, Stripes), art::TwoColourGif(72, 28, Frame)},
      {"SMSOL", {"Alpha:23415"}, ".gif", art::TwoColourGif(72, 14, Frame), art::TwoColourGif(72, 14, Stripes)},
  };
  for (const Case& c : cases) {
    dir_->Write(std::string("plain") + c.suffix, c.real);
    dir_->Write(utf8 + c.suffix, c.real);
    dir_->Write(cp1252 + c.suffix, c.lookAlike);
    auto request = [&](const std::string& file) {
      std::vector<std::string> args{c.keyword, "[SMS:+1]"};
      args.insert(args.end(), c.before.begin(), c.before.end());
      args.push_back(dir_->File(file));
      return args;
    };
    ASSERT_EQ(Run(request(std::string("plain") + c.suffix)), 0) << c.keyword;
    const std::vector<std::string> expected = StoredLines(NewestId());
    ASSERT_FALSE(expected.empty()) << c.keyword;
    EXPECT_EQ(Run(request(utf8 + c.suffix)), 0) << c.keyword;
    EXPECT_EQ(StoredLines(NewestId()), expected) << c.keyword;
  }
}

TEST_F(NamedFilesRunTest, AWapDownloadUploadsTheFileItNamesAndRefusesANameTheCodePageCannotHold) {
  testsupport::TempDir home{false};
  testsupport::TempDir events{false};
  FtpPeer ftp({"writer:w-pass:" + home.Path()}, events.File("events.txt"));
  server_.SetReply("/cgi-bin/getupload.pl", {200, "writer:w-pass\n"});
  // The pyftpdlib peer speaks plain FTP.
  dir_->Write("velmira.ini", "[Settings]\r\nFtpRequireTls=0\r\n");
  QProcessEnvironment env = Environment();
  env.insert("VELMIRA_CONNECT_TO", env.value("VELMIRA_CONNECT_TO") + "," +
                                       QString::fromStdString(server_.ConnectToEntry("upload.kzqnet.example") +
                                                              "," + ftp.ConnectToEntry("ftp.kzqnet.example")));

  dir_->Write("R\xC3\xA9sum\xC3\xA9 \xC3\xA9l\xC3\xA8ve.jar", "the real game");
  dir_->Write("R\xE9sum\xE9 \xE9l\xE8ve.jar", "a look-alike");
  const Outcome sent = RunCaptured({"SMSWAP", "[SMS:+1]", dir_->File("R\xC3\xA9sum\xC3\xA9 \xC3\xA9l\xC3\xA8ve.jar")}, env);
  EXPECT_EQ(sent.exitCode, 0) << sent.err << Log();
  std::vector<std::string> uploaded;
  for (const auto& entry : std::filesystem::directory_iterator(home.Path()))
    if (entry.path().extension() != ".htm") uploaded.push_back(home.Read(entry.path().filename().string()));
  EXPECT_EQ(uploaded, std::vector<std::string>{"the real game"});
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].Sent, msSent);

  // A Chinese letter has no place in the code page: nothing is queued.
  dir_->Write("\xE4\xB8\xAD.jar", "game");
  const Outcome refused = RunCaptured({"SMSWAP", "[SMS:+1]", dir_->File("\xE4\xB8\xAD.jar")}, env);
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("cannot be sent as written"), std::string::npos) << refused.err;
  EXPECT_EQ(Messages().size(), 1u);
}

}  // namespace
