/*
 * Turns text captured from a phone's serial replies into values. These are the lines of a capture,
 * +CMGL headers with their PDU line, +CPBR phone-book entries, the quoted names of a first group,
 * a phone-book range end, the final result of a command's answer and a +CMGS reference. Every
 * function reads only its arguments, and fields are cut out with TextBetween and TextAfter from
 * the text helpers. Prefix tests are case-sensitive, and blank trimming removes spaces, plus tabs
 * in the answer reader.
 */
#include "engine/serial/at_reply.h"

#include "common/text_helpers.h"
#include "platform/core/text_lines.h"

namespace {

const std::string kQuote = "\"";

// Only spaces are trimmed here; TrimBlanks below also trims tabs.
std::string Trimmed(const std::string& text) {
  return platform::TrimEnds(text, [](unsigned char c) { return c == ' '; });
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::vector<std::string> ReplyLines(const std::string& capture) { return platform::SplitLines(capture); }

std::vector<ListedMessage> ReadMessageListing(const std::string& capture) {
  const std::vector<std::string> lines = ReplyLines(capture);
  std::vector<ListedMessage> messages;
  // Stopping one short of the end keeps lines[i + 1] valid and leaves out a header on the last
  // line; the PDU line is visited next but does not start with +CMGL:.
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (!StartsWith(line, "+CMGL:")) continue;
    messages.push_back({Trimmed(TextBetween(line, "+CMGL:", ",")), TextBetween(line, ",", ","),
                        lines[i + 1]});
  }
  return messages;
}

// Example: with +CPMS: ("SM","ME","MT") and most 2, SM is taken, the text up to the comma after
// its closing quote is erased, ME is taken, and the count ends the loop. A missing ")" lets the
// group run to the end of the reply, and a most of 0 returns nothing.
std::vector<std::string> FirstGroupNames(const std::string& reply, size_t most) {
  std::vector<std::string> names;
  const size_t open = reply.find('(');
  if (open == std::string::npos) return names;
  const size_t close = reply.find(')', open);
  std::string group = reply.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
  while (names.size() < most) {
    const size_t start = group.find('"');
    const size_t end = start == std::string::npos ? start : group.find('"', start + 1);
    if (end == std::string::npos) break;
    names.push_back(group.substr(start + 1, end - start - 1));
    const size_t comma = group.find(',', end);
    if (comma == std::string::npos) break;
    group.erase(0, comma + 1);
  }
  return names;
}

std::vector<ListedPhoneBookEntry> ReadPhoneBookListing(const std::string& capture) {
  std::vector<ListedPhoneBookEntry> entries;
  for (const auto& line : ReplyLines(capture)) {
    // Other layouts (a line without its quoted fields) are not entries.
    if (!StartsWith(line, "+CPBR:") || line.find(",\"") == std::string::npos ||
        line.find("\",") == std::string::npos)
      continue;
    ListedPhoneBookEntry entry;
    entry.number = TextBetween(line, ",\"", "\",");
    entry.type = TextBetween(line, "\",", ",\"");
    // The name is looked for only after the first ", so the ," before the number is not matched
    // again.
    entry.name = TextBetween(TextAfter(line, "\","), ",\"", kQuote);
    entries.push_back(entry);
  }
  return entries;
}

std::string PhoneBookRangeEnd(const std::string& reply) {
  // Whenever TextToInt reads the trimmed text as nonzero, that text itself is returned; for +CPBR:
  // (1-250),40,18 the result is 250.
  const std::string end = Trimmed(TextBetween(reply, "-", ")"));
  return TextToInt(end) == 0 ? "0" : end;
}

namespace {

std::string TrimBlanks(const std::string& text) {
  return platform::TrimEnds(text, [](unsigned char c) { return c == ' ' || c == '\t'; });
}

bool IsDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Whether the line is a "+CMS ERROR:" / "+CME ERROR:" report; its number,
// blanks trimmed, into code.
bool ErrorReport(const std::string& line, const std::string& head, std::string* code) {
  if (!StartsWith(line, head)) return false;
  *code = TrimBlanks(line.substr(head.size()));
  return true;
}

}  // namespace

PhoneAnswer ReadPhoneAnswer(const std::string& received, bool promptEnds) {
  PhoneAnswer answer;
  size_t from = 0;
  // Example with promptEnds: AT+CMGS=20, CR, CR LF, then "> " keeps the echo line, skips the two
  // empty lines and ends on the trimmed tail ">" as kPrompt.
  for (;;) {
    // Each CR or LF ends a line by itself, so CR LF yields an empty line, which is skipped. An OK
    // still waiting for its line end leaves the kind at kNone, and that tail is not kept in lines.
    const size_t end = received.find_first_of("\r\n", from);
    const bool whole = end != std::string::npos;
    const std::string line = TrimBlanks(received.substr(from, whole ? end - from : std::string::npos));
    // The prompt has no line end after it: the phone waits for the PDU.
    if (promptEnds && line == ">") {
      answer.kind = PhoneAnswer::Kind::kPrompt;
      return answer;
    }
    if (!whole) return answer;
    from = end + 1;
    if (line.empty()) continue;
    if (line == "OK") {
      answer.kind = PhoneAnswer::Kind::kOk;
      return answer;
    }
    if (line == "ERROR") {
      answer.kind = PhoneAnswer::Kind::kError;
      return answer;
    }
    if (ErrorReport(line, "+CMS ERROR:", &answer.code)) {
      answer.kind = PhoneAnswer::Kind::kCmsError;
      return answer;
    }
    if (ErrorReport(line, "+CME ERROR:", &answer.code)) {
      answer.kind = PhoneAnswer::Kind::kCmeError;
      return answer;
    }
    // Any other line, including ">" when promptEnds is false, is kept and the search goes on.
    answer.lines.push_back(line);
  }
}

std::string SubmitReference(const std::string& line) {
  if (!StartsWith(line, "+CMGS:")) return std::string();
  // Example: "+CMGS: 17,x" leaves " 17" once the comma part is cut, and that trims to 17; a sign
  // or any other character makes the result empty.
  std::string reference = line.substr(6);
  const size_t comma = reference.find(',');
  if (comma != std::string::npos) reference.erase(comma);
  reference = TrimBlanks(reference);
  return IsDigits(reference) ? reference : std::string();
}
