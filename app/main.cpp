// Velmira's entry point. Start-up, the command line and shut-down come with
// the send queue; for now it prepares ApplicationDir and reports it.
#include <QCoreApplication>
#include <cstdio>

#include "common/globals.h"
#include "common/session_log.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ApplicationDir = ResolveApplicationDir(QCoreApplication::applicationDirPath().toStdString() + "/");
  SessionLog(0, "Velmira started");
  std::printf("Velmira: ApplicationDir is %s\n", ApplicationDir.c_str());
  return 0;
}
