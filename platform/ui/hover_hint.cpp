/*
 * Shows a tooltip once per visit of the pointer, after it has rested on the widget for kPauseMs.
 * An event filter on the widget drives a single-shot timer, whose timeout calls show().
 */
#include "platform/ui/hover_hint.h"

#include <QCursor>
#include <QEvent>
#include <QToolTip>
#include <QWidget>

namespace qh::ui {

HoverHint::HoverHint(QWidget* target) : QObject(target), target_(target) {
  wake_.setSingleShot(true);
  wake_.setInterval(kPauseMs);
  connect(&wake_, &QTimer::timeout, this, &HoverHint::show);
  // Without tracking, moves arrive only while a button is held down.
  target->setMouseTracking(true);
  target->installEventFilter(this);
}

bool HoverHint::eventFilter(QObject* watched, QEvent* event) {
  if (watched != target_) return false;
  switch (event->type()) {
    case QEvent::ToolTip:
      // Swallowed so that Qt's own tooltip does not appear beside this one.
      return true;
    case QEvent::Enter:
      shownThisVisit_ = false;
      wake_.start();
      break;
    case QEvent::MouseMove:
      // Each move restarts the pause, until the hint has been shown.
      if (!shownThisVisit_) wake_.start();
      break;
    case QEvent::Leave:
    case QEvent::Hide:
      wake_.stop();
      QToolTip::hideText();
      break;
    default:
      break;
  }
  return false;
}

void HoverHint::show() {
  if (text_.isEmpty() || !target_->isVisible()) return;
  shownThisVisit_ = true;
  QToolTip::showText(QCursor::pos(), text_, target_, target_->rect(), kHideAfterMs);
}

}  // namespace qh::ui
