#pragma once
// Texts tested eight bytes at a time: every name and value the commands write is
// asked whether it can go out as it is, and a byte at a time that cost more than
// writing it.

#include <cstdint>
#include <cstring>
#include <string_view>

namespace qh::cli {

inline constexpr std::uint64_t kEveryByte = 0x0101010101010101u;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// The high bit of each byte of x that is below `limit` (at most 0x80), or of a
// byte above it that follows one (only when there is one).
constexpr std::uint64_t bytesBelow(std::uint64_t x, unsigned limit) { return (x - kEveryByte * limit) & ~x & kHighBits; }

// The high bit of each byte of x that equals `value`, as bytesBelow marks them.
constexpr std::uint64_t bytesEqual(std::uint64_t x, unsigned char value) { return bytesBelow(x ^ (kEveryByte * value), 1); }

// Whether `marks` (a function of a word giving bytesBelow-style marks) marks any
// byte of `text`. Short texts are read as overlapping words, the shortest padded
// with copies of their first byte, so that no byte outside the text is read.
template <typename Marks>
bool anyByteMarked(std::string_view text, Marks marks) {
  const char* p = text.data();
  const std::size_t n = text.size();
  auto word = [](const char* at) {
    std::uint64_t x;
    std::memcpy(&x, at, 8);
    return x;
  };
  auto half = [](const char* at) {
    std::uint32_t x;
    std::memcpy(&x, at, 4);
    return std::uint64_t{x};
  };
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n; i += 8) {
      if (marks(word(p + i)) != 0) return true;
    }
    return marks(word(p + n - 8)) != 0;
  }
  if (n >= 4) return marks(half(p) | half(p + n - 4) << 32) != 0;
  if (n == 0) return false;
  std::uint64_t x = kEveryByte * static_cast<unsigned char>(p[0]);
  for (std::size_t i = 1; i < n; ++i) x = x << 8 | static_cast<unsigned char>(p[i]);
  return marks(x) != 0;
}

}  // namespace qh::cli
