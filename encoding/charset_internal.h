#pragma once
// Conversions the decoder needs beyond the configurable sets.
#include <string>

// UCS2 bytes (high byte first) to Windows-1252 text; unmapped units dropped.
std::string UCS2ToWesternText(const std::string& ucs2);
