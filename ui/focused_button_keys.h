#pragma once
// Enter and keypad Enter press a focused push button, as Space does; with
// Shift, Ctrl or Alt held, or on any other control, Enter is not ours. A
// held-down Enter presses once: its repeats are taken and do nothing.

namespace qh::ui {

struct EnterOnControl {
  bool pushButton = false;  // the focused control is a push button (not a check box)
  bool shift = false, ctrl = false, alt = false;
  bool repeat = false;  // the key's automatic repeat
};

enum class EnterAnswer {
  notOurs,  // the control and the window handle the key as they would
  press,    // press the button; the key goes no further
  swallow,  // the key goes no further
};

constexpr EnterAnswer enterOnFocusedControl(const EnterOnControl& key) {
  if (!key.pushButton || key.shift || key.ctrl || key.alt) return EnterAnswer::notOurs;
  return key.repeat ? EnterAnswer::swallow : EnterAnswer::press;
}

}  // namespace qh::ui
