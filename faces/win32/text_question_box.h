#pragma once
// The Win32 box asking for a line of text (Dialogs::askText): the question, an
// edit line, the choices as option buttons in a row, 确定 and 取消; modal over
// its owner, Enter answers 确定 and Escape 取消.

#include <windows.h>

#include <optional>
#include <string>

#include "ui/dialogs.h"

namespace qh::ui::win32 {

// The answer, or nullopt when cancelled (取消, Escape, the close box, the end of the program).
std::optional<TextAnswer> askTextInBox(HWND owner, const std::string& title, const TextQuestion& question);

}  // namespace qh::ui::win32
