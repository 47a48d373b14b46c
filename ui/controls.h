#pragma once
// The controls a form is given, free of any toolkit: what the window library of
// the original platform gave a form, and no more. A face (faces/qt/, the
// fake one in faces/fake/) builds them at their places and turns its
// toolkit's events into the events below. Texts are UTF-8, except a box's,
// which is GBK bytes as the header holds them.

#include <cstddef>
#include <exception>
#include <functional>
#include <string>

namespace qh::ui {

// What every control has.
class Control {
 public:
  virtual ~Control() = default;
  virtual void setVisible(bool visible) = 0;
  virtual bool isVisible() const = 0;
  virtual void setEnabled(bool enabled) = 0;
  virtual bool isEnabled() const = 0;
  virtual void setFocus() = 0;
};

class Label : public Control {
 public:
  virtual void setText(const std::string& utf8) = 0;
  virtual std::string text() const = 0;
  // A double click with the left button.
  std::function<void()> onDoubleClick;
};

// A single- or multi-line edit box whose text is GBK bytes.
// - setText() runs onChange before it returns, once per real change; a text
//   equal to the current one is no change. Typed and pasted text run it too.
// - Each typed character passes onKeyPress first, which may drop it (0).
// - The byte limit binds typing and pasting, never setText().
// - A paste holding a character GBK cannot hold pastes nothing: onPasteRefused.
// - An error raised by onChange goes to onChangeError (the caller's sequence goes on).
class TextBox : public Control {
 public:
  virtual std::string text() const = 0;
  virtual void setText(const std::string& gbk) = 0;
  virtual std::size_t byteLength() const { return text().size(); }
  virtual void setMaxBytes(std::size_t maxBytes) = 0;
  virtual std::size_t maxBytes() const = 0;

  std::function<void()> onChange;
  std::function<void(char32_t& key)> onKeyPress;
  std::function<void()> onPasteRefused;
  std::function<void(std::exception_ptr)> onChangeError;
  // The box took (true) or lost (false) the keyboard focus.
  std::function<void(bool focused)> onFocusChange;
};

class Button : public Control {
 public:
  // As a click of the user's: runs onClick when the button is enabled.
  virtual void click() = 0;
  std::function<void()> onClick;
};

class CheckBox : public Control {
 public:
  virtual void setChecked(bool checked) = 0;  // runs no onClick
  virtual bool isChecked() const = 0;
  // As a click of the user's: toggles, then runs onClick, when enabled.
  virtual void click() = 0;
  std::function<void()> onClick;
};

// An item of the main menu or of a context menu.
class MenuItem {
 public:
  virtual ~MenuItem() = default;
  virtual void click() = 0;
  std::function<void()> onClick;
};

// Text panels of fixed widths along the window's bottom.
class StatusBar {
 public:
  virtual ~StatusBar() = default;
  virtual int panelCount() const = 0;
  virtual void setPanelText(int index, const std::string& utf8) = 0;
  virtual std::string panelText(int index) const = 0;
};

// The old platform's timer: enabling it while it runs keeps the period it is in.
class Timer {
 public:
  virtual ~Timer() = default;
  virtual void setEnabled(bool enabled) = 0;
  virtual bool isEnabled() const = 0;
  std::function<void()> onTimer;
};

}  // namespace qh::ui
