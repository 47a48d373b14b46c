/*
 * Converts text between UTF-8, GBK and the UTF-16 of Windows, and reads a window's text.
 */
#include "faces/win32/win32_text.h"

#include "platform/codepage/gbk.h"
#include "platform/os/win32/wide_text.h"

namespace qh::ui::win32 {

std::wstring wide(std::string_view utf8Text) {
  if (utf8Text.empty()) return {};
  const int size = static_cast<int>(utf8Text.size());
  // The first call only measures. With an explicit size no terminator is counted: three bytes of
  // "中" give length 1.
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8Text.data(), size, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8Text.data(), size, out.data(), length);
  return out;
}

std::string utf8(std::wstring_view text) { return qh::os::utf8FromWide(text); }

std::wstring wideFromGbk(std::string_view gbk) { return fromU16(qh::gbk::decode(gbk)); }

std::wstring windowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  // One extra unit holds the terminator; resizing to the copied count drops it.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied < 0 ? 0 : copied));
  return text;
}

}  // namespace qh::ui::win32
