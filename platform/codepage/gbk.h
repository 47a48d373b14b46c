#pragma once
// GBK (code page 936) text, lossless.
//
// Header texts are GBK bytes. Bytes that do not form a valid GBK character are
// kept: each decodes to a reserved private-use code point (kRawByteBase + byte - 0x80)
// and encodes back to the same byte, so decode followed by encode never changes a byte.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qh::gbk {

// Private-use code points U+EF80..U+EFFF stand for the raw bytes 0x80..0xFF.
// Code page 936 maps nothing into this range.
inline constexpr char16_t kRawByteBase = 0xEF80;

inline bool isRawByteCodePoint(char32_t cp) { return cp >= kRawByteBase && cp <= kRawByteBase + 0x7F; }
inline bool isLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
inline bool isTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

// Bytes to text; every byte survives (see kRawByteBase).
std::u16string decode(std::string_view bytes);

// Text to bytes; nullopt when some character has no GBK form.
std::optional<std::string> encode(std::u16string_view text);

// Whether GBK can hold the code point (raw-byte code points included).
bool canEncode(char32_t cp);

// The GBK byte length of one code point's form, 0 if it has none.
std::size_t encodedLength(char32_t cp);

// Length of the longest prefix of `bytes` of at most maxBytes bytes that does not
// end between the two bytes of a double-byte character.
std::size_t fitPrefix(std::string_view bytes, std::size_t maxBytes);

// UTF-8 helpers for the command line (invalid UTF-8 gives nullopt).
std::optional<std::u16string> fromUtf8(std::string_view utf8);
std::string toUtf8(std::u16string_view text);

// GBK bytes to UTF-8 for display; raw bytes become `\xNN` (escapeRaw) or U+FFFD.
std::string gbkToUtf8(std::string_view bytes, bool escapeRaw);

// A name in GBK bytes as UTF-8 on one line for a terminal or a message: raw bytes
// and every control character (zero byte, line breaks, escape, DEL) as `\xNN`,
// so that a name can never act on the terminal that shows it.
std::string gbkNameForDisplay(std::string_view bytes);

}  // namespace qh::gbk
