#pragma once
// Where a byte's cell is on a hex view, found the way a user finds it: scrolled
// into view first when it is not wholly on screen. How many rows fit depends on
// the font, so a test never assumes a byte is visible because it was on the
// machine the test was written on.

#include <QRect>

#include <cstdint>

#include "faces/qt/hex/hex_editor_control.h"

namespace qh::test {

// The cell of byte `offset` in `pane`, wholly inside the viewport; empty when
// even scrolling to its row cannot show it (the caller's test then fails).
inline QRect shownByteRect(qh::hex::HexEditorControl& view, std::uint64_t offset, qh::hex::Pane pane) {
  const QRect inside = view.viewport()->rect();
  QRect cell = view.byteRect(offset, pane);
  if (cell.isEmpty() || !inside.contains(cell)) {
    view.scrollToRow(offset / static_cast<std::uint64_t>(view.bytesPerRow()));
    cell = view.byteRect(offset, pane);
  }
  return inside.contains(cell) ? cell : QRect();
}

}  // namespace qh::test
