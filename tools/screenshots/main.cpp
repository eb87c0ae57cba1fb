// velmira-screenshots: renders the program's windows with fixture data into
// PNG files (offscreen, DejaVu fonts) for the README. It works in a fresh
// temporary home, never the user's.
//
//   velmira-screenshots DATA_FOLDER OUTPUT_FOLDER
//
// The English pictures go into OUTPUT_FOLDER, the German ones into its
// sub-folder "de".
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "common/globals.h"
#include "common/language.h"
#include "storage/databases.h"
#include "tools/screenshots/addressbook_shots.h"
#include "tools/screenshots/config_shots.h"
#include "tools/screenshots/messages_shots.h"
#include "tools/screenshots/phone_shots.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: velmira-screenshots DATA_FOLDER OUTPUT_FOLDER\n");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  for (const char* font : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
    QFontDatabase::addApplicationFont(QString("/usr/share/fonts/truetype/dejavu/") + font);
  QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
  const QString data = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + "/";
  const QString out = QString::fromLocal8Bit(argv[2]) + "/";
  QDir().mkpath(out);
  bool ok = true;
  // English into the output folder, German into its "de" folder, each from
  // a fresh home of its own.
  for (const auto& [language, folder] : {std::pair{1, out}, std::pair{2, out + "de/"}}) {
    QDir().mkpath(folder);
    QTemporaryDir home;
    for (const char* file : {"Skins.DB", "Services.DB", "language.csv"})
      QFile::copy(data + file, home.path() + "/" + file);
    ApplicationDir = home.path().toStdString() + "/";
    fDB = new TfDB;
    OpenDatabases();
    Language = new TLanguage();
    Language->LoadLanguageFile(ApplicationDir + "language.csv");
    Language->SetLanguage(language);
    SystemConfig = TSystemConfig{};
    SystemConfig.ID = kSystemConfigKey;
    SystemConfig.FirstRun = 1;
    SystemConfig.Language = language - 1;
    ok = ShootPhoneWindows(data, folder) && ok;
    ok = ShootConfigurationWindows(folder) && ok;
    ok = ShootMessagesTab(folder) && ok;
    ok = ShootAddressBookWindows(folder) && ok;
    delete Language;
    Language = nullptr;
    delete fDB;
    fDB = nullptr;
  }
  return ok ? 0 : 1;
}
