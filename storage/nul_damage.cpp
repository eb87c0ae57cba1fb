#include "storage/nul_damage.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "common/text_helpers.h"
#include "platform/core/profile_file.h"
#include "platform/core/text_lines.h"
#include "storage/ini_engine.h"

namespace {

// The section name of a header line ("[name]" after blanks); nullopt for
// any other line.
std::optional<std::string> HeaderName(std::string_view line) {
  const std::string trimmed = platform::TrimBlanks(line);
  if (trimmed.empty() || trimmed[0] != '[') return std::nullopt;
  return platform::TrimBlanks(TextBetween(trimmed, "[", "]"));
}

bool IsIndexEntry(std::string_view line) {
  const size_t eq = line.find('=');
  return eq != std::string_view::npos && eq > 0 && platform::TrimBlanks(line.substr(eq + 1)) == "#";
}

}  // namespace

NulDamage MendNulBytes(const std::string& bytes) {
  NulDamage damage;
  damage.nulBytes = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\0'));
  if (damage.nulBytes == 0) return damage;
  const std::string_view text(bytes);
  std::string section;
  bool skipping = false;
  platform::ForEachLine(text, platform::LineEnds::kAny, [&](const platform::LineSpan& span) {
    const std::string_view line = text.substr(span.begin, span.end - span.begin);
    const std::string_view end = text.substr(span.end, span.next - span.end);
    const size_t nul = line.rfind('\0');
    if (nul != std::string_view::npos) {
      if (SameText(section, kIndexSection)) {
        ++damage.indexLines;
      } else if (!section.empty() && !SameText(section, kDefaultsSection) && !skipping) {
        damage.cut.push_back(section);
      }
      skipping = true;
      // The NUL bytes may end right before a header: that section is whole.
      const std::string_view after = line.substr(nul + 1);
      if (const auto name = HeaderName(after)) {
        section = *name;
        skipping = false;
        damage.mended.append(after).append(end.empty() ? std::string_view("\r\n") : end);
      }
      return true;
    }
    if (const auto name = HeaderName(line)) {
      section = *name;
      skipping = false;
    } else if (skipping && !(SameText(section, kIndexSection) && IsIndexEntry(line))) {
      return true;
    }
    damage.mended.append(line).append(end);
    return true;
  });
  // What the index still names and no section holds any more.
  const platform::ProfileData data = platform::ProfileData::Parse(damage.mended);
  for (const std::string& key : data.EntryNames(kIndexSection))
    if (data.Get(kIndexSection, key) == "#" && !data.HasSection(key)) damage.lost.push_back(key);
  // A record cut short that then lost its header is lost, not cut.
  std::erase_if(damage.cut, [&](const std::string& key) { return !data.HasSection(key); });
  return damage;
}
