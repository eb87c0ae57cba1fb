#pragma once
// Spacing between two uses of one link: a serial port, or a gateway host.
// The pauses that follow a use (the pause after closing a phone's port, the
// pause after a request, the pause after filing a sent record) are owed to
// the next use of the same link instead of being waited out at once, so no
// run waits after its last message while consecutive uses stay as far apart
// as those pauses say, measured from the end of the earlier use.
//
// What is owed lives in "LinkSpacing.ini" in ApplicationDir (section
// [Links]: one entry per link, "<end> <owed>" in milliseconds of the
// system's monotonic clock, with the boot it belongs to in [Boot]), so a
// later run on the same port or gateway waits out what an earlier run left.
// Written under the file's lock in one atomic replace. The fixed-pause scale
// (platform::PauseScale) applies when the owed time is waited out. What a
// link is owed never counts for more than the longest pause the program can
// owe it (LongestOwedMs), so a damaged file cannot hold a send for long; a
// wait of more than a second is logged with the link it is for.
#include <cstdint>
#include <string>
#include <vector>

namespace link_spacing {

// The pauses the program owes a link, in milliseconds.
inline constexpr uint32_t kPauseAfterPhoneMessageMs = 5000;  // a phone's port, after a message
inline constexpr uint32_t kPauseAfterRecordMs = 1000;        // every link of a sent record
inline constexpr uint32_t kPauseAfterRequestMs = 200;        // a gateway host, after a request
// Between two serial sends of one pass: the configured seconds and one more.
uint32_t DelayBetweenSerialSendsMs(int multipleMsgsDelay);
// The most a link can be owed at once: for a port, the pauses after a
// phone's message and a record and the delay between serial sends (with the
// configured MultipleMsgsDelay); for a gateway host, the pauses after a
// request and a record.
int64_t LongestOwedMs(const std::string& link);

// The link of a serial device ("Direct to COM1", "/dev/ttyUSB0").
std::string PortKey(const std::string& device);
// The link of a URL: scheme, host and port in lower case ("http://gw:80");
// a URL without a scheme is taken as http.
std::string HostKey(const std::string& url);

// Before a use: waits, processing events, until what the link is owed has
// passed; ends early when the program is terminating. Notes the link as used
// (TakeUsed).
void WaitForTurn(const std::string& link);
// After a use, or before the next one: the link's next use comes ms later
// than what it is owed already, counted from now when nothing is owed.
void Owe(const std::string& link, uint32_t ms);
// Milliseconds still owed before the link's next use, scaled (0 when none).
int64_t Remaining(const std::string& link);

// Within a batch what is owed is kept in this process and stored once, when
// the outermost batch ends, instead of once per pause. The Outbox pass holds
// one: while it runs no other pass uses the links, and what it leaves owed is
// stored before its lock is released.
class Batch {
 public:
  Batch();
  ~Batch();
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;
};

// The links WaitForTurn was called for since the previous call, in order;
// the list starts afresh.
std::vector<std::string> TakeUsed();

// The file's name in ApplicationDir.
inline const char* const kStateFile = "LinkSpacing.ini";

}  // namespace link_spacing
