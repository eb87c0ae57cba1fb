// One entry point for every test program. The test folder's CMakeLists picks
// the application object its tests need (VELMIRA_TEST_APP: 0 none, 1 core,
// 2 gui for images and timers, 3 widgets) and whether the prescribed pauses
// of the engine cost nothing (VELMIRA_TEST_NO_PAUSES).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/wait.h"

// A test program whose tests start copies of itself as workers defines this;
// "--worker ..." then runs one job in a process that shares only the files.
int RunTestWorker(int argc, char** argv) __attribute__((weak));

int main(int argc, char** argv) {
  if (RunTestWorker && argc >= 2 && std::strcmp(argv[1], "--worker") == 0) return RunTestWorker(argc, argv);
  // Peers live on 127.0.0.1: no proxy of the environment may stand between.
  for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ftp_proxy", "FTP_PROXY",
                           "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
    unsetenv(name);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::unique_ptr<QCoreApplication> app;
#if VELMIRA_TEST_APP == 1
  app = std::make_unique<QCoreApplication>(argc, argv);
#elif VELMIRA_TEST_APP == 2
  app = std::make_unique<QGuiApplication>(argc, argv);
#elif VELMIRA_TEST_APP == 3
  app = std::make_unique<QApplication>(argc, argv);
#endif
#if VELMIRA_TEST_NO_PAUSES
  platform::SetPauseScale(0);
#endif
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
