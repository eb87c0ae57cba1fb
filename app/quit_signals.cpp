/*
 * The signal handler only stores the signal number in a lock-free atomic; QuitRequested and
 * QuitSignalName read it from any thread. QuitWatch polls it on a 100 ms timer and stops that
 * timer at the first sighting, so its callback runs once.
 */
#include "app/quit_signals.h"

#include <atomic>
#include <csignal>

#include "common/globals.h"

namespace {

// Set by the handler, which may run on any thread.
std::atomic<int> quitSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch a lock-free atomic");
void RequestQuit(int signal) { quitSignal.store(signal); }

}  // namespace

void InstallQuitSignals() {
  std::signal(SIGINT, RequestQuit);
  std::signal(SIGTERM, RequestQuit);
}

bool QuitRequested() { return quitSignal.load() != 0; }

std::string QuitSignalName() {
  switch (quitSignal.load()) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    // 0 means no signal has come.
    default: return "";
  }
}

QuitWatch::QuitWatch(std::function<void()> then) : then_(std::move(then)) {
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    // The isActive check keeps a timeout that was already pending from acting a second time once
    // the timer is stopped.
    if (!QuitRequested() || !timer_.isActive()) return;
    timer_.stop();
    AppTerminating = true;
    if (then_) then_();
  });
  timer_.start(100);
}
