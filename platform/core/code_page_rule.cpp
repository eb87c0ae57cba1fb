/*
 * Picks the code page: a setting from 1250 to 1258 is used as given; otherwise the character set
 * decides, with 1252 for any set not listed.
 */
#include "platform/core/code_page_rule.h"

namespace platform {

int ChosenCodePage(int ansiCodePageSetting, int characterSet) {
  if (ansiCodePageSetting >= 1250 && ansiCodePageSetting <= 1258) return ansiCodePageSetting;
  switch (characterSet) {
    case 5: return 1257;
    case 6: return 1251;
    case 7: return 1256;
    case 8: return 1253;
    case 9: return 1255;
    case 10: return 1254;
    default: return 1252;
  }
}

}  // namespace platform
