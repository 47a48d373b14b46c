#include "faces/win32/folder_window.h"

#include <commctrl.h>

#include <algorithm>

#include "window/folder_design.h"

namespace qh::ui::win32 {
namespace {

constexpr int kIconResource = 1;
constexpr UINT_PTR kSubclassId = 1;

// How a control follows one side of the window that grew by `grown`: a control
// wholly past the middle moves with the far edge, one across the middle
// stretches, one before it stays.
void follow(int designedStart, int designedLength, int designedSide, int grown, int& start, int& length) {
  const int middle = designedSide / 2;
  start = designedStart;
  length = designedLength;
  if (designedStart >= middle) {
    start += grown;
  } else if (designedStart + designedLength > middle) {
    length += grown;
  }
}

// The narrowest client area (designed pixels) in which the controls that move
// with the right edge still clear those that stay at the left.
int narrowestWidth(const FormDesign& design) {
  constexpr int kGap = 8;
  const int middle = design.clientWidth / 2;
  int movingLeft = design.clientWidth, stayingRight = 0;
  for (const ControlDesign& control : design.controls) {
    const int right = control.place.x + control.place.width;
    if (control.place.x >= middle) {
      movingLeft = std::min(movingLeft, control.place.x);
    } else if (right <= middle) {
      stayingRight = std::max(stayingRight, right);
    }
  }
  return design.clientWidth - std::max(0, movingLeft - stayingRight - kGap);
}

}  // namespace

FolderWindow32::FolderWindow32(HWND mainWindow, Dialogs& dialogs)
    : mainWindow_(mainWindow), context_(dialogs), builder_(folderDesign(), context_) {
  TopWindowLook look =
      builder_.look(L"QuillhavenFolder", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN);
  look.icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconResource));
  look.hideOnClose = true;
  frame_ = std::make_unique<TopWindow>(look, context_);
  builder_.buildControls(*frame_);
  controls_ = folderControlsFrom(builder_.built(), *frame_);
  SetWindowSubclass(frame_->window(), &FolderWindow32::frameProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

FolderWindow32::~FolderWindow32() {
  // An edit still open goes with the window: the form may be gone already.
  controls_.PackageTable->endEdit(false);
  if (IsWindow(frame_->window())) RemoveWindowSubclass(frame_->window(), &FolderWindow32::frameProc, kSubclassId);
}

void FolderWindow32::show() {
  HWND frame = frame_->window();
  if (!placed_) {
    centreOver(frame, mainWindow_);
    placed_ = true;
  }
  ShowWindow(frame, IsIconic(frame) ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow(frame);
  BringWindowToTop(frame);
}

bool FolderWindow32::isShown() const { return IsWindowVisible(frame_->window()) != FALSE; }

void FolderWindow32::layOut() {
  const FormDesign& design = folderDesign();
  RECT client;
  GetClientRect(frame_->window(), &client);
  const int wider = client.right - scaled(design.clientWidth);
  const int taller = client.bottom - scaled(design.clientHeight);
  HDWP moves = BeginDeferWindowPos(static_cast<int>(design.controls.size()));
  for (const ControlDesign& control : design.controls) {
    HWND child = builder_.window(control.name);
    if (!child || !moves) continue;
    int x, width, y, height;
    follow(scaled(control.place.x), scaled(control.place.width), scaled(design.clientWidth), wider, x, width);
    follow(scaled(control.place.y), scaled(control.place.height), scaled(design.clientHeight), taller, y, height);
    if (control.kind == ControlKind::label && !control.fixedSize) {
      // A label fitted to its text keeps its size; only its place follows.
      RECT now;
      GetWindowRect(child, &now);
      width = now.right - now.left;
      height = now.bottom - now.top;
    }
    moves = DeferWindowPos(moves, child, nullptr, x, y, std::max(width, 0), std::max(height, 0),
                           SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (moves) EndDeferWindowPos(moves);
  // What the controls left behind at their old places is the window's to paint again.
  RedrawWindow(frame_->window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

LRESULT CALLBACK FolderWindow32::frameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                           DWORD_PTR self) {
  auto* folder = reinterpret_cast<FolderWindow32*>(self);
  switch (message) {
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED) folder->layOut();
      break;
    case WM_GETMINMAXINFO: {
      // Narrower only while the commands clear the filter; lower while the table keeps some rows.
      const FormDesign& design = folderDesign();
      RECT frame{0, 0, scaled(narrowestWidth(design)), scaled(design.clientHeight * 2 / 3)};
      AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE, 0);
      auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
      limits->ptMinTrackSize = {frame.right - frame.left, frame.bottom - frame.top};
      return 0;
    }
    case WM_CLOSE:
      // A cell being edited counts before the form is asked about unsaved edits.
      folder->context_.run([&] { folder->controls_.PackageTable->endEdit(true); });
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(window, &FolderWindow32::frameProc, kSubclassId);
      break;
    default:
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace qh::ui::win32
