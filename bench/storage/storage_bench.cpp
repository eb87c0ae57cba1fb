// A message store of 999 messages of three lines: listing every record with
// its fields as the message list does, against one plain parse of the file
// (the floor: the file is read once); and one add, one state change, one
// delete, against one atomic write of a file of that size (write + fsync).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "common/globals.h"
#include "platform/core/file_util.h"
#include "platform/core/profile_file.h"
#include "storage/message_store.h"

namespace {

constexpr int kMessages = 999;

std::string Line(int message, int line) {
  std::string text = "Message " + std::to_string(message) + " part " + std::to_string(line) + ": ";
  while (text.size() < 153) text += "Lorem ipsum dolor sit amet ";
  return text.substr(0, 153);
}

// One store shared by every benchmark (built once, in one replace).
struct Store {
  std::string dir;
  std::string path;
  Store() {
    char pattern[] = "/tmp/velmira-bench-XXXXXX";
    dir = std::string(mkdtemp(pattern)) + "/";
    ApplicationDir = dir;
    path = dir + kMessagesFile;
    fDB = new TfDB;
    OpenDatabases();
    TApdIniDBase& db = fDB->DBMessages;
    TFieldListScope layout(db, TMessageType::FieldList(3));
    db.Transact([](TIniDatabase& engine, platform::ProfileData& data, bool& save) {
      for (int i = 0; i < kMessages; ++i) {
        TMessageType m;
        char id[32];
        std::snprintf(id, sizeof id, "20261217%06d000", i);
        m.ID = id;
        m.Recipient = "[SMS:+49170" + std::to_string(1000000 + i) + "]";
        m.Type = mtText;
        m.Sent = i % 2 ? msSent : msQueued;
        m.Folder = i % 2 ? "Sent" : "Outbox";
        m.Receipt = i % 2 ? "Message sent => /dev/ttyUSB0" : "";
        m.NbrMsgLines = 3;
        for (int l = 0; l < 3; ++l) m.Message[static_cast<size_t>(l)] = Line(i, l);
        TDBRecord r;
        m.ToRecord(r);
        if (int code = iAddIniRecord(engine, data, r)) return code;
      }
      save = true;
      return 0;
    });
  }
  ~Store() {
    delete fDB;
    std::filesystem::remove_all(dir);
  }
};

Store& TheStore() {
  static Store store;
  return store;
}

void BM_PlainParse(benchmark::State& state) {
  const std::string& path = TheStore().path;
  for (auto _ : state) {
    std::string bytes;
    platform::ReadWholeFile(path, bytes);
    benchmark::DoNotOptimize(platform::ProfileData::Parse(bytes));
  }
  state.counters["file_bytes"] = static_cast<double>(platform::FileSizeOf(path));
}

void BM_ListAllRecords(benchmark::State& state) {
  const std::string& path = TheStore().path;
  for (auto _ : state) {
    std::vector<std::string> lines = DBRecordLines(path);
    size_t pos = 0;
    int n = 0;
    while (auto record = ParseDBRecord(lines, pos, "MessagesDB")) ++n;
    if (n != kMessages) state.SkipWithError("wrong record count");
  }
}

void BM_AtomicWriteFloor(benchmark::State& state) {
  std::string bytes;
  platform::ReadWholeFile(TheStore().path, bytes);
  const std::string copy = TheStore().dir + "Copy.DB";
  for (auto _ : state) platform::ReplaceFileAtomically(copy, bytes);
}

void BM_AddOneMessage(benchmark::State& state) {
  TheStore();
  TApdIniDBase& db = fDB->DBMessages;
  DBDeleteRecord(db, "20261217000000000");  // room for one at the limit
  for (auto _ : state) {
    std::string id = AddMessageToDB("20271231235959", "Ann", {Line(1, 0), Line(1, 1), Line(1, 2)}, mtText, "Outbox");
    state.PauseTiming();
    DBDeleteRecord(db, id);
    state.ResumeTiming();
  }
}

void BM_ChangeOneState(benchmark::State& state) {
  TheStore();
  const std::string id = "20261217000500000";
  bool queued = true;
  for (auto _ : state) {
    DBClaimMessage(id, queued ? msQueued : msSending, queued ? msSending : msQueued);
    queued = !queued;
  }
}

void BM_DeleteOneMessage(benchmark::State& state) {
  TheStore();
  TApdIniDBase& db = fDB->DBMessages;
  for (auto _ : state) {
    state.PauseTiming();
    std::string id = AddMessageToDB("20271231235958", "Ann", {Line(2, 0), Line(2, 1), Line(2, 2)}, mtText, "Outbox");
    state.ResumeTiming();
    DBDeleteRecord(db, id);
  }
}

BENCHMARK(BM_PlainParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListAllRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtomicWriteFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddOneMessage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeOneState)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteOneMessage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
