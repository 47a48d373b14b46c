#pragma once
// The Win32 face of the neutral controls (ui/controls.h), each over
// one native control that its parent window owns: STATIC labels, BUTTON push
// buttons and check boxes, menu items, the common controls' status bar, and
// SetTimer. The GBK edit boxes are in gbk_edit_box.h.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/menu_list.h"
#include "ui/label_fit.h"
#include "faces/win32/face_context.h"

namespace qh::ui::win32 {

// Visible, enabled and focus of any child window.
template <class Interface>
class Win32Control : public Interface, public ChildControl {
 public:
  Win32Control(HWND window, FaceContext& context) : window_(window), context_(context) {
    attachControl(window_, this);
  }
  ~Win32Control() override {
    if (IsWindow(window_)) attachControl(window_, nullptr);
  }
  Win32Control(const Win32Control&) = delete;
  Win32Control& operator=(const Win32Control&) = delete;

  void setVisible(bool visible) override { ShowWindow(window_, visible ? SW_SHOWNA : SW_HIDE); }
  bool isVisible() const override { return (GetWindowLongPtrW(window_, GWL_STYLE) & WS_VISIBLE) != 0; }
  void setEnabled(bool enabled) override { EnableWindow(window_, enabled ? TRUE : FALSE); }
  bool isEnabled() const override { return IsWindowEnabled(window_) != FALSE; }
  void setFocus() override { SetFocus(window_); }
  HWND window() const { return window_; }

 protected:
  FaceContext& context() { return context_; }

 private:
  HWND window_;
  FaceContext& context_;
};

// Text colour on the parent's background: how labels and the check box look.
struct TextLook {
  COLORREF text = RGB(0, 0, 0);
  HBRUSH background = nullptr;  // the parent's; nullptr: the system's face colour
};

// A STATIC control (SS_NOTIFY for the double click), drawn on its parent's
// background, which sizes itself to its text (label_fit.h) unless told to keep
// its designed size.
class Win32Label : public Win32Control<Label> {
 public:
  Win32Label(HWND window, FaceContext& context, TextLook look);
  void setText(const std::string& utf8Text) override;
  std::string text() const override { return text_; }
  void command(WORD code) override;
  HBRUSH colours(HDC dc) override;

  // How the label fits its text from now on: designed at `designed` (96 dots
  // per inch) inside the column [left, right) of its parent. A notice wider
  // than the column takes a smaller `family` font, from `pixels` down to kSmallestNoticePixels.
  struct Sizing {
    LabelSizing sizing = LabelSizing::toText;
    Place designed{0, 0, 0, 0};
    int left = 0, right = 0;
    const wchar_t* family = nullptr;
    int pixels = 0;
    bool bold = false;
  };
  void setSizing(const Sizing& sizing);
  // The size its text takes in its font, in the screen's pixels.
  SIZE textSize() const;

 private:
  void fit();
  std::wstring shortenedInTheMiddle(int width) const;

  TextLook look_;
  std::string text_;
  std::optional<Sizing> sizing_;
  Font ownFont_;  // a notice's smaller font, when it needs one
};

class Win32Button : public Win32Control<Button> {
 public:
  using Win32Control<Button>::Win32Control;
  void click() override;
  void command(WORD code) override;
};

// A BS_AUTOCHECKBOX button, which toggles itself before it notifies.
class Win32CheckBox : public Win32Control<CheckBox> {
 public:
  Win32CheckBox(HWND window, FaceContext& context, TextLook look);
  void setChecked(bool checked) override;
  bool isChecked() const override;
  void click() override;
  void command(WORD code) override;
  HBRUSH colours(HDC dc) override;

 private:
  TextLook look_;
};

// An item of a menu by its command identifier; its window hands it the command.
class Win32MenuItem : public MenuItem {
 public:
  explicit Win32MenuItem(UINT id) : id_(id) {}
  UINT id() const { return id_; }
  void click() override {
    if (onClick) onClick();
  }

 private:
  UINT id_;
};

// A submenu whose items the form sets, at `position` of `parent`: item i takes
// the command id firstId + i, which the window hands to choose(i).
class Win32MenuList : public MenuList {
 public:
  Win32MenuList(HMENU parent, UINT position, HMENU submenu, UINT firstId);
  void setItems(const std::vector<std::string>& captions) override;
  std::vector<std::string> items() const override { return items_; }
  void choose(std::size_t index) override {
    if (index < items_.size() && onChoose) onChoose(index);
  }
  HMENU submenu() const { return submenu_; }

 private:
  HMENU parent_;
  UINT position_;
  HMENU submenu_;
  UINT firstId_;
  std::vector<std::string> items_;
};

// The common controls' status bar: panels of fixed widths from the left, the
// last reaching the right edge.
class Win32StatusBar : public StatusBar {
 public:
  Win32StatusBar(HWND parent, std::vector<int> widths, HFONT font);
  int panelCount() const override { return static_cast<int>(texts_.size()); }
  void setPanelText(int index, const std::string& utf8Text) override;
  std::string panelText(int index) const override { return texts_.at(static_cast<std::size_t>(index)); }
  // After the parent's client area changed size.
  void parentResized();
  HWND window() const { return window_; }
  int height() const;
  // The panel's right edge in the bar, in the screen's pixels.
  int panelRight(int index) const;
  // How wide the panel's text is in the bar's font.
  int textWidth(int index) const;
  // Room a panel's borders and margins take beside its text (96 dots per inch).
  static constexpr int kPanelPadding = 10;

 private:
  HWND window_;
  std::vector<int> widths_;
  std::vector<std::string> texts_;
};

// SetTimer on its owner window, which hands it WM_TIMER of its identifier.
class Win32Timer : public Timer {
 public:
  Win32Timer(HWND owner, UINT_PTR id, UINT intervalMs, FaceContext& context);
  ~Win32Timer() override { setEnabled(false); }
  Win32Timer(const Win32Timer&) = delete;
  Win32Timer& operator=(const Win32Timer&) = delete;
  void setEnabled(bool enabled) override;
  bool isEnabled() const override { return enabled_; }
  UINT_PTR id() const { return id_; }
  void tick();

 private:
  HWND owner_;
  UINT_PTR id_;
  UINT intervalMs_;
  FaceContext& context_;
  bool enabled_ = false;
};

}  // namespace qh::ui::win32
