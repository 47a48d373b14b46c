#pragma once
// The clipboard: text as CF_UNICODETEXT, and bytes in a format of our own
// beside it, so that bytes copied from the hex view come back exactly.

#include <windows.h>

#include <optional>
#include <string>

namespace qh::ui::win32 {

// The clipboard's text; nullopt when it holds none or cannot be opened.
std::optional<std::wstring> clipboardText(HWND owner);

// Puts `text` (when not empty) on the clipboard, and `bytes` in the raw-bytes format when given.
// False when the clipboard could not be opened.
bool setClipboard(HWND owner, const std::wstring& text, const std::string* bytes = nullptr);

// The bytes of the raw-bytes format; nullopt when the clipboard has none.
std::optional<std::string> clipboardBytes(HWND owner);

}  // namespace qh::ui::win32
