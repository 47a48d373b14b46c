#pragma once
// Header texts are GBK bytes; Qt widgets hold QString. These helpers are the one
// road between the two, lossless for bytes that are not valid GBK.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <QString>

namespace qh::ui {

// Bytes to display text; every byte survives (invalid bytes become reserved code points).
QString fromGbk(std::string_view bytes);

// Display text to bytes; nullopt when a character has no GBK form.
std::optional<std::string> toGbk(const QString& text);

// Byte length of one character (a code point); 0 when GBK cannot hold it.
std::size_t gbkLengthOf(char32_t codePoint);

// Code points of a QString (surrogate pairs joined; a lone surrogate stays as is).
std::u32string codePoints(const QString& text);

// A QString's UTF-16 units as the toolkit-free rules take them, and back.
inline std::u16string_view u16(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}
inline QString fromU16(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace qh::ui
