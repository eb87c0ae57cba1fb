#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "tests/addin/fake_program.h"

int main(int argc, char** argv) {
  int exitCode = 0;
  if (addintest::RunAsFakeProgram(argc, argv, exitCode)) return exitCode;
  // The test server lives on 127.0.0.1: no proxy of the environment may stand between.
  for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "HTTP_PROXY", "ftp_proxy",
                           "all_proxy", "ALL_PROXY"})
    unsetenv(name);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
