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
  // Keys the view uses itself while it has the focus, even where the window
  // binds them to a command.
  static bool isOwnShortcut(const QKeyEvent* event);

 private:
  bool handleBookmarkKey(QKeyEvent* event);
  HexEditorControl& control_;
};

}  // namespace qh::hex
