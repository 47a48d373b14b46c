#pragma once
// The Win32 face of the folder window (window/folder_controls.h): a modeless,
// resizable top window built from folderDesign(), beside the main window and
// apart from it (its own button in the task bar); the table grows with the
// window, the commands keep to its right edge, the other files and the status
// line to its bottom. Closing it asks the form, then hides it.

#include <windows.h>

#include <memory>

#include "faces/win32/face_context.h"
#include "faces/win32/form_builder.h"
#include "faces/win32/top_window.h"
#include "ui/dialogs.h"
#include "window/folder_controls.h"

namespace qh::ui::win32 {

class FolderWindow32 : public FolderWindow {
 public:
  // `mainWindow`: the window it first stands over (none: the screen's middle).
  FolderWindow32(HWND mainWindow, Dialogs& dialogs);
  ~FolderWindow32() override;
  FolderWindow32(const FolderWindow32&) = delete;
  FolderWindow32& operator=(const FolderWindow32&) = delete;

  const FolderControls& controls() const override { return controls_; }
  void show() override;
  bool isShown() const override;

  HWND window() const { return frame_->window(); }
  // A control's window by its designer name, for tests.
  HWND controlWindow(const char* name) const { return builder_.window(name); }

 private:
  static LRESULT CALLBACK frameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                    DWORD_PTR self);
  // Every control at its designed place, moved or stretched by what the client
  // area gained on its designed size.
  void layOut();

  HWND mainWindow_;
  FaceContext context_;
  Win32FormBuilder builder_;
  std::unique_ptr<TopWindow> frame_;
  FolderControls controls_;
  bool placed_ = false;  // centred over the main window at the first show
};

}  // namespace qh::ui::win32
