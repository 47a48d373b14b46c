#pragma once
// Header bytes made readable on a UTF-8 terminal or in JSON.

#include <string>
#include <string_view>

namespace qh::cli {

// Whether every byte is a printable ASCII character (no control byte, no line
// break): such text is the same on a terminal, in JSON and in GBK.
bool isPrintableAscii(std::string_view bytes);

// GBK bytes as UTF-8 for a terminal: bytes that are no GBK character and control
// bytes appear as \xNN; line breaks start a new line indented by `indent`.
std::string forTerminal(std::string_view gbkBytes, std::string_view indent);

// GBK bytes as UTF-8 for JSON: bytes that are no GBK character become U+FFFD.
std::string forJson(std::string_view gbkBytes);

}  // namespace qh::cli
