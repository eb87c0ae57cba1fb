/*
 * Simulates the phone's message storages and phone books for GsmPhone. Answer matches a command
 * line and passes it to a helper that works on script_ and builds the full reply text; it returns
 * false for commands it does not know. The lock taken in Answer covers the helpers, so they must
 * not lock mutex_ themselves; Messages and PhoneBook lock on their own and return copies. Text
 * crosses the AT interface as UCS2 hex, GSM codes, Latin-1 or unchanged, depending on the
 * character set.
 */
#include "tests/peers/phone_memory.h"

#include <QString>
#include <algorithm>
#include <cstdlib>

namespace peers {

namespace {

const char kCmsError[] = "+CMS ERROR: 321";      // invalid memory index
const char kStorageError[] = "+CMS ERROR: 302";  // operation not allowed
const char kCmeInvalidIndex[] = "+CME ERROR: 21";
const char kCmeNotFound[] = "+CME ERROR: 22";

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The text between the double quotes of "X" (the whole rest without them).
std::string Unquoted(const std::string& text) {
  std::string value = text;
  if (!value.empty() && value.front() == '"') value.erase(0, 1);
  if (!value.empty() && value.back() == '"') value.pop_back();
  return value;
}

// The octets of the TPDU: the whole PDU less the service-centre information.
int TpduOctets(const std::string& pdu) {
  // The first octet gives the length of the service-centre part: a 40-octet PDU (80 hex digits)
  // starting "07" has 40 - 1 - 7 = 32 TPDU octets.
  const int smsc = pdu.size() >= 2 ? std::stoi(pdu.substr(0, 2), nullptr, 16) : 0;
  return static_cast<int>(pdu.size() / 2) - 1 - smsc;
}

// Splits `"number",type,"name"` (quotes optional) at its top-level commas.
std::vector<std::string> SplitFields(const std::string& text) {
  // Starts with one field, so an empty text gives one empty field; quotes stay in the fields for
  // Unquoted to remove, and "1,2",129,"A" gives three fields.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) {
      fields.emplace_back();
      continue;
    }
    fields.back() += c;
  }
  return fields;
}

}  // namespace

std::string Utf8ToUcs2Hex(const std::string& utf8) {
  std::string hex;
  // Each UTF-16 unit becomes four upper-case hex digits: "Aé" gives "004100E9"; a character
  // outside the BMP gives two surrogate units.
  for (QChar c : QString::fromUtf8(utf8)) hex += QString("%1").arg(c.unicode(), 4, 16, QChar('0')).toUpper().toStdString();
  return hex;
}

std::string Ucs2HexToUtf8(const std::string& hex) {
  QString text;
  // Reads only whole groups of four digits; a shorter tail is ignored.
  for (size_t i = 0; i + 4 <= hex.size(); i += 4)
    text += QChar(static_cast<char16_t>(std::strtol(hex.substr(i, 4).c_str(), nullptr, 16)));
  return text.toUtf8().toStdString();
}

namespace {

// GSM 03.38 default alphabet, code 00 to 7F (1B: the escape).
const char16_t kDefaultAlphabet[128] = {
    u'@', u'£', u'$', u'¥', u'è', u'é', u'ù', u'ì', u'ò', u'Ç', u'\n', u'Ø', u'ø', u'\r', u'Å', u'å',
    u'Δ', u'_', u'Φ', u'Γ', u'Λ', u'Ω', u'Π', u'Ψ', u'Σ', u'Θ', u'Ξ', 0x1B, u'Æ', u'æ', u'ß', u'É',
    u' ', u'!', u'"', u'#', u'¤', u'%', u'&', u'\'', u'(', u')', u'*', u'+', u',', u'-', u'.', u'/',
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    u'¡', u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I', u'J', u'K', u'L', u'M', u'N', u'O',
    u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W', u'X', u'Y', u'Z', u'Ä', u'Ö', u'Ñ', u'Ü', u'§',
    u'¿', u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'i', u'j', u'k', u'l', u'm', u'n', u'o',
    u'p', u'q', u'r', u's', u't', u'u', u'v', u'w', u'x', u'y', u'z', u'ä', u'ö', u'ñ', u'ü', u'à',
};
// The extension table: code after the escape, character.
const std::pair<char, char16_t> kExtension[] = {{0x0A, u'\f'}, {0x14, u'^'}, {0x28, u'{'}, {0x29, u'}'},
                                                {0x2F, u'\\'}, {0x3C, u'['}, {0x3D, u'~'}, {0x3E, u']'},
                                                {0x40, u'|'}, {0x65, u'€'}};

}  // namespace

std::string Utf8ToGsmCodes(const std::string& utf8) {
  std::string codes;
  for (QChar c : QString::fromUtf8(utf8)) {
    // A character's position in the table is its GSM code.
    const char16_t* found = std::find(std::begin(kDefaultAlphabet), std::end(kDefaultAlphabet), c.unicode());
    // The escape slot is skipped, so a literal ESC character is not sent as the escape code.
    if (found != std::end(kDefaultAlphabet) && *found != 0x1B) {
      codes += static_cast<char>(found - std::begin(kDefaultAlphabet));
      continue;
    }
    const auto extended = std::find_if(std::begin(kExtension), std::end(kExtension),
                                       [c](const auto& e) { return e.second == c.unicode(); });
    // Extension characters take two codes, the escape and then the table's code, so "{" becomes 1B
    // 28; anything else becomes '?'.
    if (extended != std::end(kExtension)) codes += std::string{'\x1B', extended->first};
    else codes += '?';
  }
  return codes;
}

std::string GsmCodesToUtf8(const std::string& codes) {
  QString text;
  for (size_t i = 0; i < codes.size(); ++i) {
    const unsigned char code = static_cast<unsigned char>(codes[i]);
    // An escape as the last code has no partner and falls through to '?' below.
    if (code == 0x1B && i + 1 < codes.size()) {
      const auto extended = std::find_if(std::begin(kExtension), std::end(kExtension),
                                         [&](const auto& e) { return e.first == codes[i + 1]; });
      text += extended != std::end(kExtension) ? QChar(extended->second) : QChar(u'?');
      // Skips the code consumed after the escape.
      ++i;
      continue;
    }
    // Codes of 0x80 and above, and a lone escape, become '?'.
    text += code < 0x80 && code != 0x1B ? QChar(kDefaultAlphabet[code]) : QChar(u'?');
  }
  return text.toUtf8().toStdString();
}

void PhoneMemory::SelectCharacterSet(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  characterSet_ = name;
}

bool PhoneMemory::Answer(const std::string& line, bool ucs2, std::string* answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (line == "AT+CPMS=?") {
    *answer = script_.storageList.empty() ? "" : script_.storageList + "\r\n\r\nOK";
  } else if (StartsWith(line, "AT+CPMS=")) {
    *answer = SelectStorage(Unquoted(line.substr(8)));
  } else if (line == "AT+CMGL=4") {
    *answer = List();
  } else if (StartsWith(line, "AT+CMGD=")) {
    *answer = Delete(std::atoi(line.c_str() + 8));
  } else if (line == "AT+CPBS=?") {
    // Under UCS2 with hexBookNamesUnderUcs2, each book's quoted name in the list is replaced by
    // its hex form, at its first occurrence only.
    std::string list = script_.phoneBookList;
    if (ucs2 && script_.hexBookNamesUnderUcs2)
      for (const auto& [name, book] : script_.phoneBooks) {
        const size_t at = list.find("\"" + name + "\"");
        if (at != std::string::npos) list.replace(at + 1, name.size(), Utf8ToUcs2Hex(name));
      }
    *answer = "+CPBS: " + list + "\r\n\r\nOK";
  } else if (StartsWith(line, "AT+CPBS=")) {
    *answer = SelectPhoneBook(Unquoted(line.substr(8)), ucs2);
  } else if (line == "AT+CPBR=?") {
    if (script_.rangeRefused) {
      *answer = "ERROR";
    } else {
      // Without a scripted rangeReply the range runs from 1 to phoneBookSize.
      const std::string range = script_.rangeReply.empty()
                                    ? "+CPBR: (1-" + std::to_string(script_.phoneBookSize) + "),40,18"
                                    : script_.rangeReply;
      *answer = range + "\r\n\r\nOK";
    }
  } else if (StartsWith(line, "AT+CPBR=")) {
    const std::string arguments = line.substr(8);
    const size_t comma = arguments.find(',');
    const int first = std::atoi(arguments.c_str());
    // AT+CPBR=3 reads only entry 3 and counts as a single read; AT+CPBR=1,5 reads entries 1 to 5.
    const int last = comma == std::string::npos ? first : std::atoi(arguments.c_str() + comma + 1);
    *answer = ReadRange(first, last, ucs2, comma == std::string::npos);
  } else if (StartsWith(line, "AT+CPBW=")) {
    *answer = Write(line.substr(8), ucs2);
  } else {
    // Unknown commands leave *answer untouched.
    return false;
  }
  return true;
}

std::string PhoneMemory::SelectStorage(const std::string& name) {
  // An unselectable or unknown storage is refused, and storage_ keeps its previous value.
  if (script_.unselectable.count(name) ||
      (!script_.storages.count(name) && !script_.combined.count(name)))
    return kStorageError;
  storage_ = name;
  int used = 0;
  for (const auto& [storage, messages] : script_.storages) {
    const auto parts = script_.combined.find(name);
    // A combined storage counts the messages of each storage it lists: parts holding 2 and 3
    // messages give "+CPMS: 5,30,5,30,5,30".
    const bool counts = storage == name || (parts != script_.combined.end() &&
                                            std::count(parts->second.begin(), parts->second.end(), storage));
    if (counts) used += static_cast<int>(messages.size());
  }
  const std::string counts = std::to_string(used) + ",30";
  return "+CPMS: " + counts + "," + counts + "," + counts + "\r\n\r\nOK";
}

std::string PhoneMemory::List() const {
  // Scripted listing errors apply to the selected storage.
  if (script_.listingErrors.count(storage_)) return "ERROR";
  std::vector<std::pair<int, const StoredSms*>> listed;
  const auto parts = script_.combined.find(storage_);
  if (parts == script_.combined.end()) {
    for (const auto& sms : script_.storages.at(storage_)) listed.push_back({sms.index, &sms});
  } else {
    // The indexes of the i-th part are shifted by i × combinedOffset; with an offset of 100, index
    // 2 in the second part lists as 102.
    int offset = 0;
    for (const auto& name : parts->second) {
      const auto found = script_.storages.find(name);
      if (found != script_.storages.end())
        for (const auto& sms : found->second) listed.push_back({sms.index + offset, &sms});
      offset += script_.combinedOffset;
    }
  }
  std::string text;
  // blanksInHeaders writes ", " for each comma of the +CMGL header, including those around the
  // empty field between status and length.
  const std::string comma = script_.blanksInHeaders ? ", " : ",";
  for (const auto& [index, sms] : listed)
    text += "+CMGL: " + std::to_string(index) + comma + std::to_string(sms->status) + comma + comma +
            std::to_string(TpduOctets(sms->pdu)) + "\r\n" + sms->pdu + "\r\n";
  // An empty listing still ends with the blank line and OK.
  return text + "\r\nOK";
}

bool PhoneMemory::Locate(int index, std::string* storage, size_t* position) const {
  std::vector<std::pair<std::string, int>> candidates;
  const auto parts = script_.combined.find(storage_);
  if (parts == script_.combined.end()) {
    candidates.push_back({storage_, index});
  } else {
    for (size_t i = 0; i < parts->second.size(); ++i)
      candidates.push_back({parts->second[i], index - static_cast<int>(i) * script_.combinedOffset});
  }
  for (const auto& [name, local] : candidates) {
    const auto found = script_.storages.find(name);
    if (found == script_.storages.end()) continue;
    for (size_t i = 0; i < found->second.size(); ++i)
      if (found->second[i].index == local) {
        *storage = name;
        *position = i;
        return true;
      }
  }
  return false;
}

std::string PhoneMemory::Delete(int index) {
  std::string storage;
  size_t position = 0;
  // undeletable is checked against the index as the client sent it, before any offset is undone.
  if (script_.undeletable.count(index) || !Locate(index, &storage, &position)) return kCmsError;
  auto& messages = script_.storages[storage];
  messages.erase(messages.begin() + static_cast<std::ptrdiff_t>(position));
  return "OK";
}

std::string PhoneMemory::SelectPhoneBook(const std::string& name, bool ucs2) {
  // Under hex names the argument is decoded first, so the book is found by its plain name.
  const std::string plain = ucs2 && script_.hexBookNamesUnderUcs2 ? Ucs2HexToUtf8(name) : name;
  if (!script_.phoneBooks.count(plain)) return kCmeInvalidIndex;
  phoneBook_ = plain;
  return "OK";
}

std::string PhoneMemory::ReadRange(int first, int last, bool ucs2, bool single) const {
  // The range is checked against phoneBookSize whether or not the entries exist; a reversed range
  // is refused.
  if (first < 1 || last > script_.phoneBookSize || first > last) return kCmeInvalidIndex;
  const auto& book = script_.phoneBooks.at(phoneBook_);
  std::string text;
  // lower_bound skips to the first used location at or after first, so empty locations are left
  // out.
  for (auto it = book.lower_bound(first); it != book.end() && it->first <= last; ++it) {
    const auto& entry = it->second;
    std::string number = ucs2 ? Utf8ToUcs2Hex(entry.number) : entry.number;
    std::string name = ucs2 ? Utf8ToUcs2Hex(entry.name) : entry.name;
    // Without UCS2, the GSM and 8859-1 sets re-encode the stored UTF-8; any other set sends it
    // unchanged.
    if (!ucs2 && characterSet_ == "GSM") {
      number = Utf8ToGsmCodes(entry.number);
      name = Utf8ToGsmCodes(entry.name);
    } else if (!ucs2 && characterSet_ == "8859-1") {
      number = QString::fromUtf8(entry.number).toLatin1().toStdString();
      name = QString::fromUtf8(entry.name).toLatin1().toStdString();
    }
    text += "+CPBR: " + std::to_string(it->first) + ",\"" + number + "\"," +
            std::to_string(entry.type) + ",\"" + name + "\"\r\n";
  }
  // Reading one empty location fails with +CME ERROR: 22, while an empty range gives just OK.
  if (single && text.empty()) return kCmeNotFound;
  return text + "\r\nOK";
}

std::string PhoneMemory::Write(const std::string& arguments, bool ucs2) {
  const auto fields = SplitFields(arguments);
  // atoi gives 0 for a non-number, which the range check refuses.
  const int location = std::atoi(fields[0].c_str());
  if (location < 1 || location > script_.phoneBookSize || script_.unwritableLocations.count(location))
    return kCmeInvalidIndex;
  // operator[] creates the selected book when the script has none by that name.
  auto& book = script_.phoneBooks[phoneBook_];
  // A location alone, as in AT+CPBW=5, deletes that entry, and succeeds even when it was already
  // empty.
  if (fields.size() == 1) {
    book.erase(location);
    return "OK";
  }
  // A write needs exactly number, type and name.
  if (fields.size() != 4) return kCmeInvalidIndex;
  PhoneBookEntry entry;
  entry.number = Unquoted(fields[1]);
  entry.type = std::atoi(fields[2].c_str());
  entry.name = Unquoted(fields[3]);
  // Decodes from the client's set into the UTF-8 that ReadRange encodes from; other sets are
  // stored as received.
  if (ucs2) {
    entry.number = Ucs2HexToUtf8(entry.number);
    entry.name = Ucs2HexToUtf8(entry.name);
  } else if (characterSet_ == "GSM") {
    entry.number = GsmCodesToUtf8(entry.number);
    entry.name = GsmCodesToUtf8(entry.name);
  } else if (characterSet_ == "8859-1") {
    entry.number = QString::fromLatin1(entry.number).toUtf8().toStdString();
    entry.name = QString::fromLatin1(entry.name).toUtf8().toStdString();
  }
  book[location] = entry;
  return "OK";
}

std::vector<StoredSms> PhoneMemory::Messages(const std::string& storage) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = script_.storages.find(storage);
  // An unknown storage gives an empty list rather than an error.
  return found == script_.storages.end() ? std::vector<StoredSms>{} : found->second;
}

std::map<int, PhoneBookEntry> PhoneMemory::PhoneBook(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = script_.phoneBooks.find(name);
  return found == script_.phoneBooks.end() ? std::map<int, PhoneBookEntry>{} : found->second;
}

}  // namespace peers
