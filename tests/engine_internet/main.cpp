#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>

#include "platform/wait.h"

int main(int argc, char** argv) {
  // The peers live on 127.0.0.1: no proxy of the environment may stand between.
  for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ftp_proxy", "FTP_PROXY",
                           "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
    unsetenv(name);
  QCoreApplication app(argc, argv);  // the link pumps its events while it waits
  platform::SetPauseScale(0);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
