#pragma once
// Text helpers shared by the whole program. Texts are ANSI bytes; positions
// are 1-based; "ignoring case" folds byte for byte with the code page's tables.
// These delimiter functions are the parsing primitive of every reply parser:
// the whole text comes back when a delimiter is absent or empty.
#include <string>

std::string TextBefore(const std::string& text, const std::string& delimiter);
std::string TextAfter(const std::string& text, const std::string& delimiter);
std::string TextBetween(const std::string& text, const std::string& startDelimiter,
                        const std::string& endDelimiter);
std::string LeftText(const std::string& text, int n);
std::string RightText(const std::string& text, int n);
std::string MidText(const std::string& text, int position);
std::string PadTextLeft(const std::string& text, char fill, int length);
std::string PadTextRight(const std::string& text, char fill, int length);
std::string RemoveChars(const std::string& text, const std::string& set);
std::string DeleteChars(const std::string& text, const std::string& set);
std::string StripControlChars(const std::string& text);  // keeps 32..126 only
// Replaces control characters (below 32 and 127) by blanks; keeps 128..255.
// For outside texts that are stored (result texts, phone-book names).
std::string BlankControlChars(const std::string& text);
std::string ReplaceAll(const std::string& text, const std::string& search,
                       const std::string& replacement);
int TextToInt(const std::string& text);  // 0 when not a whole number
// Not empty and only the digits 0 to 9 (no sign, no blank).
bool IsDecimalDigits(const std::string& text);
bool IsFloatText(const std::string& text);
std::string UpperText(const std::string& text);  // code-page tables
std::string LowerText(const std::string& text);
bool SameText(const std::string& a, const std::string& b);  // ignoring case
// Position (1-based) of needle in text ignoring case; 0 when absent.
int PosText(const std::string& needle, const std::string& text);
// The local time now, formatted with a strftime pattern.
std::string LocalTimeText(const char* pattern);
// Local time formatted "yyyy/mm/dd hh:nn:ss" (the result texts' stamp).
std::string NowStamp();
