/*
 * Shows a cancellable progress box from inside the working code, on the thread that runs it. Each
 * advance call asks the pace whether the box is due and whether messages are due, then moves the
 * bar and pumps the queue. The window procedure only records a cancel in a flag, which advance
 * hands back as false, so the work itself has to stop. Destroying the progress object removes the
 * box and gives the owner its input back.
 */
#include "faces/win32/win32_progress.h"

#include <commctrl.h>

#include "faces/win32/face_context.h"
#include "faces/win32/win32_text.h"
#include "ui/progress_pace.h"

namespace qh::ui::win32 {
namespace {

constexpr int kCancelId = IDCANCEL;
const wchar_t kClassName[] = L"QuillhavenProgress";

class Win32Progress : public Progress {
 public:
  Win32Progress(std::wstring label, HWND owner, ULONGLONG showAfterMs)
      : label_(std::move(label)), owner_(owner), pace_(GetTickCount64(), showAfterMs) {}
  ~Win32Progress() override {
    if (!box_) return;
    // The owner is enabled before the box goes: Windows cannot activate a disabled window, so the
    // reverse order would let another window come forward.
    if (owner_) EnableWindow(owner_, TRUE);
    // Messages sent during DestroyWindow then find no object and take the default path.
    SetWindowLongPtrW(box_, GWLP_USERDATA, 0);
    DestroyWindow(box_);
    if (owner_) SetActiveWindow(owner_);
  }
  Win32Progress(const Win32Progress&) = delete;
  Win32Progress& operator=(const Win32Progress&) = delete;

  bool advance(std::uint64_t done, std::uint64_t total) override {
    const ULONGLONG now = GetTickCount64();
    if (!box_ && pace_.boxDue(now)) show();
    if (pace_.messagesDue(now)) {
      if (bar_) SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(ProgressPace::step(done, total)), 0);
      pumpMessages();
    }
    return !cancelled_;
  }

 private:
  static LRESULT CALLBACK boxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Win32Progress*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Returning 0 for WM_CLOSE keeps DefWindowProc from destroying the box, so box_ stays valid
    // until the destructor.
    if (self && ((message == WM_COMMAND && LOWORD(wParam) == kCancelId) || message == WM_CLOSE)) {
      self->cancelled_ = true;
      return 0;
    }
    if (message == WM_CTLCOLORSTATIC) return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    return DefWindowProcW(window, message, wParam, lParam);
  }

  void show() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (!GetClassInfoExW(GetModuleHandleW(nullptr), kClassName, &windowClass)) {
      windowClass.lpfnWndProc = &Win32Progress::boxProc;
      windowClass.hInstance = GetModuleHandleW(nullptr);
      windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
      windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
      windowClass.lpszClassName = kClassName;
      RegisterClassExW(&windowClass);
    }
    // 320 by 100 is the client area; AdjustWindowRectEx adds caption and borders around it.
    RECT frame{0, 0, scaled(320), scaled(100)};
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_DLGMODALFRAME);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    RECT over{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (owner_) GetWindowRect(owner_, &over);
    // Centred over the owner: from left 100 to right 900 with a width of 330, the box starts at
    // 100 + (800 - 330) / 2 = 335.
    box_ = CreateWindowExW(WS_EX_DLGMODALFRAME, kClassName, L"Quillhaven", style,
                           over.left + (over.right - over.left - width) / 2,
                           over.top + (over.bottom - over.top - height) / 2, width, height, owner_, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
    // Without a box the work runs on, and the owner has not been disabled yet.
    if (!box_) return;
    SetWindowLongPtrW(box_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    font_ = makeFont(L"MS Sans Serif", 11);
    createChild(box_, L"STATIC", label_, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, {12, 10, 296, 16}, font_.get());
    bar_ = createChild(box_, PROGRESS_CLASSW, L"", WS_VISIBLE, {12, 32, 296, 18}, nullptr);
    SendMessageW(bar_, PBM_SETRANGE32, 0, kProgressSteps);
    HWND cancel = createChild(box_, L"BUTTON", wide("取消"), WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                              {232, 64, 76, 25}, font_.get());
    // With this id a click arrives as the WM_COMMAND that boxProc takes for a cancel.
    SetWindowLongPtrW(cancel, GWLP_ID, kCancelId);
    // The window under the box takes no input while the work runs.
    if (owner_) EnableWindow(owner_, FALSE);
    ShowWindow(box_, SW_SHOW);
    SetFocus(cancel);
  }

  // Before the box shows, only painting and timers: no click may reach content being worked on.
  void pumpMessages() {
    MSG message;
    if (!box_) {
      while (PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageW(&message);
      while (PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) DispatchMessageW(&message);
      return;
    }
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        // PeekMessageW has taken WM_QUIT off the queue, so it is posted again for the outer
        // message loop; without the break this loop would keep fetching it.
        PostQuitMessage(static_cast<int>(message.wParam));
        break;
      }
      // Handles Tab and Enter, and turns Escape into an IDCANCEL command.
      if (IsDialogMessageW(box_, &message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

  std::wstring label_;
  HWND owner_;
  ProgressPace pace_;
  HWND box_ = nullptr;
  HWND bar_ = nullptr;
  Font font_;
  bool cancelled_ = false;
};

}  // namespace

std::unique_ptr<Progress> Win32ProgressUi::begin(const std::string& label) {
  return std::make_unique<Win32Progress>(wide(label), owner_, showAfterMs_);
}

}  // namespace qh::ui::win32
