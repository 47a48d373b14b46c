#pragma once
// The form's own window, free of any toolkit: its caption and width, closing,
// files dropped on it, and the end of the session. The face turns its
// toolkit's requests into the events below; the form decides.

#include <functional>
#include <string>
#include <vector>

namespace qh::ui {

// A key pressed while the window is active, for the window's own shortcuts.
struct KeyStroke {
  char letter = 0;      // 'A' .. 'Z' for a letter key, else 0
  int functionKey = 0;  // 1 .. 12 for F1 .. F12, else 0
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
};

class FormWindow {
 public:
  virtual ~FormWindow() = default;

  virtual void setCaption(const std::string& utf8) = 0;
  // Outer width in pixels, frame included.
  virtual void setOuterWidth(int width) = 0;
  virtual int outerWidth() const = 0;
  // Asks the window to close; onCloseQuery decides.
  virtual void close() = 0;
  // Paints the window now, before the next step of a command.
  virtual void repaint() = 0;
  // Whether files dropped anywhere on the window reach onDropFiles.
  virtual void setAcceptDrops(bool accept) = 0;

  // A shortcut key: true when the window used it.
  std::function<bool(const KeyStroke& key)> onKeyStroke;
  // The window is asked to close: true lets it.
  std::function<bool()> onCloseQuery;
  // Names of one drop, exact path bytes, in the order given; called once the
  // drag has ended.
  std::function<void(const std::vector<std::string>& names)> onDropFiles;
  // The session ends: true lets the program end with it. Without leave to
  // interact nothing may be asked.
  std::function<bool(bool interactionAllowed)> onSessionEnd;
};

// A window shown modally, e.g. the About window.
class ModalWindow {
 public:
  virtual ~ModalWindow() = default;
  // Shows the window where it stands and returns once it is closed.
  virtual void showModal() = 0;
};

}  // namespace qh::ui
