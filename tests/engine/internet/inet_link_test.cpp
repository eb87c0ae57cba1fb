// The internet link's GET against an HTTP server in the test.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "common/globals.h"
#include "common/settings.h"
#include "engine/internet/inet_com.h"
#include "platform/wait.h"
#include "tests/engine/internet/inet_test_util.h"
#include "tests/peers/http_test_server.h"
#include "tests/support/test_support.h"

namespace {

using testpeers::HttpReply;

class InetLinkTest : public testing::Test {
 protected:
  InetLinkTest() { TINETCom::SetConnectTo({server.ConnectToEntry("gw.test", 80)}); }
  ~InetLinkTest() override {
    TINETCom::SetConnectTo({});
    DebugMode = false;
  }
  testsupport::TempDir dir;
  testpeers::HttpTestServer server;
  TINETCom link{0};
};

TEST_F(InetLinkTest, RequestsTheUrlWithSchemeAddedAndLineBreaksRemoved) {
  struct Case {
    std::string url, requestLine;
  } cases[] = {
      {"gw.test/cgi-bin/send.pl?to=1&text=a%20b", "GET /cgi-bin/send.pl?to=1&text=a%20b HTTP/1.1"},
      {"HtTp://gw.test/upper", "GET /upper HTTP/1.1"},
      {"gw.te\r\nst/p?q\n=1", "GET /p?q=1 HTTP/1.1"},
  };
  server.SetDefaultReply({200, "fine"});
  for (const Case& c : cases) {
    server.ClearRequests();
    EXPECT_EQ(link.GetURL(c.url), "fine") << c.url;
    EXPECT_EQ(server.RequestLines(), std::vector<std::string>{c.requestLine}) << c.url;
  }
}

TEST_F(InetLinkTest, OnlyAReplyBelowStatus400DeliversItsBody) {
  struct Case {
    int status;
    std::string body, result, headers;
  } cases[] = {
      {200, "ID: 7\r\nmore", "ID: 7\r\nmore", ""},
      {200, "", "", ""},
      {302, "moved", "moved", "Location: http://gw.test/elsewhere\r\n"},  // not followed
      {401, "please log in", "", ""},
      {404, "missing", "", ""},
      {407, "proxy wants a login", "", ""},
      {500, "broken", "", ""},
  };
  for (const Case& c : cases) {
    server.ClearRequests();
    testpeers::HttpReply reply(c.status, c.body);
    reply.extraHeaders = c.headers;
    server.SetDefaultReply(reply);
    EXPECT_EQ(link.GetURL("gw.test/x"), c.result) << c.status;
    EXPECT_EQ(link.LastHttpStatus(), c.status);
    EXPECT_EQ(server.RequestLines().size(), 1u) << c.status;
  }
  EXPECT_NE(ReadSessionLog().find("GetURL ERROR : HTTP status 404"), std::string::npos);
}

TEST_F(InetLinkTest, ARefusedPortOrASilentServerGivesTheEmptyTextAndALogLine) {
  WriteSetting("InetConnectTimeoutMs", "2000");
  WriteSetting("InetTransferTimeoutMs", "300");
  TINETCom::SetConnectTo({"gw.test:80:127.0.0.1:" + std::to_string(RefusedPort())});
  EXPECT_EQ(link.GetURL("gw.test/refused"), "");
  EXPECT_EQ(link.LastHttpStatus(), 0);

  TINETCom::SetConnectTo({server.ConnectToEntry("gw.test", 80)});
  server.SetDefaultReply({200, "", /*stall=*/true});
  EXPECT_EQ(link.GetURL("gw.test/silent"), "");
  EXPECT_EQ(server.RequestLines().size(), 1u);

  const std::string log = ReadSessionLog();
  size_t errors = 0;
  for (size_t at = log.find("GetURL ERROR : "); at != std::string::npos;
       at = log.find("GetURL ERROR : ", at + 1))
    ++errors;
  EXPECT_EQ(errors, 2u);
  EXPECT_NE(log.find("RequestDone Error = "), std::string::npos);
}

// One handle serves every request of the link: a server that keeps the
// connection sees one for all of them; one that closes it still gets each.
TEST_F(InetLinkTest, ConnectionsAreKeptForTheNextRequestToTheSameHost) {
  server.SetDefaultReply({200, "fine"});
  for (bool keep : {false, true}) {
    server.SetKeepAlive(keep);
    const size_t before = server.ConnectionCount();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(link.GetURL("gw.test/send?n=" + std::to_string(i)), "fine");
    EXPECT_EQ(server.ConnectionCount() - before, keep ? 1u : 3u) << keep;
  }
}

TEST_F(InetLinkTest, ARequestStartedWhileAnotherWaitsGetsAHandleOfItsOwn) {
  WriteSetting("InetTransferTimeoutMs", "500");
  server.SetReply("/slow", {200, "", /*stall=*/true});
  server.SetReply("/quick", {200, "quick"});
  std::string nested;
  QTimer::singleShot(0, [&] { nested = link.GetURL("gw.test/quick"); });
  EXPECT_EQ(link.GetURL("gw.test/slow"), "");
  EXPECT_EQ(nested, "quick");
  EXPECT_EQ(link.GetURL("gw.test/quick"), "quick");  // the shared handle still serves
}

// The pause after a request is owed to the next request to the same host
// (a fake clock: nothing waits for real).
TEST_F(InetLinkTest, ThePauseAfterARequestComesBeforeTheNextToTheSameHost) {
  TINETCom::SetConnectTo({server.ConnectToEntry("gw.test", 80), server.ConnectToEntry("other.test", 80)});
  server.SetDefaultReply({200, "fine"});
  int64_t clock = 5000000, slept = 0;
  platform::SetClockHooks([&] { return clock; }, [&](int ms) {
    clock += ms;
    slept += ms;
  });
  platform::SetPauseScale(1);
  struct Step {
    std::string url;
    int64_t advance;  // clock moved before the request
    int64_t slept;    // what the request waited
  };
  const std::vector<Step> steps = {{"gw.test/a", 0, 0},     {"gw.test/b", 0, 200},
                                   {"other.test/c", 0, 0}, {"gw.test/d", 150, 50},
                                   {"gw.test/e", 500, 0}};
  for (const Step& s : steps) {
    clock += s.advance;
    slept = 0;
    EXPECT_EQ(link.GetURL(s.url), "fine");
    EXPECT_EQ(slept, s.slept) << s.url;
  }
  platform::SetPauseScale(0);
  platform::SetClockHooks(nullptr, nullptr);
}

TEST_F(InetLinkTest, EventsArePumpedInsideAWaitWhileTheRequestRuns) {
  WriteSetting("InetTransferTimeoutMs", "300");
  server.SetDefaultReply({200, "", /*stall=*/true});
  int depthSeen = -1;
  QTimer::singleShot(0, [&] { depthSeen = platform::WaitDepth(); });
  link.GetURL("gw.test/slow");
  EXPECT_GT(depthSeen, 0);  // the event came while the link waited
  EXPECT_EQ(platform::WaitDepth(), 0);
}

// When the event thread answers while it waits: another thread asks it
// again and again (as a screen reader asks through the accessibility bus,
// one question after the other) and notes when each answer came.
class AnswerTimes {
 public:
  using Clock = std::chrono::steady_clock;
  AnswerTimes()
      : asker_([this] {
          while (!stop_) {
            QMetaObject::invokeMethod(&receiver_, [] {}, Qt::BlockingQueuedConnection);
            answered_.push_back(Clock::now());
          }
          done_ = true;
        }) {}
  // Stops asking (the question in flight is answered first); when the
  // answers came, in order.
  std::vector<Clock::time_point> Stop() {
    stop_ = true;
    while (!done_) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    asker_.join();
    return answered_;
  }

 private:
  QObject receiver_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> done_{false};
  std::vector<Clock::time_point> answered_;
  std::thread asker_;
};

TEST_F(InetLinkTest, TheEventThreadAnswersAtOnceWhileARequestOrAPauseWaits) {
  constexpr int kWaitMs = 3000;
  HttpReply slow(200, "ID: 1");
  slow.delayMs = kWaitMs;
  server.SetReply("/slow", slow);
  struct Case {
    const char* what;
    std::function<void()> wait;
  } cases[] = {
      {"a slow gateway request", [&] { EXPECT_EQ(link.GetURL("gw.test/slow"), "ID: 1"); }},
      {"a fixed pause (a serial reply's poll)", [] { WaitMs(kWaitMs); }},
  };
  const double scale = platform::PauseScale();
  platform::SetPauseScale(1);
  for (const Case& c : cases) {
    AnswerTimes answers;
    const auto start = AnswerTimes::Clock::now();
    c.wait();
    const auto end = AnswerTimes::Clock::now();
    const auto answered = answers.Stop();
    // A thread blocked by the wait answers nothing until the wait is over;
    // one whose events flow answers in each half of it, however busy the
    // machine (an answer of a fully loaded machine takes well under a
    // second). How fast answers come is for the benchmarks to measure.
    const auto middle = start + (end - start) / 2;
    auto answeredBetween = [&](AnswerTimes::Clock::time_point from, AnswerTimes::Clock::time_point to) {
      return std::any_of(answered.begin(), answered.end(), [&](auto at) { return at >= from && at < to; });
    };
    EXPECT_TRUE(answeredBetween(start, middle)) << c.what;
    EXPECT_TRUE(answeredBetween(middle, end)) << c.what;
  }
  platform::SetPauseScale(scale);
}

TEST_F(InetLinkTest, TheSecretNeverReachesTheLog) {
  DebugMode = true;
  server.SetDefaultReply({404, "no"});
  const std::string secret = "s3cr%26t";
  link.GetURL("gw.test/p?user=me&password=" + secret, secret);
  const std::string log = ReadSessionLog();
  EXPECT_NE(log.find("GetURL (String sURL) gw.test/p?user=me&password=****"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("s3cr"), std::string::npos);
  EXPECT_NE(log.find("TINETCom::HttpDocBegin(TObject *Sender)"), std::string::npos);
  EXPECT_NE(log.find("TINETCom::HTTPDocRequestDone(TObject *Sender, THttpRequest RqType, WORD Error)"),
            std::string::npos);
  EXPECT_EQ(server.RequestLines().at(0), "GET /p?user=me&password=s3cr%26t HTTP/1.1");
}

TEST_F(InetLinkTest, TheEnvironmentsProxyCarriesTheRequestAndItsPasswordIsMasked) {
  TINETCom::SetConnectTo({});
  const std::string proxy = "http://agent:pr0xy@127.0.0.1:" + std::to_string(server.Port());
  setenv("http_proxy", proxy.c_str(), 1);
  server.SetDefaultReply({200, "via proxy"});
  const std::string body = link.GetURL("gw.test/p?x=1");
  unsetenv("http_proxy");
  EXPECT_EQ(body, "via proxy");
  EXPECT_EQ(server.RequestLines(), std::vector<std::string>{"GET http://gw.test/p?x=1 HTTP/1.1"});
  const std::string log = ReadSessionLog();
  EXPECT_NE(log.find("Using PROXY http://****@127.0.0.1:"), std::string::npos) << log;
  EXPECT_EQ(log.find("pr0xy"), std::string::npos);
}

}  // namespace
