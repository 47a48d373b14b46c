#pragma once
// Hex text: bytes as upper-case hex pairs separated by spaces ("4D 52 50"),
// and text of hex pairs back as bytes, for the clipboard of both faces (text
// that is not hex pairs gives its GBK bytes there, as find reads text) and the
// find prompt. No window system.

#include <optional>
#include <string>
#include <string_view>

namespace qh::hex {

// The value of one hex digit, either case; -1 for any other character.
int hexDigitValue(char c);
std::string hexPairsText(std::string_view bytes);
// What a paste of clipboard text puts in: the bytes of hex pairs, else the
// text's GBK bytes; nullopt when GBK cannot hold a character of it.
std::optional<std::string> bytesFromClipboardText(std::string_view utf8Text);
// Nothing but hex pairs, any of `spaces` allowed between pairs (not inside
// one), at least one pair: their bytes; nullopt for any other text.
std::optional<std::string> bytesFromHexPairs(std::string_view text, std::string_view spaces = " \t\r\n");

}  // namespace qh::hex
