/*
 * Converts between single-byte code-page text and Qt strings one character at a time, through the
 * codec's KeepingBytes mappings, and builds UTF-8 detection and exact round trips on top. The
 * one-argument forms use AnsiCodePage(). Utf8ToAnsiExactly converts, converts back and compares;
 * TakeUtf8Text strips the mark, else tests the bytes.
 */
#include "platform/qt_text.h"

#include <algorithm>

#include <QByteArray>
#include <QList>
#include <QStringDecoder>

namespace platform {

QString AnsiToQString(const std::string& text, int codePage) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (unsigned char c : text) {
    char32_t cp = AnsiToUnicodeKeepingBytes(c, codePage);
    // Code points above the Basic Multilingual Plane need a surrogate pair, which fromUcs4 builds;
    // below it one QChar holds the value.
    if (cp < 0x10000) {
      out.append(QChar(static_cast<char16_t>(cp)));
    } else {
      char32_t one = cp;
      out.append(QString::fromUcs4(&one, 1));
    }
  }
  return out;
}

QString AnsiToQString(const std::string& text) { return AnsiToQString(text, AnsiCodePage()); }

std::string QStringToAnsi(const QString& text, int codePage) {
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  for (char32_t cp : text.toUcs4()) {
    unsigned char b = 0;
    // Each code point yields exactly one byte, so the output has one byte per character, with '?'
    // for one the page cannot hold.
    out.push_back(UnicodeToAnsiKeepingBytes(cp, codePage, b) ? static_cast<char>(b) : '?');
  }
  return out;
}

std::string QStringToAnsi(const QString& text) { return QStringToAnsi(text, AnsiCodePage()); }

std::string Utf8ToAnsi(const std::string& utf8) {
  return QStringToAnsi(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

char32_t FirstCharacterOutside(const QString& text, int codePage) {
  for (char32_t cp : text.toUcs4()) {
    unsigned char b = 0;
    if (!UnicodeToAnsiKeepingBytes(cp, codePage, b)) return cp;
  }
  return 0;
}

char32_t FirstCharacterOutside(const std::string& utf8) {
  return FirstCharacterOutside(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())), AnsiCodePage());
}

bool IsUtf8WithMultiByteCharacters(const std::string& bytes) {
  // Pure ASCII is valid UTF-8 too but holds no multi-byte character, so it counts as code-page
  // text.
  if (std::none_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
    return false;
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  // Decoding sets the error flag.
  [[maybe_unused]] const QString decoded =
      decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  return !decoder.hasError();
}

std::string AnsiToUtf8(const std::string& text) {
  QByteArray bytes = AnsiToQString(text).toUtf8();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

std::optional<std::string> Utf8ToAnsiExactly(const std::string& utf8) {
  std::string converted = Utf8ToAnsi(utf8);
  // A character written as '?' converts back to different bytes than the input, so the mismatch
  // yields nullopt.
  if (AnsiToUtf8(converted) != utf8) return std::nullopt;
  return converted;
}

bool TakeUtf8Mark(std::string& bytes) {
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") != 0) return false;
  bytes.erase(0, 3);
  return true;
}

bool TakeUtf8Text(std::string& bytes) {
  const bool marked = TakeUtf8Mark(bytes);
  return marked || IsUtf8WithMultiByteCharacters(bytes);
}

}  // namespace platform
