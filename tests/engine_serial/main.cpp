#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/wait.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // the link pumps events while it waits
  platform::SetPauseScale(0);        // the prescribed pauses cost nothing here
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
