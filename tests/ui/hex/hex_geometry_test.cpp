// Where the hex view's things stand and which cell a point falls on, once for
// both faces: at fractions of a pixel (Qt) and at whole pixels (Win32).
#include "ui/hex/hex_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace qh::hex {
namespace {

// A 9-pixel character in 18-pixel rows; three offset digits; room enough.
const HexFontMetrics kMetrics{9, 18, 14};

struct HitCase {
  const char* name;
  double x, y, scrollX;
  bool onCell;  // exact
  Pane pane;
  int column, nibble;
  std::int64_t rowOnScreen;
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class HexHitTest : public ::testing::TestWithParam<HitCase> {};

// Hex pane from x 63 (a pair is 18 pixels, a gap of 9 after every two bytes),
// its right edge at 414, the character pane from 432; rows from y 18.
TEST_P(HexHitTest, PointsFallOnTheirCell) {
  const HitCase& c = GetParam();
  for (const HexPixels pixels : {HexPixels::Fractional, HexPixels::Whole}) {
    const HexGeometry g(kMetrics, 16, 3, 0, pixels);
    const HexCellPosition exact = g.cellAt(c.x, c.y, c.scrollX, true);
    const HexCellPosition nearest = g.cellAt(c.x, c.y, c.scrollX, false);
    EXPECT_EQ(exact.onCell, c.onCell);
    EXPECT_TRUE(nearest.onCell);
    EXPECT_EQ(nearest.pane, c.pane);
    EXPECT_EQ(nearest.column, c.column);
    EXPECT_EQ(nearest.nibble, c.nibble);
    EXPECT_EQ(nearest.rowOnScreen, c.rowOnScreen);
    if (c.onCell) {
      EXPECT_EQ(exact.pane, c.pane);
      EXPECT_EQ(exact.column, c.column);
      EXPECT_EQ(exact.nibble, c.nibble);
      EXPECT_EQ(exact.rowOnScreen, c.rowOnScreen);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Points, HexHitTest,
    ::testing::Values(HitCase{"FirstDigit", 63, 19, 0, true, Pane::Hex, 0, 0, 0},
                      HitCase{"SecondDigit", 72, 19, 0, true, Pane::Hex, 0, 1, 0},
                      HitCase{"SecondByteOfThePair", 81, 40, 0, true, Pane::Hex, 1, 0, 1},
                      HitCase{"GapAfterThePairTakesItsLastDigit", 99, 19, 0, false, Pane::Hex, 1, 1, 0},
                      HitCase{"ThirdByteAfterTheGap", 108, 19, 0, true, Pane::Hex, 2, 0, 0},
                      HitCase{"GutterNearestIsTheFirstDigit", 10, 19, 0, false, Pane::Hex, 0, 0, 0},
                      HitCase{"RulerNearestIsTheRowAbove", 63, 5, 0, false, Pane::Hex, 0, 0, -1},
                      HitCase{"PastTheHexPaneTakesTheLastDigit", 420, 19, 0, false, Pane::Hex, 15, 1, 0},
                      HitCase{"NearerTheCharacterPane", 425, 19, 0, false, Pane::Char, 0, 0, 0},
                      HitCase{"Character", 460, 19, 0, true, Pane::Char, 3, 0, 0},
                      HitCase{"PastTheLastCharacter", 577, 19, 0, false, Pane::Char, 15, 0, 0},
                      HitCase{"ScrolledSideways", 0, 19, 63, true, Pane::Hex, 0, 0, 0}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

// In a narrow view the room between the columns is a fraction of a character:
// a face at whole pixels rounds every place, and a point on a cell's first
// pixel still falls on that cell, in both panes, whatever the width.
TEST(HexGeometry, EachCellsFirstPixelHitsItsOwnCell) {
  const HexFontMetrics narrowFont{7, 15, 12};
  for (const HexPixels pixels : {HexPixels::Fractional, HexPixels::Whole}) {
    for (const double view : {0.0, 420.0, 431.0, 455.0, 470.0, 620.0}) {
      const HexGeometry g(narrowFont, 16, 9, view, pixels);
      for (int column = 0; column < 16; ++column) {
        for (const Pane pane : {Pane::Hex, Pane::Char}) {
          const double left = g.cellLeft(column, pane);
          if (pixels == HexPixels::Whole) {
            EXPECT_EQ(left, std::floor(left));
          }
          const HexCellPosition hit = g.cellAt(left + 0.5, 20, 0, true);
          EXPECT_TRUE(hit.onCell) << view << " " << column;
          EXPECT_EQ(hit.pane, pane) << view << " " << column;
          EXPECT_EQ(hit.column, column) << view << " " << column;
          EXPECT_EQ(hit.nibble, 0) << view << " " << column;
        }
      }
      // Rounded to whole pixels, the rows never reach past a view they fit.
      if (pixels == HexPixels::Whole && view > 0) {
        const HexGeometry fractional(narrowFont, 16, 9, view, HexPixels::Fractional);
        if (fractional.totalWidth() <= view) {
          EXPECT_EQ(g.overflow(static_cast<int>(view)), 0) << view;
        }
      }
    }
  }
}

TEST(HexGeometry, RowsInAView) {
  const HexGeometry g(kMetrics, 16, 3, 0, HexPixels::Fractional);
  struct Case {
    double height;
    int whole, partly;
  };
  // The ruler takes the first 18 pixels.
  for (const Case& c : {Case{409, 21, 22}, Case{396, 21, 21}, Case{36, 1, 1}, Case{20, 1, 1}, Case{10, 1, 0}}) {
    EXPECT_EQ(g.visibleRowCount(c.height), c.whole) << c.height;
    EXPECT_EQ(g.rowsOnScreen(c.height), c.partly) << c.height;
  }
  EXPECT_DOUBLE_EQ(g.rowTop(2), 18 + 2 * 18);
}

TEST(HexGeometry, OffsetTextsArePaddedToTheLastRowsDigits) {
  EXPECT_EQ(offsetDigits(0), 1);
  EXPECT_EQ(offsetDigits(0xBF0), 3);
  EXPECT_EQ(offsetDigits(0x13FFFFFF0), 9);
  EXPECT_EQ(offsetDigits(UINT64_MAX), 16);
  EXPECT_EQ(offsetText(0, 1), "0x0");
  EXPECT_EQ(offsetText(0x2A0, 5), "0x002A0");
  EXPECT_EQ(offsetText(0x13FFFFFF0, 9), "0x13FFFFFF0");
  EXPECT_EQ(offsetText(UINT64_MAX, 3), "0xFFFFFFFFFFFFFFFF");
}

}  // namespace
}  // namespace qh::hex
