/*
 * Settles text for a GBK box around a change. A paste has its line breaks normalised, is checked
 * whole against GBK, then cut to the byte room; an edit already made is encoded and weighed
 * against the old bytes. The functions share no state.
 */
#include "ui/box_input.h"

#include "platform/codepage/gbk.h"

namespace qh::ui {
namespace {

bool isLineBreak(char16_t c) { return c == u'\r' || c == u'\n' || c == 0x2028 || c == 0x2029; }

// Code point at `i` and how many units it takes; a lone surrogate stands alone.
char32_t codePointAt(std::u16string_view text, std::size_t i, std::size_t& units) {
  const char16_t c = text[i];
  if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
    units = 2;
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
  }
  units = 1;
  return c;
}

}  // namespace

PasteText pasteText(std::u16string_view clip, bool multiLine, std::size_t room) {
  std::u16string lines;
  for (std::size_t i = 0; i < clip.size(); ++i) {
    const char16_t c = clip[i];
    if (!isLineBreak(c)) {
      lines += c;
      continue;
    }
    if (!multiLine) break;
    if (c == u'\r' && i + 1 < clip.size() && clip[i + 1] == u'\n') ++i;
    lines += u"\r\n";
  }
  PasteText result;
  // Checked before the cut, so an unencodable character beyond the room still refuses the paste.
  if (!qh::gbk::encode(lines)) {
    result.refused = true;
    return result;
  }
  std::size_t used = 0;
  for (std::size_t i = 0; i < lines.size();) {
    std::size_t units = 0;
    const char32_t cp = codePointAt(lines, i, units);
    const bool lineBreak = cp == U'\r';  // always followed by LF here
    const std::size_t bytes = lineBreak ? 2 : qh::gbk::encodedLength(cp);
    if (lineBreak) units = 2;
    // used never passes room, so the subtraction cannot wrap; with 3 bytes left, "ab" and a line
    // break keep only "ab".
    if (bytes > room - used) break;
    used += bytes;
    result.text.append(lines.substr(i, units));
    i += units;
  }
  return result;
}

std::optional<std::string> acceptedEdit(std::u16string_view after, std::string_view before, std::size_t maxBytes) {
  std::optional<std::string> bytes = qh::gbk::encode(after);
  if (!bytes) return std::nullopt;
  // A text over the limit may still shrink: with a limit of 10, going from 14 bytes to 12 is
  // accepted, to 15 is not.
  if (maxBytes != 0 && bytes->size() > maxBytes && bytes->size() > before.size()) return std::nullopt;
  return bytes;
}

std::string withCrLf(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r') {
      out += "\r\n";
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace qh::ui
