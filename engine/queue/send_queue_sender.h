/*
 * Declares the interface the Outbox pass sends through, and an implementation that forwards it.
 * The interface offers get/set pairs for the receipt text, part index and concatenation reference,
 * hand-over members whose defaults track nothing, and four send operations that each return a
 * bool. A test can supply its own OutboxSender, while SMSSenderOutbox forwards every member to a
 * TSMSSender it references but does not own.
 */
#pragma once
// The four send operations as the Outbox pass calls them, behind an interface
// so that the dispatch can be checked without links. The real one forwards
// to the program's sender object.
#include <cstdint>
#include <functional>
#include <string>

// A forward declaration is enough because only a reference to the sender is held, so users of this
// header need not see its definition.
class TSMSSender;

// The accessors and the four sends must be overridden; the hand-over members may be left as they
// are.
class OutboxSender {
 public:
  // The destructor is virtual so that an implementation can be destroyed through an OutboxSender
  // pointer.
  virtual ~OutboxSender() = default;
  virtual std::string GetPagerReceipt() = 0;
  virtual void SetPagerReceipt(const std::string& text) = 0;
  virtual int32_t GetPartIndex() = 0;
  virtual void SetPartIndex(int32_t index) = 0;
  virtual int32_t GetConcatRef() = 0;
  virtual void SetConcatRef(int32_t ref) = 0;
  // The hand-over marks of the last send (see TSMSSender::HandingOver).
  virtual void BeginSend() {}
  // The default drops the hook, so an implementation that does not override this never calls it.
  virtual void SetHandOverHook(std::function<void()> /*hook*/) {}
  // With the defaults both report false, so a sender without hand-over tracking reads as never
  // having handed over and never refused.
  virtual bool HandedOver() { return false; }
  virtual bool PeerRefused() { return false; }

  // The internet form takes the service credentials and host, two further parameters, the sender
  // ID with a flag for whether to send it, the picture text and the type.
  virtual bool SendINET(const std::string& sServiceName, const std::string& sSMSNumber,
                        const std::string& sMessage, const std::string& sUserID,
                        const std::string& sAPI_ID, const std::string& sPassword,
                        const std::string& sHost1, const std::string& Param2,
                        const std::string& Param3, const std::string& sSenderID,
                        const std::string& sPictureMessage, int32_t mType,
                        bool bSendSenderID) = 0;
  // The serial forms take the device, a modem flag, the service's number and password, new port
  // settings and a line init string.
  virtual bool SendXIO(const std::string& sDevice, int32_t UseModem, const std::string& sServiceName,
                       const std::string& sServiceNumber, const std::string& sPassword,
                       const std::string& sSMSNumber, const std::string& sMessage,
                       const std::string& sNewComSettings, const std::string& sLineInitString) = 0;
  // This form takes the same arguments as the XIO form, plus a sender ID before the message and
  // the message type last.
  virtual bool SendUCP(const std::string& sDevice, int32_t UseModem, const std::string& sServiceName,
                       const std::string& sServiceNumber, const std::string& sPassword,
                       const std::string& sSMSNumber, const std::string& sSenderID,
                       const std::string& sMessage, const std::string& sNewComSettings,
                       const std::string& sLineInitString, int32_t mType) = 0;
  // The PDU form names no service, only a device, the recipient number, texts, port settings, line
  // init and type.
  virtual bool SendPDU(const std::string& sDevice, const std::string& sSMSNumber,
                       const std::string& sMessage, const std::string& sNewComSettings,
                       const std::string& sLineInitString, const std::string& sPictureMessage,
                       int32_t mType) = 0;
};

// Forwards to a TSMSSender (not owned).
class SMSSenderOutbox : public OutboxSender {
 public:
  // Only a reference is kept, so the TSMSSender must outlive this object, which neither creates
  // nor destroys it.
  explicit SMSSenderOutbox(TSMSSender& sender) : sender_(sender) {}
  std::string GetPagerReceipt() override;
  void SetPagerReceipt(const std::string& text) override;
  int32_t GetPartIndex() override;
  void SetPartIndex(int32_t index) override;
  int32_t GetConcatRef() override;
  void SetConcatRef(int32_t ref) override;
  void BeginSend() override;
  void SetHandOverHook(std::function<void()> hook) override;
  bool HandedOver() override;
  bool PeerRefused() override;
  bool SendINET(const std::string& sServiceName, const std::string& sSMSNumber,
                const std::string& sMessage, const std::string& sUserID, const std::string& sAPI_ID,
                const std::string& sPassword, const std::string& sHost1, const std::string& Param2,
                const std::string& Param3, const std::string& sSenderID,
                const std::string& sPictureMessage, int32_t mType, bool bSendSenderID) override;
  bool SendXIO(const std::string& sDevice, int32_t UseModem, const std::string& sServiceName,
               const std::string& sServiceNumber, const std::string& sPassword,
               const std::string& sSMSNumber, const std::string& sMessage,
               const std::string& sNewComSettings, const std::string& sLineInitString) override;
  bool SendUCP(const std::string& sDevice, int32_t UseModem, const std::string& sServiceName,
               const std::string& sServiceNumber, const std::string& sPassword,
               const std::string& sSMSNumber, const std::string& sSenderID,
               const std::string& sMessage, const std::string& sNewComSettings,
               const std::string& sLineInitString, int32_t mType) override;
  bool SendPDU(const std::string& sDevice, const std::string& sSMSNumber, const std::string& sMessage,
               const std::string& sNewComSettings, const std::string& sLineInitString,
               const std::string& sPictureMessage, int32_t mType) override;

 private:
  // A reference member leaves the class without copy assignment, and copies made by construction
  // share the same sender.
  TSMSSender& sender_;
};
