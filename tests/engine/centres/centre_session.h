#pragma once
// A fresh ApplicationDir with the shipped language file and one service
// record, the serial link and the sender, and a simulated modem with a
// centre behind it on a pseudo-terminal. Pauses and the centres' reply
// time-outs are shortened so a silent centre costs a fraction of a second.
// DebugMode is on, so the traces show the way each session ended.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/language.h"
#include "engine/internet/inet_com.h"
#include "engine/serial/serial_com.h"
#include "engine/sms_sender.h"
#include "storage/databases.h"
#include "tests/peers/dialup_modem.h"
#include "tests/peers/pty_simulator.h"
#include "tests/support/test_support.h"

namespace centres {

inline const std::string kService = "Centre One";
inline const std::string kServiceNumber = "0-800-555";
inline const std::string kComSettings = "9600,N,8,1";

class CentreSession : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Adds the service record with this capability text ("0000001" offers a sender ID).
  void AddService(const std::string& capability);
  // Puts a modem with the centre behind it on a pseudo-terminal.
  void StartModem(std::shared_ptr<peers::PeerHandler> centre,
                  const std::string& dialResult = "CONNECT 9600");
  const std::string& Device() const { return simulator_->DevicePath(); }
  peers::DialupModem& Modem() { return *modem_; }
  peers::PtySimulator& Simulator() { return *simulator_; }
  std::string SessionLogText() const;
  // How often a dial-up connection was ended through TerminatePagerService
  // (its trace line; the sessions run with DebugMode).
  int ConnectionsEnded() const;
  // The text of a message key followed by " => " and what.
  static std::string Result(const std::string& key, const std::string& what);

  std::unique_ptr<testsupport::TempDir> dir_;
  TLanguage language_;
  TfDB db_;
  std::unique_ptr<TSerialCom> link_;
  std::unique_ptr<TINETCom> inet_;  // the WAP download's upload link
  std::unique_ptr<TSMSSender> sender_;
  std::shared_ptr<peers::DialupModem> modem_;
  std::unique_ptr<peers::PtySimulator> simulator_;
};

}  // namespace centres
