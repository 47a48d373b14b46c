/*
 * A left double click ends in the signal; other buttons go to QLabel.
 */
#include "faces/qt/double_click_label.h"

#include <QMouseEvent>

void DoubleClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    emit doubleClicked();
    return;
  }
  QLabel::mouseDoubleClickEvent(event);
}
