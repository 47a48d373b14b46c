/*
 * Makes names printable by walking them one UTF-8 sequence at a time and escaping the bytes that
 * fit none.
 */
#include "cli/file_label.h"

#include "platform/codepage/gbk.h"

namespace qh::cli {

namespace {
// The length of the UTF-8 sequence at `i`, 0 when none starts there.
std::size_t utf8Length(std::string_view s, std::size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  // Continuation bytes and 0xF8 upwards start no sequence and give 0.
  std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  if (n > 1 && !gbk::fromUtf8(s.substr(i, n))) return 0;
  return n;
}
}  // namespace

std::string fileForTerminal(std::string_view path) {
  static const char* kDigits = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < path.size();) {
    const auto b = static_cast<unsigned char>(path[i]);
    const std::size_t n = utf8Length(path, i);
    // Only one byte is consumed here, so a valid sequence right after a bad byte survives. Byte
    // 0x1B becomes \x1B.
    if (n == 0 || b < 0x20 || b == 0x7F) {
      out += "\\x";
      out += kDigits[b >> 4];
      out += kDigits[b & 0xF];
      ++i;
    } else {
      out.append(path.substr(i, n));
      i += n;
    }
  }
  return out;
}

}  // namespace qh::cli
