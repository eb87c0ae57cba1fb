#include "engine/sms_sender.h"

#include <random>

#include "common/globals.h"
#include "common/session_log.h"
#include "engine/serial/serial_com.h"
#include "platform/wait.h"

TSMSSender* SMSSender = nullptr;

TSMSSender::TSMSSender(TSerialCom* serialCom, TINETCom* inetCom, int logChannel)
    : pINETCom(inetCom), pSerialCom(serialCom), LogChannel(logChannel) {
  // An unseeded generator: every run starts picture messages with the same
  // concatenation reference, 0 to 98.
  std::minstd_rand generator;
  iConcatRef = static_cast<int32_t>(generator() % 99);
}

TSMSSender::~TSMSSender() {
  pSerialCom = nullptr;
  pINETCom = nullptr;
}

void TSMSSender::TerminatePagerService() {
  if (DebugMode) SessionLogFileOnly(LogChannel, "void TSMSSender::TerminatePagerService() ");
  if (pSerialCom) pSerialCom->SerialSendLine("\x04");
  bPagerServiceOpen = false;
  WaitMs(500);
  if (pSerialCom) pSerialCom->CloseSerialPort();
}
