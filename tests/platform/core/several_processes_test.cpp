// Several processes share the files of ApplicationDir: nothing may be lost or torn.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "platform/core/profile_file.h"
#include "tests/platform/core/workers.h"
#include "tests/support/test_support.h"

namespace {

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(bytes);
  while (std::getline(in, line, '\n')) lines.push_back(line);
  return lines;
}

// "[yyyy/mm/dd hh:nn:ss.zzz]  worker <id> line <n> ..." with CR LF.
const std::regex kLogLine(R"(\[\d{4}/\d\d/\d\d \d\d:\d\d:\d\d\.\d{3}\]  (worker (\d) line (\d{4}) with some padding to make the line longer)\r)");

}  // namespace

TEST(SeveralProcesses, EveryLogLineArrivesOnceAndWhole) {
  testsupport::TempDir dir;
  ASSERT_EQ(RunWorkers("log", dir.Path()), std::vector<int>(kWorkers, 0));

  std::map<std::string, int> seen;
  for (const std::string& line : Lines(dir.Read("SESSION.LOG"))) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, kLogLine)) << "torn line: " << line;
    ++seen[m[1]];
  }
  for (int id = 0; id < kWorkers; ++id)
    for (int n = 0; n < kLogLinesPerWorker; ++n) EXPECT_EQ(seen[WorkerLogText(id, n)], 1) << WorkerLogText(id, n);
  EXPECT_EQ(seen.size(), static_cast<size_t>(kWorkers * kLogLinesPerWorker));
}

TEST(SeveralProcesses, LogRestartsRaceWithoutTearing) {
  testsupport::TempDir dir;
  ASSERT_EQ(RunWorkers("log-restart", dir.Path()), std::vector<int>(kWorkers, 0));

  // The kept copy and the live log are whole, in each worker's own order
  // across the restart, and neither is larger than the limit plus one line.
  const std::string kept = dir.Read("SESSION.LOG.1");
  std::string bytes = dir.Read("SESSION.LOG");
  EXPECT_LE(bytes.size(), 32767u + 200u);
  EXPECT_GT(kept.size(), 32767u);
  EXPECT_LE(kept.size(), 32767u + 200u);
  std::map<int, int> lastOfWorker;
  for (const std::string& line : Lines(kept + bytes)) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, kLogLine)) << "torn line: " << line;
    int id = std::stoi(m[2]), n = std::stoi(m[3]);
    if (lastOfWorker.count(id)) {
      EXPECT_GT(n, lastOfWorker[id]);
    }
    lastOfWorker[id] = n;
  }
}

TEST(SeveralProcesses, ProfileEditsUnderTheLockLoseNothing) {
  testsupport::TempDir dir;
  ASSERT_EQ(RunWorkers("profile", dir.Path()), std::vector<int>(kWorkers, 0));

  platform::FlushProfileCache();
  platform::ProfileFile file(dir.File("shared.ini"));
  auto data = file.Read();
  EXPECT_EQ(data->EntryNames("Shared").size(), static_cast<size_t>(kWorkers * kEntriesPerWorker / 2));
  for (int id = 0; id < kWorkers; ++id) {
    for (int n = 0; n < kEntriesPerWorker; ++n) {
      std::string section = n % 2 ? "Worker" + std::to_string(id) : "Shared";
      std::string entry = "w" + std::to_string(id) + "e" + std::to_string(n);
      EXPECT_EQ(data->GetString(section, entry, "missing"), std::to_string(id * 1000 + n)) << section << "/" << entry;
    }
  }
  // The file is well formed, and no temporary file is left behind.
  std::string bytes = dir.Read("shared.ini");
  EXPECT_EQ(platform::ProfileData::Parse(bytes).Serialize(), bytes);
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}
