// The one application object of a widget test binary, offscreen. Made in a
// global test environment, so that it exists only after the test entry has set
// up the process (a test entry may give up root first).
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <memory>

#ifdef QH_TEST_PROGRAM_APPLICATION
#include "app/quillhaven_application.h"
using TestApplication = QuillhavenApplication;
#else
#include <QApplication>
using TestApplication = QApplication;
#endif

namespace {

// Without the test font set (test_fonts.cpp) every face would fall back to
// whatever is left, and the tests would measure that: stop with the reason.
void requireTestFonts() {
  if (qEnvironmentVariableIntValue("QH_TEST_SYSTEM_FONTS") != 0) return;
  const QStringList families = QFontDatabase::families();
  for (const char* family : {"DejaVu Sans", "DejaVu Sans Mono", "WenQuanYi Zen Hei"}) {
    if (!families.contains(QLatin1String(family))) {
      std::fprintf(stderr,
                   "test fonts: \"%s\" is missing; install fonts-dejavu-core and fonts-wqy-zenhei "
                   "(scripts/setup-deps.sh)\n",
                   family);
      std::exit(2);
    }
  }
}

class ApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<TestApplication>(argc_, argv_);
    requireTestFonts();
  }
  void TearDown() override { app_.reset(); }

 private:
  int argc_ = 1;
  char name_[16] = "quillhaven-test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<TestApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

}  // namespace
