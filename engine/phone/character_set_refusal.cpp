/*
 * Asks a phone which character sets it offers and turns that list into the refusal text the user
 * sees.
 */
#include "engine/phone/character_set_refusal.h"

#include "common/language.h"
#include "common/text_helpers.h"
#include "engine/serial/serial_com.h"
#include "platform/core/text_lines.h"

namespace {
constexpr int kQuestionTimeOutMs = 4000;
constexpr int kListTimeOutS = 10;
}  // namespace

bool AskOfferedCharacterSets(TSerialCom& link, std::string* offered) {
  if (!link.ExchangeString("AT+CSCS=?", "OK", "", "", kQuestionTimeOutMs, "")) return false;
  // The question goes out twice: once to check that the phone answers OK, then again to capture
  // the reply that carries +CSCS.
  const std::string reply = link.GetDataThroughDataLogger("AT+CSCS=?", "+CSCS", "OK", kListTimeOutS);
  // A reply without a list (no parentheses, or nothing inside) offers nothing.
  const bool listed = reply.find('(') != std::string::npos;
  *offered = listed ? platform::TrimBlanks(BlankControlChars(TextBetween(reply, "(", ")"))) : "";
  // True even when nothing is listed; offered is then empty.
  return true;
}

std::string CharacterSetRefusal(const std::string& offered, const std::string& separator) {
  // An empty list takes the text that names no list, and the separator is not used.
  if (offered.empty()) return GetMsgText("msgCSNotSupportedNoList");
  return GetMsgText("msgCSNotSupported") + separator + offered;
}
