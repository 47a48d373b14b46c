#include "tests/hex/hex_test_app.h"

#include <gtest/gtest.h>

#include <QTest>

namespace qh::hex::test {

namespace {

// The application lives from the first test to the last: made after the test
// entry has given up root, and gone before the program's own statics are.
class AppEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QApplication>(argc_, argv_);
  }
  void TearDown() override { app_.reset(); }
  QApplication& app() { return *app_; }

 private:
  int argc_ = 1;
  char name_[18] = "hex_control_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

AppEnvironment* const environment =
    static_cast<AppEnvironment*>(::testing::AddGlobalTestEnvironment(new AppEnvironment));

}  // namespace

QApplication& app() { return environment->app(); }

ShownControl::ShownControl() {
  app();
  control_ = std::make_unique<HexEditorControl>();
  control_->resize(641, 409);
  control_->show();
  control_->activateWindow();
  control_->setFocus();
  (void)QTest::qWaitForWindowExposed(control_.get());
}

ShownControl::~ShownControl() = default;

std::string ShownControl::loadBytes(const std::string& bytes, const std::string& name) {
  const std::string path = dir_.file(name);
  qh::test::writeFile(path, bytes);
  control_->LoadHexFile(path);
  return path;
}

std::string counting(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i & 0xFF);
  return s;
}

}  // namespace qh::hex::test
