#pragma once
// Starting the program with an argument vector and waiting for it while the
// mail client's events keep flowing. Only a normal exit with code 0 counts
// as sent; a crash, a signal or a failed start is a failure. A program that
// outlives the time-out is left running to finish its own work (its message
// is still to be sent: pending, not failed); it is reaped later.
#include <sys/types.h>

#include <string>
#include <vector>

namespace dorvane {

struct ProcessOutcome {
  enum Kind { kExited, kSignalled, kTimedOut, kStartFailed };
  Kind kind = kStartFailed;
  int exitCode = 0;  // kExited
  int signal = 0;    // kSignalled
  int error = 0;     // kStartFailed: the errno of the start
  bool interrupted = false;  // kTimedOut: the mail client ended the wait before its time
  pid_t pid = 0;
};

// The program's exit code 4, and the result of a program still running when
// the wait ended: the message is queued and goes out later; reporting it
// failed would invite sending it twice.
inline constexpr int kResultPending = 4;
// The add-in's result of a send: the exit code read as a 16-bit signed
// number for a normal exit; kResultPending for a program left running when
// the wait ended; -1 for anything else.
int ResultOf(const ProcessOutcome& outcome);
// The log line of an outcome other than a normal exit ("" for that):
// the failure, " : Call of " and the command line.
std::string FailureText(const ProcessOutcome& outcome, const std::string& commandLine, int timeoutMs);

// Starts arguments[0] with the arguments (environment and working folder of
// the mail client) and waits up to timeoutMs, processing events meanwhile.
ProcessOutcome StartProcessAndWait(const std::vector<std::string>& arguments, int timeoutMs);

// Programs left running after a time-out: reaps those that ended and
// returns how many still run.
int ReapAbandonedPrograms();

}  // namespace dorvane
