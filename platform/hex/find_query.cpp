/*
 * Turns typed text into the bytes to search for or into an offset. The parsers are independent of
 * each other and give nullopt for empty or malformed input, so a returned byte string holds at
 * least one byte. Text goes from UTF-8 through UTF-16 to GBK.
 */
#include "platform/hex/find_query.h"

#include "platform/codepage/gbk.h"

#include <limits>

namespace qh::hex {

namespace {
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}
}  // namespace

std::optional<std::string> bytesFromHexText(std::string_view text) {
  std::string bytes;
  int high = -1;
  for (const char c : text) {
    if (c == ' ') {
      if (high >= 0) return std::nullopt;  // a space inside a pair
      continue;
    }
    const int digit = hexDigit(c);
    if (digit < 0) return std::nullopt;
    if (high < 0) {
      high = digit;
    } else {
      // "4a" keeps 4 as the high digit, then gives 4 << 4 | 10 = 0x4A.
      bytes.push_back(static_cast<char>(high << 4 | digit));
      high = -1;
    }
  }
  // An odd digit left at the end, as in "4A 5", refuses the whole text.
  if (high >= 0 || bytes.empty()) return std::nullopt;
  return bytes;
}

std::optional<std::string> bytesFromText(std::string_view utf8) {
  const std::optional<std::u16string> text = qh::gbk::fromUtf8(utf8);
  if (!text || text->empty()) return std::nullopt;
  return qh::gbk::encode(*text);
}

std::optional<std::uint64_t> offsetFromText(std::string_view text) {
  text = trimmed(text);
  int base = 10;
  // A bare "0x" is not taken as a prefix; it stays decimal and fails at the x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    const int digit = hexDigit(c);
    if (digit < 0 || digit >= base) return std::nullopt;
    // Tested before multiplying, so the value cannot wrap: 18446744073709551615 passes, and a last
    // digit of 6 is refused.
    if (value > (std::numeric_limits<std::uint64_t>::max() - static_cast<unsigned>(digit)) / static_cast<unsigned>(base)) {
      return std::nullopt;
    }
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
  }
  return value;
}

}  // namespace qh::hex
