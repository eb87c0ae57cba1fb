#pragma once
// A phone that refuses the configured character set ("AT+CSCS=") is asked
// which sets it offers, so the user learns what to choose; the sender and
// both synchronisations say it in the same words.
#include <string>

class TSerialCom;

// Asks "AT+CSCS=?" and captures the phone's list: the text between the
// parentheses of its reply, control characters blanked (a log line never
// holds a line break). False when the phone does not answer the question.
bool AskOfferedCharacterSets(TSerialCom& link, std::string* offered);

// The refusal: the text of "msgCSNotSupported", separator and the offered
// list; a phone that lists nothing gets the text that names no list, so no
// sentence is left dangling.
std::string CharacterSetRefusal(const std::string& offered, const std::string& separator);
