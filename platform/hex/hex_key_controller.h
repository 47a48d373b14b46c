#pragma once
// Keyboard input of the hex view: caret movement, typing, deleting, clipboard,
// undo, bookmarks and the pane switch.

class QKeyEvent;

namespace qh::hex {

class HexEditorControl;

class HexKeyController {
 public:
  explicit HexKeyController(HexEditorControl& control) : control_(control) {}
  // Returns whether the key was used.
  bool handleKey(QKeyEvent* event);

 private:
  bool handleBookmarkKey(QKeyEvent* event);
  HexEditorControl& control_;
};

}  // namespace qh::hex
