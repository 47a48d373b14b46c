#pragma once
// The rules of a GBK edit box that a native edit control cannot keep itself,
// free of the window system so that they are checked on every system: what a
// paste puts in, and whether an edit the control has already made stays.
// Texts are UTF-16 as the control holds them; box texts are GBK bytes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qh::ui {

struct PasteText {
  bool refused = false;  // a character GBK cannot hold: nothing is pasted
  std::u16string text;   // what goes in place of the selection (may be empty)
};

// The clipboard's text as a paste puts it into a box with `room` bytes left
// (SIZE_MAX: no limit). A single-line box takes the text up to its first line
// break (CR, LF, U+2028, U+2029); a multi-line one turns every line break into
// CR LF, which counts two bytes and is never split. The text is cut on a
// character boundary to what fits.
PasteText pasteText(std::u16string_view clip, bool multiLine, std::size_t room);

// The box's bytes after the control changed its text to `after` on its own
// (typing, an input method, a paste, undo), or nullopt when the change is to be
// taken back: `after` holds a character GBK cannot hold, or it passes
// `maxBytes` (0: no limit) and has grown past `before`.
std::optional<std::string> acceptedEdit(std::u16string_view after, std::string_view before, std::size_t maxBytes);

// Every lone CR or LF becomes CR LF; CR LF pairs stay as they are.
std::string withCrLf(std::string_view bytes);

}  // namespace qh::ui
