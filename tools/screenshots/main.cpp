// velmira-screenshots: renders the program's windows with fixture data into
// PNG files (offscreen, DejaVu fonts) for the README. It works in a fresh
// temporary home, never the user's.
//
//   velmira-screenshots DATA_FOLDER OUTPUT_FOLDER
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
  QTemporaryDir home;
  for (const char* file : {"Skins.DB", "Services.DB", "language.csv"})
    QFile::copy(data + file, home.path() + "/" + file);
  ApplicationDir = home.path().toStdString() + "/";
  fDB = new TfDB;
  OpenDatabases();
  Language = new TLanguage();
  Language->LoadLanguageFile(ApplicationDir + "language.csv");
  Language->SetLanguage(1);
  SystemConfig.ID = kSystemConfigKey;
  SystemConfig.FirstRun = 1;

  bool ok = ShootPhoneWindows(data, out);
  ok = ShootConfigurationWindows(out) && ok;
  ok = ShootMessagesTab(out) && ok;
  ok = ShootAddressBookWindows(out) && ok;
  delete Language;
  delete fDB;
  return ok ? 0 : 1;
}
