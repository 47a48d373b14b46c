#pragma once
// Keyboard rules of the hex view: caret movement, typing, deleting, clipboard,
// undo, bookmarks and the pane switch.

#include "ui/hex/hex_input.h"

namespace qh::hex {

class HexEditor;

class HexKeyController {
 public:
  explicit HexKeyController(HexEditor& editor) : editor_(editor) {}
  // Returns whether the key was used.
  bool handleKey(const HexKeyEvent& event);
  // Keys the view uses itself while it has the focus, even where the window
  // binds them to a command.
  static bool isOwnShortcut(const HexKeyEvent& event);

 private:
  bool handleBookmarkKey(const HexKeyEvent& event);
  HexEditor& editor_;
};

}  // namespace qh::hex
