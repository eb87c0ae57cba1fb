#include "engine/serial/at_reply.h"

#include "common/text_helpers.h"
#include "platform/core/text_lines.h"

namespace {

const std::string kQuote = "\"";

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
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (!StartsWith(line, "+CMGL:")) continue;
    messages.push_back({Trimmed(TextBetween(line, "+CMGL:", ",")), TextBetween(line, ",", ","),
                        lines[i + 1]});
  }
  return messages;
}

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
    entry.name = TextBetween(TextAfter(line, "\","), ",\"", kQuote);
    entries.push_back(entry);
  }
  return entries;
}

std::string PhoneBookRangeEnd(const std::string& reply) {
  const std::string end = Trimmed(TextBetween(reply, "-", ")"));
  return TextToInt(end) == 0 ? "0" : end;
}
