// The engine's cost per message of a command-line run: one run queues 200
// text messages (a contact list of 200 members) and sends them through the
// loopback test gateway; a plain libcurl loop sends the same 200 requests to
// the same server. Also the time of a later run that only queues while
// another run holds the sending lock.
#include <curl/curl.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>
#include <string>
#include <vector>

#include "common/globals.h"
#include "storage/databases.h"
#include "storage/message_store.h"
#include "tests/peers/http_test_server.h"
#include "tests/support/database_home.h"
#include "tests/support/test_support.h"

namespace {

const int kMessages = 200;
const char* const kHost = "gw.example";

void Fixture() {
  testsupport::OpenFreshDatabases();
  TPagerService s;
  s.ServiceName = "Bench Gateway";
  s.AccessID = "bench";
  s.AccessPassword = "pw";
  s.Parameter1 = kHost;
  s.Parameter2 = "&t=1|&t=2|&t=3|&t=4|&t=5|&t=6|&t=7";
  s.Parameter3 = "/send|/ring|/bin|/x|user=&api=&password=&to=&text=&ring=&data=&oper=&from=&&";
  s.Protocol = spInternet;
  DBAddRecord(fDB->DBPagerService, s);
  TSystemConfig c;
  c.ID = kSystemConfigKey;
  c.LinkType = ltInternet;
  c.SMSCentral = s.ServiceName;
  DBAddRecord(fDB->DBConfiguration, c);
  std::vector<std::string> members;
  for (int i = 0; i < kMessages; ++i) {
    TAddressBook a;
    a.Name = "Member " + std::to_string(i);
    a.Number = "+44" + std::to_string(1000000 + i);
    DBAddRecord(fDB->DBAddressBook, a);
    members.push_back(a.Name);
  }
  SaveContactList("bench", "", members);
}

QProcessEnvironment Environment(const testpeers::HttpTestServer& server) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy"})
    env.remove(name);
  env.insert("VELMIRA_HOME", QString::fromStdString(ApplicationDir));
  env.insert("VELMIRA_PAUSE_SCALE", "0");
  env.insert("VELMIRA_CONNECT_TO", QString::fromStdString(server.ConnectToEntry(kHost)));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  return env;
}

double RunProgramMs(const QStringList& args, const QProcessEnvironment& env, int* exitCode) {
  QProcess p;
  p.setProcessEnvironment(env);
  QElapsedTimer timer;
  timer.start();
  p.start(QString::fromStdString(testsupport::BuildDir() + "/app/velmira"), args);
  p.waitForFinished(600000);
  *exitCode = p.exitCode();
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

size_t Discard(char*, size_t size, size_t n, void*) { return size * n; }

double PlainCurlLoopMs(const testpeers::HttpTestServer& server) {
  CURL* curl = curl_easy_init();
  curl_slist* connectTo = curl_slist_append(nullptr, server.ConnectToEntry(kHost).c_str());
  curl_easy_setopt(curl, CURLOPT_CONNECT_TO, connectTo);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
  curl_easy_setopt(curl, CURLOPT_PROXY, "");
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < kMessages; ++i) {
    const std::string url = std::string("http://") + kHost +
                            "/send?user=bench&api=&password=pw&to=%2B44" +
                            std::to_string(1000000 + i) + "&t=1&text=bench%20message";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_perform(curl);
  }
  const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  curl_slist_free_all(connectTo);
  curl_easy_cleanup(curl);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  curl_global_init(CURL_GLOBAL_DEFAULT);
  testsupport::TempDir home;
  Fixture();
  testpeers::HttpTestServer server;
  server.SetDefaultReply({200, "ID: 1"});
  const QProcessEnvironment env = Environment(server);

  int code = 0;
  const double runMs = RunProgramMs({"SMST", ">bench", "bench", "message"}, env, &code);
  size_t sent = 0;
  DBCheckChanged(fDB->DBMessages);
  for (const auto& key : std::vector<std::string>(fDB->DBMessages.GetRecordList())) {
    TMessageType m;
    DBGetRecord(fDB->DBMessages, key, m);
    if (m.Sent == msSent) ++sent;
  }
  const double curlMs = PlainCurlLoopMs(server);

  // A later run: another holds the sending lock, so this one only queues.
  QLockFile lock(QString::fromStdString(ApplicationDir + "Velmira.lock"));
  lock.tryLock(0);
  int laterCode = 0;
  const double laterMs = RunProgramMs({"SMST", "[SMS:+441]", "queued", "only"}, env, &laterCode);
  // The share of queueing in the first figure: the same list, only queued.
  int listCode = 0;
  const double listMs = RunProgramMs({"SMST", ">bench", "bench", "message"}, env, &listCode);
  lock.unlock();

  std::printf("command-line run, %d messages: %.1f ms (exit %d, %zu sent)\n", kMessages, runMs,
              code, sent);
  std::printf("plain libcurl loop, %d requests: %.1f ms\n", kMessages, curlMs);
  std::printf("ratio: %.2f\n", runMs / curlMs);
  std::printf("engine overhead per message: %.2f ms (goal < 5 ms)\n",
              (runMs - curlMs) / kMessages);
  std::printf("later run that only queues: %.1f ms (exit %d, goal < 100 ms)\n", laterMs,
              laterCode);
  std::printf("  (a later run queueing the %d-member list: %.1f ms, exit %d)\n", kMessages, listMs,
              listCode);
  testsupport::CloseFreshDatabases();
  curl_global_cleanup();
  return 0;
}
