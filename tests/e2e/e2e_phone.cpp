// The end-to-end scripts' phone: a simulated GSM phone in PDU mode on a
// pseudo-terminal (tests/peers/gsm_phone.h).
//
//   velmira_e2e_phone [MESSAGES]
//
// Prints the device path the program opens as its first line, then one line
// "PDU <hex>" for each message the phone is given, until standard input
// closes. MESSAGES names a file of messages the phone holds, one a line:
// "STORAGE INDEX STATUS PDU" (status as +CMGL gives it).
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "tests/peers/gsm_phone.h"

int main(int argc, char** argv) {
  peers::PhoneScript script;
  if (argc > 1) {
    std::ifstream messages(argv[1]);
    std::string storage, pdu;
    int index = 0, status = 0;
    while (messages >> storage >> index >> status >> pdu) script.memory.storages[storage].push_back({index, status, pdu});
  }
  auto phone = std::make_shared<peers::GsmPhone>(script);
  peers::PtySimulator device(phone);
  std::printf("%s\n", device.DevicePath().c_str());
  std::fflush(stdout);
  size_t told = 0;
  for (;;) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = ::poll(&input, 1, 100);
    if (ready > 0) {
      char byte;
      if (::read(STDIN_FILENO, &byte, 1) <= 0) break;  // closed: the scenario is over
    }
    const auto pdus = phone->Pdus();
    for (; told < pdus.size(); ++told) std::printf("PDU %s\n", pdus[told].c_str());
    std::fflush(stdout);
  }
  return 0;
}
