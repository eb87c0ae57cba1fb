// RTTTL ring tones to the Smart Messaging ringing-tone programming command.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <vector>

#include "common/text_helpers.h"
#include "encoding/pdu.h"
#include "encoding/pdu_submit.h"
#include "encoding/smart_messaging.h"
#include "encoding/user_data_header.h"
#include "platform/core/text_lines.h"

namespace {

constexpr std::array<int, 32> kTempos = {25,  28,  31,  35,  40,  45,  50,  56,  63,  70,  80,
                                         90,  100, 112, 125, 140, 160, 180, 200, 225, 250, 285,
                                         320, 355, 400, 450, 500, 565, 635, 715, 800, 900};

// A tempo the table lacks takes the nearest listed one (the slower on a tie).
int TempoIndex(int beatsPerMinute) {
  int best = 0;
  for (int i = 1; i < static_cast<int>(kTempos.size()); ++i)
    if (std::abs(kTempos[i] - beatsPerMinute) < std::abs(kTempos[best] - beatsPerMinute)) best = i;
  return best;
}

// Duration code of an RTTTL length; -1 for a length with no code.
int DurationCode(const std::string& length) {
  static const char* const lengths[] = {"1", "2", "4", "8", "16", "32"};
  for (int i = 0; i < 6; ++i)
    if (length == lengths[i]) return i;
  return -1;
}

int SpecifierCode(char c) {
  switch (c) {
    case '.': return 1;
    case ';': return 2;
    case '&': return 3;
    default: return 0;
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

struct Note {
  int value = 0;
  int duration = 0;
  int specifier = 0;
  int scale = 0;
};

// False for a note whose letter is none of the eight: such a note is skipped.
// *whole, when given, tells whether the note was read to its end.
bool ReadNote(const std::string& text, int defaultDuration, int defaultScale, Note& note, bool* whole = nullptr) {
  auto at = [&](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
  std::size_t p = 0;
  note.duration = defaultDuration;
  if (IsDigit(at(0)) && IsDigit(at(1))) {
    int code = DurationCode(text.substr(0, 2));
    if (code >= 0) note.duration = code;
    p = 2;
  } else if (IsDigit(at(0))) {
    int code = DurationCode(text.substr(0, 1));
    if (code >= 0) note.duration = code;
    p = 1;
  }

  static const char* const sharps[] = {"C#", "D#", "F#", "G#", "A#"};
  static const int sharpValues[] = {2, 4, 7, 9, 11};
  static const std::string letters = "PCDEFGAB";
  static const int letterValues[] = {0, 1, 3, 5, 6, 8, 10, 12};
  const std::string pair{Upper(at(p)), Upper(at(p + 1))};
  int value = -1;
  for (int i = 0; i < 5; ++i)
    if (pair == sharps[i]) value = sharpValues[i];
  if (value < 0) {
    std::size_t letter = at(p) ? letters.find(Upper(at(p))) : std::string::npos;
    if (letter == std::string::npos) return false;
    value = letterValues[letter];
  }
  note.value = value;
  p += at(p + 1) == '#' ? 2 : 1;

  note.specifier = SpecifierCode(at(p));
  if (note.specifier) ++p;
  note.scale = defaultScale;
  if (IsDigit(at(p))) {
    if (at(p) >= '4' && at(p) <= '7') note.scale = at(p) - '4';
    ++p;
  }
  // The specifier may also follow the octave (8c#6.).
  if (int after = SpecifierCode(at(p))) {
    note.specifier = after;
    ++p;
  }
  if (whole) *whole = p == text.size();
  return true;
}

// An RTTTL text as the encoder reads it.
struct Tune {
  std::string name;  // as written, trimmed
  int duration = 2, scale = 1, tempo = 63;
  std::vector<Note> notes;
  bool hasSections = false;  // name, settings and notes, two ":" apart
  std::string unreadNote;    // the first note not read whole, if any
};

Tune ReadTune(const std::string& ringTone) {
  Tune tune;
  tune.name = platform::TrimLowBytes(TextBefore(ringTone, ":"));
  const std::string rest = platform::TrimLowBytes(TextAfter(ringTone, ":"));
  const std::string defaults = platform::TrimLowBytes(TextBefore(rest, ":"));
  const std::string notesPart = platform::TrimLowBytes(TextAfter(rest, ":"));
  const size_t first = ringTone.find(':');
  tune.hasSections = first != std::string::npos && ringTone.find(':', first + 1) != std::string::npos;

  int& duration = tune.duration;
  int& scale = tune.scale;
  int& tempo = tune.tempo;
  // The key must stand in the defaults exactly; its value is read after the
  // key's first occurrence in either case.
  auto value = [&](const char* key) -> std::optional<std::string> {
    if (defaults.find(key) == std::string::npos) return std::nullopt;
    return TextBetween(defaults, key, ",");
  };
  if (auto d = value("d=")) {
    int code = DurationCode(*d);
    if (code >= 0) duration = code;
  }
  // Octave and tempo are clamped to what the tables hold before any sum, so
  // no value of the text can overflow: octaves 4 to 7 are scales 0 to 3, and
  // a tempo beyond the table takes its nearest end.
  if (auto o = value("o=")) scale = std::clamp(TextToInt(*o), 4, 7) - 4;
  if (auto b = value("b=")) tempo = std::clamp(TextToInt(*b), kTempos.front(), kTempos.back());
  // "v=" (volume) and "s=" (style) are accepted and change nothing.

  std::size_t start = 0;
  while (start <= notesPart.size()) {
    std::size_t comma = notesPart.find(',', start);
    std::string text = platform::TrimLowBytes(notesPart.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (text.empty()) break;
    Note note;
    bool whole = false;
    if (ReadNote(text, duration, scale, note, &whole)) tune.notes.push_back(note);
    if (!whole && tune.unreadNote.empty()) tune.unreadNote = text;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return tune;
}

}  // namespace

std::string EncodeRingTone(const std::string& ringTone) {
  const Tune tune = ReadTune(ringTone);
  const std::string title = tune.name.substr(0, 10);
  const std::vector<Note>& notes = tune.notes;
  const int scale = tune.scale, tempo = tune.tempo;

  int instructions = 2;
  int current = scale;
  for (const Note& note : notes) {
    if (note.scale != current) ++instructions;
    current = note.scale;
    ++instructions;
  }

  std::string bits = "00000010" "0100101" "0" "0011101" "001";
  bits += DecToBin(static_cast<long long>(title.size()), 4);
  for (unsigned char c : title) bits += DecToBin(c, 8);
  bits += "00000001";           // one pattern in the song
  bits += "000" "00" "0000";    // pattern header, pattern A, no loop
  bits += DecToBin(instructions, 8);
  bits += "100" + DecToBin(TempoIndex(tempo), 5);
  bits += "010" + DecToBin(scale, 2);
  current = scale;
  for (const Note& note : notes) {
    if (note.scale != current) {
      bits += "010" + DecToBin(note.scale, 2);
      current = note.scale;
    }
    bits += "001" + DecToBin(note.value, 4) + DecToBin(note.duration, 3) + DecToBin(note.specifier, 2);
  }
  bits.append((8 - bits.size() % 8) % 8, '0');
  bits += "00000000";
  return BinToHex(bits);
}

RingToneProblem CheckRingTone(const std::string& ringTone) {
  const Tune tune = ReadTune(ringTone);
  if (!tune.hasSections || tune.name.empty() || tune.notes.empty())
    return {"The text holds no ring tone: a ring tone is a name, its settings and its notes, each after a \":\" "
            "(such as Tune:d=4,o=5,b=125:8c,8e,8g)",
            false};
  if (!tune.unreadNote.empty())
    return {"The ring tone holds a note that cannot be read: \"" + tune.unreadNote + "\"", false};
  const size_t octets = (SmartPortUdh(smart::kPortRingTone) + EncodeRingTone(ringTone)).size() / 2;
  if (octets > static_cast<size_t>(kMaxOctets))
    return {"The ring tone is too long: it takes " + std::to_string(octets) + " octets, and a message holds " +
                std::to_string(kMaxOctets),
            true};
  return {};
}
