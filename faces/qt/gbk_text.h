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

// The longest leading part of `text` whose GBK form fits in maxBytes, cut on a
// character boundary. Stops before the first character GBK cannot hold.
QString gbkPrefix(const QString& text, std::size_t maxBytes);

// Every lone CR or LF becomes CR LF; CR LF pairs stay as they are.
std::string withCrLfLineBreaks(std::string_view bytes);

// Code points of a QString (surrogate pairs joined; a lone surrogate stays as is).
std::u32string codePoints(const QString& text);

}  // namespace qh::ui
