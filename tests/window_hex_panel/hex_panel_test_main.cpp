// Test entry for the hex view panel: the program's own application object, offscreen.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/quillhaven_application.h"
#include "tests/support/test_files.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Start-up writes the settings file: keep it in a temporary folder.
  qh::test::TempDir config;
  ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  QuillhavenApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
