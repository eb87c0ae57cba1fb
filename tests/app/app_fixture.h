/*
 * Sets up end-to-end runs of the program against a fresh store in a temporary directory and a
 * local HTTP test server. SetUp opens fresh databases and gives the server a 200 default reply and
 * an "ID=4711" reply on /send. It then adds the loopback gateway service and configures an
 * Internet link to it. Tests can add services, centres or contacts, or call Configure again,
 * before a run. A run gets the environment from Environment(). Afterwards Messages(),
 * SendRequests() and Log() read back what the program filed, sent and logged.
 */
#pragma once
// End-to-end runs of the real executable in a temporary VELMIRA_HOME: the
// fixture writes System.DB, Services.DB, Address.DB and ContactList.DB with
// the storage functions, runs build/app/velmira and reads the store back.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/globals.h"
#include "platform/core/file_util.h"
#include "storage/databases.h"
#include "storage/message_store.h"
#include "tests/peers/http_test_server.h"
#include "tests/support/database_home.h"
#include "tests/support/gateway_service.h"
#include "tests/support/test_support.h"

class AppTest : public ::testing::Test {
 protected:
  // The gateway's host as its service names it; the connect-to list sends it here.
  static constexpr const char* kGatewayHost = "api.infobip.example";
  static constexpr const char* kGateway = "Test Gateway";

  // dir_ must exist before any run, because Environment() reads its path. Configure names the
  // gateway service that AddGatewayService has just added.
  void SetUp() override {
    dir_ = std::make_unique<testsupport::TempDir>();
    testsupport::OpenFreshDatabases();
    server_.SetDefaultReply({200, ""});
    SetGatewayReply({200, "ID=4711"});
    AddGatewayService();
    Configure(ltInternet, kGateway);
  }
  // The reverse of SetUp: the databases are closed before the temporary directory is removed.
  void TearDown() override {
    testsupport::CloseFreshDatabases();
    dir_.reset();
  }

  // Only /send gets this reply. Every other path keeps the default 200 with an empty body.
  void SetGatewayReply(const testpeers::HttpReply& reply) { server_.SetReply("/send", reply); }

  // An ASSERT inside a void helper returns only from the helper. The test goes on, but the failure
  // is still recorded.
  void AddGatewayService() {
    ASSERT_EQ(DBAddRecord(fDB->DBPagerService, testsupport::LoopbackGatewayService(kGateway, kGatewayHost, "tester")),
              DBResult::Done);
  }
  void AddService(const TPagerService& s) {
    ASSERT_EQ(DBAddRecord(fDB->DBPagerService, s), DBResult::Done);
  }
  // A dial-up centre: dial-in number 0800555, the line at 9600,N,8,1.
  void AddCentre(const std::string& name, int protocol, const std::string& capability,
                 const std::string& password = "") {
    TPagerService s;
    s.ServiceName = name;
    s.AccessID = "0800555";
    s.AccessPassword = password;
    s.Parameter1 = "9600,N,8,1";
    s.Protocol = protocol;
    s.Capability = capability;
    AddService(s);
  }
  // There is a single configuration record, keyed kSystemConfigKey. If it exists it is updated,
  // otherwise it is added, so tests that call Configure once per case replace the record rather
  // than add duplicates.
  void Configure(int linkType, const std::string& central, const std::string& mobilePort = "",
                 int characterSet = 0, const std::string& commPort = "(None)") {
    TSystemConfig c;
    c.ID = kSystemConfigKey;
    c.LinkType = linkType;
    c.SMSCentral = central;
    c.MobilePort = mobilePort;
    c.MobilePhoneSpeed = "9600";
    c.CommPort = commPort;
    c.CharacterSet = characterSet;
    c.FirstRun = 1;  // set up already: an interactive run shows no wizard
    if (DBKeyExists(fDB->DBConfiguration, kSystemConfigKey))
      ASSERT_EQ(DBUpdateRecord(fDB->DBConfiguration, kSystemConfigKey, c), DBResult::Done);
    else
      ASSERT_EQ(DBAddRecord(fDB->DBConfiguration, c), DBResult::Done);
  }
  void AddContact(const std::string& name, const std::string& number) {
    TAddressBook a;
    a.Name = name;
    a.Number = number;
    ASSERT_EQ(DBAddRecord(fDB->DBAddressBook, a), DBResult::Done);
  }

  // The environment of a run: our home, no proxy, the gateway hosts to the
  // test server, no fixed pauses unless asked.
  QProcessEnvironment Environment(double pauseScale = 0) const {
    // The run starts from the test's own environment. The proxy variables are removed so that
    // requests to the remapped hosts are not sent through an inherited proxy.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "HTTP_PROXY", "ftp_proxy",
                             "all_proxy", "ALL_PROXY"})
      env.remove(name);
    env.insert("VELMIRA_HOME", QString::fromStdString(dir_->Path()));
    env.insert("VELMIRA_PAUSE_SCALE", QString::number(pauseScale));
    // One comma-separated list that maps the gateway host and three further hosts to the local
    // test server.
    env.insert("VELMIRA_CONNECT_TO",
               QString::fromStdString(server_.ConnectToEntry(kGatewayHost) + "," +
                                      server_.ConnectToEntry("www.kzqnet.example") + "," +
                                      server_.ConnectToEntry("api.clickatell.com") + "," +
                                      server_.ConnectToEntry("api.infobip.com")));
    // Qt's offscreen platform lets the program start without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
  }
  static std::string Program() { return testsupport::BuildDir() + "/app/velmira"; }

  std::unique_ptr<QProcess> Start(const std::vector<std::string>& args,
                                  const QProcessEnvironment& env) const {
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    QStringList list;
    for (const auto& a : args) list << QString::fromStdString(a);
    p->start(QString::fromStdString(Program()), list);
    EXPECT_TRUE(p->waitForStarted(10000));
    return p;
  }
  // Returns -1 on a timeout, after killing and reaping the process, and -1 on a crash. Otherwise
  // it returns the exit code. This keeps -1 apart from the exit codes the tests expect, such as 0,
  // 2, 5 and 255.
  static int Finish(QProcess& p, int timeoutMs = 60000) {
    if (!p.waitForFinished(timeoutMs)) {
      p.kill();
      p.waitForFinished();
      return -1;
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  }
  int Run(const std::vector<std::string>& args, double pauseScale = 0) const {
    auto p = Start(args, Environment(pauseScale));
    return Finish(*p);
  }
  // A run with what it printed.
  struct Outcome {
    int exitCode = -1;
    std::string out, err;
  };
  // Works like Start plus Finish, but the program can be chosen. Output and errors are read only
  // after the process has ended.
  Outcome RunCaptured(const std::vector<std::string>& args, const QProcessEnvironment& env,
                      const std::string& program = Program()) const {
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    QStringList list;
    for (const auto& a : args) list << QString::fromStdString(a);
    p->start(QString::fromStdString(program), list);
    EXPECT_TRUE(p->waitForStarted(10000));
    Outcome o;
    o.exitCode = Finish(*p);
    o.out = p->readAllStandardOutput().toStdString();
    o.err = p->readAllStandardError().toStdString();
    return o;
  }

  // Every message record, oldest first.
  std::vector<TMessageType> Messages() {
    // The records were written by the child process, so changes are checked before the keys are
    // listed.
    DBCheckChanged(fDB->DBMessages);
    std::vector<TMessageType> all;
    const std::vector<std::string> keys = fDB->DBMessages.GetRecordList();
    for (const auto& key : keys) {
      TMessageType m;
      DBGetRecord(fDB->DBMessages, key, m);
      // The stored line count is capped at kMaxLines, so a record that claims more lines reads no
      // more than Message can hold.
      m.NbrMsgLines = std::min(m.NbrMsgLines, TMessageType::kMaxLines);
      auto lines = GetMessageLines(key, m.NbrMsgLines);
      for (size_t i = 0; i < lines.size(); ++i) m.Message[i] = lines[i];
      all.push_back(m);
    }
    return all;
  }
  // The requests that reached the gateway's send path.
  std::vector<std::string> SendRequests() const {
    std::vector<std::string> sends;
    // Only request lines containing " /send?" count, as in "GET /send?to=... HTTP/1.1". Requests
    // to other paths, or to /send without a query, are left out.
    for (const auto& line : server_.RequestLines())
      if (line.find(" /send?") != std::string::npos) sends.push_back(line);
    return sends;
  }
  std::string Log() const { return dir_->Read("SESSION.LOG"); }
  // gammu's reading of SMS-SUBMIT PDUs: {"messages": [...], "linked": [...]}.
  static QJsonObject DecodeWithGammu(const std::vector<std::string>& pdus) {
    std::string input;
    // The helper script reads one PDU per line on its standard input.
    for (const auto& pdu : pdus) input += pdu + "\n";
    std::string output;
    const int code = testsupport::RunProgram(
        {testsupport::kSystemPython, testsupport::SourceDir() + "/tests/peers/gammu_decode_submit.py"}, input,
        &output);
    // The exit code is only EXPECTed, so the output is still parsed. Output that is not JSON gives
    // an empty object.
    EXPECT_EQ(code, 0) << output;
    return QJsonDocument::fromJson(QByteArray::fromStdString(output)).object();
  }
  // Waits (pumping nothing) until pred holds or about 30 s passed.
  template <class Pred>
  static bool WaitFor(Pred pred) {
    // 600 checks 50 ms apart make about 30 s. The extra check after the loop counts a condition
    // that became true during the last sleep.
    for (int i = 0; i < 600; ++i) {
      if (pred()) return true;
      QThread::msleep(50);
    }
    return pred();
  }

  // Held by pointer so that TearDown can remove the directory at a chosen point.
  std::unique_ptr<testsupport::TempDir> dir_;
  // The server lives as long as the test. Environment() builds its connect-to entries from it.
  testpeers::HttpTestServer server_;
};
