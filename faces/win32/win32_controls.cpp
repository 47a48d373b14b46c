/*
 * Puts the neutral label, button, check box, menu list, status bar and timer interfaces over
 * native Win32 objects. Native notifications arrive through `command` or `tick` and reach the
 * handlers by way of `FaceContext::run`, whereas a `click()` made by the program calls its handler
 * directly. The label and the status bar keep their texts in UTF-8 beside the native copy and
 * measure from their own, so a text has to be stored before the layout is worked out again. Label
 * layout runs through `fit`, status bar layout through `parentResized`.
 */
#include "faces/win32/win32_controls.h"

#include <commctrl.h>

#include <algorithm>
#include <numeric>

#include "faces/win32/win32_text.h"

namespace qh::ui::win32 {
namespace {

// Sets the text colour on the DC and returns the brush that the control's area is filled with. The
// transparent mode keeps the text from getting a box in the DC's own background colour.
HBRUSH lookColours(const TextLook& look, HDC dc) {
  SetTextColor(dc, look.text);
  SetBkMode(dc, TRANSPARENT);
  return look.background ? look.background : GetSysColorBrush(COLOR_BTNFACE);
}

}  // namespace

Win32Label::Win32Label(HWND window, FaceContext& context, TextLook look)
    : Win32Control<Label>(window, context), look_(look), text_(utf8(windowText(window))) {}

void Win32Label::setSizing(const Sizing& sizing) {
  sizing_ = sizing;
  fit();
}

// Measures `text_`, not the window's text, which may be the shortened form that `fit` put there.
// The control's font has to be selected first, as a DC from `GetDC` does not come with it.
SIZE Win32Label::textSize() const {
  HDC dc = GetDC(window());
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window(), WM_GETFONT, 0, 0)));
  const std::wstring shown = wide(text_);
  RECT r{0, 0, 0, 0};
  DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(window(), dc);
  // An empty text has no height of its own, so the font's line height is the least a label gets.
  return {r.right - r.left, std::max<LONG>(r.bottom - r.top, metrics.tmHeight)};
}

void Win32Label::fit() {
  if (!sizing_) return;
  const Sizing& s = *sizing_;
  const int left = scaled(s.left), right = scaled(s.right);
  if (s.sizing == LabelSizing::notice && s.family && s.pixels > 0) {
    // Each fit starts again from the full size, so a notice that shrank for a long text grows back
    // for a short one. The loop stops at the first size that fits the column, or at the smallest
    // size even if the text is still too wide.
    for (int pixels = s.pixels;; --pixels) {
      ownFont_ = makeFont(s.family, pixels, s.bold);
      SendMessageW(window(), WM_SETFONT, reinterpret_cast<WPARAM>(ownFont_.get()), FALSE);
      if (pixels <= kSmallestNoticePixels || textSize().cx <= right - left) break;
    }
  }
  const SIZE text = textSize();
  const LabelPlace place =
      fittedLabel(s.sizing, {scaled(s.designed.x), scaled(s.designed.y), scaled(s.designed.width), scaled(s.designed.height)},
                  text.cx, text.cy, left, right);
  // What stood there before is painted over by the parent (see setText).
  RECT before;
  GetWindowRect(window(), &before);
  HWND parent = GetParent(window());
  // A null source window means screen coordinates; the 2 converts both corners of the rectangle.
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&before), 2);
  InvalidateRect(parent, &before, TRUE);
  SetWindowPos(window(), nullptr, place.x, place.y, place.width, place.height, SWP_NOZORDER | SWP_NOACTIVATE);
  // Only the window gets the shortened path. `text_` stays whole, so `text()` and the next
  // measurement still work from the full path.
  if (s.sizing == LabelSizing::path && text.cx > place.width) {
    SetWindowTextW(window(), shortenedInTheMiddle(place.width).c_str());
  }
}

// The text with as much of its start and end as fits `width` around "…" (the
// system's own path ellipsis ends in an assertion under wine).
std::wstring Win32Label::shortenedInTheMiddle(int width) const {
  const std::wstring whole = wide(text_);
  HDC dc = GetDC(window());
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window(), WM_GETFONT, 0, 0)));
  const auto fits = [&](const std::wstring& candidate) {
    SIZE size{};
    GetTextExtentPoint32W(dc, candidate.c_str(), static_cast<int>(candidate.size()), &size);
    return size.cx <= width;
  };
  std::wstring shown = L"\u2026";
  // Tries the longest candidate first, so the first that fits keeps the most characters. An odd
  // one goes to the end: of "abcdef" with 5 kept, head is 2 and tail 3, giving "ab…def". If not
  // even one character fits, the ellipsis stands alone.
  for (std::size_t keep = whole.size(); keep > 0; --keep) {
    const std::size_t head = keep / 2, tail = keep - head;
    const std::wstring candidate = whole.substr(0, head) + L"\u2026" + whole.substr(whole.size() - tail);
    if (fits(candidate)) {
      shown = candidate;
      break;
    }
  }
  SelectObject(dc, old);
  ReleaseDC(window(), dc);
  return shown;
}

void Win32Label::setText(const std::string& utf8Text) {
  text_ = utf8Text;
  SetWindowTextW(window(), wide(utf8Text).c_str());
  // Comes after both texts are set: `fit` measures `text_` and may replace the window's text with
  // a shortened one, which setting the full text later would undo.
  fit();
  // The label paints no background of its own: the parent repaints under it,
  // or the old text would show through.
  RECT place;
  GetWindowRect(window(), &place);
  HWND parent = GetParent(window());
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
  InvalidateRect(parent, &place, TRUE);
}

void Win32Label::command(WORD code) {
  if (code == STN_DBLCLK && onDoubleClick) context().run(onDoubleClick);
}

HBRUSH Win32Label::colours(HDC dc) { return lookColours(look_, dc); }

void Win32Button::click() {
  if (isEnabled() && onClick) onClick();
}

void Win32Button::command(WORD code) {
  if (code == BN_CLICKED && onClick) context().run(onClick);
}

Win32CheckBox::Win32CheckBox(HWND window, FaceContext& context, TextLook look)
    : Win32Control<CheckBox>(window, context), look_(look) {}

// `BM_SETCHECK` sends no `BN_CLICKED`, so setting the state here does not run `onClick`.
void Win32CheckBox::setChecked(bool checked) {
  SendMessageW(window(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool Win32CheckBox::isChecked() const { return SendMessageW(window(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

// Toggles before calling the handler, as the native box does on a user's click, so `onClick` reads
// the new state from `isChecked` either way.
void Win32CheckBox::click() {
  if (!isEnabled()) return;
  setChecked(!isChecked());
  if (onClick) onClick();
}

void Win32CheckBox::command(WORD code) {
  if (code == BN_CLICKED && onClick) context().run(onClick);
}

HBRUSH Win32CheckBox::colours(HDC dc) { return lookColours(look_, dc); }

Win32MenuList::Win32MenuList(HMENU parent, UINT position, HMENU submenu, UINT firstId)
    : parent_(parent), position_(position), submenu_(submenu), firstId_(firstId) {
  // The list starts out empty, so its entry in the parent menu is grey until `setItems` brings
  // something to choose.
  EnableMenuItem(parent_, position_, MF_BYPOSITION | MF_GRAYED);
}

void Win32MenuList::setItems(const std::vector<std::string>& captions) {
  while (GetMenuItemCount(submenu_) > 0) DeleteMenu(submenu_, 0, MF_BYPOSITION);
  // Captions past `kMaxItems` are dropped, which keeps the command ids within `firstId_` to
  // `firstId_ + kMaxItems - 1`. `items_` has the same order as the menu, so `choose` can check its
  // index against it.
  items_.assign(captions.begin(), captions.begin() + static_cast<std::ptrdiff_t>(std::min(captions.size(), kMaxItems)));
  for (std::size_t i = 0; i < items_.size(); ++i) {
    // A name's "&" is shown as itself, and a tab would start the key column.
    std::wstring text;
    // "R&D", a tab and "x" become "R&&D x" in the menu, while `items_` keeps the caption
    // unchanged.
    for (const wchar_t c : wide(items_[i])) {
      if (c == L'&') text += L'&';
      text += c == L'\t' ? L' ' : c;
    }
    AppendMenuW(submenu_, MF_STRING, firstId_ + static_cast<UINT>(i), text.c_str());
  }
  EnableMenuItem(parent_, position_, MF_BYPOSITION | (items_.empty() ? MF_GRAYED : MF_ENABLED));
}

Win32StatusBar::Win32StatusBar(HWND parent, std::vector<int> widths, HFONT font)
    : window_(CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, nullptr,
                              GetModuleHandleW(nullptr), nullptr)),
      widths_(std::move(widths)),
      texts_(widths_.size()) {
  // The font goes in before the first layout, because `parentResized` measures the panel texts in
  // it.
  if (font) SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  parentResized();
}

void Win32StatusBar::setPanelText(int index, const std::string& utf8Text) {
  // `at` throws for an index outside the panels before anything is sent to the bar. The text must
  // be stored before `parentResized`, which measures the stored copy.
  texts_.at(static_cast<std::size_t>(index)) = utf8Text;
  const std::wstring text = wide(utf8Text);
  SendMessageW(window_, SB_SETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
  parentResized();  // the panel may need more room for this text
}

int Win32StatusBar::textWidth(int index) const {
  const std::wstring text = wide(texts_.at(static_cast<std::size_t>(index)));
  if (text.empty()) return 0;
  HDC dc = GetDC(window_);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window_, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(window_, dc);
  return size.cx;
}

void Win32StatusBar::parentResized() {
  // The bar works out its own place and size from its parent on `WM_SIZE`, so the zeros do no
  // harm.
  SendMessageW(window_, WM_SIZE, 0, 0);
  // Right edges; -1 takes the last panel to the bar's right edge. A panel is
  // as wide as designed, or as its text and the panel's borders need.
  std::vector<int> rights(widths_.size());
  int right = 0;
  for (std::size_t i = 0; i < widths_.size(); ++i) {
    // Each edge builds on the one before: panels that come out 100, 60 and 80 wide give the edges
    // 100, 160 and -1.
    right += panelWidth(scaled(widths_[i]), textWidth(static_cast<int>(i)), scaled(kPanelPadding));
    rights[i] = i + 1 == widths_.size() ? -1 : right;
  }
  SendMessageW(window_, SB_SETPARTS, rights.size(), reinterpret_cast<LPARAM>(rights.data()));
}

int Win32StatusBar::panelRight(int index) const {
  RECT part{};
  SendMessageW(window_, SB_GETRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&part));
  return part.right;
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
    // If the system grants no timer, `enabled_` stays false and a later call tries again.
    enabled_ = SetTimer(owner_, id_, intervalMs_, nullptr) != 0;
  } else {
    KillTimer(owner_, id_);
    enabled_ = false;
  }
}

void Win32Timer::tick() {
  // A `WM_TIMER` already in the queue can still arrive after `KillTimer`; the check drops it.
  if (enabled_ && onTimer) context_.run(onTimer);
}

}  // namespace qh::ui::win32
