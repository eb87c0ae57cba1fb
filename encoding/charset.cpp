#include "encoding/charset.h"

#include <algorithm>
#include <cstdio>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "common/hex_digits.h"
#include "common/language.h"
#include "common/settings.h"
#include "encoding/charset_tables.h"
#include "platform/core/ansi_codec.h"

namespace {

// Table order: low hex digit of the code first, then its high digit. Where
// several table bytes share a code, the order decides which one wins.
int OrderKey(unsigned code) { return static_cast<int>((code & 0x0F) << 4 | (code & 0xF0) >> 4); }

// The entries of a one-byte set, in the table's own code page.
std::vector<CharSetEntry> EntriesOf(int set) {
  std::vector<CharSetEntry> entries;
  auto add = [&](const CharSetEntry* list, int count) { entries.insert(entries.end(), list, list + count); };
  switch (set) {
    case csGSM:
      for (unsigned gsm = 0; gsm < 128; ++gsm) entries.push_back({kGsmToPc[gsm], static_cast<char16_t>(gsm)});
      std::stable_sort(entries.begin(), entries.end(), [](const CharSetEntry& a, const CharSetEntry& b) {
        return OrderKey(a.phone) < OrderKey(b.phone);
      });
      return entries;
    case csIRA: add(kIraEntries, kIraEntryCount); break;
    case csISO8859_1: add(kIraEntries, kIraEntryCount); add(kLatin1Extras, kLatin1ExtraCount); break;
    case csPCCP437:
    case csPCDN:
      add(kIraEntries, kIraEntryCount);
      add(kCp437Extras, kCp437ExtraCount);
      if (set == csPCDN) {
        // Code page 865 has ø at 9B and Ø at 9D (where 437 has ¢ and ¥).
        for (auto& e : entries)
          if (e.pc == 0x9D) e.phone = 0x0B;
        entries.push_back({0x9B, 0x0C});
      }
      break;
    default: return entries;
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const CharSetEntry& a, const CharSetEntry& b) { return OrderKey(a.pc) < OrderKey(b.pc); });
  return entries;
}

// The code of each table byte of a one-byte set (-1: none), resolved once
// by the tie rule: among the entries of a byte, the first whose code has the
// same value wins, else the last one examined.
using TableCodes = std::array<std::int32_t, 256>;

TableCodes BuildTableCodes(int set) {
  TableCodes codes;
  codes.fill(-1);
  std::array<bool, 256> done{};
  for (const CharSetEntry& e : EntriesOf(set)) {
    if (done[e.pc]) continue;
    codes[e.pc] = e.phone;
    done[e.pc] = (e.phone & 0xFF) == e.pc;
  }
  return codes;
}

const TableCodes* TableCodesFor(int set) {
  if (set < csGSM || set > csPCDN) return nullptr;
  static std::array<std::unique_ptr<TableCodes>, csPCDN + 1> tables;
  static std::array<std::once_flag, csPCDN + 1> built;
  std::call_once(built[set], [set] { tables[set] = std::make_unique<TableCodes>(BuildTableCodes(set)); });
  return tables[set].get();
}

// The code page whose bytes a one-byte set's table holds.
int TableCodePage(int set) {
  if (set == csPCCP437) return 437;
  if (set == csPCDN) return 865;
  return 1252;
}

// What a byte of a one-byte table stands for. Below 80 the DOS tables hold
// ASCII, apart from 15, the section sign of the PC's screen font.
char32_t TableByteToUnicode(unsigned char byte, int tableCodePage) {
  if (tableCodePage == 1252) return platform::AnsiToUnicode(byte, 1252);
  if (byte == 0x15) return 0xA7;
  if (byte < 0x80) return byte;
  if (tableCodePage == 865) {
    if (byte == 0x9B) return 0xF8;
    if (byte == 0x9D) return 0xD8;
    if (byte == 0xAF) return 0xA4;
  }
  return kCp437Upper[byte - 0x80];
}

// A program byte's phone code for every byte of one code page: one-byte
// sets give a default-alphabet code, or 1B00 with an extension code; the
// two-byte sets a UCS2 unit; -1 when the set cannot carry the character.
using ToPhoneTable = std::array<std::int32_t, 256>;
constexpr std::int32_t kEscaped = 0x1B00;

ToPhoneTable BuildToPhone(int set, int codePage) {
  ToPhoneTable table;
  table.fill(-1);
  const bool twoByte = IsUCS2CharSet(set);
  const TableCodes* codes = TableCodesFor(set);
  if (!twoByte && !codes) return table;
  const int tableCodePage = TableCodePage(set);
  // The table bytes of each code point the table's code page holds.
  std::vector<std::pair<char32_t, unsigned char>> tableBytes;
  if (!twoByte)
    for (unsigned b = 0; b < 256; ++b)
      tableBytes.emplace_back(TableByteToUnicode(static_cast<unsigned char>(b), tableCodePage),
                              static_cast<unsigned char>(b));
  for (unsigned pc = 0; pc < 256; ++pc) {
    const char32_t unit = platform::AnsiToUnicode(static_cast<unsigned char>(pc), codePage);
    if (unit == 0xFFFD) continue;
    if (twoByte) {
      // A message carries only LF and CR of the control characters; the
      // Greek and Turkish sets have no no-break space.
      const bool control = (unit < 0x20 && unit != 0x0A && unit != 0x0D) || unit == 0x7F || (unit >= 0x80 && unit < 0xA0);
      const bool noBreak = unit == 0xA0 && (set == csGreek || set == csTurkish);
      if (!control && !noBreak && unit <= 0xFFFF) table[pc] = static_cast<std::int32_t>(unit);
      continue;
    }
    for (const auto& [code, byte] : tableBytes) {
      if (code != unit) continue;
      if ((*codes)[byte] >= 0)
        table[pc] = (*codes)[byte];
      else if (const unsigned char extension = GsmExtensionCode(byte))
        table[pc] = kEscaped | extension;
      else
        continue;
      break;
    }
  }
  return table;
}

const ToPhoneTable& ToPhoneFor(int set, int codePage) {
  static std::mutex mutex;
  static std::map<std::pair<int, int>, std::unique_ptr<ToPhoneTable>> tables;
  std::lock_guard<std::mutex> guard(mutex);
  auto& table = tables[{set, codePage}];
  if (!table) table = std::make_unique<ToPhoneTable>(BuildToPhone(set, codePage));
  return *table;
}

// What a default-alphabet code stands for: the table's character, with the
// Greek capitals themselves rather than their look-alikes; 0 for the escape.
char32_t GsmCodeToUnicode(unsigned char code) {
  static const char32_t greek[] = {0x0394, 0, 0x03A6, 0x0393, 0x039B, 0x03A9, 0x03A0, 0x03A8, 0x03A3, 0x0398, 0x039E};
  if (code >= 0x80 || code == 0x1B) return 0;
  if (code >= 0x10 && code <= 0x1A && greek[code - 0x10]) return greek[code - 0x10];
  return platform::AnsiToUnicode(kGsmToPc[code], 1252);
}

// Appends a received character in the code page; notes the first that has
// no place there.
void AppendReceived(char32_t unit, int codePage, PhoneText& out) {
  unsigned char byte = 0;
  if (platform::UnicodeToAnsi(unit, codePage, byte)) {
    out.bytes.push_back(static_cast<char>(byte));
    ++out.characters;
  } else if (!out.missing) {
    out.missing = unit;
  }
}

}  // namespace

PhoneText TextToPhone(const std::string& text, int characterSet, int codePage) {
  PhoneText out;
  if (characterSet < 0 || characterSet >= kCharacterSetCount) return out;
  const ToPhoneTable& table = ToPhoneFor(characterSet, codePage);
  const bool twoByte = IsUCS2CharSet(characterSet);
  out.bytes.reserve(text.size() * 2);
  for (unsigned char pc : text) {
    const std::int32_t code = table[pc];
    if (code < 0) {
      if (!out.missing) {
        const char32_t unit = platform::AnsiToUnicodeKeepingBytes(pc, codePage);
        out.missing = unit ? unit : 0xFFFD;
      }
      continue;
    }
    if (twoByte || (code & kEscaped) == kEscaped) out.bytes.push_back(static_cast<char>(code >> 8));
    out.bytes.push_back(static_cast<char>(code & 0xFF));
    ++out.characters;
  }
  return out;
}

PhoneText PhoneToText(const std::string& codes, int characterSet, int codePage) {
  if (characterSet < 0 || characterSet >= kCharacterSetCount) return {};
  if (IsUCS2CharSet(characterSet)) return Ucs2ToText(codes, codePage);
  PhoneText out;
  out.bytes.reserve(codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const unsigned char code = static_cast<unsigned char>(codes[i]);
    if (code == 0x1B) {
      // An escape and an extension code make one character; before an
      // unknown code the escape is dropped and the code reads as itself.
      if (i + 1 < codes.size())
        if (const unsigned char extended = GsmExtensionCharacter(static_cast<unsigned char>(codes[i + 1]))) {
          AppendReceived(platform::AnsiToUnicode(extended, 1252), codePage, out);
          ++i;
        }
      continue;
    }
    if (const char32_t unit = GsmCodeToUnicode(code)) AppendReceived(unit, codePage, out);
  }
  return out;
}

PhoneText Ucs2ToText(const std::string& ucs2, int codePage) {
  PhoneText out;
  out.bytes.reserve(ucs2.size() / 2 + 1);
  for (std::size_t i = 0; i < ucs2.size(); i += 2) {
    // A lone last byte reads as the low byte under 00.
    char32_t unit = static_cast<unsigned char>(ucs2[i]);
    if (i + 1 < ucs2.size()) unit = unit << 8 | static_cast<unsigned char>(ucs2[i + 1]);
    else unit = unit & 0xFF;
    // A surrogate pair is one character (one no code page holds).
    if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < ucs2.size()) {
      const char32_t low = static_cast<unsigned char>(ucs2[i + 2]) << 8 | static_cast<unsigned char>(ucs2[i + 3]);
      if (low >= 0xDC00 && low < 0xE000) {
        if (!out.missing) out.missing = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
        continue;
      }
    }
    // Control characters other than the line ends are no text.
    if ((unit < 0x20 && unit != 0x0A && unit != 0x0D) || unit == 0x7F || (unit >= 0x80 && unit < 0xA0)) continue;
    AppendReceived(unit, codePage, out);
  }
  return out;
}

double HexToDec(const std::string& hex) {
  double value = 0;
  for (char c : hex) value = value * 16 + UpperHexValue(c);
  return value;
}

bool IsUCS2CharSet(int characterSet) { return characterSet >= csBaltic && characterSet <= csTurkish; }

std::string ConvertCharSet(const std::string& text, bool toPhone, int characterSet, int& count) {
  PhoneText converted = toPhone ? TextToPhone(text, characterSet, platform::AnsiCodePage())
                                : PhoneToText(text, characterSet, platform::AnsiCodePage());
  count = toPhone ? converted.characters : 0;
  return std::move(converted.bytes);
}

unsigned char GsmExtensionCharacter(unsigned char code) {
  switch (code) {
    case 0x0A: return 0x0C;  // page break
    case 0x14: return '^';
    case 0x28: return '{';
    case 0x29: return '}';
    case 0x2F: return '\\';
    case 0x3C: return '[';
    case 0x3D: return '~';
    case 0x3E: return ']';
    case 0x40: return '|';
    case 0x65: return 0x80;  // euro sign
    default: return 0;
  }
}

unsigned char GsmExtensionCode(unsigned char pc) {
  static const std::array<unsigned char, 256> codes = [] {
    std::array<unsigned char, 256> table{};
    for (unsigned code = 1; code < 128; ++code)
      if (const unsigned char c = GsmExtensionCharacter(static_cast<unsigned char>(code))) table[c] = static_cast<unsigned char>(code);
    return table;
  }();
  return codes[pc];
}

std::string GSMAlphabetHex(const std::string& pcText, int* count, char32_t* missing) {
  // The default alphabet without look-alikes: the Greek capitals have no PC
  // character here, and the escape code pairs with PC byte 0E.
  static const std::array<std::int16_t, 256> westernToGsm = [] {
    std::array<std::int16_t, 256> table;
    table.fill(-1);
    for (int gsm = 127; gsm >= 0; --gsm) {
      if (gsm == 0x10 || (gsm >= 0x12 && gsm <= 0x1A)) continue;
      table[gsm == 0x1B ? 0x0E : kGsmToPc[gsm]] = static_cast<std::int16_t>(gsm);
    }
    return table;
  }();
  const int codePage = platform::AnsiCodePage();
  std::string hex;
  hex.reserve(pcText.size() * 2);
  int converted = 0;
  if (missing) *missing = 0;
  for (unsigned char c : pcText) {
    // The table holds Windows-1252 bytes: the character is looked up by what
    // the code page in force makes of it.
    unsigned char western = 0;
    const char32_t unit = platform::AnsiToUnicode(c, codePage);
    const bool known = unit != 0xFFFD && platform::UnicodeToAnsi(unit, 1252, western);
    if (known && westernToGsm[western] >= 0) {
      AppendHexOctet(hex, static_cast<unsigned char>(westernToGsm[western]));
    } else if (const unsigned char extension = known ? GsmExtensionCode(western) : 0) {
      AppendHexOctet(hex, 0x1B);
      AppendHexOctet(hex, extension);
    } else {
      if (missing && !*missing) *missing = platform::AnsiToUnicodeKeepingBytes(c, codePage);
      continue;
    }
    ++converted;
  }
  if (count) *count = converted;
  return hex;
}

bool IsGsmExtensionCharacter(unsigned char pc) {
  unsigned char western = 0;
  const char32_t unit = platform::AnsiToUnicode(pc, platform::AnsiCodePage());
  return unit != 0xFFFD && platform::UnicodeToAnsi(unit, 1252, western) && GsmExtensionCode(western) != 0;
}

std::string CharacterSetListText(int characterSet) {
  static const char* const texts[kCharacterSetCount] = {
      "GSM (GSM default alphabet)",
      "ISO (ISO 8859-1 Latin)",
      "IRA (international reference alphabet)",
      "PCCP437 (PC character set code page 437)",
      "PCDN (PC Danish/Norwegian character set)",
      "ISO (ISO 8859-4 Baltic) using UCP2",
      "ISO (ISO 8859-5 Cyrillic) using UCP2",
      "ISO (ISO 8859-6 Arabic) using UCP2",
      "ISO (ISO 8859-7 Greek) using UCP2",
      "ISO (ISO 8859-8 Hebrew) using UCP2",
      "ISO (ISO 8859-9 Turkish) using UCP2",
  };
  if (characterSet < 0 || characterSet >= kCharacterSetCount) return "";
  return texts[characterSet];
}

std::string CharacterSetPhoneName(int characterSet) {
  static const char* const names[] = {"GSM", "8859-1", "IRA", "PCCP437", "PCDN"};
  if (characterSet < 0 || characterSet >= kCharacterSetCount) return "";
  return IsUCS2CharSet(characterSet) ? "UCS2" : names[characterSet];
}

int CharacterSetHolding(char32_t codePoint) {
  for (int set : {int{csISO8859_1}, int{csBaltic}, int{csCyrillic}, int{csArabic}, int{csGreek}, int{csHebrew},
                  int{csTurkish}}) {
    unsigned char byte = 0;
    if (platform::UnicodeToAnsi(codePoint, CharacterSetCodePage(set), byte)) return set;
  }
  return -1;
}

std::string CharacterOutsideCodePageText(char32_t codePoint) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codePoint));
  const int set = CharacterSetHolding(codePoint);
  return GetMsgText("msgCharacterNotInCodePage", "The character set in use cannot hold the character") + " " +
         code + ". " +
         (set < 0 ? GetMsgText("msgNoCharacterSetHolds", "No character set of the program holds it.")
                  : GetMsgText("msgChooseCharacterSet", "Choose this character set in the settings:") + " " +
                        CharacterSetListText(set));
}

std::string CharactersOutsideGsmAlphabet(const std::string& pcText) {
  std::string outside;
  for (char c : pcText) {
    int count = 0;
    GSMAlphabetHex(std::string(1, c), &count);
    if (count == 0 && outside.find(c) == std::string::npos) outside += c;
  }
  return outside;
}
