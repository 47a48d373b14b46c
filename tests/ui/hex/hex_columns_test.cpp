// Where the hex view's columns stand in both faces: as they always stood
// where there is room, closer together before the last character column would
// need a horizontal scroll (a 5 GiB file's offsets take nine digits).
#include "ui/hex/hex_columns.h"

#include <gtest/gtest.h>

#include <ostream>

namespace qh::hex {
namespace {

TEST(HexColumns, WithRoomEnoughTheyStandAsDesigned) {
  // A character is 9 pixels; three offset digits (files up to 4 KiB).
  for (const double view : {0.0, 2000.0}) {
    const HexColumns c(9, 3, 16, view);
    EXPECT_DOUBLE_EQ(c.offsetTextLeft(), 4.5) << view;
    EXPECT_DOUBLE_EQ(c.gutterWidth(), 6 * 9) << view;  // half a character, "0x", 3 digits, half again
    EXPECT_DOUBLE_EQ(c.hexPaneLeft(), 7 * 9) << view;
    EXPECT_DOUBLE_EQ(c.hexCellLeft(15), (7 + 37) * 9) << view;
    EXPECT_DOUBLE_EQ(c.charPaneLeft(), (7 + 39 + 2) * 9) << view;
    EXPECT_DOUBLE_EQ(c.totalWidth(), (7 + 39 + 2 + 16 + 1) * 9) << view;
  }
}

struct NarrowCase {
  const char* name;
  int digits;
  double view;  // the width the rows have
};

void PrintTo(const NarrowCase& c, std::ostream* os) { *os << c.name; }

class HexColumnsNarrow : public ::testing::TestWithParam<NarrowCase> {};

TEST_P(HexColumnsNarrow, TheLastCharacterColumnStaysInsideTheView) {
  const NarrowCase& n = GetParam();
  const HexColumns c(9, n.digits, 16, n.view);
  EXPECT_LE(c.totalWidth(), n.view + 1e-9);
  // Nothing runs into its neighbour.
  EXPECT_GT(c.offsetTextLeft(), 0);
  EXPECT_GE(c.gutterWidth(), c.offsetTextLeft() + (n.digits + 2) * 9);
  EXPECT_GT(c.hexPaneLeft(), c.gutterWidth());
  EXPECT_GT(c.charPaneLeft(), c.hexPaneRight());
  EXPECT_GT(c.totalWidth(), c.charCellLeft(15) + 9);
}

INSTANTIATE_TEST_SUITE_P(
    Views, HexColumnsNarrow,
    ::testing::Values(
        // The 641-pixel view less its frame and vertical bar: 620 under wine, 624 in Qt.
        NarrowCase{"FiveGibibytesUnderWine", 9, 620}, NarrowCase{"FiveGibibytesInQt", 9, 624},
        NarrowCase{"SixtyFourGibibytesUnderWine", 10, 620}, NarrowCase{"JustShortOfFullRoom", 9, 9 * 70.5}),
    [](const ::testing::TestParamInfo<NarrowCase>& info) { return std::string(info.param.name); });

TEST(HexColumns, TooNarrowForAnyRoomTheyStandAtTheirClosest) {
  const HexColumns narrow(9, 16, 16, 300), narrower(9, 16, 16, 100);
  EXPECT_DOUBLE_EQ(narrow.totalWidth(), narrower.totalWidth());
  EXPECT_GT(narrow.totalWidth(), 300);  // the view scrolls
}

}  // namespace
}  // namespace qh::hex
