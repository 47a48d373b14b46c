/*
 * Measures label texts, places labels by the result, and paints path labels shortened. fitLabel
 * settles the font first, then measures, and leaves the final rectangle to fittedLabel.
 */
#include "faces/qt/label_sizing.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace qh::ui {

QSize labelTextSize(const QLabel& label) {
  const QFontMetrics metrics(label.font());
  // The huge box keeps the measurement from being limited by the label's present size. An empty
  // text still gets the height of one line.
  const QRect bounds = metrics.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, label.text());
  return {std::max(bounds.width(), metrics.horizontalAdvance(label.text())), std::max(bounds.height(), metrics.height())};
}

void fitLabel(QLabel& label, LabelSizing sizing, const QRect& designed, int leftLimit, int rightLimit,
              int designedPixels) {
  if (sizing == LabelSizing::notice && designedPixels > 0) {
    QFont font = label.font();
    // Starting from the designed size each time lets a shorter text grow back. The loop stops at
    // the smallest size even if the text is still too wide.
    for (int pixels = designedPixels;; --pixels) {
      font.setPixelSize(pixels);
      label.setFont(font);
      if (pixels <= kSmallestNoticePixels || labelTextSize(label).width() <= rightLimit - leftLimit) break;
    }
  }
  const QSize text = labelTextSize(label);
  const LabelPlace place = fittedLabel(sizing, {designed.x(), designed.y(), designed.width(), designed.height()},
                                       text.width(), text.height(), leftLimit, rightLimit);
  label.setGeometry(place.x, place.y, place.width, place.height);
}

// Computed from the current width on each call, so resizing needs no update.
QString PathLabel::shownText() const { return fontMetrics().elidedText(text(), Qt::ElideMiddle, width()); }

void PathLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, shownText());
}

}  // namespace qh::ui
