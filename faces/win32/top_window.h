#pragma once
// A top-level window of the Win32 face as the neutral form sees it
// (ui/form_window.h): caption, outer width, closing, dropped files,
// the end of the session; and, for the face, the routing of its children's
// notifications, its menu commands and its timers to the controls standing
// for them. A window shown modally (the About window) runs its own loop.

#include <windows.h>
#include <shellapi.h>

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "ui/form_window.h"
#include "faces/win32/face_context.h"
#include "faces/win32/win32_controls.h"

namespace qh::ui::win32 {

struct TopWindowLook {
  std::wstring className;
  std::wstring caption;
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  int x = CW_USEDEFAULT, y = CW_USEDEFAULT;  // designed pixels
  int clientWidth = 0, clientHeight = 0;     // designed pixels, the menu bar not counted
  COLORREF background = RGB(240, 240, 240);
  HMENU menu = nullptr;  // the window owns it once created
  HICON icon = nullptr;
  HWND owner = nullptr;
  // A modeless window kept for later: closing it hides it instead of destroying it.
  bool hideOnClose = false;
};

class TopWindow : public FormWindow, public ModalWindow {
 public:
  TopWindow(const TopWindowLook& look, FaceContext& context);
  ~TopWindow() override;
  TopWindow(const TopWindow&) = delete;
  TopWindow& operator=(const TopWindow&) = delete;

  HWND window() const { return window_; }
  HBRUSH background() const { return background_.get(); }

  // FormWindow
  void setCaption(const std::string& utf8Text) override;
  void setOuterWidth(int width) override;
  int outerWidth() const override;
  void close() override { SendMessageW(window_, WM_CLOSE, 0, 0); }
  void repaint() override;
  void setAcceptDrops(bool accept) override { DragAcceptFiles(window_, accept ? TRUE : FALSE); }

  // ModalWindow: shown, its owner disabled, until it is closed (then hidden).
  void showModal() override;

  // What the window routes to the controls.
  void addMenuItem(Win32MenuItem& item) { menuItems_[item.id()] = &item; }
  void addTimer(Win32Timer& timer) { timers_[timer.id()] = &timer; }
  void setStatusBar(Win32StatusBar* bar) { statusBar_ = bar; }
  // The menu a right click on the window (not on a box) opens.
  void setContextMenu(HMENU menu) { contextMenu_ = menu; }
  // Shows `menu` at a screen point; its commands come back through the window.
  void popupMenu(HMENU menu, POINT screen);
  // A key pressed in this window or one of its children: Ctrl with a letter, or
  // a function key, goes to onKeyStroke; true when the window used it (then the
  // message goes no further).
  bool translateKey(const MSG& message);
  // The window of ours that `window` is, or stands in; nullptr for another.
  static TopWindow* of(HWND window);
  // The message loop's steps for whichever window of ours the message is for:
  // its shortcut keys (translateKey), then the dialog keys (Tab, Enter, Escape).
  static bool translateKeyOfAny(const MSG& message);
  static bool dialogMessageOfAny(MSG& message);
  // Queues `task` from any thread; the window's thread runs the queue, in order,
  // when the message posted for it comes up (also inside modal loops).
  void postTask(std::function<void()> task);

 private:
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void takeDrop(HDROP drop);
  void runTasks();

  FaceContext& context_;
  Brush background_;
  HWND window_ = nullptr;
  HWND owner_ = nullptr;
  std::map<UINT, Win32MenuItem*> menuItems_;
  std::map<UINT_PTR, Win32Timer*> timers_;
  Win32StatusBar* statusBar_ = nullptr;
  HMENU contextMenu_ = nullptr;
  std::vector<std::string> droppedNames_;
  bool modal_ = false;
  bool hideOnClose_ = false;
  std::mutex tasksMutex_;
  std::deque<std::function<void()>> tasks_;
};

}  // namespace qh::ui::win32
