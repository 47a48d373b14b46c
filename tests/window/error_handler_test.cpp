#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <new>
#include <stdexcept>

#include "app/quillhaven_application.h"
#include "header/conversions.h"
#include "platform/os/errors.h"
#include "faces/fake/recording_dialogs.h"

// These tests raise errors through Qt's event delivery on purpose, to prove the
// last-resort handler (commands report their own errors and never do this).
// Qt's frames on that path run no cleanups (Qt is built without them), so the
// copy of the event and the QPointer it keeps are never freed: a few hundred
// bytes inside Qt per reported error. With the default fast unwinder the stacks
// end inside Qt, hence these names. LeakSanitizer reads this for this binary only.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:QtSharedPointer::ExternalRefCountData::getAndRef\nleak:QEventPoint::QEventPoint\nleak:QMutableEventPoint::detach\nleak:QArrayData::allocate\n";
}

namespace {

QuillhavenApplication* application() { return static_cast<QuillhavenApplication*>(qApp); }

struct ErrorHandler : ::testing::Test {
  qh::ui::RecordingDialogs dialogs;
  ErrorHandler() { application()->setErrorDialogs(&dialogs); }
  ~ErrorHandler() override { application()->setErrorDialogs(nullptr); }
};

TEST_F(ErrorHandler, ErrorInAHandlerGoesToTheErrorBoxAndTheProgramGoesOn) {
  QPushButton button(QStringLiteral("go"));
  int runs = 0;
  QObject::connect(&button, &QPushButton::clicked, [&] {
    ++runs;
    throw qh::os::IoError(qh::os::iocode::kAccessDenied);
  });
  button.show();
  QTest::mouseClick(&button, Qt::LeftButton);
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(dialogs.errors, (std::vector<std::string>{std::string("File access denied"), std::string("File access denied")}));
}

TEST_F(ErrorHandler, ConversionErrorShowsItsTextDecoded) {
  QPushButton button;
  QObject::connect(&button, &QPushButton::clicked, [] { throw qh::header::ConvertError("\xD6\xD0"); });
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(dialogs.errors, std::vector<std::string>{std::string("'中' is not a valid integer value")});
}

TEST_F(ErrorHandler, OutOfMemoryGetsAMessageAUserCanActOn) {
  QPushButton button;
  QObject::connect(&button, &QPushButton::clicked, [] { throw std::bad_alloc(); });
  QTest::mouseClick(&button, Qt::LeftButton);
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0].rfind(std::string("内存不足："), 0), 0u) << dialogs.errors[0];
  EXPECT_EQ(dialogs.errors[0].find("bad_alloc"), std::string::npos);
}

TEST_F(ErrorHandler, ErrorInAKeyHandlerToo) {
  struct Thrower : QWidget {
    void keyPressEvent(QKeyEvent*) override { throw std::runtime_error("Cannot open file \"/tmp/\xC3\xA4\". gone"); }
  } widget;
  QTest::keyClick(&widget, Qt::Key_A);
  EXPECT_EQ(dialogs.errors, std::vector<std::string>{std::string("Cannot open file \"/tmp/ä\". gone")});
}

}  // namespace
