/*
 * Implements clocks and waits over a steady clock, the Qt event loop and test hooks. Every wait
 * holds a WaitScope, counting nesting in an atomic depth, and sleeps in steps through SleepStep,
 * which hands the step to the sleep hook, runs the event loop until a timer expires, or sleeps the
 * thread; each step ends by pumping pending events.
 */
#include "platform/wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace platform {
namespace {

std::atomic<int> gWaitDepth{0};
std::atomic<double> gPauseScale{1.0};
std::function<int64_t()> gNowHook;
std::function<void(int)> gSleepHook;

}  // namespace

// Truncating to 32 bits wraps about every 49.7 days, like the Windows tick count.
uint32_t GetTickCount() { return static_cast<uint32_t>(MonotonicMs()); }

int64_t MonotonicMs() {
  if (gNowHook) return gNowHook();
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool OnEventThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

void ProcessPendingEvents() {
  // Only the GUI thread may pump the application's events.
  if (OnEventThread()) QCoreApplication::processEvents();
}

void HandleNextEvents() {
  if (OnEventThread()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

int WaitDepth() { return gWaitDepth.load(); }
WaitScope::WaitScope() { ++gWaitDepth; }
WaitScope::~WaitScope() { --gWaitDepth; }

void SleepStep(int ms, const std::function<bool()>& stop) {
  if (gSleepHook) {
    gSleepHook(ms);
  } else if (ms > 0 && OnEventThread()) {
    // Sleeping in the event dispatcher: a click, a repaint or a request of
    // the accessibility bus is handled when it comes, not at the step's end.
    QTimer end;
    end.setSingleShot(true);
    end.setTimerType(Qt::PreciseTimer);
    end.start(ms);
    while (end.isActive() && !(stop && stop())) HandleNextEvents();
  } else if (ms > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
  ProcessPendingEvents();
}

void WaitUntilMs(int64_t deadline, const std::function<bool()>& stop) {
  if (MonotonicMs() >= deadline) return;
  WaitScope scope;
  for (int64_t now = MonotonicMs(); now < deadline && !(stop && stop()); now = MonotonicMs())
    SleepStep(static_cast<int>(std::min<int64_t>(50, deadline - now)), stop);
}

void SetPauseScale(double scale) { gPauseScale.store(scale < 0 ? 0 : scale); }
double PauseScale() { return gPauseScale.load(); }

void SetClockHooks(std::function<int64_t()> now, std::function<void(int ms)> sleep) {
  gNowHook = std::move(now);
  gSleepHook = std::move(sleep);
}

}  // namespace platform

void WaitMs(uint32_t ms) {
  platform::WaitScope scope;
  const double scale = platform::PauseScale();
  // With scale 0 both step and wanted are 0, so the loop runs once and SleepStep only pumps
  // events; with scale 1 a 120 ms wait repeats 50 ms steps until 120 ms have passed.
  const int step = static_cast<int>(50 * scale + 0.5);
  const int64_t wanted = static_cast<int64_t>(static_cast<double>(ms) * scale + 0.5);
  const int64_t start = platform::MonotonicMs();
  // At least one step; elapsed time from a clock that never wraps.
  do {
    platform::SleepStep(step);
  } while (platform::MonotonicMs() - start < wanted);
  platform::ProcessPendingEvents();
}
