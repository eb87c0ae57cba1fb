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

#include "bench/support/message_store_fill.h"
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
  bench::FillMessageStore(kMessages, "20261217", "Message sent => /dev/ttyUSB0");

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
