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

// What a default-alphabet code stands for: the table's character, with the
// Greek capitals themselves rather than their look-alikes; 0 for the escape.
char32_t GsmCodeToUnicode(unsigned char code) {
  static const char32_t greek[] = {0x0394, 0, 0x03A6, 0x0393, 0x039B, 0x03A9, 0x03A0, 0x03A8, 0x03A3, 0x0398, 0x039E};
  if (code >= 0x80 || code == 0x1B) return 0;
  if (code >= 0x10 && code <= 0x1A && greek[code - 0x10]) return greek[code - 0x10];
  return platform::AnsiToUnicode(kGsmToPc[code], 1252);
}

// A program byte's phone code for every byte of one code page: one-byte
// sets give a default-alphabet code, or 1B00 with an extension code; the
// two-byte sets a UCS2 unit; -1 when the set cannot carry the character.
using ToPhoneTable = std::array<std::int32_t, 256>;
constexpr std::int32_t kEscaped = 0x1B00;

// The default alphabet's code of a character (or the escape and its
// extension code), -1 when neither table has the character itself.
std::int32_t GsmExactCode(char32_t unit) {
  static const std::map<char32_t, std::int32_t> codes = [] {
    std::map<char32_t, std::int32_t> m;
    for (unsigned code = 0; code < 128; ++code)
      if (const char32_t u = GsmCodeToUnicode(static_cast<unsigned char>(code)); u && u != 0xFFFD) m.emplace(u, code);
    for (unsigned code = 1; code < 128; ++code)
      if (const unsigned char c = GsmExtensionCharacter(static_cast<unsigned char>(code)))
        m.emplace(platform::AnsiToUnicode(c, 1252), kEscaped | static_cast<std::int32_t>(code));
    return m;
  }();
  const auto found = codes.find(unit);
  return found == codes.end() ? -1 : found->second;
}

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
    // Only the letter itself goes out: a table entry that folds a letter
    // into another one (Á as A, ç as Ç) would send what was not written.
    const std::int32_t exact = GsmExactCode(unit);
    if (exact < 0) continue;
    if (set == csGSM) {
      table[pc] = exact;
      continue;
    }
    bool held = false, listed = false;
    for (const auto& [code, byte] : tableBytes) {
      if (code != unit) continue;
      held = true;
      if ((*codes)[byte] < 0) continue;
      listed = true;
      if ((*codes)[byte] == exact) table[pc] = exact;
    }
    // The extension table's characters that the table's code page holds go
    // as escape pairs.
    if (held && !listed && (exact & kEscaped) == kEscaped) table[pc] = exact;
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

// Where each received character goes in one code page, looked up by index:
// the byte of each UCS2 unit, and of each default-alphabet and extension
// code (-1: the code page has no place for it). Built once per code page.
struct ReceiveTable {
  std::array<std::int16_t, 0x10000> byteOfUnit;
  std::array<std::int16_t, 128> byteOfCode;
  std::array<std::int16_t, 128> byteOfExtension;
};

std::unique_ptr<ReceiveTable> BuildReceiveTable(int codePage) {
  auto table = std::make_unique<ReceiveTable>();
  table->byteOfUnit.fill(-1);
  // The lowest byte of a character wins, as the code page's reverse lookup has it.
  for (int b = 255; b >= 0; --b) {
    const char32_t unit = platform::AnsiToUnicode(static_cast<unsigned char>(b), codePage);
    if (unit != 0xFFFD && unit <= 0xFFFF) table->byteOfUnit[unit] = static_cast<std::int16_t>(b);
  }
  for (unsigned code = 0; code < 128; ++code) {
    const char32_t unit = GsmCodeToUnicode(static_cast<unsigned char>(code));
    table->byteOfCode[code] = unit && unit <= 0xFFFF ? table->byteOfUnit[unit] : -1;
    const unsigned char extended = GsmExtensionCharacter(static_cast<unsigned char>(code));
    table->byteOfExtension[code] =
        extended ? table->byteOfUnit[platform::AnsiToUnicode(extended, 1252)] : std::int16_t{-1};
  }
  return table;
}

const ReceiveTable& ReceiveTableFor(int codePage) {
  constexpr int kFirst = 1250, kCount = 9;  // the ANSI code pages; others read as 1252
  if (codePage < kFirst || codePage >= kFirst + kCount) codePage = 1252;
  static std::array<std::unique_ptr<ReceiveTable>, kCount> tables;
  static std::array<std::once_flag, kCount> built;
  const int row = codePage - kFirst;
  std::call_once(built[row], [row, codePage] { tables[row] = BuildReceiveTable(codePage); });
  return *tables[row];
}

// Appends a received character found at byte (-1: none) in the code page;
// notes the first that has no place there.
inline void AppendReceived(std::int16_t byte, char32_t unit, PhoneText& out) {
  if (byte >= 0) {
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
  const ReceiveTable& table = ReceiveTableFor(codePage);
  PhoneText out;
  out.bytes.resize(codes.size());
  char* written = out.bytes.data();
  const std::size_t size = codes.size();
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char code = static_cast<unsigned char>(codes[i]);
    if (code >= 0x80) continue;  // no default-alphabet code
    std::int16_t byte;
    char32_t unit;
    if (code != 0x1B) [[likely]] {
      byte = table.byteOfCode[code];
      if (byte >= 0) [[likely]] {
        *written++ = static_cast<char>(byte);
        continue;
      }
      unit = GsmCodeToUnicode(code);
    } else {
      // An escape and an extension code make one character; before an
      // unknown code the escape is dropped and the code reads as itself.
      const unsigned char next = i + 1 < size ? static_cast<unsigned char>(codes[i + 1]) : 0x80;
      if (next >= 0x80 || !GsmExtensionCharacter(next)) continue;
      ++i;
      byte = table.byteOfExtension[next];
      if (byte >= 0) {
        *written++ = static_cast<char>(byte);
        continue;
      }
      unit = platform::AnsiToUnicode(GsmExtensionCharacter(next), 1252);
    }
    if (!out.missing) out.missing = unit;
  }
  out.bytes.resize(static_cast<std::size_t>(written - out.bytes.data()));
  out.characters = static_cast<int>(out.bytes.size());
  return out;
}

PhoneText Ucs2ToText(const std::string& ucs2, int codePage) {
  const ReceiveTable& table = ReceiveTableFor(codePage);
  PhoneText out;
  out.bytes.resize(ucs2.size() / 2 + 1);
  char* written = out.bytes.data();
  const std::size_t size = ucs2.size();
  for (std::size_t i = 0; i < size; i += 2) {
    // A lone last byte reads as the low byte under 00.
    char32_t unit = static_cast<unsigned char>(ucs2[i]);
    if (i + 1 < size) unit = unit << 8 | static_cast<unsigned char>(ucs2[i + 1]);
    // A surrogate pair is one character (one no code page holds).
    if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < size) [[unlikely]] {
      const char32_t low = static_cast<unsigned char>(ucs2[i + 2]) << 8 | static_cast<unsigned char>(ucs2[i + 3]);
      if (low >= 0xDC00 && low < 0xE000) {
        if (!out.missing) out.missing = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
        continue;
      }
    }
    // Control characters other than the line ends are no text.
    if ((unit < 0x20 && unit != 0x0A && unit != 0x0D) || unit == 0x7F || (unit >= 0x80 && unit < 0xA0)) continue;
    const std::int16_t byte = table.byteOfUnit[unit];
    if (byte >= 0) [[likely]]
      *written++ = static_cast<char>(byte);
    else if (!out.missing)
      out.missing = unit;
  }
  out.bytes.resize(static_cast<std::size_t>(written - out.bytes.data()));
  out.characters = static_cast<int>(out.bytes.size());
  return out;
}

namespace {

// The byte of a character in the coding a one-byte set names on the
// phone's side of AT+CSCS (IRA: ASCII; "8859-1": Latin-1; "PCCP437",
// "PCDN": code page 437, 865); -1 when that coding lacks it.
int SetCodingByte(int set, char32_t unit) {
  switch (set) {
    case csIRA: return unit < 0x80 ? static_cast<int>(unit) : -1;
    case csISO8859_1: return unit < 0x100 && !(unit >= 0x80 && unit < 0xA0) ? static_cast<int>(unit) : -1;
    case csPCCP437:
    case csPCDN:
      for (unsigned b = 0; b < 256; ++b)
        if (TableByteToUnicode(static_cast<unsigned char>(b), TableCodePage(set)) == unit) return static_cast<int>(b);
      return -1;
    default: return -1;
  }
}

char32_t SetCodingUnit(int set, unsigned char byte) {
  switch (set) {
    case csIRA: return byte < 0x80 ? byte : 0xFFFD;
    case csISO8859_1: return byte;
    default: return TableByteToUnicode(byte, TableCodePage(set));
  }
}

}  // namespace

PhoneText TextToPhoneBook(const std::string& text, int characterSet, int codePage) {
  PhoneText out;
  if (characterSet < csGSM || characterSet > csPCDN) return out;
  const ToPhoneTable& table = ToPhoneFor(characterSet, codePage);
  for (unsigned char pc : text) {
    const std::int32_t code = table[pc];
    const int byte = code < 0 || characterSet == csGSM
                         ? -1
                         : SetCodingByte(characterSet, platform::AnsiToUnicode(pc, codePage));
    if (code < 0 || (characterSet != csGSM && byte < 0)) {
      if (!out.missing) {
        const char32_t unit = platform::AnsiToUnicodeKeepingBytes(pc, codePage);
        out.missing = unit ? unit : 0xFFFD;
      }
      continue;
    }
    if (characterSet != csGSM) {
      out.bytes.push_back(static_cast<char>(byte));
    } else {
      if ((code & kEscaped) == kEscaped) out.bytes.push_back(static_cast<char>(0x1B));
      out.bytes.push_back(static_cast<char>(code & 0x7F));
    }
    ++out.characters;
  }
  return out;
}

PhoneText PhoneBookToText(const std::string& wire, int characterSet, int codePage) {
  if (characterSet == csGSM) return PhoneToText(wire, csGSM, codePage);
  PhoneText out;
  if (characterSet < csGSM || characterSet > csPCDN) return out;
  const ReceiveTable& table = ReceiveTableFor(codePage);
  for (unsigned char byte : wire) {
    const char32_t unit = SetCodingUnit(characterSet, byte);
    AppendReceived(unit <= 0xFFFF ? table.byteOfUnit[unit] : std::int16_t{-1}, unit, out);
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

namespace {

// The default-alphabet code of each byte of a code page, by the character
// the byte stands for (the Greek capitals where the code page has them), an
// escape pair for the extension table's characters; -1 for none. Built once
// per code page.
using GsmCodeTable = std::array<std::int32_t, 256>;

const GsmCodeTable& GsmCodesFor(int codePage) {
  constexpr int kFirst = 1250, kCount = 9;  // the ANSI code pages; others read as 1252
  if (codePage < kFirst || codePage >= kFirst + kCount) codePage = 1252;
  static std::array<GsmCodeTable, kCount> tables;
  static std::array<std::once_flag, kCount> built;
  const int row = codePage - kFirst;
  std::call_once(built[row], [row, codePage] {
    for (unsigned pc = 0; pc < 256; ++pc) {
      const char32_t unit = platform::AnsiToUnicode(static_cast<unsigned char>(pc), codePage);
      tables[row][pc] = unit == 0xFFFD ? -1 : GsmExactCode(unit);
    }
  });
  return tables[row];
}

}  // namespace

std::string GSMAlphabetHex(const std::string& pcText, int* count, char32_t* missing) {
  const int codePage = platform::AnsiCodePage();
  const GsmCodeTable& codes = GsmCodesFor(codePage);
  std::string hex;
  hex.reserve(pcText.size() * 2);
  int converted = 0;
  if (missing) *missing = 0;
  for (unsigned char c : pcText) {
    const std::int32_t code = codes[c];
    if (code < 0) {
      if (missing && !*missing) *missing = platform::AnsiToUnicodeKeepingBytes(c, codePage);
      continue;
    }
    if ((code & kEscaped) == kEscaped) AppendHexOctet(hex, 0x1B);
    AppendHexOctet(hex, static_cast<unsigned char>(code & 0x7F));
    ++converted;
  }
  if (count) *count = converted;
  return hex;
}

bool IsGsmExtensionCharacter(unsigned char pc) {
  const std::int32_t code = GsmCodesFor(platform::AnsiCodePage())[pc];
  return code >= 0 && (code & kEscaped) == kEscaped;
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

int CharacterSetHolding(char32_t codePoint, int exceptSet) {
  for (int set : {int{csISO8859_1}, int{csBaltic}, int{csCyrillic}, int{csArabic}, int{csGreek}, int{csHebrew},
                  int{csTurkish}}) {
    if (set == exceptSet) continue;
    unsigned char byte = 0;
    if (platform::UnicodeToAnsi(codePoint, CharacterSetCodePage(set), byte)) return set;
  }
  return -1;
}

int CharacterSetCarrying(char32_t codePoint, int currentSet) {
  for (int set : {int{csGSM}, int{csISO8859_1}, int{csIRA}, int{csPCCP437}, int{csPCDN}, int{csBaltic},
                  int{csCyrillic}, int{csArabic}, int{csGreek}, int{csHebrew}, int{csTurkish}}) {
    if (set == currentSet) continue;
    const int codePage = CharacterSetCodePage(set);
    unsigned char byte = 0;
    if (platform::UnicodeToAnsi(codePoint, codePage, byte) &&
        TextToPhone(std::string(1, static_cast<char>(byte)), set, codePage).characters == 1)
      return set;
  }
  return -1;
}

std::string CharacterOutsideCodePageText(char32_t codePoint, int currentSet) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codePoint));
  const int set = CharacterSetHolding(codePoint, currentSet);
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
