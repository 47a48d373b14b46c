#pragma once
// Mouse input of the hex view: placing the caret, selecting by dragging, with
// Shift or by double click, and the click notification on release.

#include <cstdint>

class QMouseEvent;
class QPoint;

namespace qh::hex {

class HexEditorControl;

class HexMouseController {
 public:
  explicit HexMouseController(HexEditorControl& control) : control_(control) {}
  void press(QMouseEvent* event);
  void move(QMouseEvent* event);
  void release(QMouseEvent* event);
  void doubleClick(QMouseEvent* event);

 private:
  enum class Press { None, OnData, InSelection, ShiftInSelection, DoubleClick };
  struct Target {
    bool onData = false;  // a real cell holding a byte
    std::uint64_t offset = 0;
    int pane = 0;
    int nibble = 0;
  };
  // `exact` asks for the cell itself; otherwise the nearest byte.
  Target locate(const QPoint& viewportPos, bool exact) const;

  HexEditorControl& control_;
  Press press_ = Press::None;
  bool dragged_ = false;
};

}  // namespace qh::hex
