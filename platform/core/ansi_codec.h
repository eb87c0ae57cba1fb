#pragma once
// Single-byte ANSI code pages (Windows-1250 to 1258) to and from Unicode, and
// their one-byte case tables. Texts inside the program are bytes in the code
// page in force; only the user interface and the system boundary convert.
#include <string>

namespace platform {

// The code page in force for the whole process (1252 until set).
int AnsiCodePage();
void SetAnsiCodePage(int codePage);  // unknown pages fall back to 1252

// One byte to its Unicode code point; 0xFFFD for a byte the page leaves undefined.
char32_t AnsiToUnicode(unsigned char byte, int codePage);
// A code point to its byte; false when the page has no byte for it.
bool UnicodeToAnsi(char32_t codePoint, int codePage, unsigned char& byte);

// The same for whole texts: a byte the page leaves undefined travels as the
// code point of its own value (as Windows converts it), so every byte
// survives a round trip through the UI.
char32_t AnsiToUnicodeKeepingBytes(unsigned char byte, int codePage);
bool UnicodeToAnsiKeepingBytes(char32_t codePoint, int codePage, unsigned char& byte);

// One byte to one byte with the page's own tables (never a change of length).
unsigned char AnsiUpper(unsigned char byte, int codePage);
unsigned char AnsiLower(unsigned char byte, int codePage);
std::string AnsiUpperCase(const std::string& text);  // page in force
std::string AnsiLowerCase(const std::string& text);
// Case-insensitive comparison in the page in force: <0, 0, >0.
int AnsiCompareText(const std::string& a, const std::string& b);
bool AnsiSameText(const std::string& a, const std::string& b);

}  // namespace platform
