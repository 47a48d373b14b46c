// Test entry for the rename commands: offscreen, with the settings file that
// start-up writes kept in a temporary folder.
#include <QApplication>

#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/support/test_files.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qh::test::TempDir config;
  ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
