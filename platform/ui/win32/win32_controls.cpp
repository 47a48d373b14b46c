/*
 * Puts Win32 labels, buttons, check boxes, a status bar and a timer behind handlers such as
 * onClick and onTimer. User actions come in through command() and tick(), which give the handler
 * to the context to run. The click() methods call it directly, so an exception from it reaches
 * their caller.
 */
#include "platform/ui/win32/win32_controls.h"

#include <commctrl.h>

#include <numeric>

#include "platform/ui/win32/win32_text.h"

namespace qh::ui::win32 {
namespace {

// Returns the brush for the control's background. The fallback brush belongs to the system and
// must not be deleted.
HBRUSH lookColours(const TextLook& look, HDC dc) {
  SetTextColor(dc, look.text);
  SetBkMode(dc, TRANSPARENT);
  return look.background ? look.background : GetSysColorBrush(COLOR_BTNFACE);
}

}  // namespace

Win32Label::Win32Label(HWND window, FaceContext& context, TextLook look)
    : Win32Control<Label>(window, context), look_(look), text_(utf8(windowText(window))) {}

void Win32Label::setText(const std::string& utf8Text) {
  text_ = utf8Text;
  SetWindowTextW(window(), wide(utf8Text).c_str());
  // The label paints no background of its own: the parent repaints under it,
  // or the old text would show through.
  RECT place;
  GetWindowRect(window(), &place);
  HWND parent = GetParent(window());
  // From screen coordinates, which GetWindowRect gives, to the parent's client area, which
  // InvalidateRect expects.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
  InvalidateRect(parent, &place, TRUE);
}

void Win32Label::command(WORD code) {
  if (code == STN_DBLCLK && onDoubleClick) context().run(onDoubleClick);
}

HBRUSH Win32Label::colours(HDC dc) { return lookColours(look_, dc); }

void Win32Button::click() {
  // A click made by code must check for a disabled button itself.
  if (isEnabled() && onClick) onClick();
}

void Win32Button::command(WORD code) {
  if (code == BN_CLICKED && onClick) context().run(onClick);
}

Win32CheckBox::Win32CheckBox(HWND window, FaceContext& context, TextLook look)
    : Win32Control<CheckBox>(window, context), look_(look) {}

void Win32CheckBox::setChecked(bool checked) {
  SendMessageW(window(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool Win32CheckBox::isChecked() const { return SendMessageW(window(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void Win32CheckBox::click() {
  if (!isEnabled()) return;
  // BM_SETCHECK sends no BN_CLICKED, so the handler is called here.
  setChecked(!isChecked());
  if (onClick) onClick();
}

void Win32CheckBox::command(WORD code) {
  if (code == BN_CLICKED && onClick) context().run(onClick);
}

HBRUSH Win32CheckBox::colours(HDC dc) { return lookColours(look_, dc); }

Win32StatusBar::Win32StatusBar(HWND parent, std::vector<int> widths, HFONT font)
    : window_(CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, nullptr,
                              GetModuleHandleW(nullptr), nullptr)),
      widths_(std::move(widths)),
      texts_(widths_.size()) {
  if (font) SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  parentResized();
}

void Win32StatusBar::setPanelText(int index, const std::string& utf8Text) {
  // at() throws for an index without a panel, before any message is sent; a negative one becomes a
  // huge size_t and throws too.
  texts_.at(static_cast<std::size_t>(index)) = utf8Text;
  const std::wstring text = wide(utf8Text);
  SendMessageW(window_, SB_SETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
}

void Win32StatusBar::parentResized() {
  // On WM_SIZE the bar fits itself to its parent's width, whatever size is passed.
  SendMessageW(window_, WM_SIZE, 0, 0);
  // Right edges; -1 takes the last panel to the bar's right edge.
  std::vector<int> rights(widths_.size());
  int right = 0;
  for (std::size_t i = 0; i < widths_.size(); ++i) {
    // Widths add up to edges: scaled widths of 100, 50 and 80 give 100, 150 and -1.
    right += scaled(widths_[i]);
    rights[i] = i + 1 == widths_.size() ? -1 : right;
  }
  SendMessageW(window_, SB_SETPARTS, rights.size(), reinterpret_cast<LPARAM>(rights.data()));
}

int Win32StatusBar::height() const {
  RECT r;
  GetWindowRect(window_, &r);
  return r.bottom - r.top;
}

Win32Timer::Win32Timer(HWND owner, UINT_PTR id, UINT intervalMs, FaceContext& context)
    : owner_(owner), id_(id), intervalMs_(intervalMs), context_(context) {}

// Enabling a running timer keeps the period it is in.
void Win32Timer::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  if (enabled) {
    // If SetTimer fails, enabled_ stays false and a later call tries again.
    enabled_ = SetTimer(owner_, id_, intervalMs_, nullptr) != 0;
  } else {
    KillTimer(owner_, id_);
    enabled_ = false;
  }
}

void Win32Timer::tick() {
  // KillTimer does not remove a WM_TIMER already in the queue, so a late tick is dropped here.
  if (enabled_ && onTimer) context_.run(onTimer);
}

}  // namespace qh::ui::win32
