// Several processes queue messages into one store at the same moment:
// nothing is lost, torn or given twice.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "platform/core/profile_file.h"
#include "storage/message_store.h"
#include "storage_fixture.h"

namespace {

class MultiProcessTest : public StorageTest {};

constexpr int kProcesses = 8;
constexpr int kMessagesEach = 60;

std::string LineOf(int process, int message, int line) {
  return "p" + std::to_string(process) + " m" + std::to_string(message) + " l" + std::to_string(line);
}

// One child: waits for the start signal, then queues its messages, all with
// the same time prefix as every other child.
[[noreturn]] void QueueMessages(int process, int startPipe) {
  char go;
  int exitCode = read(startPipe, &go, 1) == 0 ? 0 : 3;  // EOF is the signal
  delete fDB;
  fDB = new TfDB;
  OpenDatabases();
  for (int m = 0; m < kMessagesEach && exitCode == 0; ++m) {
    std::vector<std::string> lines = {LineOf(process, m, 0), LineOf(process, m, 1), LineOf(process, m, 2)};
    DBResult outcome;
    if (AddMessageToDB("20261217120000", "P" + std::to_string(process), lines, mtText, "Outbox", &outcome).empty())
      exitCode = 2;
  }
  _exit(exitCode);
}

TEST_F(MultiProcessTest, EightProcessesQueueingAtOnceLoseNothing) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[1]);
      QueueMessages(p, fds[0]);
    }
    children.push_back(pid);
  }
  close(fds[0]);
  close(fds[1]);  // every child starts now
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  }

  const int total = kProcesses * kMessagesEach;
  platform::ProfileData data = platform::ProfileData::Parse(Bytes(kMessagesFile));
  std::vector<std::string> index = data.EntryNames("Index");
  EXPECT_EQ(static_cast<int>(index.size()), total);
  EXPECT_EQ(static_cast<int>(data.SectionNames().size()), total + 2);
  EXPECT_EQ(data.Get("Defaults", "_Entries"), std::to_string(total));
  EXPECT_TRUE(DBRepairIndex(Path(kMessagesFile)));
  EXPECT_FALSE(platform::FileExists(Path(std::string(kMessagesFile) + ".ERR")));

  std::set<std::string> ids(index.begin(), index.end());
  EXPECT_EQ(static_cast<int>(ids.size()), total);
  std::set<std::string> seen;
  for (const std::string& id : index) {
    TMessageType m;
    ASSERT_EQ(DBGetRecord(fDB->DBMessages, id, m), DBResult::Done);
    ASSERT_EQ(m.NbrMsgLines, 3);
    std::vector<std::string> lines = GetMessageLines(id, 3);
    // Every line belongs to the same message of the process named in the record.
    const std::string owner = lines[0].substr(0, lines[0].find(" l"));
    EXPECT_EQ("P" + owner.substr(1, owner.find(' ') - 1), m.Recipient) << id;
    for (int l = 0; l < 3; ++l) EXPECT_EQ(lines[static_cast<size_t>(l)], owner + " l" + std::to_string(l)) << id;
    EXPECT_TRUE(seen.insert(owner).second) << "stored twice: " << owner;
  }
  EXPECT_EQ(static_cast<int>(seen.size()), total);
}

}  // namespace
