#pragma once
// The serial link: the one layer between the engine and a GSM phone, GSM
// modem or dial-up modem. It is split in two:
//   - the transport (engine/serial_transport.h) owns the port and moves bytes;
//   - the dialogue (this class) sends a command and waits for one of the
//     expected texts, dials, captures a multi-line reply and logs every line
//     received.
// Every sender and phone synchronisation talks to a device through the
// dialogue only. Everything runs on the GUI thread; every wait processes
// pending events.
//
// Device names: "Direct to COMn" opens /dev/ttyS(n-1) (only the last
// character counts); a name starting with "/" opens that device path; any
// other name must be one of GetTapiDeviceList() ("(None)" never is).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/serial/port_settings.h"

class SerialTransport;
class TriggerTable;
class ReceivedLineLog;
class CaptureBuffer;

class TSerialCom {
 public:
  explicit TSerialCom(int logChannel);
  ~TSerialCom();
  TSerialCom(const TSerialCom&) = delete;
  TSerialCom& operator=(const TSerialCom&) = delete;

  // Opens the device. cParity is "N", "E", "O", "M" or "S" (compared
  // exactly; anything else leaves the parity as it is). Settings the device
  // refuses (a pseudo-terminal refuses parity, 7 data bits, modem lines) are
  // logged as warnings; false only when the device cannot be opened, or while
  // the port is already open (a second operation never takes over a port).
  bool OpenSerialPort(const std::string& sDevice, int32_t lBaud, const std::string& cParity,
                      uint8_t DB, uint8_t SB);
  // The same with a line's settings as ParsePortSettings reads them.
  bool OpenSerialPort(const std::string& sDevice, const PortSettings& settings);
  // Harmless when the port is not open. Forgets the texts to mask. Refused
  // while an operation of the link waits, or from deeper inside waits than
  // the open came from: events handled in a wait may start another
  // operation, which must not close the first one's port.
  void CloseSerialPort();
  bool IsOpen() const;
  // Kept for the callers of the dial-up path; a Hayes call ends by closing.
  void PublicCancelTapiCall();
  // Discards pending input (what was written still goes out), then pauses
  // 200 ms.
  void FlushBuffers();

  // Sends the text as it is / followed by CR.
  void SerialSendString(const std::string& text);
  void SerialSendLine(const std::string& text);

  // Until CloseSerialPort, every occurrence of secret in a logged or traced
  // line (commands sent, lines received, captures) is written as "****".
  // Senders pass their centre password here right after opening.
  void MaskWhileOpen(const std::string& secret);

  // Flushes, arms the expected texts (an empty one never matches), "ERROR"
  // and sPredictedError (when not empty), sends StrToSend + CR and polls every
  // 100 ms for up to iTimeOut ms. True when an expected text arrived; "ERROR",
  // the predicted error, AppTerminating, a closed port or the time-out fail.
  bool ExchangeString(const std::string& StrToSend, const std::string& StrToRec1,
                      const std::string& StrToRec2, const std::string& StrToRec3, int iTimeOut,
                      const std::string& sPredictedError);
  // How a wait for a peer's answer ended.
  enum class AnswerWait { kAnswered, kTimedOut, kTerminated, kPortClosed };
  // Flushes, sends StrToSend + CR, and hands every byte received from then
  // on, as it came, to `answered` after each poll until it returns true or
  // iTimeOut ms pass. The protocol judges the bytes itself: no trigger text
  // ends this wait. Only a real time-out is logged as one.
  // A quit (AppTerminating) ends the wait at once, unless quitWaitMs is
  // above 0: then the answer to something already handed over is still
  // awaited, up to quitWaitMs after the quit was seen (never beyond
  // iTimeOut), and kTerminated comes only when that runs out.
  // beforeSend, when given, runs at the last moment before the bytes leave
  // (after the flush and the pending events); false sends nothing and
  // returns kTerminated.
  AnswerWait ExchangeAnswer(const std::string& StrToSend,
                            const std::function<bool(const std::string& received)>& answered,
                            int iTimeOut, int quitWaitMs = 0,
                            const std::function<bool()>& beforeSend = {});
  // ExchangeString(command, "OK", "", "", 4000, "") up to `tries` times.
  bool SendATCommand(const std::string& command, uint8_t tries);
  // Hayes dial "ATDT" + number without dashes; 1 on CONNECT, 0 on ERROR,
  // BUSY, NO ANSWER, NO DIAL(TONE), NO CARRIER, AppTerminating or time-out.
  int SerialDial(const std::string& PhoneNumber, int TimeOut);
  // Sends sCommand + CR and captures everything received from then on up to
  // and including sEndString found at the end of a received line; waits up to
  // iTimeOut seconds. "ERROR" when nothing was captured, or at once when the
  // device answers with a refusal line ("ERROR", "+CMS ERROR: n", "+CME
  // ERROR: n"). sStartString is not used.
  std::string GetDataThroughDataLogger(const std::string& sCommand,
                                       const std::string& sStartString,
                                       const std::string& sEndString, int iTimeOut);

  // The serial ports the system knows (USB modems and phones among them),
  // each named by its device path.
  std::vector<std::string> GetTapiDeviceList() const;

  // Under DebugMode: record the bytes sent and received (masked) and append
  // them to "SERIAL.TRC" in ApplicationDir after each close.
  void StartTracing();
  void AppendTracing();

  // Opens the device at Speed,N,8,1 and checks that it answers "AT"; sends
  // sInit (when longer than 2 characters) with one try, ignoring its result.
  bool OpenSerialModem(const std::string& sDevice, int32_t Speed, const std::string& sInit);

  // The device path a name stands for; empty when it names no device.
  std::string DevicePathOf(const std::string& sDevice) const;

  int Channel() const { return logChannel_; }

 private:
  void Pump();                                  // reads what arrived and feeds it on
  void Feed(const std::string& bytes);          // line log, triggers, capture, trace
  void WaitStep(int pollMs, int64_t deadline);  // one polling pause
  void Trace(const std::string& text) const;    // DebugMode signature lines
  std::string Masked(const std::string& text) const;
  void SendRaw(const std::string& bytes);

  std::unique_ptr<SerialTransport> transport_;
  std::unique_ptr<TriggerTable> triggers_;
  std::unique_ptr<ReceivedLineLog> lineLog_;
  std::unique_ptr<CaptureBuffer> capture_;
  std::vector<std::string> secrets_;
  bool tracing_ = false;
  std::string traceBuffer_;
  std::string dataLoggerResult_;
  std::string* answerBytes_ = nullptr;  // collects the received bytes during ExchangeAnswer
  int busy_ = 0;       // > 0 while an operation of the link waits
  int openDepth_ = 0;  // the wait depth the port was opened at
  int logChannel_ = 0;
};

extern TSerialCom* SerialCom;
