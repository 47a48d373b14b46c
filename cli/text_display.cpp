/*
 * Turns GBK bytes into UTF-8: for a terminal, printable ASCII passes unchanged and other text is
 * decoded and written unit by unit; for JSON, one call converts everything.
 */
#include "cli/text_display.h"

#include "platform/codepage/gbk.h"

namespace qh::cli {

namespace {
// Only the low eight bits of `value` are written: 0x1B gives \x1B.
void appendEscaped(std::string& out, unsigned value) {
  static const char* kDigits = "0123456789ABCDEF";
  out += "\\x";
  out += kDigits[value >> 4 & 0xF];
  out += kDigits[value & 0xF];
}
}  // namespace

bool isPrintableAscii(std::string_view bytes) {
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b >= 0x7F) return false;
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
      // The first line gets no indent from here, and a break at the very end still leaves one
      // after it.
      out += indent;
    } else if (gbk::isRawByteCodePoint(c)) {
      // Turns the code point back into its byte: kRawByteBase + 0x7F gives 0x80 + 0x7F, shown as
      // \xFF.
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
