#pragma once
// The hex view of the Win32 face: a window class of our own over the view's
// toolkit-free behaviour (ui/hex/hex_view_behaviour.h: the document, the
// editing rules, the geometry, the 64-bit scroll rows, load and save, what the
// screen shows). Here only what is Win32: the "Courier New" font and its
// measure, the scroll bars, painting the screen with GDI into a back buffer,
// keys, mouse and wheel turned into the neutral events of hex_input.h, the
// clipboard and the progress box.

#include <windows.h>

#include <memory>
#include <string>

#include "ui/hex/hex_input.h"
#include "ui/hex/hex_view_adapter.h"
#include "ui/hex/hex_view_behaviour.h"
#include "faces/win32/win32_controls.h"
#include "faces/win32/win32_progress.h"

namespace qh::ui::win32 {

class Win32HexView : public Win32Control<hex::HexViewAdapter> {
 public:
  Win32HexView(HWND parent, Place place, FaceContext& context);
  ~Win32HexView() override;

  // The menu a right click opens (its commands go to the main window).
  void setPopupMenu(HMENU menu, HWND commandWindow) {
    popupMenu_ = menu;
    commandWindow_ = commandWindow;
  }
  std::uint64_t topRow() const { return behaviour_->topRow(); }

 protected:
  hex::HexViewBehaviour& behaviour() override { return *behaviour_; }
  const hex::HexViewBehaviour& behaviour() const override { return *behaviour_; }

 private:
  class Face;

  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

  void updateScrollBars();
  void paint(HDC target);
  void verticalScroll(WORD request);
  void horizontalScroll(WORD request);
  hex::HexMouseEvent mouseEvent(hex::HexMouseButton button, WPARAM state, LPARAM point) const;

  Font font_;
  int scrollX_ = 0;
  HMENU popupMenu_ = nullptr;
  HWND commandWindow_ = nullptr;
  Win32ProgressUi progressUi_;
  std::unique_ptr<Face> face_;
  std::unique_ptr<hex::HexViewBehaviour> behaviour_;
};

}  // namespace qh::ui::win32
