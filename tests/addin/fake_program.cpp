/*
 * Lets the test binary act as the program for the add-in's tests: when the record variable names a
 * file, each run appends its arguments there and then exits, crashes, sleeps or waits as the
 * behaviour variable says. RecordedRuns reads that file back as one argument list per run, and
 * SelfPath gives the binary's own path from /proc so a test can start it in this role.
 */
#include "tests/addin/fake_program.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace addintest {

bool RunAsFakeProgram(int argc, char** argv, int& exitCode) {
  const char* record = std::getenv(kFakeProgramEnv);
  // Unset or empty means an ordinary test run, so the caller goes on with its own main.
  if (!record || !*record) return false;
  {
    // One run: the count of arguments, then each, every piece ended by NUL.
    std::ofstream out(record, std::ios::binary | std::ios::app);
    out << (argc - 1) << '\0';
    for (int i = 1; i < argc; ++i) out << argv[i] << '\0';
  }
  const std::string behaviour = std::getenv(kFakeBehaviourEnv) ? std::getenv(kFakeBehaviourEnv) : "exit 0";
  // The default action is restored before raising, so any handler installed earlier cannot catch
  // the signal and the process really ends by it.
  if (behaviour == "crash") {
    ::signal(SIGSEGV, SIG_DFL);
    ::raise(SIGSEGV);
  }
  if (behaviour.rfind("await ", 0) == 0) {
    // Ends once the test has made the file (or after a minute).
    const std::string file = behaviour.substr(6);
    // 6000 polls 10 ms apart: at most about a minute.
    for (int i = 0; i < 6000 && !std::filesystem::exists(file); ++i) ::usleep(10000);
    exitCode = 0;
    return true;
  }
  if (behaviour == "sleep") {
    ::sleep(60);
    exitCode = 0;
    return true;
  }
  // "exit 3" gives 3; any other text gives 0.
  exitCode = behaviour.rfind("exit ", 0) == 0 ? std::atoi(behaviour.c_str() + 5) : 0;
  return true;
}

std::string SelfPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

std::vector<std::vector<std::string>> RecordedRuns(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string bytes = s.str();
  std::vector<std::string> pieces;
  size_t from = 0;
  // Bytes after the last NUL form no piece, so an unfinished trailing piece is dropped.
  for (size_t at = bytes.find('\0'); at != std::string::npos; at = bytes.find('\0', from)) {
    pieces.push_back(bytes.substr(from, at - from));
    from = at + 1;
  }
  std::vector<std::vector<std::string>> runs;
  for (size_t i = 0; i < pieces.size();) {
    // Each run begins with its count; if the file ends early the run keeps the pieces there are.
    // For example, pieces "2", "SMST", "x", "0" give the runs {SMST, x} and {}.
    const size_t count = static_cast<size_t>(std::atoi(pieces[i].c_str()));
    ++i;
    std::vector<std::string> run;
    for (size_t k = 0; k < count && i < pieces.size(); ++k) run.push_back(pieces[i++]);
    runs.push_back(run);
  }
  return runs;
}

}  // namespace addintest
