/*
 * Turns a form description into native windows, fonts, menus and timers, and enters the neutral
 * controls in built_ under their designer names. A face makes its top window from look(), then
 * passes that window to buildControls() and buildMenus(). look() has to come first because it
 * creates the empty menu bar that buildMenus() later finds on the window and fills. The builder
 * owns what it makes here, while built_ and the frame are handed plain pointers to it.
 */
#include "faces/win32/form_builder.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <stdexcept>

#include "faces/win32/gbk_edit_box.h"
#include "faces/win32/package_contents_window.h"
#include "faces/win32/report_list.h"
#include "faces/win32/win32_data_table.h"
#include "faces/win32/win32_text.h"

namespace qh::ui::win32 {
namespace {

// The same resource number as the main window's icon.
constexpr int kIconResource = 1;
const FontDesign kDialogFont{"MS Sans Serif", 11};

Place win32Place(const DesignPlace& p) { return Place{p.x, p.y, p.width, p.height}; }

// A hint shown after the mouse has rested on `tool` a while, for a while at most.
void addHint(HWND owner, HWND tool, const std::wstring& hint) {
  // The tip is owned by the frame, so the system destroys it along with the frame and no handle is
  // kept here.
  HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  TOOLINFOW info{};
  info.cbSize = sizeof info;
  // uId is read as a window handle, and the tip watches that window's mouse messages itself, so
  // the message loop need not relay them.
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = owner;
  info.uId = reinterpret_cast<UINT_PTR>(tool);
  info.lpszText = const_cast<wchar_t*>(hint.c_str());
  SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  SendMessageW(tip, TTM_SETDELAYTIME, TTDT_INITIAL, kHintPauseMs);
  SendMessageW(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, kHintShownMs);
}

// Picks the kinds buildControls() makes in its first pass. A control of these kinds must stay out
// of the description's tab order, or the second pass would make it again.
bool madeBeforeTheTabOrder(const ControlDesign& control) {
  return control.kind == ControlKind::label || control.kind == ControlKind::picture;
}

}  // namespace

COLORREF win32Colour(const Rgb& rgb) { return RGB(rgb.red, rgb.green, rgb.blue); }

// Both arguments are kept by reference and must outlive the builder.
Win32FormBuilder::Win32FormBuilder(const FormDesign& design, FaceContext& context)
    : design_(design), context_(context) {}

// Context menus hang on no window, so the system does not free them as it does a menu bar. The
// icon was loaded unshared and the static control showing it does not own it.
Win32FormBuilder::~Win32FormBuilder() {
  for (const auto& [name, menu] : popupMenus_) DestroyMenu(menu);
  if (picture_) DestroyIcon(picture_);
}

TopWindowLook Win32FormBuilder::look(std::wstring className, DWORD style, HWND owner) const {
  TopWindowLook look;
  look.className = std::move(className);
  look.caption = wide(design_.caption);
  look.style = style;
  // Without a designed place, x and y keep the defaults of TopWindowLook.
  if (design_.screenPlace) {
    look.x = design_.screenPlace->x;
    look.y = design_.screenPlace->y;
  }
  look.clientWidth = design_.clientWidth;
  look.clientHeight = design_.clientHeight;
  look.background = design_.background ? win32Colour(*design_.background) : GetSysColor(COLOR_BTNFACE);
  look.owner = owner;
  // The bar is made empty here and goes to the window created with this look. A description
  // without a main menu gets none, and GetMenu() then gives null in buildMenus().
  if (!design_.mainMenu.empty()) look.menu = CreateMenu();
  return look;
}

// The control's own font comes first, then the form's, then kDialogFont. Equal descriptions share
// one font: ten controls without a font of their own add a single entry to fonts_. The handle
// stays the builder's, so callers must not delete it.
HFONT Win32FormBuilder::font(const std::optional<FontDesign>& wanted) {
  const FontDesign& font = wanted ? *wanted : design_.font ? *design_.font : kDialogFont;
  for (const auto& [design, made] : fonts_)
    if (design == font) return made.get();
  fonts_.emplace_back(font, makeFont(wide(font.family).c_str(), font.pixels, font.bold, font.underline));
  return fonts_.back().second.get();
}

// Gives null for a name that has no window.
HWND Win32FormBuilder::window(const std::string& name) const {
  const auto found = windows_.find(name);
  return found == windows_.end() ? nullptr : found->second;
}

HMENU Win32FormBuilder::popupMenu(const std::string& name) {
  design_.popupMenu(name);  // a menu the description has
  // A first request makes the menu empty, and later ones return the same handle. This lets the
  // main window's hex view take PopupMenu1 during buildControls(), before buildMenus() has put any
  // items in it.
  HMENU& menu = popupMenus_[name];
  if (!menu) menu = CreatePopupMenu();
  return menu;
}

// Takes ownership and returns the plain pointer for built_. That pointer stays good when children_
// grows, as the vector then moves the owners and not the controls.
template <class Control>
Control* Win32FormBuilder::keep(std::unique_ptr<Control> control, const std::string& name, HWND window) {
  Control* raw = control.get();
  children_.push_back(std::move(control));
  windows_[name] = window;
  return raw;
}

// SS_NOTIFY lets the label receive the mouse, which clicks and hints depend on. SS_NOPREFIX shows
// an ampersand in a path as it is, not as an underline.
HWND Win32FormBuilder::makeLabel(const ControlDesign& control, TopWindow& frame) {
  // The path label shortens the path it shows in the middle (Win32Label); its text stays whole.
  HWND window = createChild(frame.window(), L"STATIC", wide(control.caption),
                            WS_VISIBLE | SS_LEFT | SS_NOTIFY | SS_NOPREFIX, win32Place(control.place),
                            font(control.font));
  const TextLook look{control.colour ? win32Colour(*control.colour) : RGB(0, 0, 0), frame.background()};
  Win32Label* label = keep(std::make_unique<Win32Label>(window, context_, look), control.name, window);
  // A label of fixed size skips all this and keeps its designed box.
  if (!control.fixedSize) {
    Win32Label::Sizing fit;
    fit.sizing = control.sizing;
    fit.designed = win32Place(control.place);
    fit.left = design_.labelColumnLeft;
    fit.right = design_.labelColumnRight;
    if (control.sizing == LabelSizing::notice && control.font) {
      // The label is handed a pointer into this string, so the string must never move. A deque
      // leaves its elements in place when it grows at the end; a vector would move them, and the
      // pointer would dangle.
      fit.family = fontFamilies_.emplace_back(wide(control.font->family)).c_str();
      fit.pixels = control.font->pixels;
      fit.bold = control.font->bold;
    }
    label->setSizing(fit);
  }
  built_.add(control.name, label);
  return window;
}

void Win32FormBuilder::makeControl(const ControlDesign& control, TopWindow& frame, const MakeControl& makeOther) {
  HWND parent = frame.window();
  const Place place = win32Place(control.place);
  HWND made = nullptr;
  switch (control.kind) {
    case ControlKind::label:
      made = makeLabel(control, frame);
      break;
    case ControlKind::edit:
    case ControlKind::memo: {
      auto box = std::make_unique<GbkEditBox>(parent, place, control.kind == ControlKind::memo, font(control.font),
                                              context_);
      // Taken before the box is moved away: within the single call to keep(), the order in which
      // the arguments are evaluated is not fixed.
      made = box->window();
      built_.add(control.name, keep(std::move(box), control.name, made));
      break;
    }
    case ControlKind::button:
      made = createChild(parent, L"BUTTON", wide(control.caption), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, place,
                         font(control.font));
      built_.add(control.name, keep(std::make_unique<Win32Button>(made, context_), control.name, made));
      break;
    case ControlKind::checkBox: {
      made = createChild(parent, L"BUTTON", wide(control.caption), WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, place,
                         font(control.font));
      // Without the theme the check box takes its own text colour.
      SetWindowTheme(made, L"", L"");
      const TextLook look{control.colour ? win32Colour(*control.colour) : RGB(0, 0, 0), frame.background()};
      built_.add(control.name, keep(std::make_unique<Win32CheckBox>(made, context_, look), control.name, made));
      break;
    }
    case ControlKind::statusBar: {
      std::vector<int> widths;
      for (const StatusPanelDesign& panel : design_.statusPanels) widths.push_back(panel.width);
      // The bar has a member of its own instead of a place in children_, so it does not pass
      // through keep() and its window is entered in windows_ by hand.
      statusBar_ = std::make_unique<Win32StatusBar>(parent, widths, font(control.font));
      frame.setStatusBar(statusBar_.get());
      made = statusBar_->window();
      windows_[control.name] = made;
      for (std::size_t i = 0; i < design_.statusPanels.size(); ++i) {
        if (!design_.statusPanels[i].text.empty())
          statusBar_->setPanelText(static_cast<int>(i), design_.statusPanels[i].text);
      }
      built_.add(control.name, statusBar_.get());
      break;
    }
    case ControlKind::picture: {
      // The icon is square and follows the shorter side: a place of 64 by 48 loads it at 48 by 48,
      // before scaling.
      const int side = std::min(control.place.width, control.place.height);
      picture_ = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                                               scaled(side), scaled(side), LR_DEFAULTCOLOR));
      made = createChild(parent, L"STATIC", L"", WS_VISIBLE | SS_ICON | SS_REALSIZEIMAGE, place, nullptr);
      // If the icon could not be loaded, the static control stays empty and the form is built all
      // the same. No neutral control is entered for a picture, just its window.
      if (picture_) SendMessageW(made, STM_SETICON, reinterpret_cast<WPARAM>(picture_), 0);
      windows_[control.name] = made;
      break;
    }
    case ControlKind::listTable: {
      made = createReportList(parent, place, font(control.font));
      built_.add(control.name, keep(std::make_unique<Win32ListTable>(made, context_), control.name, made));
      break;
    }
    case ControlKind::dataTable: {
      auto table = std::make_unique<Win32DataTable>(parent, place, font(control.font), context_);
      made = table->window();
      built_.add(control.name, static_cast<DataTable*>(keep(std::move(table), control.name, made)));
      break;
    }
    case ControlKind::hexView: {
      // makeOther is empty unless the face passes one, so a description with a hex view stops here
      // when its face has no maker for it.
      if (!makeOther) throw std::logic_error("no face for " + control.name);
      Made other = makeOther(control, parent, place);
      made = other.window;
      built_.add(control.name, other.part);
      keep(std::move(other.control), control.name, made);
      break;
    }
  }
  // The start state is applied once, after the switch, since the kinds above are created visible
  // and enabled.
  if (!control.visible) ShowWindow(made, SW_HIDE);
  if (!control.enabled) EnableWindow(made, FALSE);
}

void Win32FormBuilder::buildControls(TopWindow& frame, const MakeControl& makeOther) {
  for (const ControlDesign& control : design_.controls)
    if (madeBeforeTheTabOrder(control)) makeControl(control, frame, makeOther);
  // The order of these calls is the order Tab follows, so this pass goes by the description's
  // tabOrder and not by its list of controls.
  for (const std::string& name : design_.tabOrder) makeControl(design_.control(name), frame, makeOther);
  for (const ControlDesign& control : design_.controls)
    if (!madeBeforeTheTabOrder(control) && !design_.inTabOrder(control.name)) makeControl(control, frame, makeOther);
  // Hints wait until all the controls exist, because window() would give null for one not yet
  // made.
  for (const ControlDesign& control : design_.controls)
    if (!control.hint.empty()) addHint(frame.window(), window(control.name), wide(control.hint));
  // Ids need to be unique within this window: two timers get 1 and 2.
  UINT_PTR timerId = 1;
  for (const TimerDesign& timer : design_.timers) {
    timers_.push_back(
        std::make_unique<Win32Timer>(frame.window(), timerId++, static_cast<UINT>(timer.intervalMs), context_));
    frame.addTimer(*timers_.back());
    built_.add(timer.name, timers_.back().get());
  }
  // Done last, when the window to focus is sure to have been made.
  if (!design_.tabOrder.empty()) SetFocus(window(design_.tabOrder.front()));
}

void Win32FormBuilder::fillMenu(TopWindow& frame, HMENU menu, const MenuDesign& design) {
  for (const MenuItemDesign& item : design.items) {
    if (item.separator()) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    if (item.list) {
      fillMenuList(frame, menu, item);
      continue;
    }
    // Captions carry no "&", so no accelerator letter is added to any item.
    auto made = std::make_unique<Win32MenuItem>(nextCommand_++);
    AppendMenuW(menu, MF_STRING, made->id(), wide(item.caption).c_str());
    frame.addMenuItem(*made);
    built_.add(item.name, made.get());
    items_.push_back(std::move(made));
  }
}

void Win32FormBuilder::fillMenuList(TopWindow& frame, HMENU menu, const MenuItemDesign& item) {
  // Once appended, the submenu belongs to its parent menu and is destroyed with it.
  HMENU submenu = CreatePopupMenu();
  // Read before appending, the count is the index the new entry will get: with three entries
  // present, the list becomes entry 3.
  const UINT position = static_cast<UINT>(GetMenuItemCount(menu));
  AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), wide(item.caption).c_str());
  // The slots below must follow this id without a gap. If it is 1005, place 0 has 1005 and place 2
  // has 1007, and command 1007 calls choose(2).
  const UINT firstId = nextCommand_;
  auto list = std::make_unique<Win32MenuList>(menu, position, submenu, firstId);
  // One command id kept for each place the list may fill, routed as any item's.
  for (std::size_t i = 0; i < MenuList::kMaxItems; ++i) {
    auto slot = std::make_unique<Win32MenuItem>(nextCommand_++);
    // The plain pointer stays valid after the list is moved into lists_, since the object itself
    // does not move.
    slot->onClick = [list = list.get(), i] { list->choose(i); };
    frame.addMenuItem(*slot);
    items_.push_back(std::move(slot));
  }
  built_.add(item.name, static_cast<MenuList*>(list.get()));
  lists_.push_back(std::move(list));
}

// To be called once for a window, as a second call would append the same items again.
void Win32FormBuilder::buildMenus(TopWindow& frame) {
  HMENU bar = GetMenu(frame.window());
  for (const MenuDesign& design : design_.mainMenu) {
    HMENU menu = CreatePopupMenu();
    fillMenu(frame, menu, design);
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), wide(design.caption).c_str());
  }
  if (bar) DrawMenuBar(frame.window());
  // popupMenu() returns the handle already given out, if there is one, so controls that took it
  // earlier see these items.
  for (const MenuDesign& design : design_.popupMenus) fillMenu(frame, popupMenu(design.name), design);
  if (!design_.windowMenu.empty()) frame.setContextMenu(popupMenu(design_.windowMenu));
}

}  // namespace qh::ui::win32
