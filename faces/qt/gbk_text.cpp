/*
 * Moves text between Qt's strings and the codec by viewing the same 16-bit units as QChar or
 * char16_t.
 */
#include "faces/qt/gbk_text.h"

#include "platform/codepage/gbk.h"

namespace qh::ui {

QString fromGbk(std::string_view bytes) {
  const std::u16string text = qh::gbk::decode(bytes);
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::optional<std::string> toGbk(const QString& text) {
  return qh::gbk::encode(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                             static_cast<std::size_t>(text.size())));
}

std::size_t gbkLengthOf(char32_t codePoint) { return qh::gbk::encodedLength(codePoint); }

std::u32string codePoints(const QString& text) {
  std::u32string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    // U+1F600 arrives as D83D DE00: both tests pass, one code point is pushed and ++i steps over
    // the second half. A high half at the very end fails the range test and is pushed alone.
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      out.push_back(QChar::surrogateToUcs4(c, text.at(i + 1)));
      ++i;
    } else {
      out.push_back(c.unicode());
    }
  }
  return out;
}

}  // namespace qh::ui
