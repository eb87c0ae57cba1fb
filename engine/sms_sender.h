#pragma once
// The sender object: sends one message at a time through the serial link
// (GSM phone, UCP or TAP centre) or the internet link (gateway), and keeps the
// result text of the last attempt. Each send operation lives in its own file.
#include <cstdint>
#include <functional>
#include <string>

class TSerialCom;
class TINETCom;

class TSMSSender {
 public:
  TSMSSender(TSerialCom* serialCom, TINETCom* inetCom, int logChannel);
  ~TSMSSender();

  std::string GetPagerReceipt() const { return pagerReceipt_; }
  void SetPagerReceipt(const std::string& text) { pagerReceipt_ = text; }
  int32_t GetPartIndex() const { return partIndex_; }
  void SetPartIndex(int32_t index) { partIndex_ = index; }
  int32_t GetConcatRef() const { return concatRef_; }
  void SetConcatRef(int32_t ref) { concatRef_ = ref; }
  bool PagerServiceOpen() const { return pagerServiceOpen_; }
  // The UCP and TAP senders mark an open centre connection.
  void SetPagerServiceOpen(bool open) { pagerServiceOpen_ = open; }

  // The hand-over. Each send operation calls HandingOver() just before the
  // request, frame or PDU leaves for the peer (the last moment at which
  // nothing has left). From then on the message is the peer's: a failure
  // without the peer's own clear refusal (SetPeerRefused) means it may have
  // been sent, and the program never sends it again by itself.
  // The Outbox pass calls BeginSend() before each send and may give a hook
  // that notes the hand-over durably before anything leaves.
  void BeginSend();
  void SetHandOverHook(std::function<void()> hook) { handOverHook_ = std::move(hook); }
  void HandingOver();
  bool HandedOver() const { return handedOver_; }
  // Nothing left after all (the connection was refused before a byte of
  // the request went out): the send is back to "not sent".
  void NothingHandedOver() { handedOver_ = false; }
  // The peer answered with a clear refusal (its code and text kept in the
  // result text): nothing was sent.
  void SetPeerRefused() { peerRefused_ = true; }
  bool PeerRefused() const { return peerRefused_; }

  // Ends a dial-up centre connection: EOT CR, pause, close the port.
  void TerminatePagerService();

  // Internet gateway.
  bool SendAlphaNumPagerMsgINET(const std::string& sServiceName, const std::string& sSMSNumber,
                                const std::string& sMessage, const std::string& sUserID,
                                const std::string& sAPI_ID, const std::string& sPassword,
                                const std::string& sHost1, const std::string& Param2,
                                const std::string& Param3, const std::string& sSenderID,
                                const std::string& sPictureMessage, int32_t mType,
                                bool bSendSenderID);
  // TAP (IXO) paging centre.
  bool SendAlphaNumPagerMsgXIO(const std::string& sDevice, int32_t UseModem,
                               const std::string& sServiceName, const std::string& sServiceNumber,
                               const std::string& sPassword, const std::string& sSMSNumber,
                               const std::string& sMessage, const std::string& sNewComSettings,
                               const std::string& sLineInitString);
  // UCP SMS centre.
  bool SendAlphaNumPagerMsgUCP(const std::string& sDevice, int32_t UseModem,
                               const std::string& sServiceName, const std::string& sServiceNumber,
                               const std::string& sPassword, const std::string& sSMSNumber,
                               const std::string& sSenderID, const std::string& sMessage,
                               const std::string& sNewComSettings,
                               const std::string& sLineInitString, int32_t mType);
  // GSM phone or modem in PDU mode.
  bool SendAlphaNumPagerMsgPDU(const std::string& sDevice, const std::string& sSMSNumber,
                               const std::string& sMessage, const std::string& sNewComSettings,
                               const std::string& sLineInitString,
                               const std::string& sPictureMessage, int32_t mType);

  TSerialCom* SerialLink() const { return serialCom_; }
  TINETCom* InternetLink() const { return inetCom_; }
  // The internet link this sender was given; a sender made without one
  // cannot send through a gateway (std::logic_error).
  TINETCom& RequiredInternetLink() const;
  int Channel() const { return logChannel_; }

 private:
  TINETCom* inetCom_;
  TSerialCom* serialCom_;
  std::string pagerReceipt_;
  int32_t partIndex_ = 0;
  int32_t concatRef_ = 0;
  bool pagerServiceOpen_ = false;
  int32_t logChannel_ = 0;
  std::function<void()> handOverHook_;
  bool handedOver_ = false;
  bool peerRefused_ = false;
};

extern TSMSSender* SMSSender;

// "No answer in time", saying that the message may have gone: the frame or
// request went out, only its answer is missing.
std::string NoAnswerInTimeText();
