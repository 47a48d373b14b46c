#pragma once
// Mouse wheel of the hex view: plain steps move the caret a row (and report a
// click), Ctrl changes the bytes per row, Ctrl+Shift the font size.

class QWheelEvent;

namespace qh::hex {

class HexEditorControl;

class HexWheelController {
 public:
  explicit HexWheelController(HexEditorControl& control) : control_(control) {}
  void wheel(QWheelEvent* event);

 private:
  HexEditorControl& control_;
  int pending_ = 0;  // angle not yet making a whole step (fine-grained wheels)
};

}  // namespace qh::hex
