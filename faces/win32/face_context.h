#pragma once
// What every control of the Win32 face shares: where an error raised by an
// event handler goes (the error box; never up through the window system, which
// cannot carry C++ exceptions), the GDI fonts, and the child-control lookup
// a parent window routes its notifications by.

#include <windows.h>

#include <exception>
#include <string>
#include <utility>

namespace qh::ui {
class Dialogs;
}

namespace qh::ui::win32 {

// A GDI object, deleted with its owner.
template <class Handle>
class GdiObject {
 public:
  explicit GdiObject(Handle handle = nullptr) : handle_(handle) {}
  ~GdiObject() {
    if (handle_) DeleteObject(handle_);
  }
  GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  GdiObject& operator=(GdiObject&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  Handle get() const { return handle_; }

 private:
  Handle handle_;
};
using Font = GdiObject<HFONT>;
using Brush = GdiObject<HBRUSH>;

// A font of `pixels` height (character height, as the designer gives point
// sizes at 96 dots per inch), scaled to the screen.
Font makeFont(const wchar_t* family, int pixels, bool bold = false, bool underline = false);

// Designed pixels (at 96 dots per inch) on this screen.
int scaled(int pixels);

class FaceContext {
 public:
  explicit FaceContext(Dialogs& dialogs) : dialogs_(dialogs) {}
  FaceContext(const FaceContext&) = delete;
  FaceContext& operator=(const FaceContext&) = delete;

  // Runs an event handler; an error it raises is shown in the error box.
  template <class Handler>
  void run(Handler&& handler) noexcept {
    try {
      handler();
    } catch (...) {
      report(std::current_exception());
    }
  }
  void report(std::exception_ptr error) noexcept;
  Dialogs& dialogs() { return dialogs_; }

 private:
  Dialogs& dialogs_;
};

// A native child control as its parent sees it: the parent hands it its
// notifications (WM_COMMAND, WM_NOTIFY) and asks it for its colours (WM_CTLCOLOR...).
class ChildControl {
 public:
  virtual ~ChildControl() = default;
  virtual void command(WORD code) { (void)code; }
  // The brush to paint the background with, the text colour set on `dc`;
  // nullptr for the system's colours.
  virtual HBRUSH colours(HDC dc) {
    (void)dc;
    return nullptr;
  }
  // A notification (WM_NOTIFY) the control sent its parent; true when it was
  // handled, with the answer in `result`.
  virtual bool notify(NMHDR& header, LRESULT& result) {
    (void)header;
    (void)result;
    return false;
  }
};

void attachControl(HWND window, ChildControl* control);
ChildControl* attachedControl(HWND window);

// A control's designed place in its parent's client area, at 96 dots per inch.
struct Place {
  int x, y, width, height;
};

// Moves `window` to the middle of `over` (the screen when none), as a dialog stands.
void centreOver(HWND window, HWND over);

// A child window of `parent` at its designed place, in `font`.
HWND createChild(HWND parent, const wchar_t* windowClass, const std::wstring& text, DWORD style, Place place,
                 HFONT font, DWORD exStyle = 0);

}  // namespace qh::ui::win32
