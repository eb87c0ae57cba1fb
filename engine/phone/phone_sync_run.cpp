#include "engine/phone/phone_sync_run.h"

#include <cmath>
#include <cstdlib>

#include "common/globals.h"
#include "common/language.h"
#include "common/session_log.h"
#include "common/text_helpers.h"
#include "engine/link_spacing.h"
#include "engine/queue/pass_lock.h"
#include "engine/serial/serial_com.h"
#include "platform/ui_services.h"

namespace {
constexpr double kHighestSpeed = 4.0e6;
}

PhoneSyncRun::PhoneSyncRun(TSerialCom& link, StatusWindow* window, void* owner, int channel)
    : link_(link), window_(window), owner_(owner), channel_(channel) {}

PhoneSyncRun::~PhoneSyncRun() { Finish(); }

void PhoneSyncRun::Finish() {
  ClosePort();
  claim_.reset();
  CloseStatus();
}

bool PhoneSyncRun::ClaimLink(const std::string& device) {
  // Only a send through this port keeps the phone from being read: every
  // pass that sends through a serial port holds that port's lock while it
  // runs, and waits while this run holds it. A pass through a gateway never
  // touches the port and goes on meanwhile.
  auto claim = std::make_unique<SerialPortLock>(ApplicationDir, device);
  if (!link_.IsOpen() && claim->Held()) {
    claim_ = std::move(claim);
    return true;
  }
  const std::string text = claim->Unusable() ? claim->Error() : GetMsgText("msgSerialLinkBusy");
  Box(text, "msgError", platform::kBoxOk | platform::kBoxIconWarning);
  SessionLog(channel_, text);
  return false;
}

bool PhoneSyncRun::Confirm() {
  if (!Interactive()) return true;
  const int answer = platform::Ui().MessageBox(owner_, GetMsgText("msgConfirm"), GetMsgText("msgPleaseMakeSure"),
                                               platform::kBoxOkCancel | platform::kBoxIconInformation, 0);
  if (answer == platform::kIdOk) return true;
  SessionLog(channel_, GetMsgText("msgActionCanceled"));
  return false;
}

bool PhoneSyncRun::ParseSpeed(const std::string& sBaud, int32_t* speed) {
  if (IsFloatText(sBaud)) {
    const double value = std::trunc(std::strtod(sBaud.c_str(), nullptr));
    if (value >= 1 && value <= kHighestSpeed) {
      *speed = static_cast<int32_t>(value);
      return true;
    }
  }
  const std::string text = GetMsgText("msgBadPortSpeed") + " => " + BlankControlChars(sBaud);
  Box(text, "msgError", platform::kBoxOk | platform::kBoxIconWarning);
  SessionLog(channel_, text);
  return false;
}

bool PhoneSyncRun::Open(const std::string& device, int32_t speed, const std::string& init) {
  // A message sent just before leaves the port its pause (a send no longer
  // waits it out): the phone gets it before this run talks to it.
  link_spacing::WaitForTurn(link_spacing::PortKey(device));
  opened_ = link_.OpenSerialModem(device, speed, init);
  return opened_;
}

void PhoneSyncRun::ClosePort() {
  if (!opened_) return;
  link_.CloseSerialPort();
  opened_ = false;
}

void PhoneSyncRun::ShowStatus() {
  if (!Interactive() || !window_) return;
  window_->Show();
  statusShown_ = true;
}

void PhoneSyncRun::CloseStatus() {
  if (!statusShown_) return;
  window_->Close();
  statusShown_ = false;
}

void PhoneSyncRun::Mark() {
  if (statusShown_) window_->Mark();
}

void PhoneSyncRun::OfferCancel() {
  if (statusShown_) window_->OfferCancel();
}

bool PhoneSyncRun::Cancelled() const { return statusShown_ && window_->CancelPressed(); }

void PhoneSyncRun::Box(const std::string& text, const std::string& captionKey, unsigned icon) {
  if (!Interactive()) return;
  Finish();
  platform::Ui().MessageBox(owner_, GetMsgText(captionKey), text, icon, 0);
}
