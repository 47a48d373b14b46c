#include "ui/hex/hex_scroll.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace qh::hex {
namespace {

constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

struct ScrollCase {
  const char* name;
  std::uint64_t maxTop;
};

class HexScrollTest : public ::testing::TestWithParam<ScrollCase> {};

// The bar's last position shows the last rows, its first the first, and a
// position never leaves the range, for small files and past the bar's range.
TEST_P(HexScrollTest, EndsMeetAndPositionsStayInRange) {
  const std::uint64_t maxTop = GetParam().maxTop;
  const int last = scrollMaximum(maxTop);
  EXPECT_EQ(topRowAt(last, maxTop), maxTop);
  EXPECT_EQ(scrollPosition(maxTop, maxTop), last);
  EXPECT_EQ(topRowAt(0, maxTop), 0u);
  EXPECT_EQ(scrollPosition(0, maxTop), 0);
  EXPECT_LE(last, static_cast<int>(kScrollRange));
  // A row past the end stands at the end; a position past the bar gives the last row.
  EXPECT_EQ(scrollPosition(maxTop + 5, maxTop), last);
  EXPECT_EQ(topRowAt(last + 1, maxTop), maxTop);
  // The middle of the bar is the middle of the file, to one bar step.
  const std::uint64_t middle = topRowAt(last / 2, maxTop);
  const std::uint64_t step = maxTop / static_cast<std::uint64_t>(last == 0 ? 1 : last) + 1;
  EXPECT_NEAR(static_cast<double>(middle), static_cast<double>(maxTop) / 2, static_cast<double>(step));
}

// 16 bytes a row: 5 GiB is 335544320 rows, under the bar's range; 64 GiB and
// the largest offset are past it.
INSTANTIATE_TEST_SUITE_P(Cases, HexScrollTest,
                         ::testing::Values(ScrollCase{"Empty", 0}, ScrollCase{"OneScreen", 1},
                                           ScrollCase{"FiveGiB", 5 * kGiB / 16 - 24},
                                           ScrollCase{"AtTheRange", kScrollRange},
                                           ScrollCase{"JustPastTheRange", kScrollRange + 1},
                                           ScrollCase{"SixtyFourGiB", 64 * kGiB / 16 - 24},
                                           ScrollCase{"LargestOffset", UINT64_MAX / 16}),
                         [](const ::testing::TestParamInfo<ScrollCase>& info) { return std::string(info.param.name); });

TEST(HexScroll, PositionsRiseWithRowsPastTheRange) {
  const std::uint64_t maxTop = 64 * kGiB / 16;
  int previous = -1;
  for (std::uint64_t row = 0; row <= maxTop; row += maxTop / 97) {
    const int position = scrollPosition(row, maxTop);
    EXPECT_GE(position, previous) << row;
    EXPECT_LE(topRowAt(position, maxTop), row) << row;  // a position never shows a row past the one it stands for
    previous = position;
  }
}

}  // namespace
}  // namespace qh::hex
