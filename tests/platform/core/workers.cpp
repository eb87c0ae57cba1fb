/*
 * Runs the jobs of the several-process tests in separate processes. RunWorkers starts kWorkers
 * copies of the running program through /proc/self/exe with "--worker job folder id", all before
 * waiting for any, so they run at once, then collects their exit codes in worker order. Each child
 * hands the arguments to RunWorker, which points ApplicationDir at the shared folder and either
 * appends session log lines or writes profile entries. Exit codes: 0 when the job finished, 2 when
 * a profile write failed or the argument count is wrong, 3 for an unknown job.
 */
#include "tests/platform/core/workers.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "common/globals.h"
#include "common/session_log.h"
#include "platform/core/profile_file.h"

extern char** environ;

// 96 bytes holds the longest text, since ids are one digit and n is printed as four, which is the
// shape the kLogLine pattern in the tests expects.
std::string WorkerLogText(int id, int n) {
  char text[96];
  std::snprintf(text, sizeof text, "worker %d line %04d with some padding to make the line longer", id, n);
  return text;
}

int RunWorker(const std::string& job, const std::string& folder, int id) {
  // The folder is used as a bare prefix, as in folder + "shared.ini" below, so it has to end with
  // a path separator.
  ApplicationDir = folder;
  if (job == "log") {
    // A restart size of 2^40 bytes keeps the log from restarting during this job, so every line
    // stays in SESSION.LOG.
    SetSessionLogRestartSize(1LL << 40);
    for (int n = 0; n < kLogLinesPerWorker; ++n) SessionLog(0, WorkerLogText(id, n));
    return 0;
  }
  if (job == "log-restart") {  // the real restart size, so restarts race with appends
    for (int n = 0; n < kLogLinesPerWorker; ++n) SessionLog(0, WorkerLogText(id, n));
    return 0;
  }
  if (job == "profile") {
    platform::ProfileFile file(folder + "shared.ini");
    for (int n = 0; n < kEntriesPerWorker; ++n) {
      // Half into a section of its own, half into one section every worker shares.
      std::string section = n % 2 ? "Worker" + std::to_string(id) : "Shared";
      std::string entry = "w" + std::to_string(id) + "e" + std::to_string(n);
      // Example: worker 3, n = 7 goes to section Worker3 as entry w3e7 with value 3007; n stays
      // below 1000, so no two workers share a value.
      if (!file.WriteString(section, entry, std::to_string(id * 1000 + n))) return 2;
    }
    return 0;
  }
  return 3;
}

std::vector<int> RunWorkers(const std::string& job, const std::string& folder) {
  std::vector<pid_t> pids;
  for (int id = 0; id < kWorkers; ++id) {
    std::string idText = std::to_string(id);
    std::vector<char*> argv = {const_cast<char*>("/proc/self/exe"), const_cast<char*>("--worker"),
                               const_cast<char*>(job.c_str()), const_cast<char*>(folder.c_str()),
                               const_cast<char*>(idText.c_str()), nullptr};
    pid_t pid = -1;
    // A failed spawn is recorded as pid -1 and reported later as exit code -1, without stopping
    // the other workers.
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) pid = -1;
    pids.push_back(pid);
  }
  std::vector<int> codes;
  for (pid_t pid : pids) {
    int status = 0;
    // A worker that ended by a signal, or whose wait failed, also counts as -1.
    if (pid <= 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
      codes.push_back(-1);
    } else {
      codes.push_back(WEXITSTATUS(status));
    }
  }
  return codes;
}

// Takes the argument layout that RunWorkers builds: argv[2] is the job, argv[3] the folder and
// argv[4] the id. Any other count returns 2.
int RunTestWorker(int argc, char** argv) {
  if (argc != 5) return 2;
  return RunWorker(argv[2], argv[3], std::atoi(argv[4]));
}
