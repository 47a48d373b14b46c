/*
 * Runs the timer in real time to check that switching it on twice does not start its period over,
 * and that switching it off stops it.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "platform/ui/notice_timer.h"

namespace qh::ui {
namespace {

TEST(NoticeTimer, EnablingWhileRunningKeepsTheCurrentPeriod) {
  NoticeTimer timer(400);
  QSignalSpy ticks(&timer, &NoticeTimer::timeout);
  timer.setEnabled(true);
  QTest::qWait(250);
  timer.setEnabled(true);
  // A restart would leave about 400 ms; the period in progress has at most 150 left.
  EXPECT_TRUE(timer.isEnabled());
  EXPECT_LE(timer.remainingTime(), 150);
  // The spy's wait runs the event loop until the signal comes, so 2000 ms is only a ceiling.
  ASSERT_TRUE(ticks.wait(2000));
  EXPECT_EQ(ticks.count(), 1);
}

TEST(NoticeTimer, SwitchesOffAndOnAgain) {
  NoticeTimer timer(2000);
  EXPECT_FALSE(timer.isEnabled());
  // Qt gives -1 for a timer that is not running: construction alone starts nothing.
  EXPECT_EQ(timer.remainingTime(), -1);
  timer.setEnabled(true);
  EXPECT_TRUE(timer.isEnabled());
  timer.setEnabled(false);
  EXPECT_FALSE(timer.isEnabled());
  timer.setEnabled(true);
  EXPECT_GT(timer.remainingTime(), 1000);
  EXPECT_EQ(timer.interval(), 2000);
}

}  // namespace
}  // namespace qh::ui
