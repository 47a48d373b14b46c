// The Qt face: every label shows its whole text and stays inside the window's
// left column, the notice label too whatever it says, and the path label
// shortens the path it shows rather than run past the column.
#include <QFontMetrics>
#include <QLabel>

#include "form1_fixture.h"
#include "faces/qt/label_sizing.h"
#include "tests/window/notice_texts.h"

namespace qh::test {
namespace {

// The left column: from the labels' margin to the hex view.
constexpr int kColumnLeft = 8;
constexpr int kColumnRight = 384;

void expectFits(const QLabel& label, const QString& what) {
  const QSize text = qh::ui::labelTextSize(label);
  EXPECT_LE(text.width(), label.width()) << what.toStdString();
  EXPECT_LE(text.height(), label.height()) << what.toStdString();
  EXPECT_GE(label.x(), kColumnLeft - 8) << what.toStdString();
  EXPECT_LE(label.geometry().right() + 1, kColumnRight) << what.toStdString();
  EXPECT_LE(label.geometry().bottom() + 1, 428) << what.toStdString();
}

TEST_F(Form1Test, EveryLabelShowsItsWholeTextInsideTheColumn) {
  for (QLabel* label : {form.Label1, form.Label2, form.Label3, form.Label4, form.Label5, form.Label6, form.Label7,
                        form.Label8}) {
    expectFits(*label, label->text());
  }
  // Each stands where it was designed to begin.
  const std::pair<QLabel*, QPoint> places[] = {{form.Label8, {30, 16}}, {form.Label1, {8, 48}},
                                               {form.Label3, {8, 133}}, {form.Label7, {200, 189}},
                                               {form.Label5, {8, 277}}};
  for (const auto& [label, at] : places) EXPECT_EQ(label->pos(), at) << label->objectName().toStdString();
  // Nothing runs into the box beside it.
  EXPECT_LE(form.Label7->geometry().right(), form.Edit5->x());
  for (QLabel* label : {form.Label1, form.Label2, form.Label3, form.Label4, form.Label5, form.Label6}) {
    EXPECT_LE(label->geometry().right(), form.Edit1->x()) << label->objectName().toStdString();
  }
}

TEST_F(Form1Test, EveryNoticeFitsInsideTheColumn) {
  for (const char* text : kNoticeTexts) {
    form.ShowNotice(text);
    ASSERT_TRUE(noticeShown());
    expectFits(*form.Label10, u(text));
    // Between the code box and the App ID box.
    EXPECT_GE(form.Label10->y(), form.Edit3->geometry().bottom()) << text;
    EXPECT_LE(form.Label10->geometry().bottom(), form.Edit4->y()) << text;
  }
  form.ShowNotice("只能输入数字！");  // a short one again: the designed font and place
  EXPECT_EQ(form.Label10->font().pixelSize(), 21);
  EXPECT_EQ(form.Label10->x(), 72);
}

TEST_F(Form1Test, ALongPathIsShortenedInTheMiddleInsideTheColumn) {
  const std::string path = "/home/someone/" + std::string(200, 'd') + "/game.mrp";
  form.setCurrentPath(path);
  auto* label = static_cast<qh::ui::PathLabel*>(form.Label9);
  EXPECT_EQ(label->text(), QString::fromStdString(path)) << "the text stays whole";
  EXPECT_LE(label->geometry().right() + 1, kColumnRight);
  const QString shown = label->shownText();
  EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->width());
  EXPECT_TRUE(shown.startsWith(QStringLiteral("/home/"))) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith(QStringLiteral("game.mrp"))) << shown.toStdString();
  form.setCurrentPath("/tmp/a.mrp");
  EXPECT_EQ(label->shownText(), QStringLiteral("/tmp/a.mrp"));
  expectFits(*label, label->text());
}

}  // namespace
}  // namespace qh::test
