// The main window's Win32 face: its native controls at their places, in their
// looks and start state, its menus, and its events routed to the controls.
#include "faces/win32/form1_window.h"

#include "faces/win32/folder_window.h"
#include "faces/win32/package_contents_window.h"
#include "window/form1_design.h"

namespace qh::ui::win32 {
namespace {

constexpr int kIconResource = 1;

}  // namespace

Form1Controls32::Form1Controls32(Win32Dialogs& dialogs) : context_(dialogs), builder_(form1Design(), context_) {
  TopWindowLook look = builder_.look(L"QuillhavenForm1", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN);
  look.icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconResource));
  frame_ = std::make_unique<TopWindow>(look, context_);
  desktop_.setWindow(*frame_);
  dialogs.setOwner(frame_->window());
  builder_.buildControls(*frame_, [this](const ControlDesign&, HWND parent, Place place) {
    auto view = std::make_unique<Win32HexView>(parent, place, context_);
    view->setVisible(false);
    view->setPopupMenu(builder_.popupMenu("PopupMenu1"), frame_->window());
    Win32FormBuilder::Made made;
    made.window = view->window();
    made.part = static_cast<HexView*>(view.get());
    made.control = std::move(view);
    return made;
  });
  builder_.buildMenus(*frame_);
  // Made at the outer width as designed; the form narrows it to its own widths at start.
  frame_->setOuterWidth(form1Design().clientWidth);
  controls_ = form1ControlsFrom(builder_.built(), *frame_);
  controls_.makePackageContents = [this, &dialogs] {
    return std::make_unique<PackageContentsWindow32>(frame_->window(), dialogs);
  };
  controls_.makeFolderWindow = [this, &dialogs] { return std::make_unique<FolderWindow32>(frame_->window(), dialogs); };
}

HWND Form1Controls32::controlWindow(const char* name) const { return builder_.window(name); }

Form1Window::Form1Window(Win32Dialogs& dialogs) : Form1Controls32(dialogs), TForm1(controls(), dialogs, desktop()) {}

}  // namespace qh::ui::win32
