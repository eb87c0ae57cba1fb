#include "addin/process_wait.h"

#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>

extern char** environ;

namespace dorvane {

namespace {

std::mutex gAbandonedMutex;
std::vector<pid_t> gAbandoned;

void Abandon(pid_t pid) {
  std::lock_guard<std::mutex> guard(gAbandonedMutex);
  gAbandoned.push_back(pid);
}

// waitpid without blocking: true when the child has ended (status filled).
bool Reaped(pid_t pid, int& status) {
  for (;;) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return true;
    if (r == 0) return false;
    if (errno == EINTR) continue;
    // Not our child any more (someone else reaped it): nothing to wait for.
    status = 0;
    return true;
  }
}

ProcessOutcome FromStatus(pid_t pid, int status) {
  ProcessOutcome o;
  o.pid = pid;
  if (WIFEXITED(status)) {
    o.kind = ProcessOutcome::kExited;
    o.exitCode = WEXITSTATUS(status);
  } else {
    o.kind = ProcessOutcome::kSignalled;
    o.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }
  return o;
}

int OpenPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

// Runs a nested event loop until the child ends or the time runs out.
// Returns true when the child ended (status filled); interrupted tells a
// loop that the mail client ended (it is quitting) from a time-out.
bool WaitWithEvents(pid_t pid, int timeoutMs, int& status, bool& interrupted) {
  if (Reaped(pid, status)) return true;
  if (!QCoreApplication::instance()) {
    // No event loop to keep alive: plain polling.
    for (int waited = 0; waited < timeoutMs; waited += 20) {
      ::usleep(20000);
      if (Reaped(pid, status)) return true;
    }
    return Reaped(pid, status);
  }
  enum { kEnded = 1, kTimedOut = 2 };
  QEventLoop loop;
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { loop.exit(kTimedOut); });
  deadline.start(timeoutMs);
  bool ended = false;
  auto check = [&] {
    if (!ended && Reaped(pid, status)) {
      ended = true;
      loop.exit(kEnded);
    }
  };
  // The child's pid file descriptor becomes readable when it ends; where
  // the kernel has none, a short poll does.
  const int pidFd = OpenPidFd(pid);
  std::unique_ptr<QSocketNotifier> notifier;
  QTimer poll;
  if (pidFd >= 0) {
    notifier = std::make_unique<QSocketNotifier>(pidFd, QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, &loop, check);
  } else {
    QObject::connect(&poll, &QTimer::timeout, &loop, check);
    poll.start(50);
  }
  check();  // it may have ended between the first look and the notifier
  const int how = ended ? kEnded : loop.exec();
  // The loop also ends when the mail client quits: the child is then left.
  check();
  notifier.reset();
  if (pidFd >= 0) ::close(pidFd);
  interrupted = !ended && how != kTimedOut;
  return ended;
}

}  // namespace

int ResultOf(const ProcessOutcome& outcome) {
  // Still running: its message is queued, and it goes on sending.
  if (outcome.kind == ProcessOutcome::kTimedOut) return kResultPending;
  if (outcome.kind != ProcessOutcome::kExited) return -1;
  return static_cast<int16_t>(outcome.exitCode);
}

std::string FailureText(const ProcessOutcome& outcome, const std::string& commandLine, int timeoutMs) {
  std::string what;
  switch (outcome.kind) {
    case ProcessOutcome::kExited: return "";
    case ProcessOutcome::kStartFailed: what = std::strerror(outcome.error); break;
    case ProcessOutcome::kSignalled: what = "Velmira ended by signal " + std::to_string(outcome.signal); break;
    case ProcessOutcome::kTimedOut:
      if (outcome.interrupted) {
        what = "The wait for Velmira ended with the mail client; it was left running to finish its work";
        break;
      }
      what = "Velmira did not end within " +
             (timeoutMs % 1000 != 0 ? std::to_string(timeoutMs) + " ms"
              : timeoutMs == 1000   ? std::string("1 second")
                                    : std::to_string(timeoutMs / 1000) + " seconds") +
             "; it was left running to finish its work";
      break;
  }
  return what + " : Call of " + commandLine;
}

ProcessOutcome StartProcessAndWait(const std::vector<std::string>& arguments, int timeoutMs) {
  ReapAbandonedPrograms();
  ProcessOutcome outcome;
  if (arguments.empty()) {
    outcome.error = ENOENT;
    return outcome;
  }
  std::vector<char*> argv;
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  // The child starts with no blocked signals and the usual dispositions,
  // whatever the mail client has set for itself.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGCHLD, SIGQUIT}) sigaddset(&defaults, s);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, argv[0], nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    outcome.error = rc;
    return outcome;
  }
  int status = 0;
  bool interrupted = false;
  if (WaitWithEvents(pid, timeoutMs, status, interrupted)) return FromStatus(pid, status);
  Abandon(pid);
  outcome.kind = ProcessOutcome::kTimedOut;
  outcome.interrupted = interrupted;
  outcome.pid = pid;
  return outcome;
}

int ReapAbandonedPrograms() {
  std::lock_guard<std::mutex> guard(gAbandonedMutex);
  std::vector<pid_t> running;
  for (pid_t pid : gAbandoned) {
    int status = 0;
    if (!Reaped(pid, status)) running.push_back(pid);
  }
  gAbandoned = running;
  return static_cast<int>(gAbandoned.size());
}

}  // namespace dorvane
