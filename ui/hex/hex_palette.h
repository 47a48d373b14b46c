#pragma once
// The hex view's colours by role, as the old system's palette names them, and
// how a byte's cell is coloured. Each face turns a colour into its own kind.

#include <cstdint>

namespace qh::hex {

enum class HexColorRole {
  Window,                   // clWindow
  WindowText,               // clWindowText
  OddColumn,                // clBlue: the 1st, 3rd... pair of hex digits
  EvenColumn,               // clNavy: the 2nd, 4th... pair
  ChangedText,              // clMaroon
  ChangedBackground,
  OffsetText,               // clBlack
  OffsetBackground,         // clBtnFace
  CurrentOffsetText,        // clBtnHighlight
  CurrentOffsetBackground,  // clBtnShadow
};

struct HexRgb {
  std::uint8_t red = 0, green = 0, blue = 0;
  friend bool operator==(const HexRgb& a, const HexRgb& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
  }
  friend bool operator!=(const HexRgb& a, const HexRgb& b) { return !(a == b); }
};

HexRgb hexColor(HexColorRole role);
// Selected bytes show both of their colours inverted.
HexRgb inverted(HexRgb color);

struct HexCellLook {
  HexRgb text;
  HexRgb background;
};

// A byte's look in each pane: by its column in the hex pane, changed since the
// load or save, selected.
struct HexByteLook {
  HexCellLook hex;
  HexCellLook chars;
};
HexByteLook hexByteLook(int column, bool changed, bool selected);

}  // namespace qh::hex
