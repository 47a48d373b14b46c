// The Qt progress box of long work: none for work that ends within half a
// second, a window-modal box with a cancel button after it, events (painting,
// timers) handled meanwhile, and a cancel that the work sees.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "faces/qt/qt_progress.h"

namespace {

QProgressDialog* shownBox(QWidget& parent) {
  for (QProgressDialog* box : parent.findChildren<QProgressDialog*>()) {
    if (box->isVisible()) return box;
  }
  return nullptr;
}

// Busy work on the calling thread for `ms`, reporting as it goes.
bool work(qh::ui::Progress& progress, int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    if (!progress.advance(static_cast<std::uint64_t>(t.elapsed()), 1000)) return false;
  }
  return true;
}

TEST(QtProgress, ShortWorkShowsNoBoxButStillHandlesEvents) {
  QWidget window;
  window.show();
  bool timerRan = false;
  QTimer::singleShot(0, &window, [&] { timerRan = true; });
  qh::ui::QtProgressUi ui([&window] { return &window; });
  auto progress = ui.begin("work");
  EXPECT_TRUE(work(*progress, 100));
  EXPECT_TRUE(timerRan) << "the event loop is served while the work runs";
  EXPECT_EQ(shownBox(window), nullptr);
}

TEST(QtProgress, LongWorkShowsAWindowModalBoxWhoseCancelStopsTheWork) {
  QWidget window;
  window.show();
  qh::ui::QtProgressUi ui([&window] { return &window; });
  auto progress = ui.begin("保存 work");
  ASSERT_TRUE(work(*progress, 600));
  QProgressDialog* box = shownBox(window);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->windowModality(), Qt::WindowModal);
  EXPECT_EQ(box->labelText(), QString::fromUtf8("保存 work")) << "the label crosses as UTF-8";
  box->cancel();
  EXPECT_FALSE(work(*progress, 100));
  progress.reset();
  QTest::qWait(10);  // the box goes with the work
  EXPECT_EQ(shownBox(window), nullptr);
}

}  // namespace
