#pragma once
// Labels of the Qt face sized to their texts by the rules of
// ui/label_fit.h, and the path label that shortens in the middle the
// text it shows past its width while its text stays whole.

#include <QLabel>
#include <QRect>

#include "ui/label_fit.h"

namespace qh::ui {

// Puts `label` where its text fits: designed at `designed`, inside the column
// [leftLimit, rightLimit). A notice wider than the column also takes a smaller
// font (not below kSmallestNoticePixels) from `designedPixels` down until it fits.
void fitLabel(QLabel& label, LabelSizing sizing, const QRect& designed, int leftLimit, int rightLimit,
              int designedPixels = 0);

// The width and height `label`'s text takes in its font (one line, or the
// lines it holds).
QSize labelTextSize(const QLabel& label);

class PathLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
  // The text as drawn: whole when it fits, else shortened in the middle with "…".
  QString shownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qh::ui
