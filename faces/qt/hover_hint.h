#pragma once
// A hint for one widget: shown when the mouse has rested 500 ms on it, hidden
// after 2500 ms or when the mouse leaves; shown once per visit. A click into the
// widget or an open menu hides it and keeps it away until the mouse leaves and
// comes back. Widgets without one show none (Qt's own tooltip event is swallowed).

#include <QObject>
#include <QString>
#include <QTimer>

#include "ui/form_design.h"

class QWidget;

namespace qh::ui {

class HoverHint : public QObject {
  Q_OBJECT

 public:
  static constexpr int kPauseMs = kHintPauseMs;
  static constexpr int kHideAfterMs = kHintShownMs;

  explicit HoverHint(QWidget* target);

  void setText(const QString& text) { text_ = text; }
  QString text() const { return text_; }
  bool isPending() const { return wake_.isActive(); }
  // Hidden after a click or a menu until the mouse leaves and comes back.
  bool isSuppressed() const { return suppressed_; }

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void show();

  QWidget* target_;
  QString text_;
  QTimer wake_;
  bool shownThisVisit_ = false;
  bool suppressed_ = false;
};

}  // namespace qh::ui
