#include "model/hex/hex_text.h"

#include <utility>

#include "platform/codepage/gbk.h"

namespace qh::hex {

int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string hexPairsText(std::string_view bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size() * 3);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) text += ' ';
    const auto b = static_cast<unsigned char>(bytes[i]);
    text += kDigits[b >> 4];
    text += kDigits[b & 0x0F];
  }
  return text;
}

std::optional<std::string> bytesFromHexPairs(std::string_view text, std::string_view spaces) {
  std::string bytes;
  int high = -1;
  for (char c : text) {
    if (spaces.find(c) != std::string_view::npos) {
      if (high >= 0) return std::nullopt;  // a space inside a pair
      continue;
    }
    const int value = hexDigitValue(c);
    if (value < 0) return std::nullopt;
    if (high < 0) {
      high = value;
    } else {
      bytes += static_cast<char>((high << 4) | value);
      high = -1;
    }
  }
  if (high >= 0 || bytes.empty()) return std::nullopt;
  return bytes;
}

// Hex pairs with white space (or nothing) between them; any other text in the
// header's code page, so that what is pasted is what find looks for.
std::optional<std::string> bytesFromClipboardText(std::string_view utf8Text) {
  if (std::optional<std::string> bytes = bytesFromHexPairs(utf8Text)) return bytes;
  const std::optional<std::u16string> text = qh::gbk::fromUtf8(utf8Text);
  if (!text) return std::nullopt;
  return qh::gbk::encode(*text);
}

}  // namespace qh::hex
