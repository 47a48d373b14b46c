/*
 * Turns typed text into search bytes or a 64-bit offset, refusing unusable input with nullopt.
 */
#include "model/hex/find_query.h"

#include "platform/codepage/gbk.h"
#include "model/hex/hex_text.h"

#include <limits>

namespace qh::hex {

namespace {
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}
}  // namespace

// Typed into one line: pairs apart by spaces only.
std::optional<std::string> bytesFromHexText(std::string_view text) { return bytesFromHexPairs(text, " "); }

std::optional<std::string> bytesFromText(std::string_view utf8) {
  const std::optional<std::u16string> text = qh::gbk::fromUtf8(utf8);
  if (!text || text->empty()) return std::nullopt;
  return qh::gbk::encode(*text);
}

std::optional<std::uint64_t> offsetFromText(std::string_view text) {
  text = trimmed(text);
  int base = 10;
  // Needs a character after the prefix: a bare "0x" stays decimal and is refused at its x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    const int digit = hexDigitValue(c);
    if (digit < 0 || digit >= base) return std::nullopt;
    // Tested before multiplying, since the product would wrap unnoticed. In decimal,
    // 1844674407370955161 may still take a 5, which gives the largest 64-bit value, but a 6 is
    // refused here.
    if (value > (std::numeric_limits<std::uint64_t>::max() - static_cast<unsigned>(digit)) / static_cast<unsigned>(base)) {
      return std::nullopt;
    }
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
  }
  // Leading zeros alone do not change the base, so "010" is ten.
  return value;
}

}  // namespace qh::hex
