#pragma once
// SIGINT and SIGTERM end a run in order: the handler only notes the signal;
// a timer on the GUI thread (it also runs inside the engine's waits) then
// sets AppTerminating, so the send in flight is finished or filed honestly.
#include <QTimer>
#include <functional>
#include <string>

// Installs the handlers (before anything else may take long).
void InstallQuitSignals();
// Whether a quit signal came, and its name ("SIGTERM", "SIGINT"; "" if none).
bool QuitRequested();
std::string QuitSignalName();

// While it lives, checks for a quit signal every 100 ms: sets AppTerminating
// and calls then (once).
class QuitWatch {
 public:
  explicit QuitWatch(std::function<void()> then = {});

 private:
  QTimer timer_;
  std::function<void()> then_;
};
