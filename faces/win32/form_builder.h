#pragma once
// Builds a window of the Win32 face from its description (ui/form_design.h):
// the look its top window is made with, each native control by its kind at its
// place in its font and colour and start state, the menus and the timers; and
// the neutral control standing for each, by designer name (ui/built_form.h).
// Tab moves through the controls in the order they were made, so the builder
// makes the controls outside the tab order first, then those in it, in its order.

#include <windows.h>

#include <deque>
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "faces/win32/face_context.h"
#include "faces/win32/top_window.h"
#include "faces/win32/win32_controls.h"
#include "ui/built_form.h"
#include "ui/form_design.h"

namespace qh::ui::win32 {

COLORREF win32Colour(const Rgb& rgb);

class Win32FormBuilder {
 public:
  // A control the builder does not make itself (the hex view): the window and
  // the control standing for it, which the builder keeps from then on.
  struct Made {
    std::unique_ptr<ChildControl> control;
    HWND window = nullptr;
    BuiltForm::Part part;
  };
  using MakeControl = std::function<Made(const ControlDesign&, HWND parent, Place place)>;

  Win32FormBuilder(const FormDesign& design, FaceContext& context);
  ~Win32FormBuilder();
  Win32FormBuilder(const Win32FormBuilder&) = delete;
  Win32FormBuilder& operator=(const Win32FormBuilder&) = delete;

  // The described caption, place, client size and background; the window class,
  // styles, icon and owner are the face's.
  TopWindowLook look(std::wstring className, DWORD style, HWND owner = nullptr) const;
  // The controls on `frame`, then the focus on the first in the tab order.
  void buildControls(TopWindow& frame, const MakeControl& makeOther = {});
  // The main menu into the frame's menu bar, the context menus, the window's own.
  void buildMenus(TopWindow& frame);

  HWND window(const std::string& name) const;
  // A context menu of the description, made with the builder and destroyed with it.
  HMENU popupMenu(const std::string& name);
  const BuiltForm& built() const { return built_; }
  // The font of the description's `font`, or the face's dialog font.
  HFONT font(const std::optional<FontDesign>& font);

 private:
  void makeControl(const ControlDesign& control, TopWindow& frame, const MakeControl& makeOther);
  HWND makeLabel(const ControlDesign& control, TopWindow& frame);
  void fillMenu(TopWindow& frame, HMENU menu, const MenuDesign& design);
  void fillMenuList(TopWindow& frame, HMENU menu, const MenuItemDesign& item);
  template <class Control>
  Control* keep(std::unique_ptr<Control> control, const std::string& name, HWND window);

  const FormDesign& design_;
  FaceContext& context_;
  std::vector<std::pair<FontDesign, Font>> fonts_;
  std::deque<std::wstring> fontFamilies_;  // a notice's smaller fonts are made of its family later
  std::map<std::string, HWND> windows_;
  std::map<std::string, HMENU> popupMenus_;
  std::vector<std::unique_ptr<ChildControl>> children_;
  std::vector<std::unique_ptr<Win32MenuItem>> items_;
  std::vector<std::unique_ptr<Win32MenuList>> lists_;
  std::unique_ptr<Win32StatusBar> statusBar_;
  std::vector<std::unique_ptr<Win32Timer>> timers_;
  HICON picture_ = nullptr;
  UINT nextCommand_ = 1000;
  BuiltForm built_;
};

}  // namespace qh::ui::win32
