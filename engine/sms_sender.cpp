/*
 * Holds the sender's links, its result and picture-message state, and the hand-over flags shared
 * by every send operation.
 */
#include "engine/sms_sender.h"

#include <random>
#include <stdexcept>

#include "common/globals.h"
#include "common/language.h"
#include "common/session_log.h"
#include "engine/serial/serial_com.h"
#include "platform/wait.h"

TSMSSender* SMSSender = nullptr;

std::string NoAnswerInTimeText() {
  return GetMsgText("msgNoAnswerInTime", "No answer in time \x97 the message may have been sent");
}

TSMSSender::TSMSSender(TSerialCom* serialCom, TINETCom* inetCom, int logChannel)
    : inetCom_(inetCom), serialCom_(serialCom), logChannel_(logChannel) {
  // An unseeded generator: every run starts picture messages with the same
  // concatenation reference, 0 to 98.
  std::minstd_rand generator;
  concatRef_ = static_cast<int32_t>(generator() % 99);
}

TSMSSender::~TSMSSender() {
  // The links are not deleted here; the sender only drops its pointers to them.
  serialCom_ = nullptr;
  inetCom_ = nullptr;
}

TINETCom& TSMSSender::RequiredInternetLink() const {
  if (!inetCom_) throw std::logic_error("the sender has no internet link");
  return *inetCom_;
}

void TSMSSender::BeginSend() {
  handedOver_ = false;
  peerRefused_ = false;
}

void TSMSSender::HandingOver() {
  // The hook runs at most once between two BeginSend calls. Because the flag is set after the
  // hook, a hook that throws leaves the send marked as not handed over.
  if (handedOver_) return;
  if (handOverHook_) handOverHook_();
  handedOver_ = true;
}

void TSMSSender::TerminatePagerService() {
  DebugTrace(logChannel_, "void TSMSSender::TerminatePagerService() ");
  if (serialCom_) serialCom_->SerialSendLine("\x04");
  // The centre connection counts as closed from here, before the pause and the close.
  pagerServiceOpen_ = false;
  WaitMs(500);
  if (serialCom_) serialCom_->CloseSerialPort();
}
