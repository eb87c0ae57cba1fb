/*
 * Builds advice from letters a code page cannot hold: each letter's character set is collected
 * once and in set order, and one closing sentence is added if any letter has no set.
 */
#include "engine/phone/unstorable_letters.h"

#include "common/language.h"
#include "encoding/charset.h"

std::string CharacterSetAdvice(const std::set<char32_t>& letters) {
  std::set<int> sets;
  bool noSet = false;
  for (char32_t letter : letters) {
    const int set = CharacterSetHolding(letter);
    // A negative result means no set holds the letter.
    if (set < 0) noSet = true;
    else sets.insert(set);
  }
  std::string advice;
  for (int set : sets)
    advice += " " + GetMsgText("msgChooseCharacterSet", "Choose this character set in the settings:") + " " +
              CharacterSetListText(set) + ".";
  if (noSet) advice += " " + GetMsgText("msgNoCharacterSetHolds", "No character set of the program holds it.");
  return advice;
}
