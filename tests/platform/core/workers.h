#pragma once
// Jobs that the several-process tests run in separate processes.
#include <string>
#include <vector>

inline constexpr int kWorkers = 8;
inline constexpr int kLogLinesPerWorker = 500;
inline constexpr int kEntriesPerWorker = 40;

// Runs one job ("log" or "profile") for worker id on files in folder; the exit code.
int RunWorker(const std::string& job, const std::string& folder, int id);

// Starts kWorkers copies of this test program on job and waits for them;
// the exit codes in worker order (-1 when a worker could not run).
std::vector<int> RunWorkers(const std::string& job, const std::string& folder);

// The text of line n of worker id, as written by the log job.
std::string WorkerLogText(int id, int n);
