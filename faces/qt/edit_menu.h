#pragma once
// The boxes' own context menu: undo, cut, copy, paste, delete, select all, as
// the system's edit menu offers them. Each entry calls back into the box, so a
// paste from here obeys the same limit and code page rules as Ctrl+V. Like the
// system's menu it has no shortcut column (the filtered boxes refuse those keys).

#include <functional>

class QMenu;
class QWidget;

namespace qh::ui {

struct EditMenuState {
  bool canUndo = false;
  bool hasSelection = false;
  bool canPaste = false;
  bool hasText = false;
  bool readOnly = false;
};

struct EditMenuCommands {
  std::function<void()> undo, cut, copy, paste, deleteSelection, selectAll;
};

// Entries carry the object names edit-undo, edit-cut, edit-copy, edit-paste,
// edit-delete and select-all. The menu is owned by `parent`.
QMenu* createEditMenu(QWidget* parent, const EditMenuState& state, const EditMenuCommands& commands);

// Whether the clipboard holds text to paste.
bool clipboardHasText();

}  // namespace qh::ui
