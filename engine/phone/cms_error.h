#pragma once
// The meanings 3GPP TS 27.005 (3.2.5) gives the codes of "+CMS ERROR: <n>":
// 0..127 the network's RP causes (24.011), 128..255 the TP failure causes
// (23.040), 300 and up the phone's own errors. A pure table.
#include <string>

// The meaning of a code given as its digits; empty for a code the standard
// does not list, or a text that is no number.
std::string CmsErrorMeaning(const std::string& code);

// "+CMS ERROR: 38 (Network out of order)", or without the brackets when the
// code has no listed meaning. Control characters of the code are blanked.
std::string CmsErrorText(const std::string& code);
