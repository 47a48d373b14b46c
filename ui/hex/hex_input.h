#pragma once
// Key, mouse and wheel input of the hex view in no toolkit's terms: a face
// turns its own events into these, and the editing rules act on them.

#include <cstdint>
#include <string>

#include "ui/hex/hex_pane.h"

namespace qh::hex {

struct HexModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The keys the view has rules for; every other key is Other (and may still
// type its text).
enum class HexKey {
  Other,
  Tab,
  Backtab,
  Left,
  Right,
  Up,
  Down,
  PageUp,
  PageDown,
  Home,
  End,
  Insert,
  Backspace,
  Delete,
  A,
  C,
  T,
  V,
  X,
  Z,
  Digit,  // a digit key, `digit` says which (a face reads shifted digit keys back as their digits)
};

struct HexKeyEvent {
  HexKey key = HexKey::Other;
  int digit = -1;  // 0 .. 9 for HexKey::Digit
  HexModifiers mods;
  std::string text;  // what the key types, UTF-8; empty for none
};

// Where the pointer is, in cells: the row counted from the top row shown
// (negative above it, over the ruler), the byte's column in the row, the pane
// and the digit within a hex cell.
struct HexCellPosition {
  // `exact` positions: whether the pointer is on a cell itself (not on the
  // ruler, the offset gutter, a gap or a margin). `nearest` positions are
  // always on the nearest cell of the nearer pane.
  bool onCell = false;
  std::int64_t rowOnScreen = 0;
  int column = 0;
  Pane pane = Pane::Hex;
  int nibble = 0;
};

enum class HexMouseButton { None, Left, Other };

// A press, move, release or double click: which button it is about (None for
// a move), whether the left button is held, and where the pointer is, both as
// the exact cell and as the nearest one.
struct HexMouseEvent {
  HexMouseButton button = HexMouseButton::None;
  bool leftHeld = false;
  HexModifiers mods;
  HexCellPosition exact;
  HexCellPosition nearest;
};

// A wheel turn: the angle in eighths of a degree (120 a usual step), positive
// away from the user.
struct HexWheelEvent {
  int angle = 0;
  HexModifiers mods;
};

}  // namespace qh::hex
