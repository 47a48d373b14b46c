#pragma once
// Bytes of the hex view as clipboard text for other programs, upper-case hex
// pairs separated by spaces ("4D 52 50"), and clipboard text back as bytes:
// text of nothing but hex pairs (white space allowed between them) gives those
// bytes, any other text its UTF-8 bytes. No window system.

#include <string>
#include <string_view>

namespace qh::ui::win32 {

std::string hexPairsText(std::string_view bytes);
std::string bytesFromClipboardText(std::string_view utf8Text);

}  // namespace qh::ui::win32
