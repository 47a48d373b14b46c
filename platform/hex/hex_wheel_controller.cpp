#include "platform/hex/hex_wheel_controller.h"

#include <QWheelEvent>

#include "platform/hex/hex_editor_control.h"

namespace qh::hex {

void HexWheelController::wheel(QWheelEvent* event) {
  constexpr int kStep = 120;
  // Some platforms turn a vertical wheel into a horizontal one while Shift is held.
  const QPoint angle = event->angleDelta();
  pending_ += angle.y() != 0 ? angle.y() : angle.x();
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  event->accept();
  while (pending_ >= kStep || pending_ <= -kStep) {
    const int dir = pending_ > 0 ? 1 : -1;  // 1: away from the user
    pending_ -= dir * kStep;
    if (ctrl && shift) {
      control_.setFontPixelSize(control_.fontPixelSize() + dir);
    } else if (ctrl) {
      control_.setBytesPerRow(control_.bytesPerRow() + dir);
    } else {
      control_.moveCaretBy(-dir * static_cast<std::int64_t>(control_.bytesPerRow()), false);
      emit control_.clicked();
    }
  }
}

}  // namespace qh::hex
