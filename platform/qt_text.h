#pragma once
// The program's single-byte texts to and from Qt's strings, and UTF-8 from the
// system into the code page in force: the one place where texts change form.
#include <QString>
#include <optional>
#include <string>

#include "platform/core/ansi_codec.h"

namespace platform {

// Whole texts. Characters the page cannot hold become '?'. A byte the page
// leaves undefined travels as the code point of its own value (as Windows
// converts it), so every byte survives a round trip through the UI.
QString AnsiToQString(const std::string& text, int codePage);
QString AnsiToQString(const std::string& text);  // in the page in force
std::string QStringToAnsi(const QString& text, int codePage);
std::string QStringToAnsi(const QString& text);
// UTF-8 from the system (arguments, environment) into the page in force.
std::string Utf8ToAnsi(const std::string& utf8);
std::string AnsiToUtf8(const std::string& text);
// UTF-8 into the page in force, nullopt unless it comes back the same (the
// page holds every character, the bytes were UTF-8).
std::optional<std::string> Utf8ToAnsiExactly(const std::string& utf8);
// Takes a leading UTF-8 byte-order mark (as some editors save a file) off
// bytes; whether there was one, that is whether the text is UTF-8.
bool TakeUtf8Mark(std::string& bytes);
// Valid UTF-8 (no overlong form, no surrogate) holding at least one character
// of several bytes: code-page text hardly ever is, as its letters above 127
// would have to fall into exactly the byte pairs UTF-8 allows.
bool IsUtf8WithMultiByteCharacters(const std::string& bytes);
// How a text file is read: with a byte-order mark (taken off) or as valid
// UTF-8 holding characters of several bytes it is UTF-8 (true), else it is
// already in the code page (false). The address-book import and a text file
// named on the command line read their files this one way.
bool TakeUtf8Text(std::string& bytes);
// The first character of text that the code page cannot hold (where the
// conversions above would write "?"); 0 when it holds every one.
char32_t FirstCharacterOutside(const QString& text, int codePage);
char32_t FirstCharacterOutside(const std::string& utf8);  // in the page in force


}  // namespace platform
