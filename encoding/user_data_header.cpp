/*
 * Builds Smart Messaging user-data headers as hex: the port element (05, length 04, destination
 * port high octet first, source port 0000) after the header length 06, or, with the concatenation
 * element, after 0B, the length of both elements' 11 octets.
 */
#include "encoding/user_data_header.h"

#include "common/hex_digits.h"

namespace {

std::string PortElement(uint16_t destPort) {
  return "0504" + HexOctet(destPort >> 8) + HexOctet(destPort) + "0000";
}

}  // namespace

std::string SmartPortUdh(uint16_t destPort) { return "06" + PortElement(destPort); }

std::string SmartConcatPortUdh(uint8_t reference, uint8_t total, uint8_t sequence,
                               uint16_t destPort, UdhOrder order) {
  const std::string concat = "0003" + HexOctet(reference) + HexOctet(total) + HexOctet(sequence);
  const std::string port = PortElement(destPort);
  return "0B" + (order == UdhOrder::kConcatFirst ? concat + port : port + concat);
}
