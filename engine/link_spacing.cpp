#include "engine/link_spacing.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <map>

#include "common/globals.h"
#include "common/session_log.h"
#include "storage/records.h"
#include "platform/core/file_util.h"
#include "platform/core/profile_file.h"
#include "platform/wait.h"

namespace link_spacing {
namespace {

const char* const kBootSection = "Boot";
const char* const kBootEntry = "Id";
const char* const kLinksSection = "Links";

struct Owed {
  int64_t end = 0;   // when the owing started (monotonic ms)
  int64_t owed = 0;  // unscaled ms owed from end
};

std::vector<std::string>& Used() {
  static std::vector<std::string> used;
  return used;
}

// What could not be stored (no folder, a file that cannot be written): the
// spacing then holds within this process.
std::map<std::string, Owed>& Local() {
  static std::map<std::string, Owed> local;
  return local;
}

std::string StatePath() { return ApplicationDir.empty() ? std::string() : ApplicationDir + kStateFile; }

// The monotonic clock starts again with every boot: times of another boot mean nothing.
const std::string& BootId() {
  static const std::string id = [] {
    std::string bytes;
    platform::ReadWholeFile("/proc/sys/kernel/random/boot_id", bytes);
    while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == ' ')) bytes.pop_back();
    return bytes.empty() ? std::string("unknown") : bytes;
  }();
  return id;
}

// An entry name that the profile file keeps as it is.
std::string EntryName(const std::string& link) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string name;
  for (unsigned char c : link) {
    if (c <= 32 || c >= 127 || c == '%' || c == '=' || c == '[' || c == ']' || c == '"' || c == '\'') {
      name += '%';
      name += kHex[c >> 4];
      name += kHex[c & 15];
    } else {
      name += static_cast<char>(c);
    }
  }
  return name.empty() ? std::string("%") : name;
}

bool ParseOwed(const std::string& text, Owed& owed) {
  const char* p = text.data();
  const char* end = text.data() + text.size();
  auto a = std::from_chars(p, end, owed.end);
  if (a.ec != std::errc() || a.ptr == end || *a.ptr != ' ') return false;
  auto b = std::from_chars(a.ptr + 1, end, owed.owed);
  return b.ec == std::errc() && b.ptr == end && owed.owed >= 0;
}

const char* const kPortPrefix = "port:";

bool IsPort(const std::string& link) { return link.rfind(kPortPrefix, 0) == 0; }

// What a link is owed, never more than the program can owe it.
Owed Capped(Owed owed, const std::string& link) {
  owed.owed = std::min(owed.owed, LongestOwedMs(link));
  return owed;
}

Owed ReadOwed(const platform::ProfileData& data, const std::string& link) {
  Owed owed;
  if (data.GetString(kBootSection, kBootEntry, "") != BootId()) return owed;
  auto value = data.Get(kLinksSection, EntryName(link));
  if (!value || !ParseOwed(*value, owed)) return Owed{};
  return Capped(owed, link);
}

int64_t Scaled(int64_t ms) {
  return static_cast<int64_t>(static_cast<double>(ms) * platform::PauseScale() + 0.5);
}

// What is still owed at now, scaled; never more than the whole owed time
// (a clock that seems to run backwards cannot make a wait longer).
int64_t RemainingAt(const Owed& owed, int64_t now) {
  const int64_t whole = Scaled(owed.owed);
  return std::clamp<int64_t>(owed.end + whole - now, 0, whole);
}

Owed Current(const std::string& link) {
  const std::string path = StatePath();
  const auto local = Local().find(link);
  Owed owed = local == Local().end() ? Owed{} : local->second;
  if (!path.empty()) {
    const Owed stored = ReadOwed(*platform::ProfileFile(path).Read(), link);
    const int64_t now = platform::MonotonicMs();
    if (RemainingAt(stored, now) >= RemainingAt(owed, now)) owed = stored;
  }
  return owed;
}

Owed Added(Owed owed, uint32_t ms, int64_t now, const std::string& link) {
  if (RemainingAt(owed, now) > 0) {
    owed.owed += ms;
  } else {
    owed.end = now;
    owed.owed = ms;
  }
  return Capped(owed, link);
}

void DateFromNowIfAhead(const std::string& link);  // below, beside the store

// The link as a user knows it: the device path, or the gateway's address.
std::string Shown(const std::string& link) {
  return IsPort(link) ? link.substr(std::char_traits<char>::length(kPortPrefix)) : link;
}

}  // namespace

uint32_t DelayBetweenSerialSendsMs(int multipleMsgsDelay) {
  const int64_t ms = static_cast<int64_t>(std::max(0, multipleMsgsDelay)) * 1000 + 1000;
  return static_cast<uint32_t>(std::min<int64_t>(ms, std::numeric_limits<uint32_t>::max()));
}

int64_t LongestOwedMs(const std::string& link) {
  if (IsPort(link))
    return int64_t{kPauseAfterPhoneMessageMs} + kPauseAfterRecordMs +
           DelayBetweenSerialSendsMs(SystemConfig.MultipleMsgsDelay);
  return int64_t{kPauseAfterRequestMs} + kPauseAfterRecordMs;
}

std::string PortKey(const std::string& device) { return kPortPrefix + device; }

std::string HostKey(const std::string& url) {
  std::string key;
  // As the link requests it: without a scheme, http.
  const std::string full = url.find("://") == std::string::npos ? "http://" + url : url;
  CURLU* parsed = curl_url();
  if (parsed && curl_url_set(parsed, CURLUPART_URL, full.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
      key = std::string(scheme) + "://" + host + ":" + port;
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
  }
  curl_url_cleanup(parsed);
  if (key.empty()) key = "url:" + full.substr(0, full.find_first_of("/?#", full.find("://") + 3));
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return key;
}

int64_t Remaining(const std::string& link) {
  return RemainingAt(Current(link), platform::MonotonicMs());
}

void WaitForTurn(const std::string& link) {
  auto& used = Used();
  if (std::find(used.begin(), used.end(), link) == used.end()) used.push_back(link);
  DateFromNowIfAhead(link);
  const int64_t remaining = Remaining(link);
  if (remaining <= 0) return;
  if (remaining > 1000) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(remaining) / 1000.0);
    SessionLog(0, std::string("waiting ") + seconds + " s before the next use of " + Shown(link));
  }
  platform::WaitUntilMs(platform::MonotonicMs() + remaining, [] { return AppTerminating; });
}

namespace {

int batchDepth = 0;
std::vector<std::string>& Pending() {
  static std::vector<std::string> pending;
  return pending;
}

bool Store(const std::vector<std::pair<std::string, Owed>>& owed, int64_t now);

// A stored entry dated later than now comes from no clock of this boot (a
// damaged or hand-edited file): read as it is, it would owe its whole capped
// time at every look, so each user of the link (the pass, then the sender)
// would wait it out again. It is stored as owed from now instead, and waited
// out once.
void DateFromNowIfAhead(const std::string& link) {
  const std::string path = StatePath();
  if (path.empty()) return;
  const Owed stored = ReadOwed(*platform::ProfileFile(path).Read(), link);
  const int64_t now = platform::MonotonicMs();
  if (stored.end <= now) return;
  try {
    Store({{link, Owed{now, stored.owed}}}, now);
  } catch (...) {
    // Left as it is: the wait stays capped.
  }
}

// Stores what each link is owed in one write: the later of ours and the
// file's. False when the file cannot be written.
bool Store(const std::vector<std::pair<std::string, Owed>>& owed, int64_t now) {
  const std::string path = StatePath();
  if (path.empty()) return false;
  // Re-read under the lock: another run may have used a link meanwhile.
  return platform::ProfileFile(path).Edit([&](platform::ProfileData& data) {
    const bool sameBoot = data.GetString(kBootSection, kBootEntry, "") == BootId();
    if (!sameBoot) {
      data.DeleteSection(kLinksSection);
      data.Set(kBootSection, kBootEntry, BootId());
    }
    for (const auto& [link, ours] : owed) {
      const Owed stored = ReadOwed(data, link);
      const Owed& later = RemainingAt(stored, now) > RemainingAt(ours, now) ? stored : ours;
      data.Set(kLinksSection, EntryName(link), std::to_string(later.end) + " " + std::to_string(later.owed));
    }
    return true;
  });
}

}  // namespace

void Owe(const std::string& link, uint32_t ms) {
  const int64_t now = platform::MonotonicMs();
  const Owed owed = Added(Current(link), ms, now, link);
  if (batchDepth > 0) {
    Local()[link] = owed;
    auto& pending = Pending();
    if (std::find(pending.begin(), pending.end(), link) == pending.end()) pending.push_back(link);
    return;
  }
  // A state that cannot be stored still spaces this run's own uses.
  if (Store({{link, owed}}, now))
    Local().erase(link);
  else
    Local()[link] = owed;
}

Batch::Batch() { ++batchDepth; }

Batch::~Batch() {
  if (--batchDepth > 0 || Pending().empty()) return;
  std::vector<std::pair<std::string, Owed>> owed;
  for (const std::string& link : Pending()) owed.emplace_back(link, Local()[link]);
  Pending().clear();
  try {
    if (!Store(owed, platform::MonotonicMs())) return;  // kept in this process
  } catch (...) {
    return;
  }
  for (const auto& entry : owed) Local().erase(entry.first);
}

std::vector<std::string> TakeUsed() {
  std::vector<std::string> used;
  used.swap(Used());
  return used;
}

}  // namespace link_spacing
