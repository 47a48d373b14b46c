#include "ui/hex/hex_mouse_controller.h"

#include "ui/hex/hex_editor.h"

namespace qh::hex {

HexMouseController::Target HexMouseController::locate(const HexCellPosition& position, bool exact) const {
  Target t;
  if (exact && !position.onCell) return t;  // the ruler, the offset gutter, a gap or a margin
  const std::uint64_t top = editor_.surface().topRow();
  std::uint64_t row;
  if (position.rowOnScreen < 0) {
    row = top > 0 ? top - 1 : 0;
  } else {
    row = top + static_cast<std::uint64_t>(position.rowOnScreen);
  }
  std::uint64_t offset = row * static_cast<std::uint64_t>(editor_.surface().bytesPerRow()) +
                         static_cast<std::uint64_t>(position.column);
  t.pane = position.pane;
  t.nibble = position.nibble;
  // A data cell holds a byte or is the caret's place after the last one (insert
  // mode), or the first cell of empty content.
  const std::uint64_t limit = editor_.caretLimit();
  if (offset > limit) {
    if (exact) return Target{};
    offset = limit;
  }
  t.onData = true;
  t.offset = offset;
  return t;
}

void HexMouseController::press(const HexMouseEvent& event) {
  press_ = Press::None;
  dragged_ = false;
  if (event.button != HexMouseButton::Left) return;
  const Target t = locate(event.exact, true);
  if (!t.onData) return;
  const bool extend = event.mods.shift;
  if (editor_.caret().isSelected(t.offset)) {
    // Shift still moves the selection's end; a plain press waits for the release.
    press_ = extend ? Press::ShiftInSelection : Press::InSelection;
    if (extend) editor_.moveCaret(t.offset, t.pane, t.nibble, true);
    return;
  }
  press_ = Press::OnData;
  editor_.moveCaret(t.offset, t.pane, t.nibble, extend);
}

void HexMouseController::move(const HexMouseEvent& event) {
  if (!event.leftHeld || press_ != Press::OnData) return;
  const Target t = locate(event.nearest, false);
  if (!t.onData) return;
  if (t.offset != editor_.caret().offset) dragged_ = true;
  if (dragged_) editor_.moveCaret(t.offset, editor_.caret().pane, 0, true);
}

void HexMouseController::release(const HexMouseEvent& event) {
  if (event.button != HexMouseButton::Left) return;
  const Press was = press_;
  press_ = Press::None;
  if (was == Press::InSelection) {
    // A plain click into the selection drops it and places the caret there; it
    // is no click on a data cell, so nobody is told.
    const Target t = locate(event.exact, true);
    if (t.onData) editor_.moveCaret(t.offset, t.pane, t.nibble, false);
    return;
  }
  if (was != Press::OnData) return;
  // The byte under the pointer at release is the one reported.
  const Target t = locate(event.nearest, false);
  if (t.onData && t.offset != editor_.caret().offset) {
    editor_.moveCaret(t.offset, editor_.caret().pane, 0, true);
  }
  editor_.surface().clicked();
}

void HexMouseController::doubleClick(const HexMouseEvent& event) {
  if (event.button != HexMouseButton::Left) return;
  const Target t = locate(event.exact, true);
  if (!t.onData) return;
  editor_.moveCaret(t.offset, t.pane, 0, false);
  editor_.selectRange(t.offset, t.offset);
  press_ = Press::DoubleClick;
}

}  // namespace qh::hex
