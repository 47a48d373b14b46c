/*
 * Turns the raw bytes of a header field into text or a number, and back again. Text ends at its
 * first zero byte when read and is filled with zeros to a fixed width when written. Numbers typed
 * as text go through tryParseInt32, which reports failure as false; parseInt32 wraps it and throws
 * instead. The byte-order helpers work by shifts on values, so the host's own byte order does not
 * affect them.
 */
#include "header/conversions.h"

#include "platform/os/errors.h"
#include "platform/codepage/gbk.h"

#include <cstring>

namespace qh::header {

std::string textFromField(std::string_view fieldBytes) {
  auto zero = fieldBytes.find('\0');
  // Without a zero byte, zero is npos and substr takes the whole field.
  return std::string(fieldBytes.substr(0, zero));
}

std::string fieldFromText(std::string_view text, std::size_t width) {
  std::string buffer(width, '\0');
  // A text of exactly the width is kept whole and leaves no closing zero, which textFromField
  // accepts.
  std::size_t keep = text.size() <= width ? text.size() : qh::gbk::fitPrefix(text, width);
  std::memcpy(buffer.data(), text.data(), keep);
  return buffer;
}

namespace {
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool tryParseInt32(std::string_view text, std::int32_t* value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i == text.size()) return false;

  std::uint32_t result;
  if (hex) {
    std::uint64_t pattern = 0;
    int significant = 0;
    for (; i < text.size(); ++i) {
      int d = hexDigit(text[i]);
      if (d < 0) return false;
      // Leading zeros are not counted, so "$0000000012" passes, while nine digits from the first
      // non-zero one are refused.
      if (pattern != 0 || d != 0) ++significant;
      if (significant > 8) return false;
      pattern = pattern << 4 | static_cast<unsigned>(d);
    }
    result = static_cast<std::uint32_t>(pattern);
    // Hexadecimal digits give a bit pattern, negated modulo 2^32: "$FFFFFFFF" is -1 and
    // "-$FFFFFFFF" is 1.
    if (negative) result = 0u - result;
  } else {
    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      magnitude = magnitude * 10 + static_cast<unsigned>(text[i] - '0');
      // Checking after every digit keeps the next multiplication far below the 64-bit limit,
      // however long the text is.
      if (magnitude > 2147483648ull) return false;
    }
    // 2147483648 fits only with a minus sign, as the lowest 32-bit value.
    if (!negative && magnitude > 2147483647ull) return false;
    result = negative ? 0u - static_cast<std::uint32_t>(magnitude) : static_cast<std::uint32_t>(magnitude);
  }
  if (value) *value = static_cast<std::int32_t>(result);
  return true;
}

ConvertError::ConvertError(const std::string& text)
    : os::MrpError("'" + text + "' is not a valid integer value"), text_(text) {}

std::int32_t parseInt32(std::string_view text) {
  std::int32_t v = 0;
  if (!tryParseInt32(text, &v)) throw ConvertError(std::string(text));
  return v;
}

std::uint32_t SwapBytes32(std::uint32_t v) {
  return ((v & 0xFFu) << 24) + ((v & 0xFF00u) << 8) + ((v & 0xFF0000u) >> 8) + ((v & 0xFF000000u) >> 24);
}

std::int32_t int32FromLittleEndian(std::string_view b) {
  // Each byte passes through unsigned char, since a signed char of 0x80 or more would set all the
  // higher bits. The caller must supply at least four bytes.
  std::uint32_t u = static_cast<unsigned char>(b[0]) | static_cast<unsigned char>(b[1]) << 8 |
                    static_cast<unsigned char>(b[2]) << 16 | static_cast<std::uint32_t>(static_cast<unsigned char>(b[3])) << 24;
  return static_cast<std::int32_t>(u);
}

std::string littleEndianFromInt32(std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  return std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8 & 0xFF), static_cast<char>(u >> 16 & 0xFF),
                     static_cast<char>(u >> 24 & 0xFF)};
}

}  // namespace qh::header
