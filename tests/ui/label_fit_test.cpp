// The rules by which labels and status panels fit their texts, for every face.
#include "ui/label_fit.h"

#include <gtest/gtest.h>

namespace qh::ui {
namespace {

struct FitCase {
  const char* name;
  LabelSizing sizing;
  LabelPlace designed;
  int textWidth, textHeight;
  LabelPlace expected;
};

class LabelFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(LabelFit, StandsWhereItsTextFits) {
  const FitCase& c = GetParam();
  // The left column of the main window: from 8 to the hex view's edge at 384.
  const LabelPlace place = fittedLabel(c.sizing, c.designed, c.textWidth, c.textHeight, 8, 384);
  EXPECT_EQ(place.x, c.expected.x);
  EXPECT_EQ(place.y, c.expected.y);
  EXPECT_EQ(place.width, c.expected.width);
  EXPECT_EQ(place.height, c.expected.height);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, LabelFit,
    ::testing::Values(
        // "文件：" in 13 pixels bold is wider than its designed 41.
        FitCase{"GrowsToItsText", LabelSizing::toText, {30, 16, 41, 17}, 45, 16, {30, 16, 45, 16}},
        FitCase{"ShrinksToItsText", LabelSizing::toText, {8, 185, 57, 20}, 40, 13, {8, 185, 40, 13}},
        FitCase{"ShortPathAsWideAsItself", LabelSizing::path, {72, 20, 313, 16}, 120, 13, {72, 20, 120, 13}},
        FitCase{"LongPathEndsAtTheColumn", LabelSizing::path, {72, 20, 313, 16}, 900, 13, {72, 20, 312, 13}},
        FitCase{"ShortNoticeStaysWhereDesigned", LabelSizing::notice, {72, 151, 329, 24}, 120, 22, {72, 151, 120, 22}},
        FitCase{"LongNoticeMovesLeft", LabelSizing::notice, {72, 151, 329, 24}, 330, 22, {54, 151, 330, 22}},
        FitCase{"NoticeWiderThanTheColumnStartsAtItsLeft", LabelSizing::notice, {72, 151, 329, 24}, 400, 22,
                {8, 151, 400, 22}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(PanelWidth, WidensOnlyForALongerText) {
  EXPECT_EQ(panelWidth(100, 60, 8), 100);
  EXPECT_EQ(panelWidth(100, 92, 8), 100);
  EXPECT_EQ(panelWidth(100, 150, 8), 158);  // "偏移：2147479848" and more
}

}  // namespace
}  // namespace qh::ui
