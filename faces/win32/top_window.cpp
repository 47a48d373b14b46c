/*
 * Wraps a top-level window: it creates it, routes its messages to the controls, menu items and
 * timers registered with it, and runs a loop of its own when shown modally. The object is reached
 * from the HWND in two ways, through the user data for its window procedure and through a window
 * property for the static helpers of the message loop. Dropped names and queued tasks wait in
 * members until a posted message has the window's thread take them. Calls into the form mostly go
 * through context_.run(), and the code here reads their results directly after it.
 */
#include "faces/win32/top_window.h"

#include <windowsx.h>

#include <stdexcept>

#include "faces/win32/win32_text.h"

namespace qh::ui::win32 {
namespace {

// Posted once a drop has ended, so that the names reach the form outside the drag.
constexpr UINT kDeliverDrop = WM_APP + 1;
// Posted for each queued task: the window's thread runs the queue.
constexpr UINT kRunTasks = WM_APP + 2;
// Marks a window of ours, whatever window procedure a subclass puts in front.
const wchar_t kTopWindowProperty[] = L"Quillhaven.TopWindow";

void registerClass(const std::wstring& name, HICON icon) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  // The first window of a class name decides its icon; a later look with the same name keeps that
  // one.
  if (GetClassInfoExW(GetModuleHandleW(nullptr), name.c_str(), &windowClass)) return;
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = DefWindowProcW;  // replaced per window once it is created
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hIcon = icon;
  windowClass.hIconSm = icon;
  windowClass.lpszClassName = name.c_str();
  RegisterClassExW(&windowClass);
}

}  // namespace

TopWindow::TopWindow(const TopWindowLook& look, FaceContext& context)
    : context_(context),
      background_(CreateSolidBrush(look.background)),
      owner_(look.owner),
      hideOnClose_(look.hideOnClose) {
  registerClass(look.className, look.icon);
  RECT frame{0, 0, scaled(look.clientWidth), scaled(look.clientHeight)};
  // Turns the client size into the outer size, with one line of menu bar added if there is a menu.
  AdjustWindowRectEx(&frame, look.style, look.menu != nullptr, 0);
  // CW_USEDEFAULT is a marker and not a coordinate; scaled, it would lose its meaning.
  const int x = look.x == CW_USEDEFAULT ? CW_USEDEFAULT : scaled(look.x);
  const int y = look.y == CW_USEDEFAULT ? CW_USEDEFAULT : scaled(look.y);
  window_ = CreateWindowExW(0, look.className.c_str(), look.caption.c_str(), look.style, x, y,
                            frame.right - frame.left, frame.bottom - frame.top, look.owner, look.menu,
                            GetModuleHandleW(nullptr), nullptr);
  if (!window_) throw std::runtime_error("The window could not be created");
  // The pointer is stored before the procedure is exchanged, so windowProc() finds its object from
  // the first message on. What CreateWindowExW sends has gone to DefWindowProcW by then and does
  // not reach handle().
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetPropW(window_, kTopWindowProperty, this);
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TopWindow::windowProc));
}

TopWindow::~TopWindow() {
  // The window may be gone already, destroyed by WM_CLOSE or along with its owner.
  if (IsWindow(window_)) {
    RemovePropW(window_, kTopWindowProperty);
    // With the default procedure back in place, WM_DESTROY does not reach handle(), so destroying
    // the object posts no quit message and calls nothing on a half-destroyed object.
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcW));
    DestroyWindow(window_);
  }
}

void TopWindow::setCaption(const std::string& utf8Text) { SetWindowTextW(window_, wide(utf8Text).c_str()); }

void TopWindow::setOuterWidth(int width) {
  RECT r;
  GetWindowRect(window_, &r);
  SetWindowPos(window_, nullptr, 0, 0, scaled(width), r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int TopWindow::outerWidth() const {
  RECT r;
  GetWindowRect(window_, &r);
  // The reverse of setOuterWidth(): where scaled(96) is 144, an outer width of 600 pixels is
  // reported as 400.
  return MulDiv(r.right - r.left, 96, scaled(96));
}

void TopWindow::repaint() {
  // RDW_UPDATENOW paints before the call returns, not when the queue next runs empty.
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void TopWindow::showModal() {
  if (owner_) EnableWindow(owner_, FALSE);
  ShowWindow(window_, SW_SHOW);
  // While this is set, WM_CLOSE ends the loop below and does not destroy the window.
  modal_ = true;
  MSG message;
  while (modal_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Escape closes the window, as it closes a dialog (the close box's way,
    // so onCloseQuery still decides).
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE &&
        (message.hwnd == window_ || IsChild(window_, message.hwnd))) {
      SendMessageW(window_, WM_CLOSE, 0, 0);
      continue;
    }
    if (IsDialogMessageW(window_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // modal_ still being set means that the loop ended without a close. A WM_QUIT taken here is
  // posted again, since the outer loop would otherwise never see it and the program would go on.
  if (modal_ && message.message == WM_QUIT) PostQuitMessage(static_cast<int>(message.wParam));
  modal_ = false;
  // The owner is enabled and activated before this window is hidden, so that the activation does
  // not pass to another program.
  if (owner_) {
    EnableWindow(owner_, TRUE);
    SetActiveWindow(owner_);
  }
  ShowWindow(window_, SW_HIDE);
}

void TopWindow::popupMenu(HMENU menu, POINT screen) {
  if (screen.x == -1 && screen.y == -1) GetCursorPos(&screen);  // opened from the keyboard
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, window_, nullptr);
}

LRESULT CALLBACK TopWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<TopWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return self ? self->handle(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT TopWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      // A control's notification carries its handle in lParam; a menu command has 0 there and its
      // id in the low word. Ids without an item are dropped.
      if (lParam != 0) {
        if (ChildControl* control = attachedControl(reinterpret_cast<HWND>(lParam))) {
          context_.run([&] { control->command(HIWORD(wParam)); });
        }
        return 0;
      }
      const auto item = menuItems_.find(LOWORD(wParam));
      if (item != menuItems_.end()) context_.run([&] { item->second->click(); });
      return 0;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (ChildControl* control = attachedControl(header->hwndFrom)) {
        LRESULT result = 0;
        bool handled = false;
        context_.run([&] { handled = control->notify(*header, result); });
        // Only a notification the control has handled returns its result; the others go on to
        // DefWindowProcW.
        if (handled) return result;
      }
      break;
    }
    case WM_TIMER: {
      const auto timer = timers_.find(wParam);
      if (timer != timers_.end()) timer->second->tick();
      return 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      if (ChildControl* control = attachedControl(reinterpret_cast<HWND>(lParam))) {
        // A control that gives no brush gets the system's colours.
        if (HBRUSH brush = control->colours(reinterpret_cast<HDC>(wParam))) return reinterpret_cast<LRESULT>(brush);
      }
      break;
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(window_, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, background_.get());
      // Nonzero tells Windows that the background is done.
      return 1;
    }
    case WM_SIZE:
      if (statusBar_) statusBar_->parentResized();
      break;
    case WM_CONTEXTMENU:
      if (contextMenu_) {
        popupMenu(contextMenu_, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
      }
      break;
    case WM_DROPFILES:
      takeDrop(reinterpret_cast<HDROP>(wParam));
      return 0;
    case kDeliverDrop: {
      std::vector<std::string> names;
      // Emptied before the form is called, so a drop arriving while onDropFiles runs collects in a
      // fresh list. Two drops before the first message are delivered together, and the second
      // message finds nothing.
      names.swap(droppedNames_);
      if (onDropFiles && !names.empty()) context_.run([&] { onDropFiles(names); });
      return 0;
    }
    case kRunTasks:
      runTasks();
      return 0;
    case WM_CLOSE: {
      bool mayClose = true;
      // The form is asked first, whichever way the window closes. After its consent a modal window
      // ends its loop, a kept one hides, and the rest are destroyed.
      if (onCloseQuery) context_.run([&] { mayClose = onCloseQuery(); });
      if (!mayClose) return 0;
      if (modal_) {
        modal_ = false;  // the loop of showModal() ends and hides the window
        return 0;
      }
      if (hideOnClose_) {
        ShowWindow(window_, SW_HIDE);
        return 0;
      }
      DestroyWindow(window_);
      return 0;
    }
    case WM_DESTROY:
      // A window without an owner ends the program's loop when it goes; an owned one does not.
      if (!owner_) PostQuitMessage(0);
      break;
    case WM_QUERYENDSESSION: {
      bool mayEnd = true;
      if (onSessionEnd) context_.run([&] { mayEnd = onSessionEnd(true); });
      return mayEnd ? TRUE : FALSE;
    }
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

// The names are taken now and handed to the form once the drop has ended.
void TopWindow::takeDrop(HDROP drop) {
  // The index 0xFFFFFFFF asks for the number of files.
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    // The length leaves out the terminating null, which the call writes too: a name of 8
    // characters gets a buffer of 9 and is cut back to 8.
    std::wstring name(length + 1, L'\0');
    DragQueryFileW(drop, i, name.data(), length + 1);
    name.resize(length);
    if (!name.empty()) droppedNames_.push_back(utf8(name));
  }
  // Frees the drop's memory, so the names have to be copied before this.
  DragFinish(drop);
  PostMessageW(window_, kDeliverDrop, 0, 0);
}

}  // namespace qh::ui::win32

namespace qh::ui::win32 {

bool TopWindow::translateKey(const MSG& message) {
  // With Alt held, or for F10, a key press comes as WM_SYSKEYDOWN.
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
  if (!onKeyStroke || (message.hwnd != window_ && GetAncestor(message.hwnd, GA_ROOT) != window_)) return false;
  KeyStroke stroke;
  stroke.ctrl = GetKeyState(VK_CONTROL) < 0;
  stroke.shift = GetKeyState(VK_SHIFT) < 0;
  stroke.alt = GetKeyState(VK_MENU) < 0;
  // The key codes of the letters are their capitals in ASCII, whether or not Shift is held.
  if (message.wParam >= 'A' && message.wParam <= 'Z' && stroke.ctrl) {
    stroke.letter = static_cast<char>(message.wParam);
  } else if (message.wParam >= VK_F1 && message.wParam <= VK_F12) {
    // The F key codes follow one another: F5 lies 4 after VK_F1 and gives 5.
    stroke.functionKey = static_cast<int>(message.wParam - VK_F1) + 1;
  } else {
    return false;
  }
  bool used = false;
  context_.run([&] { used = onKeyStroke(stroke); });
  return used;
}

TopWindow* TopWindow::of(HWND window) {
  // GA_ROOT climbs through parents and not owners, so an owned window counts as its own root. A
  // root without the property, such as the text question box, gives nullptr.
  HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
  return root ? static_cast<TopWindow*>(GetPropW(root, kTopWindowProperty)) : nullptr;
}

bool TopWindow::translateKeyOfAny(const MSG& message) {
  TopWindow* target = of(message.hwnd);
  return target && target->translateKey(message);
}

bool TopWindow::dialogMessageOfAny(MSG& message) {
  TopWindow* target = of(message.hwnd);
  // Asked of the root window and not of the control with the focus, since Tab moves among the
  // root's children.
  return target && IsDialogMessageW(target->window_, &message);
}

void TopWindow::postTask(std::function<void()> task) {
  {
    // The lock covers the queue alone and is released before the message is posted.
    const std::lock_guard<std::mutex> lock(tasksMutex_);
    tasks_.push_back(std::move(task));
  }
  // A message for each task: one that finds the queue already run does nothing, and
  // a modal loop opened by a running task still runs those queued after it.
  PostMessageW(window_, kRunTasks, 0, 0);
}

// Tasks are taken one at a time, so a task that queues another (or opens a
// modal loop that runs the queue) keeps the order.
void TopWindow::runTasks() {
  for (;;) {
    std::function<void()> task;
    {
      // Released before the task runs: the mutex is not recursive, and a task may call postTask()
      // or open a loop that comes back here.
      const std::lock_guard<std::mutex> lock(tasksMutex_);
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    context_.run(task);
  }
}

}  // namespace qh::ui::win32
