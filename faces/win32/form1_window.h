#pragma once
// The Win32 face of the main window: the native controls at their designed
// places and looks, the menus, and the window's events routed to them; the
// window's behaviour, TForm1, is given the neutral controls standing for them.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "faces/win32/face_context.h"
#include "faces/win32/gbk_edit_box.h"
#include "faces/win32/top_window.h"
#include "faces/win32/win32_controls.h"
#include "faces/win32/win32_desktop.h"
#include "faces/win32/win32_dialogs.h"
#include "faces/win32/win32_hex_view.h"
#include "window/form1.h"

namespace qh::ui::win32 {

// The native controls of the main window, built before the form that is given them.
class Form1Controls32 {
 protected:
  explicit Form1Controls32(Win32Dialogs& dialogs);

 public:
  ~Form1Controls32();
  HWND window() const { return frame_->window(); }
  // A control's window by its designer name (Edit1 ... Edit7, InfoSaveBtn...), for tests.
  HWND controlWindow(const char* name) const;
  // The window's shortcut keys, from the message loop (TopWindow::translateKey).
  bool translateKey(const MSG& message) { return frame_->translateKey(message); }

 protected:
  const Form1Controls& controls() const { return controls_; }
  Win32Desktop& desktop() { return desktop_; }

 private:
  void buildControls();
  void buildMenus();
  Win32Label* label(const char* name, const char* caption, Place place, COLORREF colour, HFONT font,
                    LabelSizing sizing = LabelSizing::toText);
  GbkEditBox* edit(const char* name, Place place, bool multiLine = false);
  Win32Button* button(const char* name, const char* caption, Place place);
  Win32MenuItem* item(HMENU menu, const std::string& caption);

  FaceContext context_;
  Win32Desktop desktop_;
  Font uiFont_, fileLabelFont_, noticeFont_, checkFont_;
  std::unique_ptr<TopWindow> frame_;
  HMENU windowMenu_ = nullptr;  // PopupMenu2
  HMENU hexMenu_ = nullptr;     // PopupMenu1
  UINT nextCommand_ = 1000;
  std::vector<std::pair<const char*, HWND>> names_;
  std::vector<std::unique_ptr<ChildControl>> children_;
  std::vector<std::unique_ptr<Win32MenuItem>> items_;
  std::unique_ptr<Win32StatusBar> statusBar_;
  std::unique_ptr<Win32Timer> timer_;
  Form1Controls controls_;
};

class Form1Window : public Form1Controls32, public TForm1 {
 public:
  // `dialogs` shows every box of the window and must outlive it.
  explicit Form1Window(Win32Dialogs& dialogs);
  void show() { ShowWindow(window(), SW_SHOW); }
};

}  // namespace qh::ui::win32
