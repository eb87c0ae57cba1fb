#include "encoding/charset.h"

#include <algorithm>
#include <cstdio>
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "common/hex_digits.h"
#include "common/language.h"
#include "common/settings.h"
#include "encoding/charset_internal.h"
#include "encoding/charset_tables.h"
#include "platform/core/ansi_codec.h"

namespace {

// Lookup index of the decoder's own Windows-1252 table, after the real sets.
constexpr int kWesternTable = kCharacterSetCount;
constexpr int kTableCount = kCharacterSetCount + 1;

bool IsTwoByteTable(int table) { return IsUCS2CharSet(table) || table == kWesternTable; }

// Table order: low hex digit of the code first, then its high digit. Only the
// lookups from the phone depend on it, where several PC bytes share a code.
int OrderKey(unsigned code) { return static_cast<int>((code & 0x0F) << 4 | (code & 0xF0) >> 4); }

// The UCS2 code of a PC byte under a two-byte set: the code page's own
// mapping, without the control bytes (a message carries only LF and CR) and
// without the no-break space of the Greek and Turkish sets; 0 for none.
char16_t TwoByteUnit(unsigned char pc, int codePage) {
  if ((pc < 0x20 && pc != 0x0A && pc != 0x0D) || pc == 0x7F) return 0;
  if (pc == 0xA0 && (codePage == 1253 || codePage == 1254)) return 0;
  char32_t unit = platform::AnsiToUnicode(pc, codePage);
  return unit == 0xFFFD || unit > 0xFFFF ? 0 : static_cast<char16_t>(unit);
}

std::vector<CharSetEntry> EntriesOf(int set) {
  std::vector<CharSetEntry> entries;
  auto add = [&](const CharSetEntry* list, int count) { entries.insert(entries.end(), list, list + count); };
  int codePage = 0;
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
    case csBaltic: codePage = 1257; break;
    case csCyrillic: codePage = 1251; break;
    case csArabic: codePage = 1256; break;
    case csGreek: codePage = 1253; break;
    case csHebrew: codePage = 1255; break;
    case csTurkish: codePage = 1254; break;
    case kWesternTable: codePage = 1252; break;
    default: return entries;
  }
  if (codePage)
    for (unsigned pc = 0; pc < 256; ++pc)
      if (char16_t unit = TwoByteUnit(static_cast<unsigned char>(pc), codePage))
        entries.push_back({static_cast<unsigned char>(pc), unit});
  std::stable_sort(entries.begin(), entries.end(),
                   [](const CharSetEntry& a, const CharSetEntry& b) { return OrderKey(a.pc) < OrderKey(b.pc); });
  return entries;
}

// Both directions resolved once per set by the tie rules: among the entries
// that match, the first whose other code has the same low byte wins, else the
// last one examined.
struct Lookup {
  bool twoByte = false;
  std::array<std::int32_t, 256> toPhone;  // -1: no mapping
  std::vector<std::int16_t> fromPhone;    // indexed by unit; -1: no mapping
};

std::unique_ptr<Lookup> BuildLookup(int set) {
  auto lookup = std::make_unique<Lookup>();
  lookup->twoByte = IsTwoByteTable(set);
  lookup->toPhone.fill(-1);
  lookup->fromPhone.assign(lookup->twoByte ? 65536 : 256, -1);
  std::array<bool, 256> toDone{};
  std::vector<bool> fromDone(lookup->fromPhone.size(), false);
  for (const CharSetEntry& e : EntriesOf(set)) {
    if (!toDone[e.pc]) {
      lookup->toPhone[e.pc] = e.phone;
      toDone[e.pc] = (e.phone & 0xFF) == e.pc;
    }
    if (e.phone < lookup->fromPhone.size() && !fromDone[e.phone]) {
      lookup->fromPhone[e.phone] = e.pc;
      fromDone[e.phone] = e.pc == (e.phone & 0xFF);
    }
  }
  return lookup;
}

const Lookup* LookupFor(int set) {
  if (set < 0 || set >= kTableCount) return nullptr;
  static std::array<std::unique_ptr<Lookup>, kTableCount> lookups;
  static std::array<std::once_flag, kTableCount> built;
  std::call_once(built[set], [set] { lookups[set] = BuildLookup(set); });
  return lookups[set].get();
}

std::string Convert(const std::string& text, bool toPhone, int table, int& count) {
  count = 0;
  std::string result;
  const Lookup* lookup = LookupFor(table);
  if (!lookup) return result;
  if (toPhone) {
    result.resize(text.size() * 2);
    char* out = result.data();  // two bytes a character: a UCS2 unit, or an escape and its code
    for (unsigned char p : text) {
      const std::int32_t code = lookup->toPhone[p];
      if (code < 0) {
        if (const unsigned char extension = lookup->twoByte ? 0 : GsmExtensionCode(p)) {
          *out++ = 0x1B;
          *out++ = static_cast<char>(extension);
          ++count;
        }
        continue;
      }
      if (lookup->twoByte) *out++ = static_cast<char>(code >> 8);
      *out++ = static_cast<char>(code & 0xFF);
      ++count;
    }
    result.resize(static_cast<std::size_t>(out - result.data()));
    return result;
  }
  const std::size_t step = lookup->twoByte ? 2 : 1;
  result.resize((text.size() + step - 1) / step);
  char* out = result.data();
  const std::int16_t* fromPhone = lookup->fromPhone.data();
  const std::size_t units = lookup->fromPhone.size();
  for (std::size_t i = 0; i < text.size(); i += step) {
    unsigned unit = static_cast<unsigned char>(text[i]);
    // An escape and an extension code make one character.
    if (!lookup->twoByte && unit == 0x1B && i + 1 < text.size()) {
      if (const unsigned char extended = GsmExtensionCharacter(static_cast<unsigned char>(text[i + 1]))) {
        *out++ = static_cast<char>(extended);
        ++i;
        continue;
      }
    }
    if (lookup->twoByte)  // a lone last byte reads as the low byte under 00
      unit = i + 1 < text.size() ? unit << 8 | static_cast<unsigned char>(text[i + 1]) : unit;
    if (unit >= units) continue;
    const std::int16_t pc = fromPhone[unit];
    if (pc >= 0) *out++ = static_cast<char>(pc);
  }
  result.resize(static_cast<std::size_t>(out - result.data()));
  return result;
}

}  // namespace

double HexToDec(const std::string& hex) {
  double value = 0;
  for (char c : hex) value = value * 16 + UpperHexValue(c);
  return value;
}

bool IsUCS2CharSet(int characterSet) { return characterSet >= csBaltic && characterSet <= csTurkish; }

std::string ConvertCharSet(const std::string& text, bool toPhone, int characterSet, int& count) {
  if (characterSet < 0 || characterSet >= kCharacterSetCount) {
    count = 0;
    return "";
  }
  return Convert(text, toPhone, characterSet, count);
}

std::string UCS2ToWesternText(const std::string& ucs2) {
  int count = 0;
  return Convert(ucs2, false, kWesternTable, count);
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

std::string GSMAlphabetHex(const std::string& pcText, int* count) {
  // The default alphabet without look-alikes: the Greek capitals have no PC
  // character here, and the escape code pairs with PC byte 0E.
  static const std::array<std::int16_t, 256> pcToGsm = [] {
    std::array<std::int16_t, 256> table;
    table.fill(-1);
    for (int gsm = 127; gsm >= 0; --gsm) {
      if (gsm == 0x10 || (gsm >= 0x12 && gsm <= 0x1A)) continue;
      table[gsm == 0x1B ? 0x0E : kGsmToPc[gsm]] = static_cast<std::int16_t>(gsm);
    }
    return table;
  }();
  std::string hex;
  hex.reserve(pcText.size() * 2);
  int converted = 0;
  for (unsigned char c : pcText) {
    if (pcToGsm[c] >= 0) {
      AppendHexOctet(hex, static_cast<unsigned char>(pcToGsm[c]));
    } else if (const unsigned char extension = GsmExtensionCode(c)) {
      AppendHexOctet(hex, 0x1B);
      AppendHexOctet(hex, extension);
    } else {
      continue;
    }
    ++converted;
  }
  if (count) *count = converted;
  return hex;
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
