#include "platform/hex/hex_mouse_controller.h"

#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "platform/hex/hex_editor_control.h"

namespace qh::hex {

HexMouseController::Target HexMouseController::locate(const QPoint& pos, bool exact) const {
  const HexLayout& L = control_.layout();
  Target t;
  const qreal y = pos.y() - L.rulerHeight();
  if (exact && y < 0) return t;  // the ruler
  const qreal x = pos.x() + control_.horizontalScrollBar()->value();
  if (exact && x < L.gutterWidth()) return t;  // the offset gutter
  const HexLayout::Hit hit = L.hitColumn(x, exact);
  if (exact && !hit.onCell) return t;

  const std::int64_t rowOnScreen = static_cast<std::int64_t>(std::floor(y / L.rowHeight()));
  std::uint64_t row;
  if (rowOnScreen < 0) {
    row = control_.topRow() > 0 ? control_.topRow() - 1 : 0;
  } else {
    row = control_.topRow() + static_cast<std::uint64_t>(rowOnScreen);
  }
  std::uint64_t offset = row * static_cast<std::uint64_t>(control_.bytesPerRow()) + static_cast<std::uint64_t>(hit.column);
  t.pane = hit.pane == Pane::Hex ? 0 : 1;
  t.nibble = hit.nibble;
  // A data cell holds a byte or is the caret's place after the last one (insert
  // mode), or the first cell of empty content.
  const std::uint64_t limit = control_.caretLimit();
  if (offset > limit) {
    if (exact) return Target{};
    offset = limit;
  }
  t.onData = true;
  t.offset = offset;
  return t;
}

void HexMouseController::press(QMouseEvent* event) {
  press_ = Press::None;
  dragged_ = false;
  if (event->button() != Qt::LeftButton) return;
  const Target t = locate(event->position().toPoint(), true);
  if (!t.onData) return;
  const Pane pane = t.pane == 0 ? Pane::Hex : Pane::Char;
  const bool extend = event->modifiers() & Qt::ShiftModifier;
  if (control_.caret().isSelected(t.offset)) {
    // Shift still moves the selection's end; a plain press waits for the release.
    press_ = extend ? Press::ShiftInSelection : Press::InSelection;
    if (extend) control_.moveCaret(t.offset, pane, t.nibble, true);
    return;
  }
  press_ = Press::OnData;
  control_.moveCaret(t.offset, pane, t.nibble, extend);
}

void HexMouseController::move(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton) || press_ != Press::OnData) return;
  const Target t = locate(event->position().toPoint(), false);
  if (!t.onData) return;
  if (t.offset != control_.caret().offset) dragged_ = true;
  if (dragged_) control_.moveCaret(t.offset, control_.caret().pane, 0, true);
}

void HexMouseController::release(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const Press was = press_;
  press_ = Press::None;
  if (was == Press::InSelection) {
    // A plain click into the selection drops it and places the caret there; it
    // is no click on a data cell, so nobody is told.
    const Target t = locate(event->position().toPoint(), true);
    if (t.onData) control_.moveCaret(t.offset, t.pane == 0 ? Pane::Hex : Pane::Char, t.nibble, false);
    return;
  }
  if (was != Press::OnData) return;
  // The byte under the pointer at release is the one reported.
  const Target t = locate(event->position().toPoint(), false);
  if (t.onData && t.offset != control_.caret().offset) {
    control_.moveCaret(t.offset, control_.caret().pane, 0, true);
  }
  emit control_.clicked();
}

void HexMouseController::doubleClick(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const Target t = locate(event->position().toPoint(), true);
  if (!t.onData) return;
  control_.moveCaret(t.offset, t.pane == 0 ? Pane::Hex : Pane::Char, 0, false);
  control_.selectRange(t.offset, t.offset);
  press_ = Press::DoubleClick;
}

}  // namespace qh::hex
