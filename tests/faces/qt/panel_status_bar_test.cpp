#include <gtest/gtest.h>

#include <QLabel>

#include "faces/qt/panel_status_bar.h"

namespace qh::ui {
namespace {

TEST(PanelStatusBar, FixedWidthsAndTheLastReachesTheRightEdge) {
  PanelStatusBar bar({130, 300, 100, 100, 50});
  bar.resize(1027, PanelStatusBar::kHeight);
  bar.show();
  ASSERT_EQ(bar.panelCount(), 5);
  EXPECT_EQ(bar.panel(0)->width(), 130);
  EXPECT_EQ(bar.panel(1)->width(), 300);
  EXPECT_EQ(bar.panel(3)->width(), 100);
  EXPECT_EQ(bar.panel(4)->geometry().right(), 1026);
  EXPECT_GT(bar.panel(4)->width(), 50);

  // Narrower than the panels: they keep their widths and are cut off by the edge.
  bar.resize(400, PanelStatusBar::kHeight);
  EXPECT_EQ(bar.panel(0)->width(), 130);
  EXPECT_EQ(bar.panel(1)->width(), 300);
  EXPECT_EQ(bar.panel(4)->width(), 50);
}

// An offset of any 64-bit size shows whole: the panel widens for it, and back.
TEST(PanelStatusBar, APanelWidensForATextLongerThanItsWidth) {
  PanelStatusBar bar({130, 300, 100, 100, 50});
  bar.resize(1027, PanelStatusBar::kHeight);
  bar.show();
  for (const char* offset : {"偏移：2147479848", "偏移：18446744073709551615"}) {
    const QString text = QString::fromUtf8(offset);
    bar.setPanelText(2, text);
    QLabel* panel = bar.panel(2);
    EXPECT_GE(panel->contentsRect().width() - 2 * panel->indent(), panel->fontMetrics().horizontalAdvance(text))
        << offset;
    EXPECT_GT(panel->width(), 100) << offset;
    EXPECT_GE(bar.panel(3)->x(), panel->geometry().right()) << "the next panel moves along";
  }
  bar.setPanelText(2, QString::fromUtf8("偏移：32"));
  EXPECT_EQ(bar.panel(2)->width(), 100);
}

TEST(PanelStatusBar, PanelTexts) {
  PanelStatusBar bar({10, 20});
  bar.setPanelText(1, QString::fromUtf8("偏移：32"));
  EXPECT_EQ(bar.panelText(1), QString::fromUtf8("偏移：32"));
  EXPECT_EQ(bar.panelText(0), QString());
}

}  // namespace
}  // namespace qh::ui
