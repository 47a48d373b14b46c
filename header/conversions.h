#pragma once
// Conversions between the bytes of a header place and the values the user sees.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/os/errors.h"

namespace qh::header {

// A text that is not a number by the number rule.
class ConvertError : public os::MrpError {
 public:
  explicit ConvertError(const std::string& text);
  // The refused text as given (GBK bytes when it came from a box).
  const std::string& text() const noexcept { return text_; }

 private:
  std::string text_;
};

// The bytes of a text field up to the first zero byte (all of them if there is none).
std::string textFromField(std::string_view fieldBytes);

// A buffer of `width` bytes: the text, zero-filled. A longer text is cut at the
// width, but never between the two bytes of a GBK character: a lead byte that
// would be left without its second byte becomes zero instead.
std::string fieldFromText(std::string_view text, std::size_t width);

// The number rule: leading spaces, an optional sign, then decimal digits within
// the signed 32-bit range, or "$", "x", "X", "0x", "0X" and up to eight
// significant hexadecimal digits. Anything else throws ConvertError.
std::int32_t parseInt32(std::string_view text);

// Whether parseInt32 would accept the text; the value goes to *value if given.
bool tryParseInt32(std::string_view text, std::int32_t* value);

std::uint32_t SwapBytes32(std::uint32_t v);

std::int32_t int32FromLittleEndian(std::string_view fourBytes);
std::string littleEndianFromInt32(std::int32_t v);

}  // namespace qh::header
