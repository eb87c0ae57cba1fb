#pragma once
// What a synchronisation says about texts and names it left on the phone
// because the code page in force cannot hold some of their letters.
#include <set>
#include <string>

// The character sets to choose so that a later synchronisation copies them:
// one sentence for each set that holds one of the letters, and one when no
// set holds some letter.
std::string CharacterSetAdvice(const std::set<char32_t>& letters);
