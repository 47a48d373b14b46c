/*
 * Converts bytes to spaced hex pairs and clipboard text back to bytes. Reading is all or nothing:
 * one character that does not fit gives the whole text back unchanged.
 */
#include "platform/ui/win32/hex_bytes_text.h"

namespace qh::ui::win32 {
namespace {

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string hexPairsText(std::string_view bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size() * 3);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) text += ' ';
    // Through unsigned char, as a negative char would index outside kDigits.
    const auto b = static_cast<unsigned char>(bytes[i]);
    text += kDigits[b >> 4];
    text += kDigits[b & 0x0F];
  }
  return text;
}

// Hex pairs with white space (or nothing) between them; any other text as it is.
std::string bytesFromClipboardText(std::string_view utf8Text) {
  std::string bytes;
  // The first digit of an open pair, or -1 between pairs. "4D" sets it to 4, then adds (4 << 4) |
  // 13 = 0x4D.
  int high = -1;
  for (char c : utf8Text) {
    if (isSpace(c)) {
      // White space may not split a pair: "4 D" stays text.
      if (high >= 0) return std::string(utf8Text);
      continue;
    }
    const int value = digitValue(c);
    if (value < 0) return std::string(utf8Text);
    if (high < 0) {
      high = value;
    } else {
      bytes += static_cast<char>((high << 4) | value);
      high = -1;
    }
  }
  // A digit left over, as in "4D 5", or text without any pair stays as it is.
  if (high >= 0 || bytes.empty()) return std::string(utf8Text);
  return bytes;
}

}  // namespace qh::ui::win32
