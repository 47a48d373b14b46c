#pragma once
// UTF-8 and the UTF-16 of the Windows API. On Windows the program keeps paths and
// arguments as UTF-8, which holds every name the file system allows; being
// ASCII-transparent, it never hides a "\" or ":" inside a character.

#include <optional>
#include <string>
#include <string_view>

namespace qh::os {

// nullopt when `utf8` is not valid UTF-8.
std::optional<std::wstring> wideFromUtf8(std::string_view utf8);
// Lone surrogates become U+FFFD.
std::string utf8FromWide(std::wstring_view wide);

// The system's text for a Windows error code, as UTF-8, without the trailing line break.
std::string systemMessage(unsigned long code);

}  // namespace qh::os
