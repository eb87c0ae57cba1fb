#pragma once
// Constant data behind the character-set conversion (internal to encoding/).
// Each two-byte set: PC byte to UCS2 code, 0 where the byte has no mapping.

extern const char16_t kBalticToUnicode[256];    // Windows-1257
extern const char16_t kCyrillicToUnicode[256];  // Windows-1251
extern const char16_t kArabicToUnicode[256];    // Windows-1256
extern const char16_t kGreekToUnicode[256];     // Windows-1253
extern const char16_t kHebrewToUnicode[256];    // Windows-1255
extern const char16_t kTurkishToUnicode[256];   // Windows-1254

// One entry of a conversion table: a PC byte and its phone code.
struct CharSetEntry {
  unsigned char pc;
  char16_t phone;
};

// GSM default alphabet: the Windows-1252 byte of each GSM code 00-7F, with a
// look-alike for the Greek capitals and PC byte 10 for the escape code.
extern const unsigned char kGsmToPc[128];

// The one-byte tables' own entries, in any order (the conversion sorts them).
extern const CharSetEntry kIraEntries[];
extern const int kIraEntryCount;
extern const CharSetEntry kLatin1Extras[];  // Windows-1252 upper half
extern const int kLatin1ExtraCount;
extern const CharSetEntry kCp437Extras[];   // code page 437 beyond printable ASCII
extern const int kCp437ExtraCount;

// Windows-1252 by the same rules as the two-byte sets: the table for UCS2
// text received while a one-byte set is configured.
extern const char16_t kWesternToUnicode[256];
