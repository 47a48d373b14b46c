/*
 * Turns a key event into calls on the editor: bookmark digits are tried first, then the keys with
 * rules of their own, and what remains may be typed as text. Row and page distances are read from
 * the surface on each event, so they follow the current layout. True tells the caller that the key
 * is used up, even where it had no effect.
 */
#include "ui/hex/hex_key_controller.h"

#include <algorithm>

#include "ui/hex/hex_editor.h"

namespace qh::hex {

bool HexKeyController::isOwnShortcut(const HexKeyEvent& event) {
  if (!event.mods.ctrl) return false;
  switch (event.key) {
    case HexKey::A: case HexKey::C: case HexKey::X: case HexKey::V: case HexKey::Z: case HexKey::T:
    case HexKey::Delete: case HexKey::Home: case HexKey::End: case HexKey::Digit:
      return true;
    default:
      return false;
  }
}

bool HexKeyController::handleBookmarkKey(const HexKeyEvent& event) {
  if (!event.mods.ctrl || event.mods.alt) return false;
  // The range check keeps the default digit of -1 from reaching the editor.
  if (event.key != HexKey::Digit || event.digit < 0 || event.digit > 9) return false;
  if (event.mods.shift) {
    editor_.toggleBookmark(event.digit);
  } else {
    editor_.jumpToBookmark(event.digit);
  }
  return true;
}

bool HexKeyController::handleKey(const HexKeyEvent& event) {
  const bool ctrl = event.mods.ctrl;
  const bool shift = event.mods.shift;
  HexSurface& view = editor_.surface();
  const std::int64_t row = view.bytesPerRow();
  // One row less than a full screen, so a row stays in common between pages; with 16 bytes a row
  // and 20 rows visible a page is 19 * 16 = 304 bytes. The lower bound of 1 keeps the page keys
  // moving when just one row fits.
  const std::int64_t page = row * std::max(1, view.visibleRowCount() - 1);

  if (handleBookmarkKey(event)) return true;

  switch (event.key) {
    case HexKey::Tab:
    case HexKey::Backtab:
      editor_.switchPane();
      view.clicked();
      return true;
    case HexKey::T:
      // Without Ctrl the letter keys leave the switch instead of returning, so that their text
      // still reaches the typing code at the end.
      if (!ctrl) break;
      editor_.switchPane();
      view.clicked();
      return true;
    case HexKey::Left: editor_.moveCaretBy(-1, shift); return true;
    case HexKey::Right: editor_.moveCaretBy(1, shift); return true;
    case HexKey::Up: editor_.moveCaretBy(-row, shift); return true;
    case HexKey::Down: editor_.moveCaretBy(row, shift); return true;
    case HexKey::PageUp: editor_.moveCaretBy(-page, shift); return true;
    case HexKey::PageDown: editor_.moveCaretBy(page, shift); return true;
    case HexKey::Home: {
      const std::uint64_t at = editor_.caret().offset;
      // Rounds down to the start of the row: offset 37 in rows of 16 gives 37 - 5 = 32.
      const std::uint64_t target = ctrl ? 0 : at - at % static_cast<std::uint64_t>(row);
      if (shift) {
        editor_.extendSelection(target, target);
      } else {
        editor_.moveCaret(target, editor_.caret().pane, 0, false);
      }
      return true;
    }
    case HexKey::End: {
      // The caret goes onto the last byte (of the row, or of the content); a
      // selection takes that byte in.
      const std::uint64_t at = editor_.caret().offset;
      // Offset 37 in rows of 16 gives 32 + 15 = 47. UINT64_MAX stands for the end of the content,
      // and bounding it is left to the editor.
      const std::uint64_t last =
          ctrl ? UINT64_MAX : at - at % static_cast<std::uint64_t>(row) + static_cast<std::uint64_t>(row - 1);
      if (shift) {
        // The first argument lies one past the last byte, except for UINT64_MAX, where adding 1
        // would wrap to 0.
        editor_.extendSelection(last == UINT64_MAX ? last : last + 1, last);
      } else {
        editor_.moveCaret(last, editor_.caret().pane, 0, false);
      }
      return true;
    }
    case HexKey::Insert:
      if (ctrl || shift) break;
      editor_.setInsertMode(!editor_.isInsertMode());
      return true;
    case HexKey::Backspace:
      // In overwrite mode nothing is deleted, yet the key still counts as used.
      if (editor_.isInsertMode()) editor_.deleteBackward();
      return true;
    case HexKey::Delete:
      editor_.deleteForward(ctrl);
      return true;
    case HexKey::A:
      if (!ctrl) break;
      editor_.selectAll();
      return true;
    case HexKey::C:
      if (!ctrl) break;
      editor_.copy();
      return true;
    case HexKey::X:
      if (!ctrl) break;
      editor_.cut();
      return true;
    case HexKey::V:
      if (!ctrl) break;
      editor_.paste();
      return true;
    case HexKey::Z:
      if (!ctrl) break;
      if (shift) {
        editor_.redo();
      } else {
        editor_.undo();
      }
      return true;
    default:
      break;
  }

  if (ctrl || event.mods.alt) return false;
  // Only single ASCII characters type anything (hex digits, printable ASCII),
  // and each of them is one byte of UTF-8.
  if (event.text.size() != 1) return false;
  return editor_.typeCharacter(static_cast<unsigned char>(event.text[0]));
}

}  // namespace qh::hex
