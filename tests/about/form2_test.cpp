// The About window: its looks, the website link on Label5 and the modal showing.
#include "faces/qt/form2_window.h"

#include "faces/qt/double_click_label.h"
#include "faces/qt/label_sizing.h"
#include "about/web_addresses.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One label and its designed box. Image1 and Label6 are held to the whole rectangle; for the
// others only its top-left corner is compared, so the width and height listed for them have no
// effect on the result.
struct LabelCase {
  const char* name;
  QRect place;
};

void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

class Form2Label : public ::testing::TestWithParam<LabelCase> {};

// The picture and the wrapped description keep their designed boxes; the
// one-line labels begin where designed, as wide as their whole text, inside
// the window. Every size is fixed.
TEST_P(Form2Label, StandsAtItsPlaceWithAFixedSizeItsTextFits) {
  qh::ui::qt::Form2Window form;
  // The lookup goes by Qt object name, so the names in the table must match what the window sets
  // as object names, not merely its C++ members.
  auto* label = form.findChild<QLabel*>(QString::fromLatin1(GetParam().name));
  ASSERT_NE(label, nullptr);
  const bool designedBox = label == form.Image1 || label == form.Label6;
  if (designedBox) {
    EXPECT_EQ(label->geometry(), GetParam().place);
  } else {
    EXPECT_EQ(label->pos(), GetParam().place.topLeft());
    const QSize text = qh::ui::labelTextSize(*label);
    EXPECT_GE(label->width(), text.width());
    EXPECT_GE(label->height(), text.height());
    // QRect::right() is the last column inside the rectangle, x + width - 1, so adding 1 gives the
    // edge itself: a label at x 144 may be at most 180 wide in a window 324 wide.
    EXPECT_LE(label->geometry().right() + 1, form.width());
  }
  EXPECT_EQ(label->minimumSize(), label->size());
  EXPECT_EQ(label->maximumSize(), label->size());
  if (label != form.Image1) {
    EXPECT_FALSE(label->text().isEmpty());
  }
  if (label == form.Label6) {
    // The description wraps inside its box.
    EXPECT_LE(label->heightForWidth(label->width()), label->height());
  }
}

INSTANTIATE_TEST_SUITE_P(Labels, Form2Label,
                         ::testing::Values(LabelCase{"Image1", QRect(16, 32, 105, 137)},
                                           LabelCase{"Label2", QRect(144, 16, 137, 17)},
                                           LabelCase{"Label1", QRect(144, 40, 113, 17)},
                                           LabelCase{"Label3", QRect(144, 64, 89, 17)},
                                           LabelCase{"Label6", QRect(144, 88, 169, 65)},
                                           LabelCase{"Label4", QRect(144, 160, 113, 17)},
                                           LabelCase{"Label5", QRect(160, 176, 89, 17)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Form2, WindowCaptionPlaceSizeAndBorder) {
  qh::ui::qt::Form2Window form;
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("关于..."));
  // Read before any showing, so the place must already be set when the constructor returns.
  EXPECT_EQ(form.pos(), QPoint(668, 573));
  EXPECT_EQ(form.size(), QSize(324, 198));
  EXPECT_EQ(form.minimumSize(), QSize(324, 198));
  EXPECT_EQ(form.maximumSize(), QSize(324, 198));
  const Qt::WindowFlags flags = form.windowFlags();
  EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(form.findChildren<QAbstractButton*>().isEmpty());
}

TEST(Form2, ButtonFaceColourAndEightPointFont) {
  qh::ui::qt::Form2Window form;
  EXPECT_EQ(form.palette().color(QPalette::Window), QColor(240, 240, 240));
  EXPECT_TRUE(form.autoFillBackground());
  EXPECT_EQ(form.font().family(), QStringLiteral("MS Sans Serif"));
  // Eight points at 96 dots per inch are 8 * 96 / 72 = 10.67 pixels, rounded to 11. pixelSize()
  // gives -1 for a font sized in points, so the window has to set its size in pixels.
  EXPECT_EQ(form.font().pixelSize(), 11);
}

TEST(Form2, TextsAndColours) {
  qh::ui::qt::Form2Window form;
  EXPECT_EQ(form.Label2->text(), QStringLiteral("Quillhaven " QH_VERSION));
  EXPECT_EQ(form.Label6->text(),
            QString::fromUtf8("功能简介：1.真正智能化编辑mrp各个参数，确保手机流畅运行。2.可以一键修改为替换内置QQ，"
                              "单击右键‘替换自带QQ配置’。"));
  EXPECT_TRUE(form.Label6->wordWrap());
  EXPECT_EQ(form.Label6->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(form.Label5->text(), QString::fromLatin1(qh::about::kWebsiteAddressText));
  EXPECT_EQ(form.Label5->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  // The text on the label must be part of the address that gets opened, so the two constants
  // cannot drift apart and show one site while opening another.
  EXPECT_TRUE(QString::fromLatin1(qh::about::kWebsiteAddress).contains(form.Label5->text()));
}

TEST(Form2, PictureComesFromTheResources) {
  qh::ui::qt::Form2Window form;
  QPixmap picture = form.Image1->pixmap();
  ASSERT_FALSE(picture.isNull());
  EXPECT_LE(picture.width(), 105);
  EXPECT_LE(picture.height(), 137);
}

class Form2Link : public ::testing::Test {
 protected:
  void SetUp() override {
    // Replaces the opener before any click, so the tests record the address instead of starting a
    // browser.
    form.setWebAddressOpener([this](const std::string& url) { opened << QString::fromStdString(url); });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  }
  qh::ui::qt::Form2Window form;
  QStringList opened;
};

TEST_F(Form2Link, DoubleClickOnTheAddressOpensTheWebsite) {
  QTest::mouseDClick(form.Label5, Qt::LeftButton);
  // Comparing with a one-item list also proves that a double click, which contains two presses,
  // opens the address just once.
  EXPECT_EQ(opened, QStringList{QString::fromLatin1(qh::about::kWebsiteAddress)});
}

TEST_F(Form2Link, SingleClickOrRightDoubleClickDoesNothing) {
  QTest::mouseClick(form.Label5, Qt::LeftButton);
  QTest::mouseDClick(form.Label5, Qt::RightButton);
  QTest::mouseDClick(form.Label4, Qt::LeftButton);
  // The list gathers over all three gestures, so this one check covers them together.
  EXPECT_TRUE(opened.isEmpty());
}

// The fields start out false, so if the timer in showAndClose never fires, the expectations on
// them fail instead of passing unnoticed.
struct SeenWhileModal {
  bool visible = false;
  bool modal = false;
  bool activeModal = false;
  QPoint pos;
};

// Runs showAbout; once the window is up, notes what is seen and closes it with its close box.
SeenWhileModal showAndClose(qh::ui::qt::Form2Window& form) {
  SeenWhileModal seen;
  // Must be queued before showAbout, which blocks in its own event loop until the window closes;
  // the timer fires inside that loop. The same blocking keeps the captured reference to the local
  // result valid. Without the close() at the end, showAbout would not return and the test would
  // hang.
  QTimer::singleShot(0, &form, [&] {
    seen.visible = form.isVisible();
    seen.modal = form.isModal();
    seen.activeModal = QApplication::activeModalWidget() == &form;
    seen.pos = form.pos();
    form.close();
  });
  form.showAbout();
  return seen;
}

TEST(Form2Modal, ShownModallyAtItsPlaceAndReused) {
  // QPointer turns null if the window deletes itself on closing, which a plain pointer could not
  // reveal. The window is on the heap because such a deletion would be invalid for a local object.
  // The second round shows that a closed window can be shown again at the same place.
  QPointer<qh::ui::qt::Form2Window> form = new qh::ui::qt::Form2Window;
  for (int time = 1; time <= 2; ++time) {
    SeenWhileModal seen = showAndClose(*form);
    EXPECT_TRUE(seen.visible) << "time " << time;
    EXPECT_TRUE(seen.modal) << "time " << time;
    EXPECT_TRUE(seen.activeModal) << "time " << time;
    EXPECT_EQ(seen.pos, QPoint(668, 573)) << "time " << time;
    ASSERT_FALSE(form.isNull()) << "closing must not destroy the window";
    EXPECT_FALSE(form->isVisible());
  }
  delete form.data();
}

TEST(Form2Modal, PartlyOffTheScreenItIsNotMovedBack) {
  qh::ui::qt::Form2Window form;
  // The offscreen platform's screen is 800 x 600, so the window's place leaves
  // part of it outside; it must stay there all the same.
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // Guards the premise: the window reaches to x 668 + 324 = 992 and y 573 + 198 = 771, beyond 800
  // x 600. On a screen large enough to hold it, the test stops here instead of proving nothing.
  ASSERT_FALSE(screen.contains(QRect(QPoint(668, 573), form.size())));
  SeenWhileModal seen = showAndClose(form);
  EXPECT_EQ(seen.pos, QPoint(668, 573));
}

}  // namespace
