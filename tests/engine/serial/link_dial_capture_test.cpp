// Hayes dialling, the capture of multi-line replies, and a flooding device.
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "common/language.h"
#include "engine/serial/serial_received.h"
#include "engine/serial/serial_transport.h"
#include "platform/wait.h"
#include "platform/core/text_lines.h"
#include "tests/engine/serial/serial_fixture.h"

using peers::FunctionHandler;
using peers::PeerReply;
using peers::PtySimulator;

class LinkDialCaptureTest : public SerialFixture {};

TEST_F(LinkDialCaptureTest, DialReportsConnectOnlyWithoutAFailureWord) {
  struct Row {
    std::string number;
    std::string answer;
    int result;
    std::string sent;
  };
  const std::vector<Row> rows = {
      {"0800-123-45", "\r\nCONNECT 9600\r\n", 1, "ATDT080012345\r"},
      {"0800 12345", "\r\nBUSY\r\n", 0, "ATDT0800 12345\r"},
      {"0800", "\r\nNO DIALTONE\r\n", 0, "ATDT0800\r"},
      {"0800", "\r\nNO ANSWER\r\n", 0, "ATDT0800\r"},
      {"0800", "\r\nCONNECT\r\nNO CARRIER\r\n", 0, "ATDT0800\r"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.answer);
    const std::string answer = row.answer;
    PtySimulator modem(std::make_shared<FunctionHandler>(
        [answer](const std::string&, PeerReply& reply) { reply.Send(answer); }));
    ASSERT_TRUE(link_->OpenSerialPort(modem.DevicePath(), 9600, "N", 8, 1));
    EXPECT_EQ(link_->SerialDial(row.number, 60), row.result);
    EXPECT_EQ(modem.Received(), row.sent);
    EXPECT_TRUE(Logged(GetMsgText("msgDIAL") + " " + row.number));
    link_->CloseSerialPort();
  }
}

TEST_F(LinkDialCaptureTest, CaptureTakesEchoAndLinesUpToTheEndTextAtALineEnd) {
  const std::string listing =
      "\r\n+CMGL: 1,\"REC READ\",\"+491711234567\"\r\nsee you, ok then\r\n"
      "+CMGL: 2,\"REC READ\",\"+491711234567\"\r\nBooked\r\n\r\nO";
  PtySimulator phone(std::make_shared<FunctionHandler>(
      [&listing](const std::string& line, PeerReply& reply) {
        reply.Send(line);  // echo on
        reply.Send(listing);
        reply.Pause(30);
        reply.Send("K\r\n");
      }));
  ASSERT_TRUE(link_->OpenSerialPort(phone.DevicePath(), 9600, "N", 8, 1));
  EXPECT_EQ(link_->GetDataThroughDataLogger("AT+CMGL=\"ALL\"", "+CMGL", "OK", 300),
            "AT+CMGL=\"ALL\"\r" + listing + "K");
  EXPECT_TRUE(Logged("see you, ok then"));
}

TEST_F(LinkDialCaptureTest, CaptureWithoutItsEndTextGivesError) {
  PtySimulator phone(std::make_shared<FunctionHandler>(
      [](const std::string&, PeerReply& reply) { reply.Send("\r\n+CPBR: 1-250\r\n"); }));
  ASSERT_TRUE(link_->OpenSerialPort(phone.DevicePath(), 9600, "N", 8, 1));
  AppTerminating = true;  // ends the wait at its first poll
  EXPECT_EQ(link_->GetDataThroughDataLogger("AT+CPBR=?", "+CPBR:", "OK", 300), "ERROR");
}

TEST_F(LinkDialCaptureTest, CaptureEndsAtOnceAtARefusalLineButNotAtTheWordInsideALine) {
  struct Row {
    const char* reply;
    const char* captured;
  };
  const Row rows[] = {
      {"\r\nERROR\r\n", "ERROR"},
      {"\r\n+CMS ERROR: 321\r\n", "ERROR"},
      {"\r\n+cme error: 22\r\n", "ERROR"},
      {"\r\n+CPBR: 1,\"123\",129,\"ERROR\"\r\n\r\nOK\r\n",
       "\r\n+CPBR: 1,\"123\",129,\"ERROR\"\r\n\r\nOK"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.reply);
    const std::string reply = row.reply;
    PtySimulator phone(std::make_shared<FunctionHandler>(
        [&reply](const std::string&, PeerReply& answer) { answer.Send(reply); }));
    ASSERT_TRUE(link_->OpenSerialPort(phone.DevicePath(), 9600, "N", 8, 1));
    // Without the refusal rule the capture would wait out its 300 seconds.
    EXPECT_EQ(link_->GetDataThroughDataLogger("AT+CPBR=1,5", "+CPBR", "OK", 300), row.captured);
    link_->CloseSerialPort();
  }
}

// A phone that answers with a line it never ends: the capture stops at its
// limit with the whole lines before it (it would otherwise wait out its time
// and give nothing), and the session log gets the cut line, not all of it,
// with a line saying so. Letters beyond ASCII reach the log as they came.
TEST_F(LinkDialCaptureTest, AnEndlessLineIsCutInTheCaptureAndInTheLog) {
  const std::string endless(2 * CaptureBuffer::kMostCaptureBytes, 'A');
  int commands = 0;
  PtySimulator phone(std::make_shared<FunctionHandler>([&](const std::string&, PeerReply& reply) {
    if (commands++ > 0) {
      reply.Send("\r\nEND\r\n");
      return;
    }
    reply.Send("\r\n+CPBR: 1,\"123\",129,\"\xDCn\xEF" "c\xF6" "d\xE9\"\r\n");
    reply.Send(endless);
  }));
  ASSERT_TRUE(link_->OpenSerialPort(phone.DevicePath(), 9600, "N", 8, 1));
  EXPECT_EQ(link_->GetDataThroughDataLogger("AT+CPBR=1,5", "+CPBR", "OK", 20),
            "\r\n+CPBR: 1,\"123\",129,\"\xDCn\xEF" "c\xF6" "d\xE9\"\r\n");
  // The rest of the line comes before the next answer.
  const std::string next = link_->GetDataThroughDataLogger("AT", "", "END", 20);
  EXPECT_EQ(next.substr(next.size() - 5), "\r\nEND");
  link_->CloseSerialPort();
  // The log restarts at 32 KiB, keeping its previous part.
  const std::string log = appDir_->Read("SESSION.LOG.1") + Log();
  EXPECT_NE(log.find("+CPBR: 1,\"123\",129,\"\xDCn\xEF" "c\xF6" "d\xE9\""), std::string::npos);
  EXPECT_NE(log.find("The reply to AT+CPBR=1,5 was cut after"), std::string::npos);
  EXPECT_NE(log.find("The line above was cut after"), std::string::npos);
  size_t longest = 0;
  for (const auto& line : platform::SplitLines(log)) longest = std::max(longest, line.size());
  EXPECT_LT(longest, ReceivedLineLog::kMostLineBytes + 100);
}

// A device that floods the line while nothing asks for its bytes: the port
// holds no more of them than its limit, however much the device sends; the
// rest waits on the device's side.
TEST(SerialTransportTest, AFloodingDeviceIsHeldToTheLimit) {
  int master = -1, slave = -1;
  char name[128] = {};
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  termios raw{};
  tcgetattr(slave, &raw);
  cfmakeraw(&raw);
  tcsetattr(slave, TCSANOW, &raw);
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  SerialTransport port;
  std::string error;
  ASSERT_TRUE(port.Open(name, SerialSettings{}, &error, nullptr)) << error;
  close(slave);
  // Eight times the limit, without a line end.
  const size_t total = 8 * static_cast<size_t>(SerialTransport::kMostHeldBytes);
  std::atomic<size_t> written{0};
  std::atomic<bool> stop{false};
  std::thread device([&] {
    const std::string chunk(4096, 'A');
    while (!stop && written < total) {
      const ssize_t n = write(master, chunk.data(), std::min(chunk.size(), total - written));
      if (n > 0)
        written += static_cast<size_t>(n);
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  // Events flow (the port reads as it is told bytes wait) until all is sent
  // or the device has been kept waiting a while.
  platform::WaitUntilMs(platform::MonotonicMs() + 3000, [&] { return written >= total; });
  const std::string taken = port.TakeInput();
  stop = true;
  device.join();
  port.Close();
  close(master);
  EXPECT_LE(taken.size(), static_cast<size_t>(SerialTransport::kMostHeldBytes));
  EXPECT_GT(taken.size(), 0u);
}
