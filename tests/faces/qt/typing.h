#pragma once
// Key input for the box tests: real key events through QTest, and committed
// input-method text for Chinese.

#include <QInputMethodEvent>
#include <QString>
#include <QTest>
#include <QWidget>

namespace qh::test {

// Types each character of `text` as one key press carrying it (QTest::keyClicks
// can only send Latin-1).
inline void typeText(QWidget* widget, const QString& text) {
  for (QChar c : text) {
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

// What an input method sends when the user picks `text`.
inline void commitInput(QWidget* widget, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(widget, &event);
}

}  // namespace qh::test
