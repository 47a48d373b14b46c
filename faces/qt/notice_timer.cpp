/*
 * Passes a repeating QTimer's ticks on as its own signal.
 */
#include "faces/qt/notice_timer.h"

namespace qh::ui {

NoticeTimer::NoticeTimer(int intervalMs, QObject* parent) : QObject(parent) {
  timer_.setInterval(intervalMs);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &NoticeTimer::timeout);
}

void NoticeTimer::setEnabled(bool enabled) {
  // QTimer::start() on a running timer would begin its period anew.
  if (enabled == timer_.isActive()) return;
  if (enabled) {
    timer_.start();
  } else {
    timer_.stop();
  }
}

}  // namespace qh::ui
