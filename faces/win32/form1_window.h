#pragma once
// The Win32 face of the main window: the native controls at their designed
// places and looks, the menus, and the window's events routed to them; the
// window's behaviour, TForm1, is given the neutral controls standing for them.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "faces/win32/face_context.h"
#include "faces/win32/form_builder.h"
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
  HWND window() const { return frame_->window(); }
  // A control's window by its designer name (Edit1 ... Edit7, InfoSaveBtn...), for tests.
  HWND controlWindow(const char* name) const;
  // A context menu by its designer name (PopupMenu1, PopupMenu2), for tests.
  HMENU popupMenu(const std::string& name) { return builder_.popupMenu(name); }
  // The window's shortcut keys, from the message loop (TopWindow::translateKey).
  bool translateKey(const MSG& message) { return frame_->translateKey(message); }

 protected:
  const Form1Controls& controls() const { return controls_; }
  Win32Desktop& desktop() { return desktop_; }

 private:
  FaceContext context_;
  Win32Desktop desktop_;
  Win32FormBuilder builder_;
  std::unique_ptr<TopWindow> frame_;
  Form1Controls controls_;
};

class Form1Window : public Form1Controls32, public TForm1 {
 public:
  // `dialogs` shows every box of the window and must outlive it.
  explicit Form1Window(Win32Dialogs& dialogs);
  void show() { ShowWindow(window(), SW_SHOW); }
};

}  // namespace qh::ui::win32
