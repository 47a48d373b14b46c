/*
 * Supplies the fixed colour of each role and builds a byte's look from them in layers. The
 * column's colour comes first, the changed colours replace it in both panes, and selection inverts
 * whatever is there by then, so the order of the steps matters.
 */
#include "ui/hex/hex_palette.h"

namespace qh::hex {

HexRgb hexColor(HexColorRole role) {
  switch (role) {
    case HexColorRole::Window: return {255, 255, 255};
    case HexColorRole::WindowText: return {0, 0, 0};
    case HexColorRole::OddColumn: return {0, 0, 255};
    case HexColorRole::EvenColumn: return {0, 0, 128};
    case HexColorRole::ChangedText: return {128, 0, 0};
    case HexColorRole::ChangedBackground: return {255, 255, 168};
    case HexColorRole::OffsetText: return {0, 0, 0};
    case HexColorRole::OffsetBackground: return {240, 240, 240};
    case HexColorRole::CurrentOffsetText: return {255, 255, 255};
    case HexColorRole::CurrentOffsetBackground: return {160, 160, 160};
  }
  return {};
}

HexRgb inverted(HexRgb c) {
  return {static_cast<std::uint8_t>(255 - c.red), static_cast<std::uint8_t>(255 - c.green),
          static_cast<std::uint8_t>(255 - c.blue)};
}

HexByteLook hexByteLook(int column, bool changed, bool selected) {
  const HexRgb window = hexColor(HexColorRole::Window);
  // Columns alternate in pairs counted from one: 0 and 1 take OddColumn, 2 and 3 EvenColumn, 4 and
  // 5 OddColumn again.
  HexByteLook look{{hexColor((column / 2) % 2 == 0 ? HexColorRole::OddColumn : HexColorRole::EvenColumn), window},
                   {hexColor(HexColorRole::WindowText), window}};
  if (changed) {
    look.hex = look.chars = HexCellLook{hexColor(HexColorRole::ChangedText), hexColor(HexColorRole::ChangedBackground)};
  }
  if (selected) {
    // A changed byte's background of 255, 255, 168 becomes 0, 0, 87 when selected.
    look.hex = HexCellLook{inverted(look.hex.text), inverted(look.hex.background)};
    look.chars = HexCellLook{inverted(look.chars.text), inverted(look.chars.background)};
  }
  return look;
}

}  // namespace qh::hex
