#pragma once
// What the user types into the find and go-to questions, turned into bytes and
// offsets. Texts arrive as UTF-8 from the face.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qh::hex {

// Hexadecimal digit pairs, spaces allowed between them ("FF 00 1a", "ff001A");
// nullopt for anything else, an odd digit count or no digit at all.
std::optional<std::string> bytesFromHexText(std::string_view text);

// The GBK bytes of a text, as the header stores texts; nullopt when the text is
// empty or holds a character GBK cannot hold.
std::optional<std::string> bytesFromText(std::string_view utf8);

// A decimal offset, or a hexadecimal one after "0x" or "0X"; spaces around it are
// ignored. Nullopt for anything else or a value past 64 bits.
std::optional<std::uint64_t> offsetFromText(std::string_view text);

}  // namespace qh::hex
