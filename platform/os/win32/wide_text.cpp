/*
 * Converts text between UTF-8 and UTF-16 by calling the Windows converter twice, first to measure
 * and then to fill a string of that size; system error texts go through the same conversion.
 */
#include "platform/os/win32/wide_text.h"

#include <windows.h>

namespace qh::os {

std::optional<std::wstring> wideFromUtf8(std::string_view utf8) {
  // Windows fails on a length of 0, which would make empty text look like invalid UTF-8.
  if (utf8.empty()) return std::wstring();
  const int size = static_cast<int>(utf8.size());
  const int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (n <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), n);
  return wide;
}

std::string utf8FromWide(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  const int size = static_cast<int>(wide.size());
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), n, nullptr, nullptr);
  return utf8;
}

std::string systemMessage(unsigned long code) {
  wchar_t* buffer = nullptr;
  // The system allocates the text and stores its address in `buffer`, hence the cast and the
  // LocalFree below.
  const DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
      MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = n > 0 && buffer != nullptr ? std::wstring(buffer, n) : std::wstring();
  if (buffer != nullptr) ::LocalFree(buffer);
  // The full stop goes too: "Access is denied.\r\n" becomes "Access is denied".
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' || text.back() == L'.')) {
    text.pop_back();
  }
  // Reached for an unknown code, or when the system has no US English text for it.
  if (text.empty()) return "error " + std::to_string(code);
  return utf8FromWide(text);
}

}  // namespace qh::os
