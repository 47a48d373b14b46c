/*
 * Converts between top rows and bar positions, one to one while they fit the range and by
 * proportion beyond it, in long double because the products could overflow 64 bits.
 */
#include "ui/hex/hex_scroll.h"

#include <algorithm>

namespace qh::hex {

int scrollMaximum(std::uint64_t maxTop) { return static_cast<int>(std::min(maxTop, kScrollRange)); }

int scrollPosition(std::uint64_t topRow, std::uint64_t maxTop) {
  topRow = std::min(topRow, maxTop);
  if (maxTop <= kScrollRange) return static_cast<int>(topRow);
  return static_cast<int>(static_cast<long double>(topRow) * kScrollRange / maxTop);
}

std::uint64_t topRowAt(int position, std::uint64_t maxTop) {
  const auto at = static_cast<std::uint64_t>(std::clamp<long long>(position, 0, scrollMaximum(maxTop)));
  if (maxTop <= kScrollRange) return at;
  if (at == kScrollRange) return maxTop;
  // With maxTop at 2^31, position 5 gives row 10; row 11 also maps to position 5, so a round trip
  // can lose rows.
  return static_cast<std::uint64_t>(static_cast<long double>(at) * maxTop / kScrollRange);
}

}  // namespace qh::hex
