#pragma once
// Names in the order the user's language sorts them: the collation of the
// locale in force (QLocale(), the system's unless the program sets another),
// letter case ignored, so accented letters sort beside their base letters and
// not after "Z". For the lists that show names; keys and IDs keep the code
// page's order.
#include <string>

// <0, 0 or >0 as a sorts before, with or after b (ANSI texts of the page in force).
int CompareInLocale(const std::string& a, const std::string& b);
