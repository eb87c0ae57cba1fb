#pragma once
// Constant data behind the character-set conversion (internal to encoding/).
// The two-byte sets come from the platform's code-page tables.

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

// Code page 437 above 7F, as Unicode: what the PCCP437 and PCDN tables'
// PC bytes stand for.
extern const char16_t kCp437Upper[128];
