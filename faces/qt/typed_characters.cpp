/*
 * Turns a key press into the characters it types: first by key code, then by modifiers, and last
 * from the event's own text.
 */
#include "faces/qt/typed_characters.h"

#include <QKeyEvent>

#include "faces/qt/gbk_text.h"

namespace qh::ui {

std::u32string typedCharacters(const QKeyEvent& event) {
  const Qt::KeyboardModifiers mods = event.modifiers();
  const bool ctrl = mods.testFlag(Qt::ControlModifier);
  const bool alt = mods.testFlag(Qt::AltModifier);
  const int key = event.key();

  // Decided before the modifier tests, so Alt+Enter still gives 13.
  switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
      return {};
    case Qt::Key_Backspace:
      return {ctrl ? char32_t{127} : kBackspace};
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return {ctrl ? kLineFeed : kEnter};
    case Qt::Key_Escape:
      return {kEscape};
    default:
      break;
  }
  // Alt combinations are menu keys there, never typed text.
  if (alt && !ctrl) return {};
  if (ctrl && !alt) {
    // The letter codes are consecutive: Ctrl+V gives 0x56 - 0x41 + 1 = 22.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return {static_cast<char32_t>(key - Qt::Key_A + 1)};
    if (key == Qt::Key_BracketLeft) return {char32_t{27}};
    if (key == Qt::Key_Backslash) return {char32_t{28}};
    if (key == Qt::Key_BracketRight) return {char32_t{29}};
    return {};
  }
  // Ctrl and Alt together also arrive here, so characters typed with AltGr are kept.
  std::u32string typed;
  for (char32_t c : codePoints(event.text())) {
    if (c >= 0x20 && c != 0x7F) typed.push_back(c);
  }
  return typed;
}

}  // namespace qh::ui
