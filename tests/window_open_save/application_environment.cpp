// The program's own application object for these tests. It is built once the
// test main has given up root, so the window runs as an ordinary user would.
#include <gtest/gtest.h>

#include "app/quillhaven_application.h"

namespace {

class ApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = new QuillhavenApplication(argc_, argv_);
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

 private:
  int argc_ = 1;
  char name_[32] = "window_open_save_tests";
  char* argv_[2] = {name_, nullptr};
  QuillhavenApplication* app_ = nullptr;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

}  // namespace
