/*
 * Lays the bar out at a wide and a narrow size and reads the panels' geometry back, then checks
 * that a text set on one panel leaves the other empty.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "platform/ui/qt/panel_status_bar.h"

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
  // QRect::right() is x + width - 1, so the last pixel of a bar 1027 wide is 1026.
  EXPECT_EQ(bar.panel(4)->geometry().right(), 1026);
  EXPECT_GT(bar.panel(4)->width(), 50);

  // Narrower than the panels: they keep their widths and are cut off by the edge.
  bar.resize(400, PanelStatusBar::kHeight);
  EXPECT_EQ(bar.panel(0)->width(), 130);
  EXPECT_EQ(bar.panel(1)->width(), 300);
  EXPECT_EQ(bar.panel(4)->width(), 50);
}

TEST(PanelStatusBar, PanelTexts) {
  PanelStatusBar bar({10, 20});
  bar.setPanelText(1, QString::fromUtf8("偏移：32"));
  EXPECT_EQ(bar.panelText(1), QString::fromUtf8("偏移：32"));
  EXPECT_EQ(bar.panelText(0), QString());
}

}  // namespace
}  // namespace qh::ui
