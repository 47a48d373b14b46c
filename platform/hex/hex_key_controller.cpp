/*
 * Turns key presses into calls on the control's public editing operations and keeps no state of
 * its own beyond the reference to the control. A key is tried as a bookmark key first, then as a
 * command, and what is left over goes to typing as a character. The result tells the caller
 * whether the key was used.
 */
#include "platform/hex/hex_key_controller.h"

#include <QKeyEvent>

#include "platform/hex/hex_editor_control.h"

namespace qh::hex {

namespace {

// The digit a bookmark key stands for. With Shift held most layouts report the
// shifted symbol instead of the digit, so the US symbols are read back as digits.
int bookmarkDigit(int key) {
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return key - Qt::Key_0;
  switch (key) {
    case Qt::Key_ParenRight: return 0;
    case Qt::Key_Exclam: return 1;
    case Qt::Key_At: return 2;
    case Qt::Key_NumberSign: return 3;
    case Qt::Key_Dollar: return 4;
    case Qt::Key_Percent: return 5;
    case Qt::Key_AsciiCircum: return 6;
    case Qt::Key_Ampersand: return 7;
    case Qt::Key_Asterisk: return 8;
    case Qt::Key_ParenLeft: return 9;
    default: return -1;
  }
}

}  // namespace

// Ctrl is required, so plain typing and movement keys are not claimed here. A key given a new Ctrl
// command in handleKey must be listed here too if it is to win over a window command.
bool HexKeyController::isOwnShortcut(const QKeyEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) return false;
  switch (event->key()) {
    case Qt::Key_A: case Qt::Key_C: case Qt::Key_X: case Qt::Key_V: case Qt::Key_Z: case Qt::Key_T:
    case Qt::Key_Delete: case Qt::Key_Home: case Qt::Key_End:
      return true;
    default:
      return bookmarkDigit(event->key()) >= 0;
  }
}

bool HexKeyController::handleBookmarkKey(QKeyEvent* event) {
  // Masking drops other flags, such as the keypad one, from the tests below.
  const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  if (!(mods & Qt::ControlModifier) || (mods & Qt::AltModifier)) return false;
  const int digit = bookmarkDigit(event->key());
  // Digit 0 is a real bookmark, so only a negative result means the key is none.
  if (digit < 0) return false;
  if (mods & Qt::ShiftModifier) {
    control_.toggleBookmark(digit);
  } else {
    control_.jumpToBookmark(digit);
  }
  return true;
}

bool HexKeyController::handleKey(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers();
  const bool ctrl = mods & Qt::ControlModifier;
  const bool shift = mods & Qt::ShiftModifier;
  const std::int64_t row = control_.bytesPerRow();
  // A page is one row less than the view shows: 16 bytes per row and 20 visible rows give 304. The
  // minimum of 1 keeps the keys moving in a very low view.
  const std::int64_t page = row * std::max(1, control_.visibleRowCount() - 1);

  if (handleBookmarkKey(event)) return true;

  switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      control_.switchPane();
      emit control_.clicked();
      return true;
    case Qt::Key_T:
      // Without Ctrl a letter leaves the switch and reaches the typing code at the end; the other
      // letter cases do the same, which matters for A and C as hex digits.
      if (!ctrl) break;
      control_.switchPane();
      emit control_.clicked();
      return true;
    case Qt::Key_Left: control_.moveCaretBy(-1, shift); return true;
    case Qt::Key_Right: control_.moveCaretBy(1, shift); return true;
    case Qt::Key_Up: control_.moveCaretBy(-row, shift); return true;
    case Qt::Key_Down: control_.moveCaretBy(row, shift); return true;
    case Qt::Key_PageUp: control_.moveCaretBy(-page, shift); return true;
    case Qt::Key_PageDown: control_.moveCaretBy(page, shift); return true;
    case Qt::Key_Home:
      if (ctrl) {
        control_.moveCaret(0, control_.caret().pane, 0, shift);
      } else {
        const std::uint64_t at = control_.caret().offset;
        // With 16 bytes per row, offset 37 is 5 into its row, so Home goes to 32 and End to 47.
        control_.moveCaret(at - at % static_cast<std::uint64_t>(row), control_.caret().pane, 0, shift);
      }
      return true;
    case Qt::Key_End:
      if (ctrl) {
        // Relies on moveCaret clamping the offset to the furthest place allowed.
        control_.moveCaret(UINT64_MAX, control_.caret().pane, 0, shift);
      } else {
        const std::uint64_t at = control_.caret().offset;
        // On a short last row this can point past the content; the clamp in moveCaret brings it
        // back.
        control_.moveCaret(at - at % static_cast<std::uint64_t>(row) + static_cast<std::uint64_t>(row - 1),
                           control_.caret().pane, 0, shift);
      }
      return true;
    case Qt::Key_Insert:
      if (mods & (Qt::ControlModifier | Qt::ShiftModifier)) break;
      control_.setInsertMode(!control_.isInsertMode());
      return true;
    case Qt::Key_Backspace:
      // In overwrite mode the key does nothing but still counts as used.
      if (control_.isInsertMode()) control_.deleteBackward();
      return true;
    case Qt::Key_Delete:
      control_.deleteForward(ctrl);
      return true;
    case Qt::Key_A:
      if (!ctrl) break;
      control_.selectAll();
      return true;
    case Qt::Key_C:
      if (!ctrl) break;
      control_.copy();
      return true;
    case Qt::Key_X:
      if (!ctrl) break;
      control_.cut();
      return true;
    case Qt::Key_V:
      if (!ctrl) break;
      control_.paste();
      return true;
    case Qt::Key_Z:
      if (!ctrl) break;
      if (shift) {
        control_.redo();
      } else {
        control_.undo();
      }
      return true;
    default:
      break;
  }

  if (ctrl || (mods & Qt::AltModifier)) return false;
  const QString text = event->text();
  // Keys that yield no text, such as Shift alone, stop here. A character typeCharacter refuses is
  // likewise reported as unused.
  if (text.size() != 1) return false;
  return control_.typeCharacter(text.at(0));
}

}  // namespace qh::hex
