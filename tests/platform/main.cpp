// Test entry point. "--worker <job> <folder> <id>" runs one job of the
// several-process tests in a process of its own (started by exec, so it
// shares nothing with the test process but the files).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>
#include <cstring>

#include "tests/platform/workers.h"

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--worker") == 0) return RunWorker(argv[2], argv[3], std::atoi(argv[4]));
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
