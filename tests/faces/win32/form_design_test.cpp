// The Win32 face builds each window as its description says: every control by
// its designer name and window class, at its place (labels where their text
// fits), in its font, colour and start state; Tab through the described order;
// the menus, the status panels.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "about/form2_design.h"
#include "faces/fake/recording_dialogs.h"
#include "faces/win32/form1_window.h"
#include "faces/win32/folder_window.h"
#include "faces/win32/form2_window.h"
#include "faces/win32/package_contents_window.h"
#include "faces/win32/win32_text.h"
#include "window/folder_design.h"
#include "window/form1_design.h"
#include "window/package_contents_design.h"

namespace qh::ui::win32 {
namespace {

// Returns the class name as the system reports it, cut at 63 characters. The array starts zeroed,
// so a failed call gives an empty name, which matches no kind.
std::wstring classOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// Tells kinds apart by class and then by style, because several share a class: labels and pictures
// are both STATIC, edits and memos both EDIT, and both tables list views. Window class names do
// not depend on case, hence the _wcsicmp for the system classes.
bool isOfKind(HWND window, ControlKind kind) {
  const std::wstring name = classOf(window);
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  switch (kind) {
    // The static type is a number in the low style bits, not a set of flags, and SS_LEFT is zero.
    // It has to be masked out and compared; testing for the bit alone could not tell a label from
    // a picture.
    case ControlKind::label: return _wcsicmp(name.c_str(), L"STATIC") == 0 && (style & SS_TYPEMASK) == SS_LEFT;
    case ControlKind::picture: return _wcsicmp(name.c_str(), L"STATIC") == 0 && (style & SS_TYPEMASK) == SS_ICON;
    case ControlKind::edit: return _wcsicmp(name.c_str(), L"EDIT") == 0 && (style & ES_MULTILINE) == 0;
    case ControlKind::memo: return _wcsicmp(name.c_str(), L"EDIT") == 0 && (style & ES_MULTILINE) != 0;
    case ControlKind::button:
      return _wcsicmp(name.c_str(), L"BUTTON") == 0 && (style & BS_TYPEMASK) == BS_PUSHBUTTON;
    case ControlKind::checkBox:
      return _wcsicmp(name.c_str(), L"BUTTON") == 0 && (style & BS_TYPEMASK) == BS_AUTOCHECKBOX;
    case ControlKind::statusBar: return _wcsicmp(name.c_str(), STATUSCLASSNAMEW) == 0;
    case ControlKind::listTable: return _wcsicmp(name.c_str(), WC_LISTVIEWW) == 0 && (style & LVS_OWNERDATA) == 0;
    // Virtual: the list view keeps no rows, it asks for the texts it shows.
    case ControlKind::dataTable: return _wcsicmp(name.c_str(), WC_LISTVIEWW) == 0 && (style & LVS_OWNERDATA) != 0;
    case ControlKind::hexView: return name.find(L"Hex") != std::wstring::npos;
  }
  return false;
}

RECT placeIn(HWND control, HWND parent) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The text colour the window gives `control` when it paints.
COLORREF textColourOf(HWND parent, HWND control, UINT message) {
  // Sends the parent the message a control sends before it paints and reads back the colour the
  // parent put in the device context. The odd starting colour shows when the parent sets none:
  // with the default black left in place, a design asking for black would pass by accident.
  HDC dc = GetDC(control);
  SetTextColor(dc, RGB(1, 2, 3));
  SendMessageW(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
  const COLORREF colour = GetTextColor(dc);
  ReleaseDC(control, dc);
  return colour;
}

// WM_GETFONT gives null for a control that was never given a font. GetObjectW then fills nothing,
// and the zeroed record has an empty face name, which fails the family check.
LOGFONTW fontOf(HWND control) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font;
}

// `find` gives a control's window by its designer name.
template <class Find>
void expectBuiltAsDesigned(HWND frame, const FormDesign& design, Find find) {
  wchar_t caption[128] = {};
  GetWindowTextW(frame, caption, 128);
  EXPECT_EQ(utf8(caption), design.caption);
  RECT client;
  GetClientRect(frame, &client);
  // Compares the height alone; the client width is not checked here.
  EXPECT_EQ(client.bottom, scaled(design.clientHeight));
  for (const ControlDesign& control : design.controls) {
    SCOPED_TRACE(control.name);
    HWND window = find(control.name);
    // Ends this helper at the first control not found, since the checks below need its window; the
    // trace above names the control.
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetParent(window), frame);
    EXPECT_TRUE(isOfKind(window, control.kind)) << utf8(classOf(window));
    // Reads the style bit because IsWindowVisible also requires the parents to be visible, and the
    // windows checked here are not shown by their tests.
    EXPECT_EQ((GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0, control.visible);
    EXPECT_EQ(IsWindowEnabled(window) != FALSE, control.enabled);
    if (control.kind == ControlKind::label || control.kind == ControlKind::button ||
        control.kind == ControlKind::checkBox) {
      EXPECT_EQ(utf8(windowText(window)), control.caption);
    }
    if (control.colour) {
      // Check boxes ask their parent for colours with the static message, as labels do, so the
      // button message is left for the remaining kinds.
      const UINT message = control.kind == ControlKind::label || control.kind == ControlKind::checkBox
                               ? WM_CTLCOLORSTATIC
                               : WM_CTLCOLORBTN;
      EXPECT_EQ(textColourOf(frame, window, message), win32Colour(*control.colour));
    }
    if (control.kind != ControlKind::picture && control.kind != ControlKind::hexView) {
      // The control's own font wins, then the form's, then MS Sans Serif 11. As the last choice is
      // a temporary, the whole expression yields a copy, which the reference keeps alive to the
      // end of the block.
      const FontDesign& font = control.font ? *control.font : design.font ? *design.font : FontDesign{"MS Sans Serif", 11};
      const LOGFONTW made = fontOf(window);
      EXPECT_EQ(utf8(made.lfFaceName), font.family);
      EXPECT_EQ(made.lfWeight >= FW_BOLD, font.bold);
      EXPECT_EQ(made.lfUnderline != 0, font.underline);
    }
    const RECT r = placeIn(window, frame);
    // A status bar places itself along the bottom of its parent, so its bottom edge is what
    // counts, not a designed place.
    if (control.kind == ControlKind::statusBar) {
      EXPECT_EQ(r.bottom, client.bottom);
    } else if (control.kind == ControlKind::label && !control.fixedSize) {
      // Fitted to its text: it starts where designed, or further left for a long notice.
      EXPECT_EQ(r.top, scaled(control.place.y));
      // With a designed x of 300 and a label column from 200 to 500, the left edge may lie from
      // 200 to 300 and the right edge may reach 500, all after scaling.
      EXPECT_LE(r.left, scaled(control.place.x));
      EXPECT_GE(r.left, scaled(design.labelColumnLeft));
      EXPECT_LE(r.right, scaled(design.labelColumnRight));
    } else {
      EXPECT_EQ(r.left, scaled(control.place.x));
      EXPECT_EQ(r.top, scaled(control.place.y));
      // Width and height are scaled on their own, not as the difference of two scaled edges, which
      // could be a pixel off where scaling rounds.
      EXPECT_EQ(r.right - r.left, scaled(control.place.width));
      EXPECT_EQ(r.bottom - r.top, scaled(control.place.height));
    }
  }
  // Tab walks the tab stops in the order the children were made (as the
  // dialog manager does): the described order, and no other stop.
  std::vector<std::string> stops;
  for (HWND child = GetWindow(frame, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if ((GetWindowLongPtrW(child, GWL_STYLE) & WS_TABSTOP) == 0) continue;
    std::string name = "?";
    // Looks the name up backwards from the window. A tab stop that matches no described control
    // stays "?", so the comparison below fails on it instead of passing it over.
    for (const ControlDesign& control : design.controls)
      if (find(control.name) == child) name = control.name;
    stops.push_back(name);
  }
  EXPECT_EQ(stops, design.tabOrder);
}

// Reads the texts by position, because an item that opens a submenu has no command number of its
// own to ask by. A null menu counts as -1 items, so the loop does not run and the list is empty.
std::vector<std::string> itemsOf(HMENU menu) {
  std::vector<std::string> items;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t text[128] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
    items.push_back(utf8(text));
  }
  return items;
}

std::vector<std::string> captionsOf(const MenuDesign& menu) {
  std::vector<std::string> items;
  for (const MenuItemDesign& item : menu.items) items.push_back(item.caption);
  return items;
}

TEST(FormDesignWin32, TheMainWindowIsBuiltAsDescribed) {
  Win32Dialogs dialogs("Quillhaven");
  Form1Window form(dialogs);
  const FormDesign& design = form1Design();
  expectBuiltAsDesigned(form.window(), design, [&](const std::string& name) { return form.controlWindow(name.c_str()); });

  HMENU bar = GetMenu(form.window());
  // The counts must agree before the loop, which uses one index for both the real menu bar and the
  // design.
  ASSERT_EQ(GetMenuItemCount(bar), static_cast<int>(design.mainMenu.size()));
  for (std::size_t i = 0; i < design.mainMenu.size(); ++i) {
    EXPECT_EQ(itemsOf(bar)[i], design.mainMenu[i].caption);
    EXPECT_EQ(itemsOf(GetSubMenu(bar, static_cast<int>(i))), captionsOf(design.mainMenu[i]));
  }
  for (const MenuDesign& menu : design.popupMenus) {
    EXPECT_EQ(itemsOf(form.popupMenu(menu.name)), captionsOf(menu)) << menu.name;
  }
  HWND bar1 = form.controlWindow("StatusBar1");
  // SB_GETPARTS with a count of zero just returns the number of parts. Checking it first keeps the
  // loop from asking for a panel that does not exist.
  ASSERT_EQ(SendMessageW(bar1, SB_GETPARTS, 0, 0), static_cast<LRESULT>(design.statusPanels.size()));
  for (std::size_t i = 0; i < design.statusPanels.size(); ++i) {
    wchar_t text[256] = {};
    // SB_GETTEXTW is told no buffer size, so a panel's text must fit the 256 characters here with
    // its closing zero.
    SendMessageW(bar1, SB_GETTEXTW, i, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(utf8(text), design.statusPanels[i].text) << i;
  }
}

// The recent files' submenu in 文件: the items the form sets, "&" shown as
// itself, and a click on one (its WM_COMMAND) reaching the form with its index.
TEST(FormDesignWin32, AMenuListShowsTheItemsSetAndHandsOnTheOneChosen) {
  Win32Dialogs dialogs("Quillhaven");
  Form1Window form(dialogs);
  HMENU file = GetSubMenu(GetMenu(form.window()), 0);
  int at = -1;
  for (int i = 0; i < GetMenuItemCount(file); ++i) {
    // Finds the submenu by its caption, so the test holds when other items are added before it; -1
    // remains if the caption is absent.
    if (itemsOf(file)[static_cast<std::size_t>(i)] == "最近的文件") at = i;
  }
  ASSERT_GE(at, 0);
  HMENU submenu = GetSubMenu(file, at);
  ASSERT_NE(submenu, nullptr);
  // For an item with a submenu the state also carries the number of its items in the high byte, so
  // the grayed bit is picked out instead of comparing the whole value.
  EXPECT_TRUE(GetMenuState(file, static_cast<UINT>(at), MF_BYPOSITION) & MF_GRAYED) << "empty: nothing to choose";
  qh::ui::MenuList& list = *static_cast<TForm1&>(form).RecentFilesList;
  std::vector<std::size_t> chosen;
  list.onChoose = [&](std::size_t index) { chosen.push_back(index); };

  // A single "&" in a menu text would vanish and underline the next letter, so "a&b" has to be
  // stored as "a&&b". The second item checks that text beyond ASCII comes back unchanged.
  list.setItems({"1 C:\\m\\a&b.mrp", "2 C:\\m\\\xE6\xB8\xB8.mrp", "3 C:\\m\\c.mrp"});
  EXPECT_FALSE(GetMenuState(file, static_cast<UINT>(at), MF_BYPOSITION) & MF_GRAYED);
  EXPECT_EQ(itemsOf(submenu),
            (std::vector<std::string>{"1 C:\\m\\a&&b.mrp", "2 C:\\m\\\xE6\xB8\xB8.mrp", "3 C:\\m\\c.mrp"}));
  // Item 1 is chosen as a click would do it, by the command number read from the menu, and item 2
  // directly through the list. Both must end in onChoose, giving 1 and then 2.
  SendMessageW(form.window(), WM_COMMAND, MAKEWPARAM(GetMenuItemID(submenu, 1), 0), 0);
  list.choose(2);
  EXPECT_EQ(chosen, (std::vector<std::size_t>{1, 2}));

  // A new list replaces the old one instead of adding to it: three items become one, and its
  // command must now report index 0.
  list.setItems({"1 C:\\m\\d.mrp"});
  ASSERT_EQ(GetMenuItemCount(submenu), 1);
  SendMessageW(form.window(), WM_COMMAND, MAKEWPARAM(GetMenuItemID(submenu, 0), 0), 0);
  EXPECT_EQ(chosen.back(), 0u);
  // Emptying the list must also gray the entry again, as it was before the first setItems.
  list.setItems({});
  EXPECT_EQ(GetMenuItemCount(submenu), 0);
  EXPECT_TRUE(GetMenuState(file, static_cast<UINT>(at), MF_BYPOSITION) & MF_GRAYED);
}

TEST(FormDesignWin32, TheAboutWindowIsBuiltAsDescribed) {
  RecordingDialogs dialogs;
  // Made without an owner and not shown: the checks read styles, texts and places, which exist as
  // soon as the window is built.
  Form2Window about(nullptr, dialogs);
  expectBuiltAsDesigned(about.window(), form2Design(),
                        [&](const std::string& name) { return about.controlWindow(name.c_str()); });
}

TEST(FormDesignWin32, ThePackageContentsWindowIsBuiltAsDescribed) {
  RecordingDialogs dialogs;
  PackageContentsWindow32 contents(nullptr, dialogs);
  expectBuiltAsDesigned(contents.window(), packageContentsDesign(),
                        [&](const std::string& name) { return contents.controlWindow(name.c_str()); });
}

TEST(FormDesignWin32, TheFolderWindowIsBuiltAsDescribed) {
  RecordingDialogs dialogs;
  FolderWindow32 folder(nullptr, dialogs);
  expectBuiltAsDesigned(folder.window(), folderDesign(),
                        [&](const std::string& name) { return folder.controlWindow(name.c_str()); });
  // Checked apart from the shared description, which compares the frame's caption and height but
  // not its border style.
  EXPECT_NE(GetWindowLongPtrW(folder.window(), GWL_STYLE) & WS_THICKFRAME, 0) << "resizable";
  EXPECT_EQ(GetWindow(folder.window(), GW_OWNER), nullptr) << "a window of its own beside the main window";
}

}  // namespace
}  // namespace qh::ui::win32
