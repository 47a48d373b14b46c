#include "faces/qt/hover_hint.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QToolTip>
#include <QWidget>

namespace qh::ui {

HoverHint::HoverHint(QWidget* target) : QObject(target), target_(target) {
  wake_.setSingleShot(true);
  wake_.setInterval(kPauseMs);
  connect(&wake_, &QTimer::timeout, this, &HoverHint::show);
  target->setMouseTracking(true);
  target->installEventFilter(this);
}

bool HoverHint::eventFilter(QObject* watched, QEvent* event) {
  if (watched != target_) return false;
  switch (event->type()) {
    case QEvent::ToolTip:
      return true;
    case QEvent::Enter:
      shownThisVisit_ = false;
      if (!suppressed_) wake_.start();
      break;
    case QEvent::MouseMove:
      if (!shownThisVisit_ && !suppressed_) wake_.start();
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
      // The user is working in the box now (or its menu is open): the hint
      // would only cover it. It comes back once the mouse leaves and returns.
      suppressed_ = true;
      wake_.stop();
      QToolTip::hideText();
      break;
    case QEvent::Leave:
      // Window systems also send Leave and Enter when a menu or a hint closes
      // with the mouse still in the box; only a mouse really gone ends the pause.
      if (!target_->rect().contains(target_->mapFromGlobal(QCursor::pos()))) suppressed_ = false;
      wake_.stop();
      QToolTip::hideText();
      break;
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
  if (text_.isEmpty() || !target_->isVisible() || suppressed_) return;
  // Never drawn over an open menu.
  if (QApplication::activePopupWidget() != nullptr) return;
  shownThisVisit_ = true;
  QToolTip::showText(QCursor::pos(), text_, target_, target_->rect(), kHideAfterMs);
}

}  // namespace qh::ui
