#pragma once
// A plain model of hex pairs as the user types or pastes them: at least one
// pair of hex digits, separators only between pairs. The fuzz targets hold the
// parsers against it; each says which characters separate.

#include <optional>
#include <string>
#include <string_view>

namespace qh::fuzz {

inline int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

template <typename IsSeparator>
std::optional<std::string> hexPairsModel(std::string_view s, IsSeparator isSeparator) {
  std::string digits;
  for (const char c : s) {
    if (isSeparator(c)) {
      if (digits.size() % 2 != 0) return std::nullopt;
    } else if (hexValue(c) < 0) {
      return std::nullopt;
    } else {
      digits.push_back(c);
    }
  }
  if (digits.empty() || digits.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    bytes.push_back(static_cast<char>(hexValue(digits[i]) * 16 + hexValue(digits[i + 1])));
  }
  return bytes;
}

}  // namespace qh::fuzz
