// The dialogue of the serial link against a scripted device: exchanges,
// AT commands, opening and closing.
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <functional>

#include "common/language.h"
#include "platform/wait.h"
#include "tests/engine/serial/serial_fixture.h"

using peers::FunctionHandler;
using peers::PeerReply;
using peers::PtySimulator;

namespace {

using Script = FunctionHandler::Script;

// Builds a script that sends the same text whatever line the device receives.
Script Answer(const std::string& text) {
  return [text](const std::string&, PeerReply& reply) { reply.Send(text); };
}

// Searching resumes one byte after each hit, so overlapping hits count: "aaa" holds "aa" twice.
int Count(const std::string& text, const std::string& needle) {
  int count = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
    ++count;
  return count;
}

}  // namespace

class LinkExchangeTest : public SerialFixture {
 protected:
  // Opens the link at 9600 baud, 8N1. EXPECT rather than ASSERT lets the test carry on and print
  // the log on failure. The returned pointer owns the device, so the caller must keep it for as
  // long as the port is used.
  std::unique_ptr<PtySimulator> StartDevice(Script script) {
    auto device = std::make_unique<PtySimulator>(std::make_shared<FunctionHandler>(script));
    EXPECT_TRUE(link_->OpenSerialPort(device->DevicePath(), 9600, "N", 8, 1)) << Log();
    return device;
  }
};

// The rows show the decision rules. The expected text matches anywhere and in any case: "my Book"
// holds "ok". ERROR, +CMS ERROR, the predicted text, termination and silence each fail the
// exchange. When ERROR and OK arrive in one poll, the expected text wins.
TEST_F(LinkExchangeTest, ExchangeEndsOnTheFirstTextThatDecides) {
  struct Row {
    const char* name;
    Script device;
    std::string expected;
    std::string predicted;
    std::string staleInput;  // sent by the device before the command
    // Value given to the global AppTerminating just before the exchange.
    bool terminating;
    bool result;
  };
  const std::vector<Row> rows = {
      {"OK", Answer("\r\nOK\r\n"), "OK", "", "", false, true},
      {"ERROR", Answer("\r\nERROR\r\n"), "OK", "", "", false, false},
      {"message-service error", Answer("\r\n+CMS ERROR: 500\r\n"), "OK", "", "", false, false},
      {"predicted error", Answer("\r\n/N/\r\n"), "/A/", "/N/", "", false, false},
      {"expected text inside a word, any case", Answer("\r\nmy Book\r\n"), "OK", "", "", false,
       true},
      {"expected text and ERROR in one poll", Answer("\r\nERROR\r\nOK\r\n"), "OK", "", "", false,
       true},
      {"expected text split over two writes",
       [](const std::string&, PeerReply& reply) {
         reply.Send("\r\nO");
         reply.Pause(40);
         reply.Send("K\r\n");
       },
       "OK", "", "", false, true},
      {"stale input never fires", Answer("\r\nERROR\r\n"), "OK", "", "\r\nOK\r\n", false, false},
      {"AppTerminating", Answer(""), "OK", "", "", true, false},
      {"empty expected texts only fail", Answer("\r\nERROR\r\n"), "", "", "", false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto device = StartDevice(row.device);
    // The stale reply must be readable before the command goes out. Since that row expects false,
    // input waiting before the send is shown not to decide the exchange.
    if (!row.staleInput.empty()) {
      device->Send(row.staleInput);
      ASSERT_TRUE(device->WaitUntilLinkCanRead(2000));
    }
    AppTerminating = row.terminating;
    EXPECT_EQ(link_->ExchangeString("AT", row.expected, "", "", 4000, row.predicted), row.result);
    // Reset at once so later rows and tests do not start out terminating.
    AppTerminating = false;
    // Waits for the command to arrive, since an exchange ended early by termination may return
    // before the device has it.
    EXPECT_TRUE(device->WaitForReceived("AT\r", 2000));
    EXPECT_EQ(device->Received(), "AT\r");
    // Log entries summarise the call as " {command,expected,,,timeout}".
    const std::string summary = " {AT," + row.expected + ",,,4000}";
    EXPECT_TRUE(Logged(GetMsgText("msgSendCommand") + summary));
    // The timeout message is logged exactly when the exchange fails, including on ERROR replies.
    EXPECT_EQ(Logged(GetMsgText("msgTimeoutError") + summary), !row.result);
    link_->CloseSerialPort();
    // Deleting the session log after each row makes the next row's Logged checks see only its own
    // entries.
    std::remove(appDir_->File("SESSION.LOG").c_str());
  }
}

TEST_F(LinkExchangeTest, SilentDeviceFailsAfterTheTimeOut) {
  auto device = StartDevice(Answer(""));
  EXPECT_FALSE(link_->ExchangeString("AT", "OK", "", "", 4000, ""));
  EXPECT_TRUE(Logged(GetMsgText("msgTimeoutError") + " {AT,OK,,,4000}"));
}

// A hang-up ends the exchange long before its 30000 ms and leaves the port closed.
TEST_F(LinkExchangeTest, DeviceThatVanishesEndsTheExchangeAndClosesThePort) {
  auto device = StartDevice([](const std::string&, PeerReply& reply) { reply.HangUp(); });
  EXPECT_FALSE(link_->ExchangeString("AT", "OK", "", "", 30000, ""));
  EXPECT_FALSE(link_->IsOpen());
  link_->CloseSerialPort();  // harmless after the port closed itself
}

TEST_F(LinkExchangeTest, SecretsAreMaskedInLogAndTrace) {
  DebugMode = true;
  // The device echoes what it gets, as a centre that repeats a login would.
  auto device = StartDevice([](const std::string& line, PeerReply& reply) {
    // Every line is echoed back, and only lines starting with LOGIN also get OK.
    reply.Send(line + "\n" + (line.find("LOGIN") == 0 ? "OK\r\n" : ""));
  });
  // The secret is shown as "****" in the session log and the trace file while the port stays open.
  link_->MaskWhileOpen("s3cret");
  EXPECT_TRUE(link_->ExchangeString("LOGIN s3cret", "OK", "", "", 4000, ""));
  link_->SerialSendLine("AGAIN s3cret");
  ASSERT_TRUE(device->WaitForReceived("AGAIN s3cret\r", 2000));
  EXPECT_NE(link_->GetDataThroughDataLogger("LOGIN s3cret", "", "OK", 5).find("s3cret"),
            std::string::npos);  // the caller gets the bytes as they came
  link_->CloseSerialPort();
  const std::string log = Log();
  EXPECT_EQ(log.find("s3cret"), std::string::npos) << log;
  EXPECT_GE(Count(log, "LOGIN ****"), 3);  // command line, echoes
  EXPECT_NE(log.find("AGAIN ****"), std::string::npos);
  // With DebugMode on, each called method writes its signature line to the log, and masking
  // applies to the values written after it.
  EXPECT_NE(log.find("bool TSerialCom::ExchangeString(String StrToSend,"), std::string::npos);
  EXPECT_NE(log.find("void TSerialCom::SerialSendString(String OutBuffer)) => AGAIN ****"),
            std::string::npos);
  for (const std::string& signature :
       {"bool TSerialCom::OpenSerialPort(String sDevice, long lBaud, String cParity, Byte DB, "
        "Byte SB) " + device->DevicePath(),
        std::string("void TSerialCom::FlushBuffers()"),
        std::string("String TSerialCom::GetDataThroughDataLogger(String sCommand, String "
                    "sStartString,String sEndString, int iTimeOut)"),
        std::string("void __fastcall TSerialCom::DataLoggerStringPacket(TObject *Sender, "
                    "AnsiString Data)"),
        std::string("void TSerialCom::CloseSerialPort()"),
        std::string("CommForm->CommPort->Closed")})
    EXPECT_NE(log.find(signature), std::string::npos) << signature;
  // The trace file is masked as well as the session log.
  const std::string trace = appDir_->Read("SERIAL.TRC");
  EXPECT_NE(trace.find("LOGIN ****"), std::string::npos);
  EXPECT_EQ(trace.find("s3cret"), std::string::npos) << trace;
}

TEST_F(LinkExchangeTest, SendATCommandRetriesUntilOkOrTermination) {
  std::atomic<int> answered{0};
  auto device = StartDevice([&answered](const std::string&, PeerReply& reply) {
    // The device answers ERROR twice and then OK, so three tries are needed to succeed.
    reply.Send(++answered < 3 ? "\r\nERROR\r\n" : "\r\nOK\r\n");
  });
  EXPECT_TRUE(link_->SendATCommand("AT", 3));
  EXPECT_EQ(device->Received(), "AT\rAT\rAT\r");

  // The counter is reset so the next command would get ERROR again.
  answered = 0;
  device->ClearReceived();
  // With termination set, only one try is sent and the call fails.
  AppTerminating = true;
  EXPECT_FALSE(link_->SendATCommand("AT", 3));
  EXPECT_TRUE(device->WaitForReceived("AT\r", 2000));
  EXPECT_EQ(device->Received(), "AT\r");
  AppTerminating = false;
  // Zero tries send nothing and fail.
  EXPECT_FALSE(link_->SendATCommand("AT", 0));
}

TEST_F(LinkExchangeTest, OpenRefusesUnknownDevicesAndASecondOpen) {
  // "(None)" and names that map to no device are refused before any open attempt. A path that does
  // not exist fails at open, with a different message.
  for (const std::string name : {"(None)", "Modem on nowhere"}) {
    EXPECT_FALSE(link_->OpenSerialPort(name, 9600, "N", 8, 1));
    EXPECT_TRUE(Logged(GetMsgText("msgDeviceDoesNotExist") + " => " + name));
  }
  EXPECT_FALSE(link_->OpenSerialPort("/dev/velmira-no-such-device", 9600, "N", 8, 1));
  EXPECT_TRUE(Logged(GetMsgText("msgCanNotInitialiseCommPort")));
  EXPECT_FALSE(link_->IsOpen());

  auto device = StartDevice(Answer("\r\nOK\r\n"));
  // A second open is refused while the first stays usable, as the exchange after it shows.
  EXPECT_FALSE(link_->OpenSerialPort(device->DevicePath(), 9600, "N", 8, 1));
  EXPECT_TRUE(Logged("Serial port already in use"));
  EXPECT_TRUE(link_->ExchangeString("AT", "OK", "", "", 4000, ""));
}

TEST_F(LinkExchangeTest, RefusedSettingsOfAPseudoTerminalAreOnlyWarnings) {
  PtySimulator device(std::make_shared<FunctionHandler>(Answer("\r\nOK\r\n")));
  // A pseudo-terminal refuses even parity and 7 data bits; both are only logged, and the port
  // still opens.
  EXPECT_TRUE(link_->OpenSerialPort(device.DevicePath(), 2400, "E", 7, 2));
  EXPECT_TRUE(Logged("Serial port setting not applied (parity")) << Log();
  EXPECT_TRUE(Logged("Serial port setting not applied (data bits"));
  EXPECT_TRUE(link_->ExchangeString("AT", "OK", "", "", 4000, ""));
}

TEST_F(LinkExchangeTest, AnotherOperationStartedDuringAWaitCannotClosePort) {
  auto device = StartDevice([](const std::string&, PeerReply& reply) {
    reply.Pause(50);
    reply.Send("\r\nOK\r\n");
  });
  // Starting at true means the check below fails if the timer never fires during the wait.
  bool reopened = true;
  // A zero-delay timer fires from the event loop while ExchangeString waits. Its open attempt must
  // fail, and its close must not close the port in use.
  QTimer::singleShot(0, [&] {
    // A phone synchronisation started from the window while the send waits.
    reopened = link_->OpenSerialPort(device->DevicePath(), 9600, "N", 8, 1);
    link_->CloseSerialPort();
  });
  EXPECT_TRUE(link_->ExchangeString("AT", "OK", "", "", 4000, ""));
  EXPECT_FALSE(reopened);
  EXPECT_TRUE(link_->IsOpen());
  link_->CloseSerialPort();
  EXPECT_FALSE(link_->IsOpen());
}

TEST_F(LinkExchangeTest, OpenSerialModemChecksThatTheDeviceAnswers) {
  {
    PtySimulator mute(std::make_shared<FunctionHandler>(Answer("\r\nERROR\r\n")));
    EXPECT_FALSE(link_->OpenSerialModem(mute.DevicePath(), 19200, "ATZ"));
    EXPECT_FALSE(link_->IsOpen());
    EXPECT_TRUE(Logged(GetMsgText("msgInitError") + GetMsgText("msgInitFailure")));
  }
  PtySimulator phone(std::make_shared<FunctionHandler>(Answer("\r\nOK\r\n")));
  DebugMode = true;
  EXPECT_TRUE(link_->OpenSerialModem(phone.DevicePath(), 19200, "AT&F"));
  EXPECT_TRUE(link_->IsOpen());
  // A plain "AT" goes before the init string.
  EXPECT_EQ(phone.Received(), "AT\rAT&F\r");
  EXPECT_TRUE(Logged("bool TSerialCom::OpenSerialModem(String sDevice, long Speed, String sInit) " +
                     phone.DevicePath()));
  EXPECT_TRUE(Logged("xOpenSerialModem() at 19200 Bds"));
}

TEST_F(LinkExchangeTest, DeviceNamesMapToDevicePaths) {
  EXPECT_EQ(link_->DevicePathOf("Direct to COM1"), "/dev/ttyS0");
  EXPECT_EQ(link_->DevicePathOf("Direct to COM8"), "/dev/ttyS7");
  // "Direct to COMn" maps to /dev/ttyS(n-1) from the last character, so COM10 reads '0' and gives
  // no path. Other paths pass through unchanged.
  EXPECT_EQ(link_->DevicePathOf("Direct to COM10"), "");  // only the last character counts
  EXPECT_EQ(link_->DevicePathOf("/dev/ttyUSB0"), "/dev/ttyUSB0");
  EXPECT_EQ(link_->DevicePathOf("(None)"), "");
  for (const auto& line : link_->GetTapiDeviceList()) EXPECT_EQ(link_->DevicePathOf(line), line);
}

TEST_F(LinkExchangeTest, PollingWithPausesSeesRepliesThroughTheEventLoop) {
  // The product polls in steps of pauses (here shortened) while events bring
  // the bytes in; the other tests wait on the port directly.
  struct ScaleBack {
    // Restores the pause scale on exit, even after a failed assertion.
    ~ScaleBack() { platform::SetPauseScale(0); }
  } scaleBack;
  // Pauses run at 2% of their length so polling steps stay short.
  platform::SetPauseScale(0.02);
  auto device = StartDevice([](const std::string& line, PeerReply& reply) {
    reply.Pause(10);
    // Dial commands get CONNECT and all others get OK.
    reply.Send(line.rfind("ATD", 0) == 0 ? "\r\nCONNECT\r\n" : "\r\nOK\r\n");
  });
  EXPECT_TRUE(link_->ExchangeString("AT", "OK", "", "", 4000, ""));
  EXPECT_EQ(link_->SerialDial("0800", 60), 1);
  // With an empty start text the capture is the reply up to its end text, without the final line
  // end.
  EXPECT_EQ(link_->GetDataThroughDataLogger("AT+CPBS?", "", "OK", 10), "\r\nOK");
}

TEST_F(LinkExchangeTest, OperationStartedInAnyWaitCannotCloseThePort) {
  auto device = StartDevice([](const std::string&, PeerReply& reply) { reply.Send("\r\nOK\r\n"); });
  // The timer fires inside a wait outside the link, yet its close still must leave the port open.
  QTimer::singleShot(0, [&] {
    EXPECT_FALSE(link_->OpenSerialPort(device->DevicePath(), 9600, "N", 8, 1));
    link_->CloseSerialPort();
  });
  WaitMs(10);  // a wait of the sender outside the link (an upload, a pause)
  EXPECT_TRUE(link_->IsOpen());
  EXPECT_TRUE(link_->ExchangeString("AT", "OK", "", "", 4000, ""));
}
