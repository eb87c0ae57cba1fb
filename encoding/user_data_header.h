#pragma once
// User-data headers that address a phone's Smart Messaging port (GSM 03.40
// information elements 05 and 00), as upper-case hex with the header's own
// length octet first. Shared by every path that sends ring tones, logos and
// picture messages.
#include <cstdint>
#include <string>

namespace smart {
inline constexpr uint16_t kPortRingTone = 0x1581;
inline constexpr uint16_t kPortOperatorLogo = 0x1582;
inline constexpr uint16_t kPortGroupLogo = 0x1583;
inline constexpr uint16_t kPortPicture = 0x158A;
}  // namespace smart

// "06" "05" "04" destination port, source port "0000".
std::string SmartPortUdh(uint16_t destPort);

// Where the concatenation element stands beside the port element. GSM 03.40
// leaves the order of elements free and phones read either; each sending path
// keeps the bytes it has always sent (the phone path puts the port first,
// the UCP path the concatenation).
enum class UdhOrder { kConcatFirst, kPortFirst };
// "0B", the concatenation element (00 03 reference total sequence) and the
// 16-bit port element as above, in the given order.
std::string SmartConcatPortUdh(uint8_t reference, uint8_t total, uint8_t sequence,
                               uint16_t destPort, UdhOrder order = UdhOrder::kConcatFirst);
