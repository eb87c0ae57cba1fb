#pragma once
// Conversion between PC text (bytes in the ANSI code page) and the phone's
// character sets: GSM default-alphabet codes (one byte each) or UCS2 (two
// bytes each, high byte first). Pure functions over counted byte strings.
#include <string>

// The phone character set of the configuration; the value is stored.
enum TCharacterSet {
  csGSM = 0,
  csISO8859_1 = 1,
  csIRA = 2,
  csPCCP437 = 3,
  csPCDN = 4,
  csBaltic = 5,
  csCyrillic = 6,
  csArabic = 7,
  csGreek = 8,
  csHebrew = 9,
  csTurkish = 10,
};
inline constexpr int kCharacterSetCount = 11;

// Value of a text of hex digits, the last one weighing 1. Only "0"-"9" and
// upper-case "A"-"F" count; every other character counts 0 at its place.
double HexToDec(const std::string& hex);

// True for the two-byte (UCS2) sets 5 to 10.
bool IsUCS2CharSet(int characterSet);

// A text converted between the program's code page and a phone set.
struct PhoneText {
  std::string bytes;     // the converted text
  int characters = 0;    // characters converted
  char32_t missing = 0;  // the first character the other side has no place for; 0 when none
};

// PC text in codePage to the set's codes. Each character is read as the
// code page has it and looked up in the set's table by what it is: the
// one-byte sets' tables hold Windows-1252 bytes, or code page 437 (865 for
// PCDN) bytes, and give default-alphabet codes (a character only the
// extension table holds becomes the escape 1B and its code); the two-byte
// sets give UCS2 units (high byte first). A character the set cannot carry
// is left out and named in missing.
PhoneText TextToPhone(const std::string& text, int characterSet, int codePage);
// Phone codes to PC text in codePage: default-alphabet codes for the
// one-byte sets, UCS2 for the others. A character the code page cannot
// hold is left out and named in missing; a set outside 0..10 converts nothing.
PhoneText PhoneToText(const std::string& codes, int characterSet, int codePage);
// UCS2 (high byte first) to PC text in codePage; control characters other
// than the line ends are no text and are dropped.
PhoneText Ucs2ToText(const std::string& ucs2, int codePage);

// A phone-book name or number under a one-byte set selected with AT+CSCS
// (GSM 07.07): "GSM" sends default-alphabet codes one an octet (a character
// of the extension table as the escape and its code), the others their own
// coding (ASCII, Latin-1, code page 437 or 865). A character goes only when
// the set's table carries it exactly, as a message would; the first one that
// cannot go is left out and named in missing. Sets 5 to 10 convert nothing.
PhoneText TextToPhoneBook(const std::string& text, int characterSet, int codePage);
// The phone's text back into codePage; what the code page cannot hold is left
// out and named in missing.
PhoneText PhoneBookToText(const std::string& wire, int characterSet, int codePage);

// The same in the code page in force. toPhone: count = characters
// converted; !toPhone: count = 0. Characters without a place are dropped.
std::string ConvertCharSet(const std::string& text, bool toPhone, int characterSet,
                           int& count);

// GSM codes of a PC text (in the code page in force) as upper-case hex, two
// digits a code; a character of the extension table goes as the escape 1B
// and its code; characters neither table has are dropped (count, when given,
// receives how many characters were converted; missing the first dropped).
std::string GSMAlphabetHex(const std::string& pcText, int* count = nullptr, char32_t* missing = nullptr);
// Whether a PC character (in the code page in force) goes as two septets in
// the default alphabet (an escape and an extension code).
bool IsGsmExtensionCharacter(unsigned char pc);

// GSM 03.38 extension table (after the escape 1B), in Windows-1252 bytes like
// the default alphabet's table: the PC byte of a code, 0 for a code the table
// does not define; and the code of a PC byte, 0 for none.
unsigned char GsmExtensionCharacter(unsigned char code);
unsigned char GsmExtensionCode(unsigned char pc);

// The configuration window's list text of a set ("" outside 0..10).
std::string CharacterSetListText(int characterSet);
// The name a phone selects with AT+CSCS ("GSM", "8859-1", "IRA", "PCCP437",
// "PCDN", "UCS2"; "" outside 0..10).
std::string CharacterSetPhoneName(int characterSet);

// For a character the code page in force cannot hold: the character set
// whose code page holds it (the Latin sets' 1252 first, then the sets 5 to
// 10), -1 when none does (a Chinese letter, an emoji). exceptSet (the set in
// use, whose code page the settings may have replaced) is never named.
int CharacterSetHolding(char32_t codePoint, int exceptSet = -1);
// A character set other than currentSet that carries the character to the
// phone exactly (in the code page it brings): the one-byte sets first, -1
// when none does.
int CharacterSetCarrying(char32_t codePoint, int currentSet);
// The one line that refuses such a character: its code (U+0416), and the
// character set to choose in the settings, or that none holds it.
std::string CharacterOutsideCodePageText(char32_t codePoint, int currentSet = -1);

// The distinct characters of a PC text that neither GSM table holds, in the
// order they first occur: what a link that sends the GSM alphabet cannot
// carry.
std::string CharactersOutsideGsmAlphabet(const std::string& pcText);
