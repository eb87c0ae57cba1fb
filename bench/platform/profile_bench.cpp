// A record-database-sized profile file: 999 sections of ten entries each.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/core/profile_file.h"

namespace {

constexpr int kSections = 999;
constexpr int kEntriesPerSection = 10;

std::string SectionName(int i) { return "Record" + std::to_string(i); }
std::string EntryName(int j) { return "Field" + std::to_string(j); }

std::string gFolder;

void RemoveBenchFiles() {
  for (const char* name : {"/bench.ini", "/bench.ini.lock"}) ::unlink((gFolder + name).c_str());
  ::rmdir(gFolder.c_str());
}

// Creates the file once per process in a temporary folder, removed at exit.
const std::string& BenchFile() {
  static const std::string path = [] {
    char folder[] = "/tmp/velmira-bench-XXXXXX";
    if (!::mkdtemp(folder)) std::abort();
    gFolder = folder;
    std::atexit(RemoveBenchFiles);
    const std::string& dir = gFolder;
    std::string bytes;
    for (int i = 0; i < kSections; ++i) {
      bytes += "[" + SectionName(i) + "]\r\n";
      for (int j = 0; j < kEntriesPerSection; ++j)
        bytes += EntryName(j) + "=value " + std::to_string(i * 100 + j) + " of a typical record field\r\n";
    }
    std::string file = dir + "/bench.ini";
    platform::ReplaceFileAtomically(file, bytes);
    return file;
  }();
  return path;
}

// One read that has to parse the file (the cache is dropped first).
void BM_ColdRead(benchmark::State& state) {
  platform::ProfileFile file(BenchFile());
  int i = 0;
  for (auto _ : state) {
    platform::FlushProfileCache();
    benchmark::DoNotOptimize(file.GetString(SectionName(i % kSections), EntryName(i % kEntriesPerSection), ""));
    ++i;
  }
}
BENCHMARK(BM_ColdRead)->Unit(benchmark::kMicrosecond);

// 1,000 reads of different entries while the file is unchanged: one parse in all.
void BM_CachedRead1000(benchmark::State& state) {
  platform::ProfileFile file(BenchFile());
  file.GetString("Record0", "Field0", "");  // warm
  size_t parsesBefore = platform::ProfileParseCount();
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i)
      benchmark::DoNotOptimize(file.GetString(SectionName(i % kSections), EntryName(i % kEntriesPerSection), ""));
  }
  state.counters["parses"] = static_cast<double>(platform::ProfileParseCount() - parsesBefore);
  state.counters["per_read"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1000,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CachedRead1000)->Unit(benchmark::kMicrosecond);

// One entry changed under the lock, written to a temporary file, fsynced and renamed.
void BM_EditAndReplace(benchmark::State& state) {
  platform::ProfileFile file(BenchFile());
  int i = 0;
  for (auto _ : state) {
    file.WriteString(SectionName(i % kSections), std::string("Field0"), std::to_string(i));
    ++i;
  }
}
BENCHMARK(BM_EditAndReplace)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
