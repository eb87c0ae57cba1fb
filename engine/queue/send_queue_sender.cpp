/*
 * Implements SMSSenderOutbox by forwarding every member of the sender interface to the TSMSSender
 * it holds by reference. The receipt text, part index, concatenation reference and hand-over marks
 * are read from and written to that object, so their values live there and not here. Each of the
 * four send operations calls the matching SendAlphaNumPagerMsg method with its arguments in the
 * same order and returns that method's result unchanged; nothing is checked or kept on the way.
 */
#include "engine/queue/send_queue_sender.h"

#include "engine/sms_sender.h"

// Reads and writes go straight to the TSMSSender, so a value set here is the one any other user of
// that same sender object sees.
std::string SMSSenderOutbox::GetPagerReceipt() { return sender_.GetPagerReceipt(); }
void SMSSenderOutbox::SetPagerReceipt(const std::string& text) { sender_.SetPagerReceipt(text); }
int32_t SMSSenderOutbox::GetPartIndex() { return sender_.GetPartIndex(); }
void SMSSenderOutbox::SetPartIndex(int32_t index) { sender_.SetPartIndex(index); }
int32_t SMSSenderOutbox::GetConcatRef() { return sender_.GetConcatRef(); }
void SMSSenderOutbox::SetConcatRef(int32_t ref) { sender_.SetConcatRef(ref); }
void SMSSenderOutbox::BeginSend() { sender_.BeginSend(); }
// The hook is moved into the sender's call; this object keeps no copy of it.
void SMSSenderOutbox::SetHandOverHook(std::function<void()> hook) {
  sender_.SetHandOverHook(std::move(hook));
}
// These replace the interface's defaults, which always report false, with the sender's own
// answers.
bool SMSSenderOutbox::HandedOver() { return sender_.HandedOver(); }
bool SMSSenderOutbox::PeerRefused() { return sender_.PeerRefused(); }

// All thirteen arguments pass through in the declared order, the sender ID flag last.
bool SMSSenderOutbox::SendINET(const std::string& sServiceName, const std::string& sSMSNumber,
                               const std::string& sMessage, const std::string& sUserID,
                               const std::string& sAPI_ID, const std::string& sPassword,
                               const std::string& sHost1, const std::string& Param2,
                               const std::string& Param3, const std::string& sSenderID,
                               const std::string& sPictureMessage, int32_t mType,
                               bool bSendSenderID) {
  return sender_.SendAlphaNumPagerMsgINET(sServiceName, sSMSNumber, sMessage, sUserID, sAPI_ID,
                                          sPassword, sHost1, Param2, Param3, sSenderID,
                                          sPictureMessage, mType, bSendSenderID);
}

// Unlike the INET and UCP forms, this call carries no message type, no sender ID and no picture
// text.
bool SMSSenderOutbox::SendXIO(const std::string& sDevice, int32_t UseModem,
                              const std::string& sServiceName, const std::string& sServiceNumber,
                              const std::string& sPassword, const std::string& sSMSNumber,
                              const std::string& sMessage, const std::string& sNewComSettings,
                              const std::string& sLineInitString) {
  return sender_.SendAlphaNumPagerMsgXIO(sDevice, UseModem, sServiceName, sServiceNumber, sPassword,
                                         sSMSNumber, sMessage, sNewComSettings, sLineInitString);
}

// The sender ID goes before the message text here, and the message type comes last, after the line
// init string.
bool SMSSenderOutbox::SendUCP(const std::string& sDevice, int32_t UseModem,
                              const std::string& sServiceName, const std::string& sServiceNumber,
                              const std::string& sPassword, const std::string& sSMSNumber,
                              const std::string& sSenderID, const std::string& sMessage,
                              const std::string& sNewComSettings,
                              const std::string& sLineInitString, int32_t mType) {
  return sender_.SendAlphaNumPagerMsgUCP(sDevice, UseModem, sServiceName, sServiceNumber, sPassword,
                                         sSMSNumber, sSenderID, sMessage, sNewComSettings,
                                         sLineInitString, mType);
}

// No service name, service number, password or modem flag is passed in this form.
bool SMSSenderOutbox::SendPDU(const std::string& sDevice, const std::string& sSMSNumber,
                              const std::string& sMessage, const std::string& sNewComSettings,
                              const std::string& sLineInitString,
                              const std::string& sPictureMessage, int32_t mType) {
  return sender_.SendAlphaNumPagerMsgPDU(sDevice, sSMSNumber, sMessage, sNewComSettings,
                                         sLineInitString, sPictureMessage, mType);
}
