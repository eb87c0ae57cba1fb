// A message store at its limit (999 messages of three lines, every other one
// queued), each comparison interleaved (A B A B ...) in one run:
//  - the send queue's look at the store (the records to send, oldest
//    first), right after another process rewrote the file, against one
//    plain parse of that file (the floor: the file must be read once);
//  - the same look with the file unchanged since the last one;
//  - the message list's path (ReadAllMessages: the file read as text once,
//    every record parsed with its fields) against the plain parse;
//  - the look every record at a time, as the pass used to take it (each
//    record read with its lines through the record access functions),
//    against the send queue's look;
//  - one claim, one filing and one add, each against one atomic write of a
//    file of that size (write, fsync, rename: the floor of any change).
//
//   build/bench/storage/storage_bench [PAIRS]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/support/message_store_fill.h"
#include "bench/support/paired.h"
#include "common/globals.h"
#include "platform/core/file_util.h"
#include "platform/core/profile_file.h"
#include "storage/message_folders.h"
#include "storage/message_store.h"

namespace {

constexpr int kMessages = 999;

std::string Id(int i) { return bench::StoredId("20261217", i); }

// The store, built in one replace; Rewrite() writes the same bytes anew, as
// another process's change would (a new signature).
struct Store {
  std::string dir, path, bytes;
  Store() {
    char pattern[] = "/tmp/velmira-bench-XXXXXX";
    dir = std::string(mkdtemp(pattern)) + "/";
    ApplicationDir = dir;
    path = dir + kMessagesFile;
    fDB = new TfDB;
    OpenDatabases();
    // Every other record waits in the Outbox.
    bench::FillMessageStore(kMessages, "20261217", "Message sent => /dev/ttyUSB0", [](int i, TMessageType& m) {
      if (i % 2) return;
      m.Sent = msQueued;
      m.Folder = "Outbox";
      m.Receipt = "";
    });
    platform::ReadWholeFile(path, bytes);
  }
  ~Store() {
    delete fDB;
    std::filesystem::remove_all(dir);
  }
  void Rewrite() const { platform::ReplaceFileAtomically(path, bytes); }
};

double PlainParseMs(const Store& store) {
  return bench::TimeMs([&] {
    std::string bytes;
    platform::ReadWholeFile(store.path, bytes);
    platform::ProfileData::Parse(bytes);
  });
}

double QueueLookMs() {
  size_t found = 0;
  const double ms = bench::TimeMs([&] { found = DBMessagesInStates({msQueued, msSending}).size(); });
  if (found != (kMessages + 1) / 2) std::fprintf(stderr, "  (the look found %zu records)\n", found);
  return ms;
}

// What the pass did before: every key, each record read with its lines.
double RecordByRecordMs() {
  size_t queued = 0;
  const double ms = bench::TimeMs([&] {
    DBCheckChanged(fDB->DBMessages);
    const std::vector<std::string> keys = fDB->DBMessages.GetRecordList();
    for (const auto& key : keys) {
      TMessageType m;
      if (DBGetRecord(fDB->DBMessages, key, m) != DBResult::Done) continue;
      GetMessageLines(key, m.NbrMsgLines);
      if (m.Sent == msQueued) ++queued;
    }
  });
  if (queued != (kMessages + 1) / 2) std::fprintf(stderr, "  (read %zu queued records)\n", queued);
  return ms;
}

// The message list's own reading path: the folder tree and the list read
// every record through ReadAllMessages.
double MessageListMs() {
  size_t n = 0;
  const double ms = bench::TimeMs([&] { n = ReadAllMessages().size(); });
  if (n != kMessages) std::fprintf(stderr, "  (the list read %zu records)\n", n);
  return ms;
}

double WriteFloorMs(const Store& store) {
  const std::string copy = store.dir + "Copy.DB";
  return bench::TimeMs([&] { platform::ReplaceFileAtomically(copy, store.bytes); });
}

}  // namespace

int main(int argc, char** argv) {
  const int pairs = argc > 1 ? std::atoi(argv[1]) : 11;
  const Store store;
  std::printf("store: %d messages, %lld bytes\n\n", kMessages,
              static_cast<long long>(platform::FileSizeOf(store.path)));

  bench::Print("the send queue's look just after another process rewrote the store",
               "the send queue's look", "one plain parse",
               bench::Interleave(
                   pairs,
                   [&] {
                     store.Rewrite();
                     return QueueLookMs();
                   },
                   [&] { return PlainParseMs(store); }));
  QueueLookMs();
  bench::Print("\nthe send queue's look at an unchanged store", "the send queue's look",
               "one plain parse", bench::Interleave(pairs, QueueLookMs, [&] { return PlainParseMs(store); }));
  bench::Print("\nthe message list's path", "ReadAllMessages (every record)", "one plain parse",
               bench::Interleave(pairs, MessageListMs,
                                 [&] { return PlainParseMs(store); }));
  bench::Print("\nthe store looked through record by record, as the pass used to",
               "every record read with its lines", "the send queue's look",
               bench::Interleave(std::max(5, pairs / 2), RecordByRecordMs, QueueLookMs));

  bool queued = true;
  bench::Print("\none claim (a state changed under the lock)", "claim", "atomic write of the file",
               bench::Interleave(
                   pairs,
                   [&] {
                     const double ms = bench::TimeMs([&] {
                       DBClaimMessage(Id(500), queued ? msQueued : msSending, queued ? msSending : msQueued);
                     });
                     queued = !queued;
                     return ms;
                   },
                   [&] { return WriteFloorMs(store); }));
  DBClaimMessage(Id(500), msQueued, msSending);
  bench::Print("\none filing (state, folder and result text)", "filing", "atomic write of the file",
               bench::Interleave(
                   pairs,
                   [&] {
                     // Another result text each time: every filing writes.
                     queued = !queued;
                     return bench::TimeMs([&] {
                       DBFileMessage(Id(500), msSending, msSending, "Outbox", queued ? "again" : "once more");
                     });
                   },
                   [&] { return WriteFloorMs(store); }));
  DBDeleteRecord(fDB->DBMessages, Id(0));  // room for one at the limit
  bench::Print("\none message added", "add", "atomic write of the file",
               bench::Interleave(
                   pairs,
                   [&] {
                     std::string id;
                     const double ms = bench::TimeMs([&] {
                       id = AddMessageToDB("20271231235959", "Ann", {bench::StoredLine(1, 0), bench::StoredLine(1, 1), bench::StoredLine(1, 2)},
                                           mtText, "Outbox");
                     });
                     DBDeleteRecord(fDB->DBMessages, id);
                     return ms;
                   },
                   [&] { return WriteFloorMs(store); }));
  return 0;
}
