// The Outbox pass through the real gateway sender and internet link: the
// pauses prescribed between two requests (after a request, after filing)
// come before the next message, none after the last; the run's messages
// share one connection. A fake clock that moves only when a wait sleeps.
#include <gtest/gtest.h>

#include "engine/link_spacing.h"
#include "engine/queue/send_queue.h"
#include "platform/wait.h"
#include "storage/message_store.h"
#include "tests/engine/gateways/gateway_fixture.h"

class GatewayPassTest : public GatewayFixture {
 protected:
  void SetUp() override {
    AddService("Gate", "gw.test", "");
    SystemConfig.LinkType = ltInternet;
    SystemConfig.SMSCentral = "Gate";
    CommandLineMode = true;
    server.SetDefaultReply({200, "ID: 1"});
    platform::SetClockHooks([this] { return clock_; }, [this](int ms) {
      clock_ += ms;
      slept_ += ms;
    });
    platform::SetPauseScale(1);
  }
  void TearDown() override {
    platform::SetPauseScale(0);
    platform::SetClockHooks(nullptr, nullptr);
    CommandLineMode = false;
  }
  int64_t clock_ = 7000000;
  int64_t slept_ = 0;
  SMSSenderOutbox outbox_{sender};
  SendQueue queue_{outbox_};
};

TEST_F(GatewayPassTest, PausesComeBeforeTheNextMessageAndNoneAfterTheLast) {
  const std::string host = link_spacing::HostKey("gw.test/send.php");
  struct Case {
    int messages;
    int64_t slept;  // 200 ms after a request and 1000 ms after filing, between two messages
  };
  const Case cases[] = {{1, 0}, {3, 2 * 1200}};
  int batch = 0;
  for (const Case& c : cases) {
    clock_ += 60000;  // nothing owed from the case before
    server.ClearRequests();
    const size_t connections = server.ConnectionCount();
    for (int i = 0; i < c.messages; ++i)
      AddMessageToDB("2026010112000" + std::to_string(batch), "[SMS:+4411" + std::to_string(i) + "]",
                     {"hello"}, mtText, "Outbox");
    ++batch;
    slept_ = 0;
    const OutboxPassResult result = queue_.SendOutbox();
    EXPECT_EQ(result.handled, c.messages);
    EXPECT_EQ(server.RequestLines().size(), static_cast<size_t>(c.messages));
    EXPECT_EQ(slept_, c.slept) << c.messages;
    // What the last message leaves is owed to the next run's first request.
    EXPECT_EQ(link_spacing::Remaining(host), 1200) << c.messages;
    EXPECT_LE(server.ConnectionCount() - connections, 1u);
  }
  EXPECT_FALSE(DBAnyMessageInState(msQueued));
  EXPECT_FALSE(DBAnyMessageInState(msSending));
}
