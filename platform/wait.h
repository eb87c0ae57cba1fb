#pragma once
// Time and waiting. Everything runs on the GUI thread: every wait of the
// engine pumps pending events and raises the program-wide wait depth, so the
// idle poll (which runs only at depth 0) never starts a send inside a wait.
#include <cstdint>
#include <functional>

namespace platform {

// Milliseconds of a monotonic clock, as 32 bits (wraps like the Windows tick count).
uint32_t GetTickCount();
// Milliseconds of a monotonic clock that never wraps.
int64_t MonotonicMs();

// Processes the events waiting for the application (no-op without one).
void ProcessPendingEvents();

// Whether this thread handles the application's events, so a wait can
// handle each event the moment it arrives instead of polling for them.
bool OnEventThread();
// On the event thread: blocks until something (input, a timer, a socket
// notifier, a posted event) has been handled.
void HandleNextEvents();

// How many waits are running now (nested).
int WaitDepth();
class WaitScope {
 public:
  WaitScope();
  ~WaitScope();
  WaitScope(const WaitScope&) = delete;
  WaitScope& operator=(const WaitScope&) = delete;
};

// Sleeps one step of at most ms milliseconds. On the event thread events are
// handled as they arrive meanwhile (the step ends early when stop() turns
// true after one of them); elsewhere it sleeps and pumps them at its end.
void SleepStep(int ms, const std::function<bool()>& stop = {});

// Waits until the monotonic clock (MonotonicMs) reaches deadline, in steps
// of at most 50 ms while handling events; returns at once when it has, and
// early when stop() turns true. Not scaled: the deadline is already due.
void WaitUntilMs(int64_t deadline, const std::function<bool()>& stop = {});

// Test hook: fixed pauses (WaitMs and the engine's prescribed pauses) are
// multiplied by this factor; 1 in the product, 0 in benchmarks that measure
// the engine's own cost.
void SetPauseScale(double scale);
double PauseScale();

// Test hook: replaces the monotonic clock and the sleep of one step (empty
// functions restore the real ones), so step counts and a tick-count wrap can
// be shown without real time passing.
void SetClockHooks(std::function<int64_t()> now, std::function<void(int ms)> sleep);

}  // namespace platform

// Waits ms milliseconds in 50 ms steps while processing events; at least one
// step; measured with a monotonic clock, so no early end at a tick wrap.
void WaitMs(uint32_t ms);
