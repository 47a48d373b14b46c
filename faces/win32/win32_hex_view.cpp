/*
 * Draws a hex view in a child window and turns its Win32 messages into neutral events for a
 * behaviour object. Control runs in a loop: windowProc hands a message to handle, handle passes an
 * event to the behaviour, and the behaviour calls back through Face to measure the font, scroll,
 * repaint or reach the clipboard. Painting takes a ready description of the screen from the
 * behaviour and puts it into pixels. The top row is kept by the behaviour, while the sideways
 * offset scrollX_ is kept here, in pixels, and shared by painting, mouse hits and the scroll bars.
 */
#include "faces/win32/win32_hex_view.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>

#include "faces/win32/clipboard.h"
#include "faces/win32/win32_progress.h"
#include "faces/win32/win32_text.h"
#include "model/hex/hex_text.h"
#include "ui/hex/hex_palette.h"
#include "ui/hex/hex_scroll.h"

namespace qh::ui::win32 {
namespace {

const wchar_t kClassName[] = L"QuillhavenHexView";
// Posted when the view finds the loaded file changed, so the question comes outside painting.
constexpr UINT kFileChanged = WM_APP + 10;
// Asked by another program (the drive under wine): wParam 0 gives the top row
// shown, 1 the last top row there is.
const UINT kRowsQuery = RegisterWindowMessageW(L"Quillhaven.HexViewRows");

COLORREF colour(hex::HexRgb c) { return RGB(c.red, c.green, c.blue); }
COLORREF colour(hex::HexColorRole role) { return colour(hex::hexColor(role)); }

// With ETO_OPAQUE and no characters, ExtTextOutW just floods the rectangle with the background
// colour, so no brush has to be made and freed for each cell.
void fill(HDC dc, RECT r, COLORREF colour) {
  SetBkColor(dc, colour);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

void text(HDC dc, int x, int y, const std::wstring& s, COLORREF colour) {
  SetTextColor(dc, colour);
  // Transparent, so the letters leave the cell's background alone; the fill of a cell must
  // therefore come before its text.
  SetBkMode(dc, TRANSPARENT);
  ExtTextOutW(dc, x, y, 0, nullptr, s.c_str(), static_cast<UINT>(s.size()), nullptr);
}

int px(double at) { return static_cast<int>(at); }  // the geometry gives whole pixels here

hex::HexModifiers modifiers() {
  hex::HexModifiers mods;
  // GetKeyState tells how the key stood when the message being handled was sent, not how it stands
  // now. A held key has the high bit set, which makes the value negative.
  mods.shift = GetKeyState(VK_SHIFT) < 0;
  mods.ctrl = GetKeyState(VK_CONTROL) < 0;
  mods.alt = GetKeyState(VK_MENU) < 0;
  return mods;
}

// The keys the editing rules have rules for; Other for the rest.
hex::HexKeyEvent keyEvent(WPARAM key) {
  hex::HexKeyEvent event;
  event.mods = modifiers();
  switch (key) {
    // Shift+Tab becomes a key of its own, and the shift flag stays set in mods as well.
    case VK_TAB: event.key = event.mods.shift ? hex::HexKey::Backtab : hex::HexKey::Tab; break;
    case VK_LEFT: event.key = hex::HexKey::Left; break;
    case VK_RIGHT: event.key = hex::HexKey::Right; break;
    case VK_UP: event.key = hex::HexKey::Up; break;
    case VK_DOWN: event.key = hex::HexKey::Down; break;
    case VK_PRIOR: event.key = hex::HexKey::PageUp; break;
    case VK_NEXT: event.key = hex::HexKey::PageDown; break;
    case VK_HOME: event.key = hex::HexKey::Home; break;
    case VK_END: event.key = hex::HexKey::End; break;
    case VK_INSERT: event.key = hex::HexKey::Insert; break;
    case VK_BACK: event.key = hex::HexKey::Backspace; break;
    case VK_DELETE: event.key = hex::HexKey::Delete; break;
    // The key code of a letter is its capital, whatever Shift and Caps Lock say.
    case 'A': event.key = hex::HexKey::A; break;
    case 'C': event.key = hex::HexKey::C; break;
    case 'T': event.key = hex::HexKey::T; break;
    case 'V': event.key = hex::HexKey::V; break;
    case 'X': event.key = hex::HexKey::X; break;
    case 'Z': event.key = hex::HexKey::Z; break;
    default:
      if (key >= '0' && key <= '9') {
        event.key = hex::HexKey::Digit;
        event.digit = static_cast<int>(key - '0');
      } else if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
        // With Num Lock off the number pad sends Home, arrows and the like instead, which the
        // cases above take.
        event.key = hex::HexKey::Digit;
        event.digit = static_cast<int>(key - VK_NUMPAD0);
      }
      break;
  }
  return event;
}

void registerClass() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  // A class name can be registered once per module, so the second view finds the class of the
  // first and stops here.
  if (GetClassInfoExW(GetModuleHandleW(nullptr), kClassName, &windowClass)) return;
  // Without CS_DBLCLKS the window would get a second WM_LBUTTONDOWN and no WM_LBUTTONDBLCLK.
  windowClass.style = CS_DBLCLKS;
  // Messages already arrive while the window is being created, before there is an object to take
  // them; the constructor puts windowProc in later.
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
  windowClass.lpszClassName = kClassName;
  RegisterClassExW(&windowClass);
}

HWND createView(HWND parent, Place place) {
  registerClass();
  return createChild(parent, kClassName, L"", WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | WS_CLIPCHILDREN, place,
                     nullptr, WS_EX_CLIENTEDGE);
}

// The progress box's report as the editing rules take it.
class BoxProgress : public hex::HexProgress {
 public:
  explicit BoxProgress(std::unique_ptr<Progress> progress) : progress_(std::move(progress)) {}
  bool advance(std::uint64_t done, std::uint64_t total) override { return progress_->advance(done, total); }

 private:
  std::unique_ptr<Progress> progress_;
};

}  // namespace

// What the view's behaviour asks of Win32.
class Win32HexView::Face : public hex::HexFace {
 public:
  explicit Face(Win32HexView& view) : v_(view) {}

  double viewWidth() const override {
    RECT client;
    GetClientRect(v_.window(), &client);
    return client.right;
  }
  double viewHeight() const override {
    RECT client;
    GetClientRect(v_.window(), &client);
    return client.bottom;
  }
  hex::HexFontMetrics useFont(int pixels) override {
    // A font can be measured only while it is selected into a device context, so the window's is
    // borrowed and gets its old font back before it is released.
    v_.font_ = makeFont(L"Courier New", pixels);
    HDC dc = GetDC(v_.window());
    HGDIOBJ old = SelectObject(dc, v_.font_.get());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SIZE zero{};
    GetTextExtentPoint32W(dc, L"0", 1, &zero);
    SelectObject(dc, old);
    ReleaseDC(v_.window(), dc);
    // Both structures start as zeros, so a failed measurement still gives cells at least one pixel
    // wide and high.
    return hex::HexFontMetrics{static_cast<double>(std::max<int>(1, zero.cx)),
                               static_cast<double>(std::max<int>(1, metrics.tmHeight)),
                               static_cast<double>(metrics.tmAscent)};
  }
  void layoutChanged() override { scrolled(); }
  void scrolled() override {
    v_.updateScrollBars();
    redraw();
  }
  // Only marks the window for painting: several calls before the next WM_PAINT cost one painting.
  // Nothing is erased, as paint covers the whole client area.
  void redraw() override { InvalidateRect(v_.window(), nullptr, FALSE); }
  void scrollToLeft() override {
    v_.scrollX_ = 0;
    scrolled();
  }
  bool hasFocus() const override { return GetFocus() == v_.window(); }
  void clicked() override {
    if (v_.onClick) v_.onClick();
  }
  void reportFileChanged() override { PostMessageW(v_.window(), kFileChanged, 0, 0); }
  // The bytes are always handed over, the hex text only when asked for. The parameter fill, which
  // hides the drawing function of that name, writes straight into the string's storage; when it
  // returns false the clipboard is left as it was.
  bool putOnClipboard(std::uint64_t count, bool withText, const std::function<bool(unsigned char*)>& fill) override {
    std::string bytes(static_cast<std::size_t>(count), '\0');
    if (!fill(reinterpret_cast<unsigned char*>(bytes.data()))) return false;
    const std::wstring shown = withText ? wide(qh::hex::hexPairsText(bytes)) : std::wstring();
    return setClipboard(v_.window(), shown, &bytes);
  }
  hex::SharedBytes clipboardBytes() override {
    // Bytes are asked for first, text only when there are none. Text that can't be read as bytes
    // is reported through onPasteRefused, while a clipboard with neither returns empty without a
    // word. The win32:: is needed because this method hides the free function of the same name.
    std::optional<std::string> bytes = win32::clipboardBytes(v_.window());
    if (!bytes) {
      const std::optional<std::wstring> shown = clipboardText(v_.window());
      if (!shown) return {};
      bytes = qh::hex::bytesFromClipboardText(utf8(*shown));
      if (!bytes) {
        if (v_.onPasteRefused) v_.onPasteRefused();
        return {};
      }
    }
    auto holder = std::make_shared<const std::string>(std::move(*bytes));
    // Taken only after the string has moved to its final place: a short string keeps its
    // characters inside the object, so an earlier pointer would dangle.
    const auto* data = reinterpret_cast<const unsigned char*>(holder->data());
    // The shared pointer points at the bytes but counts references on the string, which therefore
    // lives as long as the last copy of the pointer.
    return hex::SharedBytes{std::shared_ptr<const unsigned char>(holder, data), data, holder->size()};
  }
  std::unique_ptr<hex::HexProgress> beginLongWork(hex::HexLongWork, const std::string& title) override {
    // The view is a child window and only a top-level window can own another, so the box gets the
    // root window above the view.
    v_.progressUi_.setOwner(GetAncestor(v_.window(), GA_ROOT));
    return std::make_unique<BoxProgress>(v_.progressUi_.begin(title));
  }

 private:
  Win32HexView& v_;
};

// The base creates the window first, since the rest works on window(). The behaviour is built on
// *face_, so face_ must stay declared before behaviour_: members are built in the order of their
// declaration.
Win32HexView::Win32HexView(HWND parent, Place place, FaceContext& context)
    : Win32Control<hex::HexViewAdapter>(createView(parent, place), context),
      face_(std::make_unique<Face>(*this)),
      behaviour_(std::make_unique<hex::HexViewBehaviour>(*face_, hex::HexPixels::Whole)) {
  // The pointer goes in before the procedure, so windowProc finds its view from the first message
  // on. The call to start comes last because Face methods such as scrolled use behaviour_.
  SetWindowLongPtrW(window(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32HexView::windowProc));
  behaviour_->start();
}

Win32HexView::~Win32HexView() {
  // The window may already be gone together with its parent. If it still exists, it gets the
  // default procedure back, so that later messages don't reach an object that has ended.
  if (IsWindow(window())) SetWindowLongPtrW(window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcW));
}

void Win32HexView::updateScrollBars() {
  const hex::HexViewBehaviour::ScrollBar rows = behaviour_->verticalBar();
  SCROLLINFO bar{};
  bar.cbSize = sizeof bar;
  bar.fMask = SIF_RANGE | SIF_POS | SIF_PAGE | SIF_DISABLENOSCROLL;
  // The page is part of the range: the last position shows the last rows.
  bar.nMin = 0;
  // Windows lets the thumb go as far as nMax - nPage + 1. With a maximum of 90 and a page of 10,
  // nMax is 99 and the last position 99 - 10 + 1 = 90, the maximum again.
  bar.nMax = rows.maximum + rows.page - 1;
  bar.nPage = static_cast<UINT>(rows.page);
  bar.nPos = rows.position;
  SetScrollInfo(window(), SB_VERT, &bar, TRUE);

  RECT client;
  GetClientRect(window(), &client);
  const hex::HexGeometry g = behaviour_->geometry();
  // A window made wider leaves less to scroll, so an offset that is now too large is pulled back
  // before the bar and the painting use it.
  scrollX_ = std::min(scrollX_, g.overflow(static_cast<int>(client.right)));
  // The sideways bar goes when the rows fit (the vertical one stays, disabled).
  bar.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
  // Counted in pixels: a row 700 wide in a client area of 500 gives nMax 699 and page 500, so the
  // last position is 200.
  bar.nMax = px(g.totalWidth()) - 1;
  bar.nPage = static_cast<UINT>(std::max<LONG>(1, client.right));
  bar.nPos = scrollX_;
  // When this bar comes or goes the client height changes, which sends WM_SIZE and runs this
  // method again, so the vertical bar is set for the new height too.
  SetScrollInfo(window(), SB_HORZ, &bar, TRUE);
}

void Win32HexView::verticalScroll(WORD request) {
  const std::uint64_t maxTop = behaviour_->maxTopRow();
  const auto page = static_cast<std::uint64_t>(behaviour_->visibleRowCount());
  std::uint64_t row = behaviour_->topRow();
  switch (request) {
    case SB_LINEUP: row = row > 0 ? row - 1 : 0; break;
    case SB_LINEDOWN: row = std::min(row + 1, maxTop); break;
    // Rows are unsigned, so going up compares before it subtracts: row 3 with a page of 20 becomes
    // 0 instead of wrapping round to a huge number.
    case SB_PAGEUP: row = row > page ? row - page : 0; break;
    case SB_PAGEDOWN: row = std::min(row + page, maxTop); break;
    case SB_TOP: row = 0; break;
    case SB_BOTTOM: row = maxTop; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO bar{};
      bar.cbSize = sizeof bar;
      // The position in the message has only 16 bits, while this one has 32. Rows are counted in
      // 64 bits, so topRowAt turns the bar's position into a row.
      bar.fMask = SIF_TRACKPOS;
      GetScrollInfo(window(), SB_VERT, &bar);
      row = hex::topRowAt(bar.nTrackPos, maxTop);
      break;
    }
    // SB_ENDSCROLL, which follows when the button is let go, ends here and moves nothing.
    default: return;
  }
  behaviour_->scrollToRow(row);
}

void Win32HexView::horizontalScroll(WORD request) {
  RECT client;
  GetClientRect(window(), &client);
  const hex::HexGeometry g = behaviour_->geometry();
  const int cw = px(g.charWidth());
  // Signed, unlike the rows: a step may go below 0 or past the end, and the clamp after the switch
  // brings it back.
  int x = scrollX_;
  switch (request) {
    case SB_LINELEFT: x -= cw; break;
    case SB_LINERIGHT: x += cw; break;
    case SB_PAGELEFT: x -= client.right; break;
    case SB_PAGERIGHT: x += client.right; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO bar{};
      bar.cbSize = sizeof bar;
      bar.fMask = SIF_TRACKPOS;
      GetScrollInfo(window(), SB_HORZ, &bar);
      x = bar.nTrackPos;
      break;
    }
    default: return;
  }
  scrollX_ = std::clamp(x, 0, g.overflow(static_cast<int>(client.right)));
  // The behaviour is not told of this offset, so the bar and the repainting are seen to here.
  updateScrollBars();
  InvalidateRect(window(), nullptr, FALSE);
}

// Everything is drawn into a bitmap in memory and copied over in one go, so no half-drawn state
// shows. Later layers cover earlier ones: the window colour, the offset column, the rows, the
// caret and last the ruler.
void Win32HexView::paint(HDC target) {
  RECT client;
  GetClientRect(window(), &client);
  const int width = client.right, height = client.bottom;
  HDC dc = CreateCompatibleDC(target);
  // Made to match target and not dc, because a new memory context holds a monochrome bitmap and
  // one made to match it would have no colours. The sides are at least 1, as a window can shrink
  // to nothing.
  HBITMAP buffer = CreateCompatibleBitmap(target, std::max(1, width), std::max(1, height));
  HGDIOBJ oldBitmap = SelectObject(dc, buffer);
  HGDIOBJ oldFont = SelectObject(dc, font_.get());
  const COLORREF window = colour(hex::HexColorRole::Window);
  const COLORREF windowText = colour(hex::HexColorRole::WindowText);
  fill(dc, client, window);

  const hex::HexScreen* screen = behaviour_->screen();
  if (!screen) {
    RECT box{8, 8, width - 8, height - 8};
    SetTextColor(dc, windowText);
    DrawTextW(dc, wide(hex::kUnreadableText).c_str(), -1, &box, DT_WORDBREAK);
  } else {
    const hex::HexGeometry g = behaviour_->geometry();
    const int cw = px(g.charWidth()), rh = px(g.rowHeight());
    const int gutterWidth = px(g.gutterWidth());
    // The geometry counts from the left end of the row; taking off scrollX_ gives the place in the
    // window. Scrolled by 100, a cell at 340 is drawn at 240.
    const auto hexLeft = [&](int column) { return px(g.hexCellLeft(column)) - scrollX_; };
    const auto charLeft = [&](int column) { return px(g.charCellLeft(column)) - scrollX_; };
    fill(dc, {0, 0, gutterWidth - scrollX_, height}, colour(hex::HexColorRole::OffsetBackground));

    for (const hex::HexShownRow& row : screen->rows) {
      const int top = px(g.rowTop(row.rowOnScreen));
      if (row.caretRow) {
        fill(dc, {-scrollX_, top, gutterWidth - scrollX_, top + rh}, colour(hex::HexColorRole::CurrentOffsetBackground));
      }
      text(dc, px(g.offsetTextLeft()) - scrollX_, top, wide(row.offsetText),
           colour(row.caretRow ? hex::HexColorRole::CurrentOffsetText : hex::HexColorRole::OffsetText));
      for (int c = 0; c < static_cast<int>(row.bytes.size()); ++c) {
        const hex::HexShownByte& b = row.bytes[static_cast<std::size_t>(c)];
        const int hx = hexLeft(c), cx = charLeft(c);
        if (b.look.hex.background != hex::hexColor(hex::HexColorRole::Window)) {
          // A pair of digits is two characters wide. When the fill runs on, it reaches to the left
          // edge of the next cell, so no gap shows between neighbouring bytes.
          fill(dc, {hx, top, b.fillRunsOn ? hexLeft(c + 1) : hx + 2 * cw, top + rh}, colour(b.look.hex.background));
        }
        if (b.look.chars.background != hex::hexColor(hex::HexColorRole::Window)) {
          fill(dc, {cx, top, cx + cw, top + rh}, colour(b.look.chars.background));
        }
        const wchar_t pair[2] = {static_cast<wchar_t>(b.high), static_cast<wchar_t>(b.low)};
        text(dc, hx, top, std::wstring(pair, 2), colour(b.look.hex.text));
        if (b.shown) text(dc, cx, top, std::wstring(1, static_cast<wchar_t>(b.shown)), colour(b.look.chars.text));
      }
    }

    const hex::HexCaretMark& caret = screen->caret;
    if (caret.shape != hex::HexCaretShape::Hidden) {
      const int top = px(g.rowTop(caret.rowOnScreen));
      const bool hexPane = caret.pane == hex::Pane::Hex;
      // In the hex pane the caret stands on one digit of the pair, so nibble 1 puts it one
      // character further right. The character pane has no halves.
      const int left = hexPane ? hexLeft(caret.column) + caret.nibble * cw : charLeft(caret.column);
      switch (caret.shape) {
        case hex::HexCaretShape::Bar: fill(dc, {left, top, left + 2, top + rh}, windowText); break;
        // DSTINVERT flips the pixels already there, so what lies under the caret still shows. The
        // caret must therefore be drawn after the cells.
        case hex::HexCaretShape::Underline: PatBlt(dc, left, top + rh - 2, cw, 2, DSTINVERT); break;
        default: PatBlt(dc, left, top, cw, rh, DSTINVERT); break;
      }
      if (caret.frameOtherPane) {
        // The same byte in the other pane gets a dotted frame, one character wide among the
        // characters and two wide among the hex pairs.
        const int otherLeft = hexPane ? charLeft(caret.column) : hexLeft(caret.column);
        RECT frame{otherLeft, top, otherLeft + (hexPane ? cw : 2 * cw), top + rh};
        DrawFocusRect(dc, &frame);
      }
    }

    // The ruler on top: each column's index in the row.
    fill(dc, {0, 0, width, rh}, colour(hex::HexColorRole::OffsetBackground));
    // The ruler takes the top rh pixels over whatever was drawn there. It moves sideways with the
    // columns but stays put when the rows scroll.
    for (int c = 0; c < g.bytesPerRow(); ++c) {
      const bool current = c == screen->caretColumn;
      const int hx = hexLeft(c), cx = charLeft(c);
      if (current) {
        fill(dc, {hx, 0, hx + 2 * cw, rh}, colour(hex::HexColorRole::CurrentOffsetBackground));
        fill(dc, {cx, 0, cx + cw, rh}, colour(hex::HexColorRole::CurrentOffsetBackground));
      }
      const COLORREF ink = colour(current ? hex::HexColorRole::CurrentOffsetText : hex::HexColorRole::OffsetText);
      text(dc, hx, 0, wide(hex::rulerHexText(c)), ink);
      text(dc, cx, 0, std::wstring(1, static_cast<wchar_t>(hex::rulerCharText(c))), ink);
    }
  }

  BitBlt(target, 0, 0, width, height, dc, 0, 0, SRCCOPY);
  // A bitmap can't be deleted while it is selected, so the old objects go back first. The font is
  // only deselected, as the view goes on using it.
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(buffer);
  DeleteDC(dc);
}

hex::HexMouseEvent Win32HexView::mouseEvent(hex::HexMouseButton button, WPARAM state, LPARAM point) const {
  hex::HexMouseEvent event;
  event.button = button;
  event.leftHeld = (state & MK_LBUTTON) != 0;
  event.mods.shift = (state & MK_SHIFT) != 0;
  event.mods.ctrl = (state & MK_CONTROL) != 0;
  // Mouse messages carry Shift and Ctrl but not Alt, so Alt is read from the keyboard.
  event.mods.alt = GetKeyState(VK_MENU) < 0;
  // These macros keep the sign. While the mouse is captured, a drag past the left edge gives x =
  // -5, which LOWORD would read as 65531.
  const int x = GET_X_LPARAM(point), y = GET_Y_LPARAM(point);
  const hex::HexGeometry g = behaviour_->geometry();
  event.exact = g.cellAt(x, y, scrollX_, true);
  event.nearest = g.cellAt(x, y, scrollX_, false);
  return event;
}

LRESULT CALLBACK Win32HexView::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* view = reinterpret_cast<Win32HexView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return view ? view->handle(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT Win32HexView::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window(), &ps);
      context().run([&] { paint(dc); });
      EndPaint(window(), &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;  // the back buffer covers all
    case WM_SIZE: updateScrollBars(); return 0;
    case WM_VSCROLL: verticalScroll(LOWORD(wParam)); return 0;
    case WM_HSCROLL: horizontalScroll(LOWORD(wParam)); return 0;
    // In a window with dialog-style key handling, Tab, the arrows and Enter would otherwise move
    // between the controls and not reach the view.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(window(), nullptr, FALSE); return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      const hex::HexKeyEvent event = keyEvent(wParam);
      bool used = false;
      if (event.key != hex::HexKey::Other) context().run([&] { used = behaviour_->keys().handleKey(event); });
      if (used) return 0;
      // A key not used goes on to DefWindowProcW, which Alt+F4 and the menu keys depend on.
      break;
    }
    // Control characters come this way too: Ctrl+C as 3, Backspace as 8, Ctrl+Backspace as 127.
    // The test drops them, as their keys have already been through WM_KEYDOWN.
    case WM_CHAR: {
      // Ctrl and Alt combinations came as keys; here only what is typed.
      if (wParam < 0x20 || wParam == 0x7F) return 0;
      hex::HexKeyEvent event;
      event.mods = modifiers();
      event.text = utf8(std::wstring(1, static_cast<wchar_t>(wParam)));
      context().run([&] { behaviour_->keys().handleKey(event); });
      return 0;
    }
    case WM_LBUTTONDOWN:
      SetFocus(window());
      // With the capture, moves and the release still arrive when a drag leaves the window.
      SetCapture(window());
      context().run([&] { behaviour_->mouse().press(mouseEvent(hex::HexMouseButton::Left, wParam, lParam)); });
      return 0;
    case WM_RBUTTONDOWN:
      SetFocus(window());
      context().run([&] { behaviour_->mouse().press(mouseEvent(hex::HexMouseButton::Other, wParam, lParam)); });
      return 0;
    case WM_MOUSEMOVE:
      context().run([&] { behaviour_->mouse().move(mouseEvent(hex::HexMouseButton::None, wParam, lParam)); });
      return 0;
    case WM_LBUTTONUP:
      // Another window may have taken the capture meanwhile, and that one must keep it.
      if (GetCapture() == window()) ReleaseCapture();
      context().run([&] { behaviour_->mouse().release(mouseEvent(hex::HexMouseButton::Left, wParam, lParam)); });
      return 0;
    // Comes in place of the second WM_LBUTTONDOWN, so a double click gives the mouse rules one
    // press and then this.
    case WM_LBUTTONDBLCLK:
      context().run([&] { behaviour_->mouse().doubleClick(mouseEvent(hex::HexMouseButton::Left, wParam, lParam)); });
      return 0;
    case WM_MOUSEWHEEL: {
      hex::HexWheelEvent event;
      // Signed, 120 for one notch and positive away from the user; finer wheels send smaller
      // parts.
      event.angle = GET_WHEEL_DELTA_WPARAM(wParam);
      event.mods = modifiers();
      context().run([&] { behaviour_->wheel().wheel(event); });
      return 0;
    }
    case WM_CONTEXTMENU:
      if (popupMenu_) {
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // The position is -1, -1 when the menu was called by key, which has no point of its own;
        // the menu then opens at the mouse pointer.
        if (at.x == -1 && at.y == -1) GetCursorPos(&at);
        TrackPopupMenu(popupMenu_, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0,
                       commandWindow_ ? commandWindow_ : GetParent(window()), nullptr);
        return 0;
      }
      break;
    case kFileChanged:
      if (onFileChanged) context().run(onFileChanged);
      return 0;
    default:
      // A registered message gets its number at run time, so it can't be a case label.
      if (message == kRowsQuery) return static_cast<LRESULT>(wParam == 0 ? behaviour_->topRow() : behaviour_->maxTopRow());
      break;
  }
  return DefWindowProcW(window(), message, wParam, lParam);
}

}  // namespace qh::ui::win32
