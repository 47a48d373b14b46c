/*
 * Translates Qt input events into plain structs that carry no Qt types. The key, mouse and wheel
 * translators share one modifier conversion, and mouse positions are resolved to cells through the
 * geometry, so the receiver needs no pixel arithmetic. Nothing is stored between calls; each
 * result depends only on the arguments.
 */
#include "faces/qt/hex/hex_qt_input.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

#include "ui/hex/hex_geometry.h"

namespace qh::hex {

namespace {

HexModifiers modifiersOf(Qt::KeyboardModifiers mods) {
  HexModifiers out;
  out.shift = mods & Qt::ShiftModifier;
  out.ctrl = mods & Qt::ControlModifier;
  out.alt = mods & Qt::AltModifier;
  return out;
}

// The digit a digit key stands for. With Shift held most layouts report the
// shifted symbol instead of the digit, so the US symbols are read back as digits.
int digitOf(int key) {
  // Relies on Qt numbering the keys 0 to 9 consecutively.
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
    // -1 marks a key that is no digit; keyOf tests for it, and it also ends up in the event's
    // digit field.
    default: return -1;
  }
}

HexKey keyOf(int key) {
  switch (key) {
    case Qt::Key_Tab: return HexKey::Tab;
    case Qt::Key_Backtab: return HexKey::Backtab;
    case Qt::Key_Left: return HexKey::Left;
    case Qt::Key_Right: return HexKey::Right;
    case Qt::Key_Up: return HexKey::Up;
    case Qt::Key_Down: return HexKey::Down;
    case Qt::Key_PageUp: return HexKey::PageUp;
    case Qt::Key_PageDown: return HexKey::PageDown;
    case Qt::Key_Home: return HexKey::Home;
    case Qt::Key_End: return HexKey::End;
    case Qt::Key_Insert: return HexKey::Insert;
    case Qt::Key_Backspace: return HexKey::Backspace;
    case Qt::Key_Delete: return HexKey::Delete;
    case Qt::Key_A: return HexKey::A;
    case Qt::Key_C: return HexKey::C;
    case Qt::Key_T: return HexKey::T;
    case Qt::Key_V: return HexKey::V;
    case Qt::Key_X: return HexKey::X;
    case Qt::Key_Z: return HexKey::Z;
    // Asking digitOf keeps key and digit in agreement: Key_NumberSign gives Digit here and 3
    // there. Keys not listed become Other and can still be told apart by the event's text.
    default: return digitOf(key) >= 0 ? HexKey::Digit : HexKey::Other;
  }
}

HexMouseButton buttonOf(Qt::MouseButton button) {
  if (button == Qt::NoButton) return HexMouseButton::None;
  return button == Qt::LeftButton ? HexMouseButton::Left : HexMouseButton::Other;
}

}  // namespace

HexKeyEvent hexKeyEvent(const QKeyEvent& event) {
  HexKeyEvent out;
  out.key = keyOf(event.key());
  out.digit = digitOf(event.key());
  out.mods = modifiersOf(event.modifiers());
  out.text = event.text().toStdString();
  return out;
}

HexMouseEvent hexMouseEvent(const QMouseEvent& event, const HexGeometry& geometry, int scrollX) {
  HexMouseEvent out;
  // This is the button that caused the event, which is None for a plain move. A drag is recognised
  // by leftHeld instead, which reads the buttons held down during the event.
  out.button = buttonOf(event.button());
  out.leftHeld = event.buttons() & Qt::LeftButton;
  out.mods = modifiersOf(event.modifiers());
  const QPoint pos = event.position().toPoint();
  // The same point is looked up twice: exact accepts only a real cell, while nearest also gives an
  // answer for gaps and margins.
  out.exact = geometry.cellAt(pos.x(), pos.y(), scrollX, true);
  out.nearest = geometry.cellAt(pos.x(), pos.y(), scrollX, false);
  return out;
}

HexWheelEvent hexWheelEvent(const QWheelEvent& event) {
  HexWheelEvent out;
  // Some platforms turn a vertical wheel into a horizontal one while Shift is held.
  const QPoint angle = event.angleDelta();
  // The vertical angle wins whenever it is not zero; (0, 120) and (120, 0) both give 120.
  out.angle = angle.y() != 0 ? angle.y() : angle.x();
  out.mods = modifiersOf(event.modifiers());
  return out;
}

}  // namespace qh::hex
