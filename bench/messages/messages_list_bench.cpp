// The Messages tab listing a folder of a full store (999 records of three
// lines, all in Sent) into its list and painting it, against the store's own
// listing of that folder (every record read and parsed, the folder's picked
// out). Both run alternating in one process; the medians and their ratio
// are printed with the goals: under 100 ms, and within 3 times the store.
//
//   messages_list_bench [rounds]
#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/paired.h"
#include "common/globals.h"
#include "common/language.h"
#include "platform/core/file_util.h"
#include "storage/databases.h"
#include "storage/message_folders.h"
#include "storage/message_store.h"
#include "ui/config/list_operations.h"
#include "ui/messages/message_views.h"
#include "ui/messages/messages_tab.h"

namespace {

constexpr int kMessages = 999;

std::string Line(int message, int line) {
  std::string text = "Message " + std::to_string(message) + " part " + std::to_string(line) + ": ";
  while (text.size() < 153) text += "Lorem ipsum dolor sit amet ";
  return text.substr(0, 153);
}

// 999 sent messages of three lines, written in one replace.
void FillStore() {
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
      m.Sent = msSent;
      m.Folder = folders::kSent;
      m.Receipt = "Message sent => /dev/ttyUSB0";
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

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 31;
  char pattern[] = "/tmp/velmira-bench-XXXXXX";
  ApplicationDir = std::string(mkdtemp(pattern)) + "/";
  std::filesystem::copy_file(std::string(VELMIRA_SOURCE_DIR) + "/data/language.csv", ApplicationDir + "language.csv");
  fDB = new TfDB;
  OpenDatabases();
  Language = new TLanguage();
  Language->LoadLanguageFile(ApplicationDir + "language.csv");
  Language->SetLanguage(1);
  SystemConfig.LinkType = ltModem;  // no delivery-report request
  SystemConfig.MobilePort = "(None)";
  FillStore();

  ColumnSortSigns signs;
  MessagesTab tab(signs);
  tab.resize(900, 500);
  tab.show();
  tab.FillPage();  // Sent listed once: caches warm on both sides
  QApplication::processEvents();
  if (tab.lvMessages->topLevelItemCount() != kMessages) {
    std::fprintf(stderr, "listed %d rows, not %d\n", tab.lvMessages->topLevelItemCount(), kMessages);
    return 1;
  }
  size_t stored = 0;
  const bench::Comparison c = bench::Interleave(
      rounds,
      [&] {
        return bench::TimeMs([&] {
          tab.ListMessages(folders::kSent);
          QApplication::processEvents();  // laid out and painted
        });
      },
      [&] { return bench::TimeMs([&] { stored += ReadFolderMessages(ReadAllMessages(), folders::kSent, "").size(); }); });
  std::printf("%d records of 3 lines in Sent (%lld bytes)\n", kMessages,
              static_cast<long long>(platform::FileSizeOf(fDB->DBMessages.FileName())));
  bench::Print("Listing Sent of a full store", "Messages tab, listed and painted", "store's own listing", c);
  bench::Goal("Messages tab under 100 ms", c.a.Median() < 100);
  bench::Goal("within 3x the store's own listing", c.Ratio() <= 3);
  delete Language;
  delete fDB;
  std::filesystem::remove_all(ApplicationDir);
  return stored == c.b.ms.size() * kMessages ? 0 : 1;
}
