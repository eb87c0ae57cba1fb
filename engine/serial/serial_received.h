#pragma once
// What the serial link does with the received stream besides watching for
// triggers: cut it into lines for the session log, and capture a multi-line
// reply up to an end text.
#include <cstddef>
#include <string>
#include <vector>

// One line for the session log.
struct ReceivedLine {
  std::string text;
  bool cut = false;  // longer than ReceivedLineLog::kMostLineBytes: the rest was dropped
};

// Cuts received bytes into lines. A line ends at CR LF, a lone CR or a lone
// LF, whichever comes first; an unfinished line waits for the next bytes
// (also across openings of the port). Lines come back with their control
// characters blanked (letters beyond ASCII stay); lines of blanks only are
// dropped. A device that never ends its line costs no more than
// kMostLineBytes: that much comes back as a cut line, the rest up to the
// next line end is dropped.
class ReceivedLineLog {
 public:
  static constexpr size_t kMostLineBytes = 256 * 1024;

  std::vector<ReceivedLine> Feed(const std::string& bytes);

 private:
  std::string pending_;
  bool lastWasCr_ = false;  // a LF right after a CR ends nothing new
  bool dropping_ = false;   // the rest of a cut line
};

// Captures everything received from Start on, up to and including the end
// text (case ignored) found at the end of a received line: the end text is
// followed by CR or LF, or ends with one itself. So "OK" inside a phone-book
// name never ends a capture. A line that is the device's final refusal
// ("ERROR", "+CMS ERROR: n", "+CME ERROR: n") ends it at once with the result
// "ERROR", so a refused listing costs no time-out. A reply that grows beyond
// kMostCaptureBytes without its end text ends the capture at once too: the
// result is its complete lines up to there, and Cut() says so; bytes beyond
// the limit are never held.
class CaptureBuffer {
 public:
  static constexpr size_t kMostCaptureBytes = 512 * 1024;

  void Start(const std::string& endText);
  void Stop();
  bool Active() const { return active_; }
  void Feed(const std::string& bytes);
  bool Done() const { return done_; }
  // The captured reply (up to and including the end text), or "ERROR" for a
  // refusal, once Done.
  const std::string& Result() const { return result_; }
  bool Cut() const { return cut_; }

 private:
  bool active_ = false;
  bool done_ = false;
  bool cut_ = false;
  std::string endText_;  // folded
  std::string data_;
  std::string result_;
  size_t scanFrom_ = 0;
  size_t lineFrom_ = 0;  // start of the first line not yet checked for a refusal

  void FindEndText();
};
