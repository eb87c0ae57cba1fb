#include "encoding/user_data_header.h"

#include <cstdio>

namespace {

std::string Octet(unsigned value) {
  char out[3];
  std::snprintf(out, sizeof out, "%02X", value & 0xFFu);
  return out;
}

std::string PortElement(uint16_t destPort) {
  return "0504" + Octet(destPort >> 8) + Octet(destPort) + "0000";
}

}  // namespace

std::string SmartPortUdh(uint16_t destPort) { return "06" + PortElement(destPort); }

std::string SmartConcatPortUdh(uint8_t reference, uint8_t total, uint8_t sequence,
                               uint16_t destPort) {
  return "0B0003" + Octet(reference) + Octet(total) + Octet(sequence) + PortElement(destPort);
}
