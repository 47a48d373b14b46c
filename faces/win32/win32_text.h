#pragma once
// Text between the program (UTF-8, box texts GBK bytes) and the wide-character
// Windows API (UTF-16), through the code-page layer.

#include <windows.h>

#include <string>
#include <string_view>

namespace qh::ui::win32 {

// UTF-8 as UTF-16; a byte that is no UTF-8 shows as U+FFFD.
std::wstring wide(std::string_view utf8);
std::string utf8(std::wstring_view text);

// Box bytes as the control shows them, every byte kept (see qh::gbk::decode).
std::wstring wideFromGbk(std::string_view gbk);
inline std::u16string_view u16(std::wstring_view text) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t), "the Windows API is UTF-16");
  return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}
inline std::wstring fromU16(std::u16string_view text) {
  return {reinterpret_cast<const wchar_t*>(text.data()), text.size()};
}

// The window's text as it holds it.
std::wstring windowText(HWND window);

}  // namespace qh::ui::win32
