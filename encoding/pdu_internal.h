#pragma once
// Views of the PDU primitives for the decoder, which reads inside one text.
#include <string>
#include <string_view>

std::string Unpack7BitView(std::string_view hex, int septets);
std::string HexToBytesView(std::string_view hex, int count);
