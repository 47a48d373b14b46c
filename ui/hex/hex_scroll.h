#pragma once
// The hex view's rows on a scroll bar, whose positions are int, for both
// faces: up to kScrollRange rows a position is a row; past that the rows are
// scaled onto the range, so that the bar reaches the last row of a file of any
// size, and its last position always shows the last row. No toolkit.

#include <cstdint>

namespace qh::hex {

inline constexpr std::uint64_t kScrollRange = std::uint64_t{1} << 30;

// The bar's last position when the top row may go up to `maxTop`.
int scrollMaximum(std::uint64_t maxTop);
// The bar's position for `topRow`.
int scrollPosition(std::uint64_t topRow, std::uint64_t maxTop);
// The top row for a position of the bar; the last position gives `maxTop`.
std::uint64_t topRowAt(int position, std::uint64_t maxTop);

}  // namespace qh::hex
