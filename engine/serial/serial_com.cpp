/*
 * Carries on a command-and-answer dialogue with a serial device: the transport owns the port, and
 * this class sends text and polls for what comes back. Every poll goes through Pump, which takes
 * the bytes that arrived and passes them through Feed to the line log (session log and trace), the
 * trigger table, the capture buffer and, during ExchangeAnswer, the answer string. Waits go
 * through WaitStep. busy_ and openDepth_ let CloseSerialPort refuse a close that comes from an
 * operation started inside another one's wait. Secrets given to MaskWhileOpen are replaced in
 * every logged or traced text until a close that is not refused.
 */
#include "engine/serial/serial_com.h"

#include <QSerialPortInfo>
#include <algorithm>

#include "common/globals.h"
#include "common/language.h"
#include "common/session_log.h"
#include "common/text_helpers.h"
#include "engine/serial/serial_received.h"
#include "engine/serial/serial_transport.h"
#include "engine/serial/serial_triggers.h"

// A reply the capture may hold comes whole in one take from the port.
static_assert(SerialTransport::kMostHeldBytes >= static_cast<int64_t>(CaptureBuffer::kMostCaptureBytes));
#include "platform/core/busy_scope.h"
#include "platform/core/file_util.h"
#include "platform/wait.h"

// The one shared link; it stays null until something creates it.
TSerialCom* SerialCom = nullptr;

namespace {

constexpr int kExchangePollMs = 100;
constexpr int kDialPollMs = 500;
constexpr int kLoggerPollMs = 500;
constexpr int kFlushPauseMs = 200;
const char kCR = '\r';
// Upper bound on the bytes ExchangeAnswer collects for its `answered` check; bytes past it still
// reach the log, triggers and capture.
constexpr size_t kMostAnswerBytes = 64 * 1024;


}  // namespace

// Each helper is owned for the link's whole life; logChannel only selects where session and debug
// lines go.
TSerialCom::TSerialCom(int logChannel)
    : transport_(std::make_unique<SerialTransport>()),
      triggers_(std::make_unique<TriggerTable>()),
      lineLog_(std::make_unique<ReceivedLineLog>()),
      capture_(std::make_unique<CaptureBuffer>()),
      logChannel_(logChannel) {}

// Closes the transport directly, so no flush, busy check, trace append or secret clearing happens
// here.
TSerialCom::~TSerialCom() { transport_->Close(); }

void TSerialCom::Trace(const std::string& text) const {
  DebugTrace(logChannel_, Masked(text));
}

// Each secret is replaced in the order it was registered, and the result then goes through
// MaskSecrets; for example, secret "1234" turns "AT+PW=1234" into "AT+PW=****".
std::string TSerialCom::Masked(const std::string& text) const {
  std::string masked = text;
  for (const auto& secret : secrets_) masked = ReplaceAll(masked, secret, "****");
  return MaskSecrets(masked);
}

void TSerialCom::MaskWhileOpen(const std::string& secret) {
  // Empty secrets are not kept.
  if (!secret.empty()) secrets_.push_back(secret);
}

bool TSerialCom::IsOpen() const { return transport_->IsOpen(); }

// "Direct to COM3" gives "/dev/ttyS2". "Direct to COM0" and "Direct to COM10" both end in "0" and
// so give an empty path.
std::string TSerialCom::DevicePathOf(const std::string& sDevice) const {
  if (sDevice.find("Direct to COM") != std::string::npos) {
    // Only the last character counts: COM1..COM9.
    const int number = sDevice.empty() ? 0 : TextToInt(sDevice.substr(sDevice.size() - 1));
    return number >= 1 ? "/dev/ttyS" + std::to_string(number - 1) : std::string();
  }
  // A path is taken as it stands, without checking that it exists; the transport's open decides.
  if (!sDevice.empty() && sDevice[0] == '/') return sDevice;
  const auto lines = GetTapiDeviceList();
  // Any other name must equal one of the listed system port locations exactly.
  return std::find(lines.begin(), lines.end(), sDevice) != lines.end() ? sDevice : std::string();
}

bool TSerialCom::OpenSerialPort(const std::string& sDevice, int32_t lBaud,
                                const std::string& cParity, uint8_t DB, uint8_t SB) {
  Trace("bool TSerialCom::OpenSerialPort(String sDevice, long lBaud, String cParity, Byte DB, "
        "Byte SB) " + sDevice);
  if (transport_->IsOpen()) {
    // A second operation (a phone synchronisation during a send) never takes
    // over the port the first one is using.
    SessionLog(logChannel_, "Serial port already in use => " + sDevice);
    return false;
  }
  // A "Direct to COM" name that maps to no path is not rejected here; it falls through and is
  // logged with the "no such port" text below.
  const bool direct = sDevice.find("Direct to COM") != std::string::npos;
  const std::string path = DevicePathOf(sDevice);
  if (path.empty() && !direct) {
    SessionLog(logChannel_, GetMsgText("msgDeviceDoesNotExist") + " => " + sDevice);
    return false;
  }
  SerialSettings settings;
  settings.baud = lBaud;
  settings.parity = ParityCode(cParity);
  settings.dataBits = DB;
  settings.stopBits = SB;
  // The preset text is what gets logged when no path was found, because Open is then never called.
  std::string error = "no such port";
  std::vector<std::string> warnings;
  if (path.empty() || !transport_->Open(path, settings, &error, &warnings)) {
    SessionLog(logChannel_, GetMsgText("msgSerialPortException") + error);
    SessionLog(logChannel_, GetMsgText("msgCanNotInitialiseCommPort"));
    return false;
  }
  for (const auto& warning : warnings)
    SessionLog(logChannel_, "Serial port setting not applied (" + warning + ") => " + sDevice);
  // Recorded so CloseSerialPort can tell a close from this operation apart from one issued deeper
  // inside its waits.
  openDepth_ = platform::WaitDepth();
  // A fresh open starts with no armed triggers and no running capture left from an earlier
  // session.
  triggers_->ClearAll();
  capture_->Stop();
  if (DebugMode) StartTracing();
  return true;
}

bool TSerialCom::OpenSerialPort(const std::string& sDevice, const PortSettings& settings) {
  // A parity of 0 becomes an empty text, which ParityCode maps back to 0. Stop bits 4 (two) open
  // as 2; both 2 (one) and 3 (one and a half) open as 1.
  return OpenSerialPort(sDevice, settings.baud, std::string(settings.parity ? 1 : 0, settings.parity),
                        static_cast<uint8_t>(settings.dataBits), settings.stopBitsTimesTwo == 4 ? 2 : 1);
}

void TSerialCom::CloseSerialPort() {
  Trace("void TSerialCom::CloseSerialPort()");
  // The operation that opened the port closes it at the wait depth it opened
  // it at; a close from deeper down comes from an operation started by an
  // event inside one of its waits.
  if (transport_->IsOpen() && (busy_ > 0 || platform::WaitDepth() > openDepth_)) {
    SessionLog(logChannel_, "Serial port in use by another operation: not closed");
    return;
  }
  // The flush first pumps what has already arrived into the log, then discards the rest and pauses
  // before the port goes.
  if (transport_->IsOpen()) {
    FlushBuffers();
    transport_->Close();
    Trace("CommForm->CommPort->Closed");
    if (DebugMode) AppendTracing();
  }
  // The secrets are forgotten even when the port was not open, but not when the close was refused
  // above.
  secrets_.clear();
}

void TSerialCom::PublicCancelTapiCall() {
  // A Hayes call ends when the port closes; nothing to cancel beforehand.
  Trace("void TSerialCom::PublicCancelTapiCall()");
}

void TSerialCom::FlushBuffers() {
  Trace("void TSerialCom::FlushBuffers()");
  if (!transport_->IsOpen()) return;
  // busy_ is raised for the pause, so a close requested by an event handled during it is refused.
  BusyScope busy(busy_);
  Pump();  // what already arrived still reaches the log
  transport_->Discard();
  WaitMs(kFlushPauseMs);
}

void TSerialCom::SendRaw(const std::string& bytes) {
  // The trace line has its control characters stripped and its secrets masked; the bytes written
  // are unchanged.
  if (tracing_) traceBuffer_ += "> " + Masked(StripControlChars(bytes)) + "\n";
  transport_->Write(bytes);
}

void TSerialCom::SerialSendString(const std::string& text) {
  // An EOT, a frame's STX or the CR of a line never reaches the log as it is.
  Trace("void TSerialCom::SerialSendString(String OutBuffer)) => " + BlankControlChars(text));
  SendRaw(text);
}

// Only CR is appended, without LF.
void TSerialCom::SerialSendLine(const std::string& text) { SerialSendString(text + kCR); }

void TSerialCom::Pump() {
  Feed(transport_->TakeInput());
  if (!transport_->LostReason().empty() && !transport_->IsOpen()) {
    SessionLog(logChannel_, GetMsgText("msgSerialPortException") + transport_->LostReason());
  }
}

// The line log sees the bytes first so they are logged in arrival order. Triggers, capture and the
// answer string get the raw bytes, unmasked.
void TSerialCom::Feed(const std::string& bytes) {
  if (bytes.empty()) return;
  for (const auto& line : lineLog_->Feed(bytes)) {
    const std::string masked = Masked(line.text);
    if (tracing_) traceBuffer_ += "< " + masked + "\n";
    SessionLog(logChannel_, masked);
    if (line.cut)
      SessionLog(logChannel_, "The line above was cut after " + std::to_string(ReceivedLineLog::kMostLineBytes) +
                                  " characters: the device sent more without ending it");
  }
  triggers_->Feed(bytes);
  capture_->Feed(bytes);
  // A peer that never stops talking costs no more than this much.
  if (answerBytes_ && answerBytes_->size() < kMostAnswerBytes)
    answerBytes_->append(bytes, 0, kMostAnswerBytes - answerBytes_->size());
}

void TSerialCom::WaitStep(int pollMs, int64_t deadline) {
  // With a nonzero pause scale this is a plain pause of pollMs, whether or not bytes arrive.
  if (platform::PauseScale() > 0) {
    WaitMs(static_cast<uint32_t>(pollMs));
    return;
  }
  // Pauses scaled to nothing: block on the port instead of spinning, but
  // return as soon as a byte arrives.
  platform::WaitScope scope;
  platform::ProcessPendingEvents();
  const int64_t remaining = deadline - platform::MonotonicMs();
  // The blocking wait is at most 50 ms and never past the deadline; once the deadline has passed
  // it is 0 and returns at once.
  transport_->WaitForInput(static_cast<int>(std::clamp<int64_t>(remaining, 0, 50)));
}

bool TSerialCom::ExchangeString(const std::string& StrToSend, const std::string& StrToRec1,
                                const std::string& StrToRec2, const std::string& StrToRec3,
                                int iTimeOut, const std::string& sPredictedError) {
  Trace("bool TSerialCom::ExchangeString(String StrToSend, String StrToRec1, String StrToRec2, "
        "String StrToRec3, int iTimeOut, String sPredictedError)");
  BusyScope busy(busy_);
  FlushBuffers();
  // Anything that arrived between the flush and arming is fed now, so it cannot fire the triggers
  // added next.
  Pump();  // input from before arming never fires a trigger
  const int rec1 = triggers_->Add(StrToRec1);
  const int rec2 = triggers_->Add(StrToRec2);
  const int rec3 = triggers_->Add(StrToRec3);
  const int error = triggers_->Add("ERROR");
  const int predicted = sPredictedError.empty() ? 0 : triggers_->Add(sPredictedError);
  // A PDU's Ctrl-Z or a frame's STX never reaches the log as it is.
  const std::string summary = " {" + BlankControlChars(StrToSend) + "," + StrToRec1 + "," + StrToRec2 + "," +
                              StrToRec3 + "," + std::to_string(iTimeOut) + "}";
  SessionLog(logChannel_, Masked(GetMsgText("msgSendCommand") + summary));

  platform::ProcessPendingEvents();
  SendRaw(StrToSend + kCR);
  // The time-out counts from after the send, not from the flush.
  const int64_t deadline = platform::MonotonicMs() + iTimeOut;
  bool success = false;
  for (;;) {
    Pump();
    // Expected texts are checked before failures, so an expected text and "ERROR" arriving in the
    // same poll count as success.
    if (triggers_->Fired(rec1) || triggers_->Fired(rec2) || triggers_->Fired(rec3)) {
      success = true;
      break;
    }
    if (triggers_->Fired(error) || triggers_->Fired(predicted) || AppTerminating ||
        !transport_->IsOpen() || platform::MonotonicMs() >= deadline)
      break;
    WaitStep(kExchangePollMs, deadline);
  }
  // One more pause and pump after the loop, so the trailing bytes of the reply reach the log
  // before the triggers are released.
  WaitMs(kExchangePollMs);
  Pump();
  // All five slots are cleared on every exit, so none stays armed into a later exchange.
  for (int slot : {rec1, rec2, rec3, error, predicted}) triggers_->Clear(slot);
  if (!success) SessionLog(logChannel_, Masked(GetMsgText("msgTimeoutError") + summary));
  return success;
}

TSerialCom::AnswerWait TSerialCom::ExchangeAnswer(
    const std::string& StrToSend, const std::function<bool(const std::string& received)>& answered,
    int iTimeOut, int quitWaitMs, const std::function<bool()>& beforeSend) {
  Trace("TSerialCom::AnswerWait TSerialCom::ExchangeAnswer(String StrToSend, int iTimeOut)");
  BusyScope busy(busy_);
  FlushBuffers();
  Pump();  // what arrived before the send is no answer to it
  const std::string summary = " {" + BlankControlChars(StrToSend) + "," + std::to_string(iTimeOut) + "}";
  SessionLog(logChannel_, Masked(GetMsgText("msgSendCommand") + summary));
  std::string received;
  platform::ProcessPendingEvents();
  // Returns before answerBytes_ is set, so nothing is collected and nothing is sent.
  if (beforeSend && !beforeSend()) return AnswerWait::kTerminated;
  // Points at a local string; every path after this one passes through the reset below before
  // returning.
  answerBytes_ = &received;
  SendRaw(StrToSend + kCR);
  const int64_t deadline = platform::MonotonicMs() + iTimeOut;
  AnswerWait outcome = AnswerWait::kTimedOut;
  int64_t quitDeadline = -1;  // set once a quit is seen
  for (;;) {
    Pump();
    // Called after every poll with all the bytes so far, even when nothing new arrived.
    if (answered(received)) {
      outcome = AnswerWait::kAnswered;
      break;
    }
    const int64_t now = platform::MonotonicMs();
    if (AppTerminating) {
      // The quit grace period is fixed the first time the quit is seen. With quitWaitMs 0 it is
      // now, so the wait ends in this same pass.
      if (quitDeadline < 0) quitDeadline = now + std::max(quitWaitMs, 0);
      // If the grace period would run to or past the overall deadline, the time-out decides
      // instead. Example: iTimeOut 5000 and a quit seen at 4000 with quitWaitMs 2000 give 6000, so
      // the result is kTimedOut at 5000.
      if (now >= quitDeadline && quitDeadline < deadline) {
        outcome = AnswerWait::kTerminated;
        break;
      }
    }
    if (!transport_->IsOpen()) {
      outcome = AnswerWait::kPortClosed;
      break;
    }
    if (now >= deadline) break;
    // Each pause is bounded by whichever deadline is nearer.
    WaitStep(kExchangePollMs, quitDeadline >= 0 ? std::min(deadline, quitDeadline) : deadline);
  }
  answerBytes_ = nullptr;
  if (outcome == AnswerWait::kTimedOut)
    SessionLog(logChannel_, Masked(GetMsgText("msgTimeoutError") + summary));
  return outcome;
}

bool TSerialCom::SendATCommand(const std::string& command, uint8_t tries) {
  // A tries value of 0 sends nothing and returns false. Each try waits up to 4 seconds for "OK".
  for (int attempt = 1; attempt <= tries; ++attempt) {
    if (ExchangeString(command, "OK", "", "", 4000, "")) return true;
    if (AppTerminating) break;
  }
  return false;
}

int TSerialCom::SerialDial(const std::string& PhoneNumber, int TimeOut) {
  Trace("int TSerialCom::SerialDial(String PhoneNumber, int TimeOut)");
  BusyScope busy(busy_);
  // There is no flush before dialling; only bytes already arrived are fed, before the triggers
  // exist.
  Pump();
  const int failures[] = {triggers_->Add("ERROR"), triggers_->Add("BUSY"),
                          triggers_->Add("NO ANSWER"), triggers_->Add("NO DIAL"),
                          triggers_->Add("NO CARRIER")};
  const int connect = triggers_->Add("CONNECT");
  SessionLog(logChannel_, Masked(GetMsgText("msgDIAL") + " " + PhoneNumber));
  SendRaw("ATDT" + DeleteChars(PhoneNumber, "-") + kCR);
  // TimeOut is in seconds; the 64-bit product keeps large values from overflowing int.
  const int64_t deadline = platform::MonotonicMs() + static_cast<int64_t>(TimeOut) * 1000;
  int result = 0;
  for (;;) {
    // This loop pauses before its first check, unlike the exchange loops.
    WaitStep(kDialPollMs, deadline);
    Pump();
    // A failure word wins over CONNECT seen in the same poll.
    if (std::any_of(std::begin(failures), std::end(failures),
                    [&](int slot) { return triggers_->Fired(slot); }))
      break;
    if (triggers_->Fired(connect)) {
      result = 1;
      break;
    }
    // These checks come after the reply checks, so a CONNECT in the last poll before the deadline
    // still counts.
    if (AppTerminating || !transport_->IsOpen() || platform::MonotonicMs() >= deadline) break;
  }
  for (int slot : failures) triggers_->Clear(slot);
  triggers_->Clear(connect);
  return result;
}

std::string TSerialCom::GetDataThroughDataLogger(const std::string& sCommand,
                                                 const std::string& /*sStartString*/,
                                                 const std::string& sEndString, int iTimeOut) {
  Trace("String TSerialCom::GetDataThroughDataLogger(String sCommand, String sStartString,"
        "String sEndString, int iTimeOut)");
  BusyScope busy(busy_);
  dataLoggerResult_.clear();
  Pump();  // the capture starts with the first byte after the command
  // The capture starts before the send, so the first reply byte is kept.
  capture_->Start(sEndString);
  SerialSendLine(sCommand);
  const int64_t deadline = platform::MonotonicMs() + static_cast<int64_t>(iTimeOut) * 1000;
  for (;;) {
    WaitStep(kLoggerPollMs, deadline);
    Pump();
    if (capture_->Done()) {
      Trace("void __fastcall TSerialCom::DataLoggerStringPacket(TObject *Sender, AnsiString Data)");
      // The result is one of three things: the bytes up to the end text, "ERROR" for a refusal
      // line, or the complete lines held when the limit was hit.
      dataLoggerResult_ = capture_->Result();
      if (capture_->Cut())
        SessionLog(logChannel_, "The reply to " + Masked(BlankControlChars(sCommand)) + " was cut after " +
                                    std::to_string(CaptureBuffer::kMostCaptureBytes) +
                                    " characters: only its complete lines up to there are read");
      break;
    }
    if (AppTerminating || !transport_->IsOpen()) break;
    if (platform::MonotonicMs() >= deadline) {
      Trace("void __fastcall TSerialCom::DataLoggerTimeout(TObject *Sender)");
      break;
    }
  }
  // Stopped so that later input is not captured.
  capture_->Stop();
  // Covers the time-out, a closed port, a quit, and a cut reply that held no complete line.
  if (dataLoggerResult_.empty()) dataLoggerResult_ = "ERROR";
  return dataLoggerResult_;
}

std::vector<std::string> TSerialCom::GetTapiDeviceList() const {
  std::vector<std::string> names;
  for (const auto& info : QSerialPortInfo::availablePorts())
    names.push_back(info.systemLocation().toLocal8Bit().toStdString());
  // Sorted by path, so the list order does not depend on the order in which the system reports
  // ports.
  std::sort(names.begin(), names.end());
  return names;
}

void TSerialCom::StartTracing() {
  tracing_ = true;
  traceBuffer_.clear();
}

void TSerialCom::AppendTracing() {
  if (!tracing_ || traceBuffer_.empty()) return;
  // The trace holds numbers and texts of messages: private to the user.
  const std::string path = ApplicationDir + "SERIAL.TRC";
  // When the append fails the buffer is kept, and the next close writes it together with the newer
  // lines.
  if (!platform::AppendToFile(path, traceBuffer_)) return;
  traceBuffer_.clear();
}

bool TSerialCom::OpenSerialModem(const std::string& sDevice, int32_t Speed,
                                 const std::string& sInit) {
  Trace("bool TSerialCom::OpenSerialModem(String sDevice, long Speed, String sInit) " + sDevice);
  Trace("xOpenSerialModem() at " + std::to_string(Speed) + " Bds");
  // Modems always open at the given speed with N, 8, 1.
  if (!OpenSerialPort(sDevice, Speed, "N", 8, 1)) return false;
  // One "AT" try; without an answer the port is closed again.
  if (!SendATCommand("AT", 1)) {
    SessionLog(logChannel_, GetMsgText("msgInitError") + GetMsgText("msgInitFailure"));
    CloseSerialPort();
    return false;
  }
  // A bare "AT" (2 characters) is not sent again, and the init command's result does not decide
  // the open.
  if (sInit.size() > 2) SendATCommand(sInit, 1);
  return true;
}
