#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "faces/qt/notice_timer.h"

namespace qh::ui {
namespace {

TEST(NoticeTimer, EnablingWhileRunningKeepsTheCurrentPeriod) {
  NoticeTimer timer(1000);
  QSignalSpy ticks(&timer, &NoticeTimer::timeout);
  timer.setEnabled(true);
  // However long this takes, the period has visibly begun to run down.
  QTRY_VERIFY_WITH_TIMEOUT(timer.remainingTime() < 900, 5000);
  const int before = timer.remainingTime();
  const qsizetype ticksBefore = ticks.count();
  timer.setEnabled(true);
  // No event is handled in between, so a restart is the only way up (to about 1000).
  EXPECT_TRUE(timer.isEnabled());
  EXPECT_LE(timer.remainingTime(), before);
  ASSERT_TRUE(ticks.wait(5000));
  EXPECT_EQ(ticks.count(), ticksBefore + 1);
}

TEST(NoticeTimer, SwitchesOffAndOnAgain) {
  NoticeTimer timer(2000);
  EXPECT_FALSE(timer.isEnabled());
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
