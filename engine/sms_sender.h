#pragma once
// The sender object: sends one message at a time through the serial link
// (GSM phone, UCP or TAP centre) or the internet link (gateway), and keeps the
// result text of the last attempt. Each send operation lives in its own file.
#include <cstdint>
#include <string>

class TSerialCom;
class TINETCom;

class TSMSSender {
 public:
  TSMSSender(TSerialCom* serialCom, TINETCom* inetCom, int logChannel);
  ~TSMSSender();

  std::string GetPagerReceipt() const { return sPagerReceipt; }
  void SetPagerReceipt(const std::string& text) { sPagerReceipt = text; }
  int32_t GetPartIndex() const { return iPartIndex; }
  void SetPartIndex(int32_t index) { iPartIndex = index; }
  int32_t GetConcatRef() const { return iConcatRef; }
  void SetConcatRef(int32_t ref) { iConcatRef = ref; }
  bool PagerServiceOpen() const { return bPagerServiceOpen; }
  // The UCP and TAP senders mark an open centre connection.
  void SetPagerServiceOpen(bool open) { bPagerServiceOpen = open; }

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

  TSerialCom* SerialLink() const { return pSerialCom; }
  TINETCom* InternetLink() const { return pINETCom; }
  int Channel() const { return LogChannel; }

 private:
  TINETCom* pINETCom;
  TSerialCom* pSerialCom;
  std::string sPagerReceipt;
  int32_t iPartIndex = 0;
  int32_t iConcatRef = 0;
  bool bPagerServiceOpen = false;
  int32_t LogChannel = 0;
};

extern TSMSSender* SMSSender;
