#include "faces/win32/win32_hex_view.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "ui/hex/hex_find.h"
#include "faces/win32/clipboard.h"
#include "model/hex/hex_text.h"
#include "ui/hex/hex_scroll.h"
#include "faces/win32/win32_progress.h"
#include "faces/win32/win32_text.h"

namespace qh::ui::win32 {
namespace {

const wchar_t kClassName[] = L"QuillhavenHexView";
// Posted when the view finds the loaded file changed, so the question comes outside painting.
constexpr UINT kFileChanged = WM_APP + 10;
const char kHexDigits[] = "0123456789ABCDEF";
// Asked by another program (the drive under wine): wParam 0 gives the top row
// shown, 1 the last top row there is.
const UINT kRowsQuery = RegisterWindowMessageW(L"Quillhaven.HexViewRows");

// The old system's palette names for the view's colours.
constexpr COLORREF kWindow = RGB(255, 255, 255);
constexpr COLORREF kWindowText = RGB(0, 0, 0);
constexpr COLORREF kOddColumn = RGB(0, 0, 255);     // 1st, 3rd... pair
constexpr COLORREF kEvenColumn = RGB(0, 0, 128);    // 2nd, 4th... pair
constexpr COLORREF kChangedText = RGB(128, 0, 0);
constexpr COLORREF kChangedBackground = RGB(255, 255, 168);
constexpr COLORREF kOffsetBackground = RGB(240, 240, 240);
constexpr COLORREF kCurrentOffsetText = RGB(255, 255, 255);
constexpr COLORREF kCurrentOffsetBackground = RGB(160, 160, 160);

COLORREF inverted(COLORREF c) { return RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c)); }

void fill(HDC dc, RECT r, COLORREF colour) {
  SetBkColor(dc, colour);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

void text(HDC dc, int x, int y, const std::wstring& s, COLORREF colour) {
  SetTextColor(dc, colour);
  SetBkMode(dc, TRANSPARENT);
  ExtTextOutW(dc, x, y, 0, nullptr, s.c_str(), static_cast<UINT>(s.size()), nullptr);
}

int offsetDigits(std::uint64_t lastRowOffset) {
  int digits = 1;
  while (lastRowOffset >>= 4) ++digits;
  return digits;
}

hex::HexModifiers modifiers() {
  hex::HexModifiers mods;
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
  if (GetClassInfoExW(GetModuleHandleW(nullptr), kClassName, &windowClass)) return;
  windowClass.style = CS_DBLCLKS;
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

// The view as the editing rules see it.
class Win32HexView::Surface : public hex::HexSurface {
 public:
  explicit Surface(Win32HexView& view) : v_(view) {}
  int bytesPerRow() const override { return v_.bytesPerRow_; }
  void setBytesPerRow(int count) override {
    v_.bytesPerRow_ = std::clamp(count, 1, 256);
    v_.contentChanged();
  }
  int fontPixelSize() const override { return v_.fontPixels_; }
  void setFontPixelSize(int pixels) override { v_.setFont(std::clamp(pixels, 6, 72)); }
  int visibleRowCount() const override { return v_.visibleRowCount(); }
  std::uint64_t topRow() const override { return v_.topRow_; }
  void scrollToRow(std::uint64_t row) override { v_.scrollToRow(row); }
  void contentChanged() override { v_.contentChanged(); }
  void redraw() override { InvalidateRect(v_.window(), nullptr, FALSE); }
  void clicked() override {
    if (v_.onClick) v_.onClick();
  }
  bool putOnClipboard(std::uint64_t count, bool withText, const std::function<bool(unsigned char*)>& fill) override {
    std::string bytes(static_cast<std::size_t>(count), '\0');
    if (!fill(reinterpret_cast<unsigned char*>(bytes.data()))) return false;
    const std::wstring shown = withText ? wide(qh::hex::hexPairsText(bytes)) : std::wstring();
    return setClipboard(v_.window(), shown, &bytes);
  }
  hex::SharedBytes clipboardBytes() override {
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
    const auto* data = reinterpret_cast<const unsigned char*>(holder->data());
    return hex::SharedBytes{std::shared_ptr<const unsigned char>(holder, data), data, holder->size()};
  }
  std::unique_ptr<hex::HexProgress> beginLongWork(hex::HexLongWork work) override {
    v_.progressUi_.setOwner(GetAncestor(v_.window(), GA_ROOT));
    return std::make_unique<BoxProgress>(
        v_.progressUi_.begin(work == hex::HexLongWork::Save ? "正在保存…" : "正在复制…"));
  }

 private:
  Win32HexView& v_;
};

Win32HexView::Win32HexView(HWND parent, Place place, FaceContext& context)
    : Win32Control<HexView>(createView(parent, place), context),
      surface_(std::make_unique<Surface>(*this)),
      editor_(std::make_unique<hex::HexEditor>(*document_, *surface_)),
      keys_(std::make_unique<hex::HexKeyController>(*editor_)),
      mouse_(std::make_unique<hex::HexMouseController>(*editor_)),
      wheel_(std::make_unique<hex::HexWheelController>(*editor_)) {
  SetWindowLongPtrW(window(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32HexView::windowProc));
  setFont(fontPixels_);
}

Win32HexView::~Win32HexView() {
  if (IsWindow(window())) SetWindowLongPtrW(window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcW));
}

void Win32HexView::showDocument(hex::HexDocument& document) {
  // The editing rules hold the document they edit: made again for this one.
  wheel_.reset();
  mouse_.reset();
  keys_.reset();
  editor_.reset();
  document_ = &document;
  editor_ = std::make_unique<hex::HexEditor>(*document_, *surface_);
  keys_ = std::make_unique<hex::HexKeyController>(*editor_);
  mouse_ = std::make_unique<hex::HexMouseController>(*editor_);
  wheel_ = std::make_unique<hex::HexWheelController>(*editor_);
  reportedUnreadable_ = false;
  topRow_ = 0;
  contentChanged();
}

void Win32HexView::LoadHexFile(const std::string& path) {
  document_->load(path);
  reportedUnreadable_ = false;
  editor_->resetForNewContent();
  topRow_ = 0;
  scrollX_ = 0;
  contentChanged();
  scrollToRow(0);
}

bool Win32HexView::SaveHexFile(const std::string& path) {
  document_->checkSavable(path);
  std::unique_ptr<hex::HexProgress> progress = surface_->beginLongWork(hex::HexLongWork::Save);
  const bool saved = document_->save(
      path, [&progress](std::uint64_t done, std::uint64_t total) { return progress->advance(done, total); });
  if (!saved) return false;
  reportedUnreadable_ = false;
  contentChanged();
  return true;
}

hex::HexColumns Win32HexView::columns() const {
  RECT client;
  GetClientRect(window(), &client);
  return hex::HexColumns(metrics_.charWidth, digits_, bytesPerRow_, client.right);
}

int Win32HexView::visibleRowCount() const {
  RECT client;
  GetClientRect(window(), &client);
  return std::max(1, static_cast<int>((client.bottom - metrics_.rowHeight) / metrics_.rowHeight));
}

std::uint64_t Win32HexView::maxTopRow() const {
  const std::uint64_t rows = editor_->rowCount();
  const auto visible = static_cast<std::uint64_t>(visibleRowCount());
  return rows > visible ? rows - visible : 0;
}

void Win32HexView::setFont(int pixels) {
  fontPixels_ = pixels;
  font_ = makeFont(L"Courier New", pixels);
  HDC dc = GetDC(window());
  HGDIOBJ old = SelectObject(dc, font_.get());
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SIZE zero{};
  GetTextExtentPoint32W(dc, L"0", 1, &zero);
  SelectObject(dc, old);
  ReleaseDC(window(), dc);
  metrics_ = {std::max<int>(1, zero.cx), std::max<int>(1, metrics.tmHeight), metrics.tmAscent};
  contentChanged();
}

void Win32HexView::contentChanged() {
  const std::uint64_t lastRow = editor_->rowCount() - 1;
  digits_ = offsetDigits(lastRow * static_cast<std::uint64_t>(bytesPerRow_));
  updateScrollBars();
  InvalidateRect(window(), nullptr, FALSE);
}

void Win32HexView::updateScrollBars() {
  const std::uint64_t maxTop = maxTopRow();
  topRow_ = std::min(topRow_, maxTop);
  SCROLLINFO bar{};
  bar.cbSize = sizeof bar;
  bar.fMask = SIF_RANGE | SIF_POS | SIF_PAGE | SIF_DISABLENOSCROLL;
  // The page is part of the range: the last position shows the last rows.
  const int page = std::min(visibleRowCount(), static_cast<int>(kScrollRange));
  bar.nMin = 0;
  bar.nMax = scrollMaximum(maxTop) + page - 1;
  bar.nPage = static_cast<UINT>(page);
  bar.nPos = scrollPosition(topRow_, maxTop);
  SetScrollInfo(window(), SB_VERT, &bar, TRUE);

  RECT client;
  GetClientRect(window(), &client);
  const int overflow = std::max(0, totalWidth() - static_cast<int>(client.right));
  scrollX_ = std::min(scrollX_, overflow);
  // The sideways bar goes when the rows fit (the vertical one stays, disabled).
  bar.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
  bar.nMax = totalWidth() - 1;
  bar.nPage = static_cast<UINT>(std::max<LONG>(1, client.right));
  bar.nPos = scrollX_;
  SetScrollInfo(window(), SB_HORZ, &bar, TRUE);
}

void Win32HexView::scrollToRow(std::uint64_t row) {
  topRow_ = row;
  updateScrollBars();
  InvalidateRect(window(), nullptr, FALSE);
}

void Win32HexView::verticalScroll(WORD request) {
  const std::uint64_t maxTop = maxTopRow();
  const auto page = static_cast<std::uint64_t>(visibleRowCount());
  std::uint64_t row = topRow_;
  switch (request) {
    case SB_LINEUP: row = row > 0 ? row - 1 : 0; break;
    case SB_LINEDOWN: row = std::min(row + 1, maxTop); break;
    case SB_PAGEUP: row = row > page ? row - page : 0; break;
    case SB_PAGEDOWN: row = std::min(row + page, maxTop); break;
    case SB_TOP: row = 0; break;
    case SB_BOTTOM: row = maxTop; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO bar{};
      bar.cbSize = sizeof bar;
      bar.fMask = SIF_TRACKPOS;
      GetScrollInfo(window(), SB_VERT, &bar);
      row = topRowAt(bar.nTrackPos, maxTop);
      break;
    }
    default: return;
  }
  scrollToRow(row);
}

void Win32HexView::horizontalScroll(WORD request) {
  RECT client;
  GetClientRect(window(), &client);
  int x = scrollX_;
  switch (request) {
    case SB_LINELEFT: x -= metrics_.charWidth; break;
    case SB_LINERIGHT: x += metrics_.charWidth; break;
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
  scrollX_ = std::clamp(x, 0, std::max(0, totalWidth() - static_cast<int>(client.right)));
  updateScrollBars();
  InvalidateRect(window(), nullptr, FALSE);
}

// A row's bytes cannot be read once another program cut the file short: then
// nothing of the file is shown, and the window is told once.
bool Win32HexView::visibleBytesReadable() {
  const auto rows = static_cast<std::uint64_t>(visibleRowCount()) + 2;
  if (document_->model().rowsReadable(topRow_, rows, static_cast<std::uint64_t>(bytesPerRow_))) return true;
  if (!reportedUnreadable_) {
    reportedUnreadable_ = true;
    PostMessageW(window(), kFileChanged, 0, 0);
  }
  return false;
}

void Win32HexView::paint(HDC target) {
  RECT client;
  GetClientRect(window(), &client);
  const int width = client.right, height = client.bottom;
  HDC dc = CreateCompatibleDC(target);
  HBITMAP buffer = CreateCompatibleBitmap(target, std::max(1, width), std::max(1, height));
  HGDIOBJ oldBitmap = SelectObject(dc, buffer);
  HGDIOBJ oldFont = SelectObject(dc, font_.get());
  fill(dc, client, kWindow);

  const int cw = metrics_.charWidth, rh = metrics_.rowHeight;
  if (!visibleBytesReadable()) {
    RECT box{8, 8, width - 8, height - 8};
    SetTextColor(dc, kWindowText);
    DrawTextW(dc, L"文件已被其他程序改动，无法继续显示。请重新载入。", -1, &box, DT_WORDBREAK);
  } else {
    const hex::ByteModel& model = document_->model();
    const hex::HexCaret& caret = editor_->caret();
    const auto bpr = static_cast<std::uint64_t>(bytesPerRow_);
    const std::uint64_t size = model.size();
    const std::uint64_t rows = editor_->rowCount();
    const std::uint64_t caretRow = caret.offset / bpr;
    const int caretColumn = static_cast<int>(caret.offset % bpr);
    const bool insertMode = editor_->isInsertMode();
    const int rowsOnScreen = (height - rh) / rh + 1;
    std::vector<unsigned char> bytes(bpr);
    std::unique_ptr<bool[]> changed(new bool[bpr]);
    fill(dc, {0, 0, gutterWidth() - scrollX_, height}, kOffsetBackground);

    for (int r = 0; r < rowsOnScreen && topRow_ + static_cast<std::uint64_t>(r) < rows; ++r) {
      const std::uint64_t row = topRow_ + static_cast<std::uint64_t>(r);
      const int top = rh + r * rh;
      const std::uint64_t rowStart = row * bpr;
      const bool caretRowHere = row == caretRow;
      if (caretRowHere) fill(dc, {-scrollX_, top, gutterWidth() - scrollX_, top + rh}, kCurrentOffsetBackground);
      wchar_t offset[40];
      std::swprintf(offset, 40, L"0x%0*llX", digits_, static_cast<unsigned long long>(rowStart));
      text(dc, offsetTextLeft() - scrollX_, top, offset, caretRowHere ? kCurrentOffsetText : kWindowText);
      const std::uint64_t count = rowStart < size ? std::min(bpr, size - rowStart) : 0;
      std::fill(changed.get(), changed.get() + bpr, false);
      if (count) model.read(rowStart, bytes.data(), static_cast<std::size_t>(count), insertMode ? nullptr : changed.get());
      if (insertMode) std::fill(changed.get(), changed.get() + bpr, false);
      for (int c = 0; c < static_cast<int>(count); ++c) {
        const std::uint64_t at = rowStart + static_cast<std::uint64_t>(c);
        COLORREF hexText = (c / 2) % 2 == 0 ? kOddColumn : kEvenColumn, hexBack = kWindow;
        COLORREF charText = kWindowText, charBack = kWindow;
        if (changed[c]) hexText = charText = kChangedText, hexBack = charBack = kChangedBackground;
        if (caret.isSelected(at)) {
          hexText = inverted(hexText), hexBack = inverted(hexBack);
          charText = inverted(charText), charBack = inverted(charBack);
        }
        const int hx = hexCellLeft(c) - scrollX_, cx = charCellLeft(c) - scrollX_;
        if (hexBack != kWindow) fill(dc, {hx, top, hx + 2 * cw, top + rh}, hexBack);
        if (charBack != kWindow) fill(dc, {cx, top, cx + cw, top + rh}, charBack);
        const wchar_t pair[2] = {static_cast<wchar_t>(kHexDigits[bytes[c] >> 4]),
                                 static_cast<wchar_t>(kHexDigits[bytes[c] & 0x0F])};
        text(dc, hx, top, std::wstring(pair, 2), hexText);
        const wchar_t shown = bytes[c] >= 0x20 && bytes[c] < 0x7F ? static_cast<wchar_t>(bytes[c]) : L'.';
        text(dc, cx, top, std::wstring(1, shown), charText);
      }
    }

    // The caret: a bar before the digit or character (insert), or the cell
    // inverted (overwrite; underlined inside a selection); a dotted frame on
    // the same byte in the other pane while the view has the focus.
    if (caretRow >= topRow_ && caretRow < topRow_ + static_cast<std::uint64_t>(rowsOnScreen) && caretRow < rows) {
      const int top = rh + static_cast<int>(caretRow - topRow_) * rh;
      const bool hexPane = caret.pane == hex::Pane::Hex;
      const int left = (hexPane ? hexCellLeft(caretColumn) + caret.nibble * cw : charCellLeft(caretColumn)) - scrollX_;
      if (insertMode) {
        fill(dc, {left, top, left + 2, top + rh}, kWindowText);
      } else if (caret.isSelected(caret.offset) && caret.offset < size) {
        PatBlt(dc, left, top + rh - 2, cw, 2, DSTINVERT);
      } else {
        PatBlt(dc, left, top, cw, rh, DSTINVERT);
      }
      if (GetFocus() == window()) {
        const int otherLeft = (hexPane ? charCellLeft(caretColumn) : hexCellLeft(caretColumn)) - scrollX_;
        RECT frame{otherLeft, top, otherLeft + (hexPane ? cw : 2 * cw), top + rh};
        DrawFocusRect(dc, &frame);
      }
    }

    // The ruler on top: each column's index in the row.
    fill(dc, {0, 0, width, rh}, kOffsetBackground);
    for (int c = 0; c < bytesPerRow_; ++c) {
      const bool current = c == caretColumn;
      const int hx = hexCellLeft(c) - scrollX_, cx = charCellLeft(c) - scrollX_;
      if (current) {
        fill(dc, {hx, 0, hx + 2 * cw, rh}, kCurrentOffsetBackground);
        fill(dc, {cx, 0, cx + cw, rh}, kCurrentOffsetBackground);
      }
      const COLORREF colour = current ? kCurrentOffsetText : kWindowText;
      const wchar_t two[2] = {static_cast<wchar_t>(kHexDigits[(c >> 4) & 0x0F]),
                              static_cast<wchar_t>(kHexDigits[c & 0x0F])};
      text(dc, hx, 0, std::wstring(two, 2), colour);
      text(dc, cx, 0, std::wstring(1, static_cast<wchar_t>(kHexDigits[c & 0x0F])), colour);
    }
  }

  BitBlt(target, 0, 0, width, height, dc, 0, 0, SRCCOPY);
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(buffer);
  DeleteDC(dc);
}

hex::HexCellPosition Win32HexView::cellAt(int x, int y, bool exact) const {
  const int cw = metrics_.charWidth;
  const double contentX = x + scrollX_;
  hex::HexCellPosition position;
  position.rowOnScreen = static_cast<std::int64_t>(std::floor(static_cast<double>(y - metrics_.rowHeight) /
                                                              metrics_.rowHeight));
  const double middle = (hexPaneRight() + charPaneLeft()) / 2.0;
  if (contentX < middle) {
    position.pane = hex::Pane::Hex;
    const int charColumn = static_cast<int>(std::floor((contentX - hexPaneLeft()) / cw));
    const int group = charColumn >= 0 ? charColumn / 5 : -1;
    const int inGroup = charColumn - group * 5;
    int column = group * 2 + (inGroup >= 2 ? 1 : 0);
    int nibble = inGroup % 2;
    position.onCell = charColumn >= 0 && inGroup != 4 && column < bytesPerRow_;
    if (inGroup == 4) nibble = 1;
    column = std::clamp(column, 0, bytesPerRow_ - 1);
    if (charColumn < 0) nibble = 0;
    if (contentX >= hexPaneRight()) nibble = 1;
    position.column = column;
    position.nibble = nibble;
  } else {
    position.pane = hex::Pane::Char;
    const int column = static_cast<int>(std::floor((contentX - charPaneLeft()) / cw));
    position.onCell = contentX >= charPaneLeft() && column < bytesPerRow_;
    position.column = std::clamp(column, 0, bytesPerRow_ - 1);
  }
  position.onCell = position.onCell && y >= metrics_.rowHeight;
  if (exact && !position.onCell) return hex::HexCellPosition{};
  return position;
}

hex::HexMouseEvent Win32HexView::mouseEvent(hex::HexMouseButton button, WPARAM state, LPARAM point) const {
  hex::HexMouseEvent event;
  event.button = button;
  event.leftHeld = (state & MK_LBUTTON) != 0;
  event.mods.shift = (state & MK_SHIFT) != 0;
  event.mods.ctrl = (state & MK_CONTROL) != 0;
  event.mods.alt = GetKeyState(VK_MENU) < 0;
  const int x = GET_X_LPARAM(point), y = GET_Y_LPARAM(point);
  event.exact = cellAt(x, y, true);
  event.nearest = cellAt(x, y, false);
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
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(window(), nullptr, FALSE); return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      const hex::HexKeyEvent event = keyEvent(wParam);
      bool used = false;
      if (event.key != hex::HexKey::Other) context().run([&] { used = keys_->handleKey(event); });
      if (used) return 0;
      break;
    }
    case WM_CHAR: {
      // Ctrl and Alt combinations came as keys; here only what is typed.
      if (wParam < 0x20 || wParam == 0x7F) return 0;
      hex::HexKeyEvent event;
      event.mods = modifiers();
      event.text = utf8(std::wstring(1, static_cast<wchar_t>(wParam)));
      context().run([&] { keys_->handleKey(event); });
      return 0;
    }
    case WM_LBUTTONDOWN:
      SetFocus(window());
      SetCapture(window());
      context().run([&] { mouse_->press(mouseEvent(hex::HexMouseButton::Left, wParam, lParam)); });
      return 0;
    case WM_RBUTTONDOWN:
      SetFocus(window());
      context().run([&] { mouse_->press(mouseEvent(hex::HexMouseButton::Other, wParam, lParam)); });
      return 0;
    case WM_MOUSEMOVE:
      context().run([&] { mouse_->move(mouseEvent(hex::HexMouseButton::None, wParam, lParam)); });
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == window()) ReleaseCapture();
      context().run([&] { mouse_->release(mouseEvent(hex::HexMouseButton::Left, wParam, lParam)); });
      return 0;
    case WM_LBUTTONDBLCLK:
      context().run([&] { mouse_->doubleClick(mouseEvent(hex::HexMouseButton::Left, wParam, lParam)); });
      return 0;
    case WM_MOUSEWHEEL: {
      hex::HexWheelEvent event;
      event.angle = GET_WHEEL_DELTA_WPARAM(wParam);
      event.mods = modifiers();
      context().run([&] { wheel_->wheel(event); });
      return 0;
    }
    case WM_CONTEXTMENU:
      if (popupMenu_) {
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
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
      if (message == kRowsQuery) return static_cast<LRESULT>(wParam == 0 ? topRow_ : maxTopRow());
      break;
  }
  return DefWindowProcW(window(), message, wParam, lParam);
}

HexViewPlace Win32HexView::place() const {
  return HexViewPlace{editor_->caret().offset, editor_->caret().pane == hex::Pane::Char, topRow_};
}

void Win32HexView::setPlace(const HexViewPlace& place) {
  const hex::Pane pane = place.characterPane ? hex::Pane::Char : hex::Pane::Hex;
  editor_->moveCaret(std::min(place.caret, editor_->caretLimit()), pane, 0, false);
  scrollToRow(place.topRow);
}

void Win32HexView::goToOffset(std::uint64_t offset) {
  hex::goToOffset(*editor_, offset);
  InvalidateRect(window(), nullptr, FALSE);
}

HexFindResult Win32HexView::findNext(const std::string& pattern) {
  const hex::SearchOutcome outcome = hex::findNext(*editor_, pattern);
  InvalidateRect(window(), nullptr, FALSE);
  switch (outcome) {
    case hex::SearchOutcome::found: return HexFindResult::found;
    case hex::SearchOutcome::notFound: return HexFindResult::notFound;
    case hex::SearchOutcome::cancelled: break;
  }
  return HexFindResult::cancelled;
}

void Win32HexView::runEditCommand(HexEditCommand command) {
  switch (command) {
    case HexEditCommand::copy: editor_->copy(); break;
    case HexEditCommand::paste: editor_->paste(); break;
    case HexEditCommand::selectAll: editor_->selectAll(); break;
  }
  InvalidateRect(window(), nullptr, FALSE);
}

}  // namespace qh::ui::win32
