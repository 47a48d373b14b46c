#pragma once
// A timer with the old platform's switch: enabling it while it runs keeps the
// period it is in (it does not start over), so a second notice shown while the
// first is up disappears at the first one's tick.

#include <QObject>
#include <QTimer>

namespace qh::ui {

class NoticeTimer : public QObject {
  Q_OBJECT

 public:
  explicit NoticeTimer(int intervalMs, QObject* parent = nullptr);

  void setEnabled(bool enabled);
  bool isEnabled() const { return timer_.isActive(); }
  // Takes effect with the next period; tests use a short one.
  void setInterval(int ms) { timer_.setInterval(ms); }
  int interval() const { return timer_.interval(); }
  // Milliseconds to the next tick, -1 when off.
  int remainingTime() const { return timer_.remainingTime(); }

 signals:
  void timeout();

 private:
  QTimer timer_;
};

}  // namespace qh::ui
