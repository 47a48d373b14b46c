/*
 * Adds up wheel angle across events and acts once per full 120 units, through the editor for the
 * caret and through its surface for the sizes.
 */
#include "ui/hex/hex_wheel_controller.h"

#include "ui/hex/hex_editor.h"

namespace qh::hex {

void HexWheelController::wheel(const HexWheelEvent& event) {
  constexpr int kStep = 120;
  pending_ += event.angle;
  HexSurface& view = editor_.surface();
  // From zero, an angle of 300 makes two steps and leaves 60 pending.
  while (pending_ >= kStep || pending_ <= -kStep) {
    const int dir = pending_ > 0 ? 1 : -1;  // 1: away from the user
    pending_ -= dir * kStep;
    if (event.mods.ctrl && event.mods.shift) {
      view.setFontPixelSize(view.fontPixelSize() + dir);
    } else if (event.mods.ctrl) {
      view.setBytesPerRow(view.bytesPerRow() + dir);
    } else {
      editor_.moveCaretBy(-dir * static_cast<std::int64_t>(view.bytesPerRow()), false);
      view.clicked();
    }
  }
}

}  // namespace qh::hex
