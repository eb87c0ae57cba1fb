/*
 * Runs the tests under a Qt GUI application, offscreen unless QT_QPA_PLATFORM is already set, with
 * pauses scaled to nothing.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>

#include "platform/wait.h"

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);  // images and the idle poll's timer
  platform::SetPauseScale(0);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
