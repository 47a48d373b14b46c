/*
 * Builds the About window's native parts in Form2Controls32, the first base of Form2Window, so
 * that controls() and desktop() are filled in before TForm2, the second base, is constructed from
 * them.
 */
#include "faces/win32/form2_window.h"

#include "about/form2_design.h"

namespace qh::ui::win32 {

Form2Controls32::Form2Controls32(HWND owner, Dialogs& dialogs) : context_(dialogs), builder_(form2Design(), context_) {
  frame_ = std::make_unique<TopWindow>(builder_.look(L"QuillhavenForm2", WS_POPUP | WS_CAPTION | WS_SYSMENU, owner),
                                       context_);
  desktop_.setWindow(*frame_);
  builder_.buildControls(*frame_);
  controls_.Label5 = builder_.built().get<Label>("Label5");
  controls_.window = frame_.get();
}

Form2Window::Form2Window(HWND owner, Dialogs& dialogs)
    : Form2Controls32(owner, dialogs), TForm2(controls(), desktop()) {}

}  // namespace qh::ui::win32
