#pragma once
// A device on a pseudo-terminal, for tests of the serial link. The link opens
// DevicePath() like any serial port; the simulator sits on the other side
// (raw, no echo by the line discipline), on a thread of its own. It records
// every byte it received, cuts the stream into units (lines by default) and
// hands each unit to a pluggable handler, which answers through PeerReply:
// several writes with pauses between them (replies split across writes),
// nothing at all (a silent device), or a hang-up.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace peers {

// What a handler can do in answer to one unit. The actions run in order on
// the simulator's thread once the handler returns.
class PeerReply {
 public:
  // One write(2) of the bytes to the link.
  void Send(const std::string& bytes);
  // A pause before the next action (a slow device, a reply split in time).
  void Pause(int ms);
  // Closes the simulator's side: the link sees the device vanish.
  void HangUp();

  struct Action {
    enum Kind { kSend, kPause, kHangUp } kind;
    std::string bytes;
    int ms = 0;
  };
  const std::vector<Action>& Actions() const { return actions_; }

 private:
  std::vector<Action> actions_;
};

// The device's behaviour. Called on the simulator's thread only.
class PeerHandler {
 public:
  virtual ~PeerHandler() = default;
  // Length of the next complete unit at the start of pending (terminator
  // included), 0 while it is incomplete. Default: up to and including the
  // first CR. A handler may change its framing with its state (a phone reads
  // a PDU up to Ctrl-Z after its ">" prompt).
  virtual size_t NextUnit(const std::string& pending);
  // Answers one unit (with its terminator).
  virtual void OnUnit(const std::string& unit, PeerReply& reply) = 0;
};

// A handler made of a function, for short scripts in tests.
class FunctionHandler : public PeerHandler {
 public:
  using Script = std::function<void(const std::string& unit, PeerReply& reply)>;
  explicit FunctionHandler(Script script) : script_(std::move(script)) {}
  void OnUnit(const std::string& unit, PeerReply& reply) override { script_(unit, reply); }

 private:
  Script script_;
};

class PtySimulator {
 public:
  // Opens the pseudo-terminal and starts serving. Throws std::runtime_error
  // when no pseudo-terminal can be had.
  explicit PtySimulator(std::shared_ptr<PeerHandler> handler);
  ~PtySimulator();  // stops the thread and closes both sides
  PtySimulator(const PtySimulator&) = delete;
  PtySimulator& operator=(const PtySimulator&) = delete;

  // The path the link opens (/dev/pts/N).
  const std::string& DevicePath() const { return devicePath_; }
  // Every byte received so far, in order.
  std::string Received() const;
  void ClearReceived();
  // An unsolicited write (stale input, a late line) from the test's thread.
  void Send(const std::string& bytes);
  // Waits up to timeoutMs for the received bytes to contain text.
  bool WaitForReceived(const std::string& text, int timeoutMs) const;
  // Waits up to timeoutMs until what the simulator wrote can be read on the
  // link's side (the kernel passes it on asynchronously).
  bool WaitUntilLinkCanRead(int timeoutMs) const;

 private:
  void Serve();
  void Run(const PeerReply& reply);
  void WriteAll(const std::string& bytes);

  std::shared_ptr<PeerHandler> handler_;
  int master_ = -1;
  int slave_ = -1;  // held open so the pty survives the link's closes
  int stopPipe_[2] = {-1, -1};
  std::string devicePath_;
  mutable std::mutex mutex_;
  std::string received_;
  std::string pending_;
  bool hungUp_ = false;
  std::thread thread_;
};

}  // namespace peers
