#pragma once
// What the inbox and the phone-book synchronisation share for one call: the
// claim on the serial link, interactive or silent mode, the status window's
// marks, the boxes, and the port, which is closed on every way out.
//
// The claim is the lock on the phone's serial port: while a run holds it no
// send of any process goes out through that port (sends through a gateway or
// another port go on). It is taken only once the user has confirmed, and let
// go before the box with the outcome, so no box ever keeps sends waiting.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/phone/status_window.h"

class TSerialCom;
class SerialPortLock;

class PhoneSyncRun {
 public:
  // owner null: silent mode. window may be null (no window to show).
  PhoneSyncRun(TSerialCom& link, StatusWindow* window, void* owner, int channel);
  // Finish().
  ~PhoneSyncRun();
  PhoneSyncRun(const PhoneSyncRun&) = delete;
  PhoneSyncRun& operator=(const PhoneSyncRun&) = delete;

  bool Interactive() const { return owner_ != nullptr; }

  // Interactive: asks whether the phone is ready (OK/Cancel); a cancel is
  // logged and gives false. Silent: true. Asked before the link is claimed.
  bool Confirm();
  // Takes the phone's port (device) for this run: refused (false, with a box
  // or a log line) while this process's port is open, or while any process's
  // Outbox pass sends through that port or a synchronisation reads it. Sends
  // through that port wait for the end of the run.
  bool ClaimLink(const std::string& device);
  // The run is done with the phone: closes the port if this run opened it,
  // ends the claim (sends may go on) and hides the status window.
  void Finish();

  // The port speed: a decimal number, its fraction cut off, 1 to 4000000.
  // False (with a log line and, interactive, a box) for anything else.
  bool ParseSpeed(const std::string& sBaud, int32_t* speed);
  // OpenSerialModem, after the pause the port is still owed by a send
  // (link_spacing.h); the port is closed again when the run ends.
  bool Open(const std::string& device, int32_t speed, const std::string& init);
  void ClosePort();

  void ShowStatus();
  void CloseStatus();
  void Mark();  // interactive only
  // The status window offers Cancel (interactive only); Cancelled tells
  // whether the user pressed it. A run checks it between commands.
  void OfferCancel();
  bool Cancelled() const;
  // Interactive only: a box owned by the caller's window. Every box after
  // the claim is the run's last word, so Finish() comes first.
  void Box(const std::string& text, const std::string& captionKey, unsigned icon);

  TSerialCom& Link() { return link_; }
  int Channel() const { return channel_; }

 private:
  TSerialCom& link_;
  StatusWindow* window_;
  void* owner_;
  int channel_;
  bool opened_ = false;
  bool statusShown_ = false;
  std::unique_ptr<SerialPortLock> claim_;
};
