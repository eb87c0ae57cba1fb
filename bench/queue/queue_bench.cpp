// The Outbox pass in this process, each comparison interleaved (A B A B ...):
//  - a pass with nothing queued over a store of 999 sent messages, against
//    the same over 10 (goal: under 5 ms at 999);
//  - the same right after another process rewrote the store (the pass then
//    parses the file afresh), against one plain parse of that file;
//  - queueing one message and a pass that sends it through the loopback test
//    gateway, with 999 records in the store against 10, each trial from the
//    store as built and read afresh as a new run reads it (the engine's part
//    of a command-line run, without the process start);
//  - a pass that sends one queued message through the loopback test gateway
//    with the real pauses, against one plain libcurl request to the same
//    server on a fresh handle, as a run's first request is (goal: within
//    50 ms of it).
//
//   build/bench/queue/queue_bench [PAIRS]
#include <curl/curl.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/support/message_store_fill.h"
#include "bench/support/paired.h"
#include "bench/support/plain_requests.h"
#include "common/globals.h"
#include "engine/internet/inet_com.h"
#include "engine/link_spacing.h"
#include "engine/queue/send_queue.h"
#include "engine/sms_sender.h"
#include "platform/core/file_util.h"
#include "platform/core/profile_file.h"
#include "platform/wait.h"
#include "storage/databases.h"
#include "storage/message_store.h"
#include "tests/peers/http_test_server.h"
#include "tests/support/database_home.h"
#include "tests/support/gateway_service.h"
#include "tests/support/test_support.h"

namespace {

const char* const kHost = "gw.example";

// The program's databases in a folder of their own; Use() makes them the
// ones in force (ApplicationDir and fDB).
class Home {
 public:
  explicit Home(int sent) : dir_(false) {
    Use();
    testsupport::OpenFreshDatabases();
    db_ = fDB;
    DBAddRecord(fDB->DBPagerService, testsupport::LoopbackGatewayService("Bench Gateway", kHost, "bench"));
    bench::FillMessageStore(sent, "20200101", "Message sent => Bench Gateway");
    platform::ReadWholeFile(Store(), bytes_);
  }
  ~Home() {
    Use();
    testsupport::CloseFreshDatabases();
  }
  void Use() const {
    ApplicationDir = dir_.Path();
    fDB = db_;
  }
  std::string Store() const { return dir_.File(kMessagesFile); }
  // The store as built, written anew as another process would (a new signature).
  void Rewrite() const { platform::ReplaceFileAtomically(Store(), bytes_); }
  const std::string& Bytes() const { return bytes_; }

 private:
  testsupport::TempDir dir_;
  TfDB* db_ = nullptr;
  std::string bytes_;
};

// A pass over the home's store with a sender that must not be called.
double EmptyPassMs(const Home& home, SendQueue& queue) {
  home.Use();
  double ms = bench::TimeMs([&] {
    if (queue.SendOutbox().handled != 0) std::fprintf(stderr, "  (the pass handled a record)\n");
  });
  return ms;
}

double PlainRequestMs(const testpeers::HttpTestServer& server) {
  return bench::PlainRequestsMs(server.ConnectToEntry(kHost), 1, [](int) {
    return std::string("http://") + kHost + "/send?user=bench&api=&password=pw&to=%2B441234567&t=1&text=bench%20message";
  });
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int pairs = argc > 1 ? std::atoi(argv[1]) : 21;
  for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
    unsetenv(name);
  curl_global_init(CURL_GLOBAL_DEFAULT);
  testpeers::HttpTestServer server;
  server.SetDefaultReply({200, "ID: 1"});
  TINETCom::SetConnectTo({server.ConnectToEntry(kHost)});
  SystemConfig.LinkType = ltInternet;
  SystemConfig.SMSCentral = "Bench Gateway";
  CommandLineMode = true;  // no boxes, no list reports
  platform::SetPauseScale(1);

  {
    const Home big(999), small(10);
    TSMSSender unused(nullptr, nullptr, 0);
    SMSSenderOutbox sender(unused);
    SendQueue queue(sender);
    EmptyPassMs(big, queue);  // the first look parses each file
    EmptyPassMs(small, queue);
    const bench::Comparison idle = bench::Interleave(
        pairs, [&] { return EmptyPassMs(big, queue); }, [&] { return EmptyPassMs(small, queue); });
    bench::Print("a pass with nothing queued", "999 records in the store", "10 records in the store",
                 idle);
    bench::Goal("under 5 ms at 999 records", idle.a.Median() < 5.0);

    const bench::Comparison fresh = bench::Interleave(
        pairs,
        [&] {
          big.Rewrite();
          return EmptyPassMs(big, queue);
        },
        [&] {
          return bench::TimeMs([&] { platform::ProfileData::Parse(big.Bytes()); });
        });
    bench::Print("\nthe same pass just after another process rewrote the store (999 records)",
                 "pass (reads the file afresh)", "one plain parse of the file", fresh);
  }

  {
    // 998 sent and the one queued make 999, the store's limit.
    const Home big(998), small(9);
    auto queueAndSend = [&](const Home& home) {
      home.Use();
      home.Rewrite();
      platform::RemoveFile(ApplicationDir + link_spacing::kStateFile);
      platform::FlushProfileCache();
      TINETCom link(0);
      TSMSSender real(nullptr, &link, 0);
      SMSSenderOutbox sender(real);
      SendQueue queue(sender);
      int handled = 0;
      const double ms = bench::TimeMs([&] {
        AddMessageToDB("20300101000000", "[SMS:+441234567]", {"bench message"}, mtText, "Outbox");
        handled = queue.SendOutbox().handled;
      });
      if (handled != 1) std::fprintf(stderr, "  (the pass handled %d records)\n", handled);
      return ms;
    };
    const bench::Comparison sizes = bench::Interleave(
        pairs, [&] { return queueAndSend(big); }, [&] { return queueAndSend(small); });
    bench::Print("\none message queued and sent, the store read afresh", "999 records in the store",
                 "10 records in the store", sizes);
    // Stricter than the run as a whole (mainroad_bench): no process start
    // to dilute one parse and three rewrites of the full store.
    bench::Goal("the engine's part: 999 records within 1.3x of 10", sizes.Ratio() <= 1.3);
  }

  {
    const Home home(10);
    home.Use();
    const bench::Comparison send = bench::Interleave(
        pairs,
        [&] {
          // A run's objects, a queued message, and no pause owed by the trial before.
          AddMessageToDB("20300101000000", "[SMS:+441234567]", {"bench message"}, mtText, "Outbox");
          platform::RemoveFile(ApplicationDir + link_spacing::kStateFile);
          TINETCom link(0);
          TSMSSender real(nullptr, &link, 0);
          SMSSenderOutbox sender(real);
          SendQueue queue(sender);
          return bench::TimeMs([&] {
            if (queue.SendOutbox().handled != 1) std::fprintf(stderr, "  (nothing was sent)\n");
          });
        },
        [&] { return PlainRequestMs(server); });
    bench::Print("\none message through the gateway, with the prescribed pauses",
                 "pass sending one message", "the plain request alone", send);
    bench::Goal("within 50 ms of the request's own time", send.Difference() < 50.0);
  }
  curl_global_cleanup();
  return 0;
}
