#pragma once
// A native EDIT control (single- or multi-line) whose text is GBK bytes, as
// the neutral TextBox (ui/controls.h) asks:
// - each typed character (WM_CHAR, WM_IME_CHAR, an input method's committed
//   text) passes onKeyPress, then is dropped when GBK cannot hold it or it
//   does not fit the byte limit;
// - a paste (WM_PASTE: Ctrl+V, Shift+Insert, the box's own menu) goes through
//   the paste rules of box_input.h;
// - after every change the control made on its own (undo, the control menu's
//   inserted control characters, anything else) the text is checked again and
//   taken back when it passes the limit or holds a character GBK cannot hold;
// - setText() is bound by no limit and runs onChange before it returns.
// A multi-line box keeps CR LF between lines; Enter types CR LF.

#include <windows.h>

#include <cstddef>
#include <string>

#include "ui/box_rules.h"
#include "faces/win32/win32_controls.h"

namespace qh::ui::win32 {

class GbkEditBox : public Win32Control<TextBox> {
 public:
  // Creates the control in `parent` at `place`.
  GbkEditBox(HWND parent, Place place, bool multiLine, HFONT font, FaceContext& context);
  ~GbkEditBox() override;

  std::string text() const override { return bytes_; }
  void setText(const std::string& gbk) override;
  void setMaxBytes(std::size_t maxBytes) override { rules_.maxBytes = maxBytes; }
  std::size_t maxBytes() const override { return rules_.maxBytes; }
  void command(WORD code) override;

  // As the clipboard's text were pasted (also the road of WM_PASTE).
  void pasteText(const std::wstring& clip);

 private:
  static LRESULT CALLBACK subclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR self);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  bool typeCharacter(char32_t key);
  // The text an input method has just committed.
  std::wstring imeResult() const;
  void replaceSelection(const std::wstring& text);
  std::size_t selectedBytes() const;
  void changedByControl();

  bool multiLine_;
  BoxRules rules_;
  std::string bytes_;
  bool settingText_ = false;
};

}  // namespace qh::ui::win32
