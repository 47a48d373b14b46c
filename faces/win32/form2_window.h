#pragma once
// The Win32 face of the About window: a fixed window with the program's
// picture and texts at their places, shown modally, carrying TForm2.

#include <windows.h>

#include <memory>
#include <vector>

#include "about/form2.h"
#include "faces/win32/face_context.h"
#include "faces/win32/top_window.h"
#include "faces/win32/win32_controls.h"
#include "faces/win32/win32_desktop.h"

namespace qh::ui::win32 {

class Form2Controls32 {
 protected:
  Form2Controls32(HWND owner, Dialogs& dialogs);

 public:
  ~Form2Controls32();
  HWND window() const { return frame_->window(); }

 protected:
  const Form2Controls& controls() const { return controls_; }
  Win32Desktop& desktop() { return desktop_; }

 private:
  Win32Label* label(const char* caption, Place place, COLORREF colour, bool toText = true);

  FaceContext context_;
  Win32Desktop desktop_;
  Font font_;
  HICON picture_ = nullptr;
  std::unique_ptr<TopWindow> frame_;
  std::vector<std::unique_ptr<Win32Label>> labels_;
  Form2Controls controls_;
};

class Form2Window : public Form2Controls32, public TForm2 {
 public:
  Form2Window(HWND owner, Dialogs& dialogs);
};

}  // namespace qh::ui::win32
