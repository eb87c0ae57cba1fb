// Command-line runs of the real program against the loopback test gateway,
// each comparison interleaved (A B A B ...) in one run of this benchmark:
//  - a run that sends one message with 999 records in the store, against the
//    same with 10 (goal: within 1.3x);
//  - a later run that only queues a 900-member list, against one that
//    queues one member (goal: within 3x);
//  - a run that queues and sends 200 messages (fixed pauses scaled to
//    nothing: the engine's own cost), against a plain libcurl loop that sends
//    the same 200 requests the way the program does (one handle, so its
//    connection is reused).
// Every trial starts from the same store (restored beforehand, untimed) and
// with no pause owed to the gateway by an earlier trial.
//
//   bench/mainroad/run.sh [PAIRS]    (VELMIRA_BENCH_PROGRAM: another build of velmira)
#include <curl/curl.h>

#include <QCoreApplication>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/message_store_fill.h"
#include "bench/support/paired.h"
#include "bench/support/plain_requests.h"
#include "common/globals.h"
#include "engine/link_spacing.h"
#include "platform/core/file_util.h"
#include "platform/core/profile_file.h"
#include "storage/databases.h"
#include "storage/message_store.h"
#include "tests/peers/http_test_server.h"
#include "tests/support/database_home.h"
#include "tests/support/gateway_service.h"
#include "tests/support/test_support.h"

namespace {

const char* const kHost = "gw.example";
const int kRunMessages = 200;
const int kListMembers = 900;

std::string Program() {
  const char* other = std::getenv("VELMIRA_BENCH_PROGRAM");
  return other && *other ? other : testsupport::BuildDir() + "/app/velmira";
}

// A home of its own: the gateway, the configuration, an address book with
// the list members, and a store of `sent` sent messages of three lines.
class Home {
 public:
  explicit Home(int sent) : dir_(false) {
    const std::string saved = ApplicationDir;
    ApplicationDir = dir_.Path();
    testsupport::OpenFreshDatabases();
    AddGateway();
    std::vector<std::string> members;
    for (int i = 0; i < kListMembers; ++i) {
      TAddressBook a;
      a.Name = "Member " + std::to_string(i);
      a.Number = "+44" + std::to_string(1000000 + i);
      DBAddRecord(fDB->DBAddressBook, a);
      members.push_back(a.Name);
    }
    SaveContactList("many", "", members);
    SaveContactList("one", "", {members[0]});
    SaveContactList("run", "", std::vector<std::string>(members.begin(), members.begin() + kRunMessages));
    bench::FillMessageStore(sent, "20200101", "Message sent => Bench Gateway");
    testsupport::CloseFreshDatabases();
    ApplicationDir = saved;
    platform::ReadWholeFile(dir_.File(kMessagesFile), store_);
  }
  const std::string& Path() const { return dir_.Path(); }
  // The store as built, and no pause owed to the gateway.
  void Restore() const {
    platform::ReplaceFileAtomically(dir_.File(kMessagesFile), store_);
    platform::RemoveFile(dir_.File(link_spacing::kStateFile));
  }
  size_t CountIn(int state) const {
    const auto data = platform::ProfileFile(dir_.File(kMessagesFile)).Read();
    size_t n = 0;
    for (const auto& key : data->EntryNames(kIndexSection))
      if (data->GetString(key, "Sent", "0") == std::to_string(state)) ++n;
    return n;
  }

 private:
  static void AddGateway() {
    const TPagerService s = testsupport::LoopbackGatewayService("Bench Gateway", kHost, "bench");
    DBAddRecord(fDB->DBPagerService, s);
    TSystemConfig c;
    c.ID = kSystemConfigKey;
    c.LinkType = ltInternet;
    c.SMSCentral = s.ServiceName;
    DBAddRecord(fDB->DBConfiguration, c);
  }

  testsupport::TempDir dir_;
  std::string store_;
};

QProcessEnvironment Environment(const testpeers::HttpTestServer& server, const Home& home,
                                double pauseScale) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
    env.remove(name);
  env.insert("VELMIRA_HOME", QString::fromStdString(home.Path()));
  env.insert("VELMIRA_PAUSE_SCALE", QString::number(pauseScale));
  env.insert("VELMIRA_CONNECT_TO", QString::fromStdString(server.ConnectToEntry(kHost)));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  return env;
}

// One run of the program from a restored home; its time in milliseconds.
double RunMs(const Home& home, const QStringList& args, const QProcessEnvironment& env, int wantExit) {
  home.Restore();
  QProcess p;
  p.setProcessEnvironment(env);
  const double ms = bench::TimeMs([&] {
    p.start(QString::fromStdString(Program()), args);
    p.waitForFinished(600000);
  });
  if (p.exitCode() != wantExit)
    std::fprintf(stderr, "  (a run ended with %d, not %d)\n", p.exitCode(), wantExit);
  return ms;
}

// The requests of a run, as the program sends them: one handle for all.
double PlainCurlLoopMs(const testpeers::HttpTestServer& server) {
  return bench::PlainRequestsMs(server.ConnectToEntry(kHost), kRunMessages, [](int i) {
    return std::string("http://") + kHost + "/send?user=bench&api=&password=pw&to=%2B44" + std::to_string(1000000 + i) +
           "&t=1&text=bench%20message";
  });
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  curl_global_init(CURL_GLOBAL_DEFAULT);
  const int pairs = argc > 1 ? std::atoi(argv[1]) : 7;
  testsupport::TempDir scratch;  // this process's own ApplicationDir (its log)
  testpeers::HttpTestServer server;
  server.SetDefaultReply({200, "ID: 1"});
  std::printf("program: %s\n\n", Program().c_str());

  // 998 sent and the one queued make 999, the store's limit.
  const Home big(998), small(9), empty(0);
  const QStringList one = {"SMST", "[SMS:+441234567]", "bench", "message"};
  const auto bigEnv = Environment(server, big, 1), smallEnv = Environment(server, small, 1);
  const bench::Comparison store = bench::Interleave(
      pairs, [&] { return RunMs(big, one, bigEnv, 0); }, [&] { return RunMs(small, one, smallEnv, 0); });
  bench::Print("one message sent by a command-line run", "999 records in the store",
               "10 records in the store", store);
  bench::Goal("999 records within 1.3x of 10", store.Ratio() <= 1.3);

  {
    // Another run holds the sending lock: these runs only queue.
    QLockFile lock(QString::fromStdString(empty.Path() + "Velmira.lock"));
    lock.tryLock(0);
    const auto env = Environment(server, empty, 1);
    const bench::Comparison queueing = bench::Interleave(
        pairs, [&] { return RunMs(empty, {"SMST", ">many", "bench", "message"}, env, 0); },
        [&] { return RunMs(empty, {"SMST", ">one", "bench", "message"}, env, 0); });
    bench::Print("\nqueueing by a later run (another run sends)", "a 900-member list",
                 "a one-member list", queueing);
    bench::Goal("900 members within 3x of one", queueing.Ratio() <= 3.0);
    lock.unlock();
  }

  const auto runEnv = Environment(server, empty, 0);
  size_t sent = 0, connections = 0;
  const bench::Comparison road = bench::Interleave(
      pairs,
      [&] {
        const size_t before = server.ConnectionCount();
        const double ms = RunMs(empty, {"SMST", ">run", "bench", "message"}, runEnv, 0);
        connections = server.ConnectionCount() - before;
        sent = empty.CountIn(msSent);
        return ms;
      },
      [&] { return PlainCurlLoopMs(server); });
  bench::Print("\n" + std::to_string(kRunMessages) +
                   " messages: a command-line run (pauses scaled to nothing) and a plain libcurl loop",
               "command-line run", "plain libcurl loop", road);
  std::printf("  engine overhead per message: %.2f ms (%zu of %d sent in the last run)\n",
              road.Difference() / kRunMessages, sent, kRunMessages);
  std::printf("  connections the last run opened: %zu\n", connections);
  curl_global_cleanup();
  return 0;
}
