#pragma once
// Mouse wheel rules of the hex view: plain steps move the caret a row (and
// report a click), Ctrl changes the bytes per row, Ctrl+Shift the font size.

#include "ui/hex/hex_input.h"

namespace qh::hex {

class HexEditor;

class HexWheelController {
 public:
  explicit HexWheelController(HexEditor& editor) : editor_(editor) {}
  void wheel(const HexWheelEvent& event);

 private:
  HexEditor& editor_;
  int pending_ = 0;  // angle not yet making a whole step (fine-grained wheels)
};

}  // namespace qh::hex
