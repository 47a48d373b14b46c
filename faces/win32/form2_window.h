#pragma once
// The Win32 face of the About window: a fixed window with the program's
// picture and texts at their places, shown modally, carrying TForm2.

#include <windows.h>

#include <memory>
#include <vector>

#include "about/form2.h"
#include "faces/win32/face_context.h"
#include "faces/win32/form_builder.h"
#include "faces/win32/top_window.h"
#include "faces/win32/win32_controls.h"
#include "faces/win32/win32_desktop.h"

namespace qh::ui::win32 {

class Form2Controls32 {
 protected:
  Form2Controls32(HWND owner, Dialogs& dialogs);

 public:
  HWND window() const { return frame_->window(); }
  // A control's window by its designer name, for tests.
  HWND controlWindow(const char* name) const { return builder_.window(name); }

 protected:
  const Form2Controls& controls() const { return controls_; }
  Win32Desktop& desktop() { return desktop_; }

 private:
  FaceContext context_;
  Win32Desktop desktop_;
  Win32FormBuilder builder_;
  std::unique_ptr<TopWindow> frame_;
  Form2Controls controls_;
};

class Form2Window : public Form2Controls32, public TForm2 {
 public:
  Form2Window(HWND owner, Dialogs& dialogs);
};

}  // namespace qh::ui::win32
