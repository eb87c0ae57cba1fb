#pragma once
// Reading the multi-line replies a phone gives to its listing commands, as
// the serial link captured them (echo and final "OK" included). Pure
// functions over the captured text; nothing here talks to a device.
#include <string>
#include <vector>

// The captured text as lines: a line ends at CR LF, a lone CR or a lone LF;
// empty lines are kept.
std::vector<std::string> ReplyLines(const std::string& capture);

// One message of an AT+CMGL listing.
struct ListedMessage {
  std::string index;   // between "+CMGL:" and the first comma, blanks trimmed
  std::string status;  // between the first and the second comma, exactly as sent
  std::string pdu;     // the line after the header
};

// Every line whose first six characters are "+CMGL:" is a header; the line
// after it is its PDU. A header that is the last line has no PDU and is left
// out; every other line (echo, PDU lines, empty lines, "OK") is passed over.
std::vector<ListedMessage> ReadMessageListing(const std::string& capture);

// The double-quoted names of the first parenthesised group of a reply such
// as +CPMS: ("SM","ME","MT"),(...) — at most `most`, in order. A name the
// group does not hold is not returned.
std::vector<std::string> FirstGroupNames(const std::string& reply, size_t most);

// One entry of an AT+CPBR listing, its fields as they travel.
struct ListedPhoneBookEntry {
  std::string number;
  std::string type;
  std::string name;
};

// Every line that begins with "+CPBR:" (exact case), read as
// +CPBR: location,"number",type,"name".
std::vector<ListedPhoneBookEntry> ReadPhoneBookListing(const std::string& capture);

// The upper end of the range in a reply to AT+CPBR=? such as
// +CPBR: (1-250),40,18: the trimmed text between the first "-" and the next
// ")"; "0" when that is not a whole number other than 0.
std::string PhoneBookRangeEnd(const std::string& reply);

// A phone's answer to one command, read from the bytes that arrived after
// it, whole lines only: the final result code ends it. "OK" accepts; "ERROR",
// "+CMS ERROR: n" and "+CME ERROR: n" refuse. The lines before the final
// result (information such as "+CMGS: 17", unsolicited codes such as +CUSD,
// +CMTI or RING, the echo, noise) are kept in `lines` and end nothing, so an
// "OK" inside another line accepts nothing. With `promptEnds`, the ">"
// prompt of "AT+CMGS=" (a line, or the unfinished text after the last line
// end, that is ">" with blanks) ends the answer too.
struct PhoneAnswer {
  enum class Kind { kNone, kOk, kPrompt, kError, kCmsError, kCmeError };
  Kind kind = Kind::kNone;
  std::string code;                // the number of a +CMS or +CME ERROR
  std::vector<std::string> lines;  // the lines before the final result, blanks trimmed, empty ones left out
  bool Refused() const { return kind == Kind::kError || kind == Kind::kCmsError || kind == Kind::kCmeError; }
};
PhoneAnswer ReadPhoneAnswer(const std::string& received, bool promptEnds = false);

// The message reference of a "+CMGS: <n>" line (digits, blanks around
// allowed; an optional ",<scts>" after it); empty for any other line.
std::string SubmitReference(const std::string& line);
