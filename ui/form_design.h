#pragma once
// A window described once, as data: what each face builds and what the tests
// hold a built window against. Places and sizes are the designed pixels (96
// dots per inch); texts are UTF-8. No toolkit: a face reads this and makes
// its own controls (faces/qt, faces/win32, faces/fake).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/label_fit.h"

namespace qh::ui {

enum class ControlKind {
  label,      // fixed text; sized by its LabelSizing unless `fixedSize`
  edit,       // a one-line GBK box
  memo,       // a multi-line GBK box: Enter starts a line, long lines wrap, no scroll bars
  button,     // a push button
  checkBox,
  hexView,
  statusBar,  // its panels are the form's statusPanels; it sits at the bottom, full width
  picture,    // the program's picture
  listTable,  // rows of texts, whole rows selected, any number of them
  dataTable,  // many rows whose texts the form gives as they are shown; sortable, cells edited in place
};

struct Rgb {
  std::uint8_t red = 0, green = 0, blue = 0;
  friend bool operator==(const Rgb& a, const Rgb& b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }
};

struct FontDesign {
  std::string family;
  int pixels = 0;  // character height
  bool bold = false;
  bool underline = false;
  friend bool operator==(const FontDesign& a, const FontDesign& b) {
    return a.family == b.family && a.pixels == b.pixels && a.bold == b.bold && a.underline == b.underline;
  }
};

struct DesignPlace {
  int x = 0, y = 0, width = 0, height = 0;
};

inline constexpr int kHintPauseMs = 500;
inline constexpr int kHintShownMs = 2500;

struct ControlDesign {
  ControlKind kind = ControlKind::label;
  std::string name;     // the designer name: Edit1, Label9, InfoSaveBtn...
  std::string caption;  // a label's, button's or check box's text
  DesignPlace place;
  std::optional<FontDesign> font;  // none: the form's
  std::optional<Rgb> colour;       // the text's; none: the system's
  bool visible = true;
  bool enabled = true;
  std::string hint;  // shown when the mouse has rested on it kHintPauseMs, for kHintShownMs at most; empty: none
  LabelSizing sizing = LabelSizing::toText;
  bool fixedSize = false;     // a label that keeps its designed box (and wraps its text)
  bool doubleClicks = false;  // a label whose double click the form uses
  bool selectable = false;    // a label whose text the mouse can select
  std::string popupMenu;      // the name of its own context menu; empty: none
};

// A control of `kind` named `name` with `caption` at `place`; the rest as above.
inline ControlDesign controlDesign(ControlKind kind, std::string name, std::string caption, DesignPlace place) {
  ControlDesign c;
  c.kind = kind;
  c.name = std::move(name);
  c.caption = std::move(caption);
  c.place = place;
  return c;
}
inline ControlDesign labelDesign(std::string name, std::string caption, DesignPlace place) {
  return controlDesign(ControlKind::label, std::move(name), std::move(caption), place);
}

struct MenuItemDesign {
  std::string name;     // empty for a separator
  std::string caption;  // with its key after a tab, when it shows one
  bool list = false;    // a submenu titled `caption` whose items the form sets (ui/menu_list.h)
  bool separator() const { return name.empty(); }
};

struct MenuDesign {
  std::string name;     // N1, PopupMenu2...
  std::string caption;  // a main menu's title; empty for a context menu
  std::vector<MenuItemDesign> items;
};

struct StatusPanelDesign {
  int width = 0;
  std::string text;
};

struct TimerDesign {
  std::string name;
  int intervalMs = 0;
};

struct FormDesign {
  std::string name;  // Form1, Form2...
  std::string caption;
  std::optional<DesignPlace> screenPlace;  // left and top on the screen; none: centred over its owner
  int clientWidth = 0, clientHeight = 0;   // the menu bar not counted
  std::optional<Rgb> background;           // none: the system's face colour
  std::optional<FontDesign> font;          // none: the face's own dialog font
  bool fixedBorder = true;  // the system menu and its close box only; not resizable
  // Labels fit their texts inside this column of the client area.
  int labelColumnLeft = 0, labelColumnRight = 0;
  std::vector<ControlDesign> controls;  // in the order they are made
  std::vector<std::string> tabOrder;    // the controls Tab moves through, in order
  std::vector<MenuDesign> mainMenu;
  std::vector<MenuDesign> popupMenus;
  std::string windowMenu;  // the context menu of the window itself; empty: none
  std::vector<StatusPanelDesign> statusPanels;
  std::vector<TimerDesign> timers;

  // The control or menu of that name; throws std::out_of_range when there is none.
  const ControlDesign& control(std::string_view controlName) const;
  const MenuDesign& popupMenu(std::string_view menuName) const;
  bool inTabOrder(std::string_view controlName) const;
};

}  // namespace qh::ui
