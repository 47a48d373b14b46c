// The program's application object for the tests that run without root. The
// entry of those tests gives up root before the tests start, so the
// application is made then, and gone before the program's statics are.
#include <gtest/gtest.h>

#include <memory>

#include "app/quillhaven_application.h"

namespace {

class ApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QuillhavenApplication>(argc_, argv_);
  }
  void TearDown() override { app_.reset(); }

 private:
  int argc_ = 1;
  char name_[36] = "window_hex_panel_unprivileged_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QuillhavenApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

}  // namespace
