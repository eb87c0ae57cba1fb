#pragma once
// The test binary doubles as a stand-in for the program: started with
// VELMIRA_FAKE_PROGRAM set, it writes its arguments (NUL-separated) to the
// file that names and then does what VELMIRA_FAKE_BEHAVIOUR says: "exit N",
// "crash", "sleep" (a minute), or "await FILE" (ends once FILE exists).
#include <string>
#include <vector>

namespace addintest {

inline constexpr const char* kFakeProgramEnv = "VELMIRA_FAKE_PROGRAM";
inline constexpr const char* kFakeBehaviourEnv = "VELMIRA_FAKE_BEHAVIOUR";

// Runs the stand-in when the environment asks for it; returns false otherwise.
bool RunAsFakeProgram(int argc, char** argv, int& exitCode);
// This test binary's path.
std::string SelfPath();
// The arguments of each run the stand-in recorded in file (without argv[0]).
std::vector<std::vector<std::string>> RecordedRuns(const std::string& file);

}  // namespace addintest
