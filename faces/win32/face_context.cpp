/*
 * Shared helpers of the Win32 controls: scaling, fonts, child windows, error reports and the link
 * from a window to its C++ control. Fonts and child windows both take their sizes through
 * scaled(), so text and layout grow together.
 */
#include "faces/win32/face_context.h"

#include "ui/error_text.h"

namespace qh::ui::win32 {
namespace {
const wchar_t kControlProperty[] = L"Quillhaven.Control";

int screenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}
}  // namespace

int scaled(int pixels) {
  static const int dpi = screenDpi();  // the system's, fixed for the session
  // MulDiv rounds to the nearest: 13 designed pixels become 16 at 120 dpi (16.25) and 20 at 144
  // dpi (19.5).
  return MulDiv(pixels, dpi, 96);
}

Font makeFont(const wchar_t* family, int pixels, bool bold, bool underline) {
  // A negative height asks for character height; a positive one would mean the cell height, giving
  // smaller text.
  return Font(CreateFontW(-scaled(pixels), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, underline ? TRUE : FALSE,
                          FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_DONTCARE, family));
}

void FaceContext::report(std::exception_ptr error) noexcept {
  try {
    reportError(dialogs_, error);
  } catch (...) {
    // The error box itself failed: there is nowhere left to show it.
  }
}

// The window property holds a bare pointer and owns nothing, so a control must be detached, by
// passing nullptr, before it is destroyed while its window lives on.
void attachControl(HWND window, ChildControl* control) {
  if (control) {
    SetPropW(window, kControlProperty, control);
  } else {
    RemovePropW(window, kControlProperty);
  }
}

ChildControl* attachedControl(HWND window) {
  return window ? static_cast<ChildControl*>(GetPropW(window, kControlProperty)) : nullptr;
}

HWND createChild(HWND parent, const wchar_t* windowClass, const std::wstring& text, DWORD style, Place place,
                 HFONT font, DWORD exStyle) {
  HWND child = CreateWindowExW(exStyle, windowClass, text.c_str(), WS_CHILD | style, scaled(place.x),
                               scaled(place.y), scaled(place.width), scaled(place.height), parent, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  // Without this message a standard control draws its text in the system font.
  if (child && font) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

}  // namespace qh::ui::win32

namespace qh::ui::win32 {

void centreOver(HWND window, HWND over) {
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (over) GetWindowRect(over, &area);
  RECT own;
  GetWindowRect(window, &own);
  const int width = own.right - own.left, height = own.bottom - own.top;
  // A window larger than the area overlaps it evenly: 500 wide over 400 starts 50 to the left.
  SetWindowPos(window, nullptr, area.left + (area.right - area.left - width) / 2,
               area.top + (area.bottom - area.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace qh::ui::win32
