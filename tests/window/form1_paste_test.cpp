// Pastes in the window: one the code page cannot hold is told in the notice
// label; a pasted Unicode line separator counts toward the description's notice.
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "form1_fixture.h"

namespace qh::test {
namespace {

TEST_F(Form1Test, PasteThatGbkCannotHoldPastesNothingAndSaysSo) {
  for (QWidget* box : {static_cast<QWidget*>(form.Edit1), static_cast<QWidget*>(form.Edit4),
                       static_cast<QWidget*>(form.Edit7)}) {
    clearNotice();
    QGuiApplication::clipboard()->setText(u("Chess 😀"));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_TRUE(noticeShown()) << box->objectName().toStdString();
    EXPECT_EQ(notice(), u("粘贴的文字含有无法保存的字符！")) << box->objectName().toStdString();
  }
  EXPECT_EQ(form.Edit1->text(), "");
  EXPECT_EQ(form.Edit4->text(), "");
  EXPECT_EQ(form.Edit7->text(), "");
  EXPECT_FALSE(form.InfoSaveBtn->isEnabled());
}

TEST_F(Form1Test, PastedLineSeparatorsFillTheDescriptionToItsLimitOnly) {
  QGuiApplication::clipboard()->setText(QString(60, QLatin1Char('A')) + QString(10, QChar(0x2028)) + u("B"));
  form.Edit7->setFocus();
  QTest::keyClick(form.Edit7, Qt::Key_V, Qt::ControlModifier);
  // 62 bytes, what the field holds: a line break counts as the two bytes it is stored as.
  EXPECT_EQ(form.Edit7->text(), std::string(60, 'A') + "\r\n");
  EXPECT_EQ(notice(), u("应用说明已达最大输入长度！"));
}

}  // namespace
}  // namespace qh::test
