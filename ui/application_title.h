#pragma once
// The application's title, the caption of every message and error box and the
// text of the taskbar button: the executable's file name without folder, cut
// at its first ".", every character after the first in lower case. The rule is
// here; what lower case is for a character beyond ASCII is the system's, so a
// face hands in its own (Qt's QString::toLower, Windows's CharLowerBuffW).

#include <functional>
#include <string>
#include <string_view>

namespace qh::ui {

// Turns its argument to lower case in place.
using LowerCase = std::function<void(std::u16string&)>;

std::u16string applicationTitle(std::u16string_view executablePath, const LowerCase& lower);

}  // namespace qh::ui
