// The Outbox pass through the real gateway sender and internet link: the
// pauses prescribed between two requests (after a request, after filing)
// come before the next message, none after the last; the run's messages
// share one connection. A fake clock that moves only when a wait sleeps.
#include <gtest/gtest.h>

#include "common/hex_digits.h"
#include "encoding/smart_messaging.h"
#include "engine/link_spacing.h"
#include "engine/queue/queue_request.h"
#include "engine/queue/send_queue.h"
#include "platform/wait.h"
#include "storage/message_store.h"
#include "tests/engine/gateways/gateway_fixture.h"
#include "tools/art/gif_writer.h"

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

// Every gateway layout sends the whole image as the data and the caption as
// the text; a record stored without a caption line still sends its whole bitmap.
TEST_F(GatewayPassTest, APictureGoesWholeWithItsCaptionInEveryLayout) {
  const auto ink = [](int x, int y) { return (x + y) % 3 == 0; };
  dir.Write("pic.gif", art::TwoColourGif(72, 28, ink));
  // OTA bitmap rows: 72 pixels, the leftmost in the high bit, 1 for black.
  std::string bitmap;
  for (int y = 0; y < 28; ++y)
    for (int x = 0; x < 72; x += 8) {
      int octet = 0;
      for (int bit = 0; bit < 8; ++bit) octet = octet << 1 | (ink(x + bit, y) ? 1 : 0);
      bitmap += HexOctet(static_cast<unsigned char>(octet));
    }
  struct Case {
    const char* name;
    std::string keywords;
    bool storeCaption;  // false: a record as stored before the caption was kept
    std::string data, text;
  } cases[] = {
      {"file form", "", true, FileToHex(dir.File("pic.gif")), "Hi there"},
      {"bitmap hex", "HEXIMG", true, bitmap, "Hi there"},
      {"bitmap hex without text", "HEXIMG NOPICMSG", true, bitmap, "<none>"},
      {"bitmap hex stored without a caption line", "HEXIMG", false, bitmap, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string service = "Pic" + std::to_string(n);
    AddService(service, "gw.test", c.keywords);
    SystemConfig.SMSCentral = service;
    MessageLineLayout layout = CurrentMessageLineLayout();
    MessageRecordLines lines = BuildMessageLines(layout, mtPicture, "", dir.File("pic.gif"), "", "Hi there")[0];
    if (!c.storeCaption) lines.pop_back();
    AddMessageToDB("2026010113000" + std::to_string(n++), "[SMS:+44]", lines, mtPicture, "Outbox");
    server.ClearRequests();
    EXPECT_EQ(queue_.SendOutbox().handled, 1) << c.name;
    const auto requests = server.RequestLines();
    ASSERT_EQ(requests.size(), 1u) << c.name;
    EXPECT_EQ(testsupport::QueryValue(requests[0], "data"), c.data) << c.name;
    EXPECT_EQ(testsupport::QueryValue(requests[0], "text"), c.text) << c.name;
  }
}
