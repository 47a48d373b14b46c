#pragma once
// Mouse rules of the hex view: placing the caret, selecting by dragging, with
// Shift or by double click, and the click notification on release.

#include <cstdint>

#include "ui/hex/hex_input.h"

namespace qh::hex {

class HexEditor;

class HexMouseController {
 public:
  explicit HexMouseController(HexEditor& editor) : editor_(editor) {}
  void press(const HexMouseEvent& event);
  void move(const HexMouseEvent& event);
  void release(const HexMouseEvent& event);
  void doubleClick(const HexMouseEvent& event);

 private:
  enum class Press { None, OnData, InSelection, ShiftInSelection, DoubleClick };
  struct Target {
    bool onData = false;  // a real cell holding a byte
    std::uint64_t offset = 0;
    Pane pane = Pane::Hex;
    int nibble = 0;
  };
  // The byte at `exact` (the cell itself) or `nearest` (the nearest byte).
  Target locate(const HexCellPosition& position, bool exact) const;

  HexEditor& editor_;
  Press press_ = Press::None;
  bool dragged_ = false;
};

}  // namespace qh::hex
