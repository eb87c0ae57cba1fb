/*
 * Names a phone's non-text message by its destination port and falls back to generic data for
 * anything else.
 */
#include "engine/phone/binary_message.h"

#include "common/language.h"
#include "encoding/user_data_header.h"

std::optional<std::string> BinaryMessageKind(const DecodedPdu& pdu) {
  // A negative destination port means none, so nullopt is only for text; 8-bit data without a
  // known port reaches the default.
  if (!pdu.eightBitData && pdu.destinationPort < 0) return std::nullopt;
  switch (pdu.destinationPort) {
    case smart::kPortRingTone: return GetMsgText("msgBinaryRingTone", "ring tone");
    case smart::kPortOperatorLogo:
    case smart::kPortGroupLogo: return GetMsgText("msgBinaryLogo", "logo");
    case smart::kPortPicture: return GetMsgText("msgBinaryPicture", "picture message");
    default: return GetMsgText("msgBinaryData", "data");
  }
}
