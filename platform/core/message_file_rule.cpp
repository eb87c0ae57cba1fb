/*
 * Trims blanks and control bytes from a message's ends, then treats it as a file only when its
 * suffix upper-cases to TXT and the caller's existence check passes.
 */
#include "platform/core/message_file_rule.h"

#include "platform/core/file_util.h"
#include "platform/core/text_lines.h"

namespace platform {

std::string TrimmedMessageText(const std::string& text) {
  return TrimEnds(text, [](unsigned char c) { return c <= 32 || c == 127; });
}

bool MessageNamesTextFile(const std::string& text, const std::function<bool(const std::string&)>& pathExists) {
  const std::string path = TrimmedMessageText(text);
  std::string suffix = SuffixOf(path);
  // Only ASCII a to z are raised, so "txt" or "TxT" both become "TXT".
  for (char& c : suffix)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // pathExists runs last, only for a nonempty path whose suffix already matched.
  return !path.empty() && suffix == "TXT" && pathExists(path);
}

}  // namespace platform
