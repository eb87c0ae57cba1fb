#pragma once
// A message a phone holds that is no text: 8-bit data, or user data
// addressed to an application port (a ring tone, a logo, a picture, a
// business card, a WAP push). Stored as text it would be garbled, so a
// synchronisation leaves it on the phone and says what it is.
#include <optional>
#include <string>

#include "encoding/pdu.h"

// What the message is, in the user's words ("ring tone", "logo", "picture
// message", "data"); nullopt for a text.
std::optional<std::string> BinaryMessageKind(const DecodedPdu& pdu);
