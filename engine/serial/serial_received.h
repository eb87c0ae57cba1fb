#pragma once
// What the serial link does with the received stream besides watching for
// triggers: cut it into lines for the session log, and capture a multi-line
// reply up to an end text.
#include <string>
#include <vector>

// Cuts received bytes into lines. A line ends at CR LF, a lone CR or a lone
// LF, whichever comes first; an unfinished line waits for the next bytes
// (also across openings of the port). Lines come back with their control
// characters removed; lines left empty are dropped.
class ReceivedLineLog {
 public:
  std::vector<std::string> Feed(const std::string& bytes);

 private:
  std::string pending_;
  bool lastWasCr_ = false;  // a LF right after a CR ends nothing new
};

// Captures everything received from Start on, up to and including the end
// text (case ignored) found at the end of a received line: the end text is
// followed by CR or LF, or ends with one itself. So "OK" inside a phone-book
// name never ends a capture. A line that is the device's final refusal
// ("ERROR", "+CMS ERROR: n", "+CME ERROR: n") ends it at once with the result
// "ERROR", so a refused listing costs no time-out.
class CaptureBuffer {
 public:
  void Start(const std::string& endText);
  void Stop();
  bool Active() const { return active_; }
  void Feed(const std::string& bytes);
  bool Done() const { return done_; }
  // The captured reply (up to and including the end text), or "ERROR" for a
  // refusal, once Done.
  const std::string& Result() const { return result_; }

 private:
  bool active_ = false;
  bool done_ = false;
  std::string endText_;  // folded
  std::string data_;
  std::string result_;
  size_t scanFrom_ = 0;
  size_t lineFrom_ = 0;  // start of the first line not yet checked for a refusal

  void FindEndText();
};
