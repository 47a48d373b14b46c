#include "cli/text_display.h"

#include "platform/codepage/gbk.h"

#include <cstdint>
#include <cstring>

namespace qh::cli {

namespace {
void appendEscaped(std::string& out, unsigned value) {
  static const char* kDigits = "0123456789ABCDEF";
  out += "\\x";
  out += kDigits[value >> 4 & 0xF];
  out += kDigits[value & 0xF];
}
}  // namespace

bool isPrintableAscii(std::string_view bytes) {
  // Eight bytes at a time first: every file name and value is asked about.
  constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t x;
    std::memcpy(&x, bytes.data() + i, 8);
    // A high bit marks a byte of 0x80 or more, a byte below 0x20, or 0x7F (which
    // one added to makes 0x80).
    const std::uint64_t special = x | ((x - kOnes * 0x20) & ~x) | (x + kOnes);
    if ((special & kHighs) != 0) return false;
  }
  for (; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x20 || c >= 0x7F) return false;
  }
  return true;
}

std::string forTerminal(std::string_view gbkBytes, std::string_view indent) {
  if (isPrintableAscii(gbkBytes)) return std::string(gbkBytes);
  const std::u16string text = gbk::decode(gbkBytes);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      // CR LF, a lone CR and a lone LF each end one line.
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out += '\n';
      out += indent;
    } else if (gbk::isRawByteCodePoint(c)) {
      appendEscaped(out, 0x80u + (c - gbk::kRawByteBase));
    } else if (c < 0x20 || c == 0x7F) {
      appendEscaped(out, c);
    } else {
      out += gbk::toUtf8(std::u16string_view(&text[i], 1));
    }
  }
  return out;
}

std::string forJson(std::string_view gbkBytes) { return gbk::gbkToUtf8(gbkBytes, false); }

}  // namespace qh::cli
