#pragma once
// The main window's shortcut keys, stated once: FormKeyDown acts on them, and
// the faces show each beside its menu item (after a tab, as both toolkits
// draw a menu item's key) and hand the strokes to the window.

#include <array>
#include <string>

#include "ui/form_window.h"

enum class Form1Command {
  open, openFolder, save, find, findNext, goTo, packageContents, fixCrc, copy, paste, selectAll,
  previousPackage, nextPackage
};

struct Form1Key {
  Form1Command command;
  qh::ui::KeyStroke stroke;
  const char* text;  // as the menus show it
  bool window;       // the window acts on the stroke; the others are the hex view's own keys
};

namespace form1_keys_detail {
constexpr qh::ui::KeyStroke ctrl(char letter, bool shift = false) { return {letter, 0, true, shift, false}; }
constexpr qh::ui::KeyStroke function(int number) { return {0, number, false, false, false}; }
}  // namespace form1_keys_detail

inline constexpr std::array<Form1Key, 13> kForm1Keys = {{
    {Form1Command::open, form1_keys_detail::ctrl('O'), "Ctrl+O", true},
    {Form1Command::openFolder, form1_keys_detail::ctrl('O', true), "Ctrl+Shift+O", true},
    {Form1Command::save, form1_keys_detail::ctrl('S'), "Ctrl+S", true},
    {Form1Command::find, form1_keys_detail::ctrl('F'), "Ctrl+F", true},
    {Form1Command::findNext, form1_keys_detail::function(3), "F3", true},
    {Form1Command::goTo, form1_keys_detail::ctrl('G'), "Ctrl+G", true},
    {Form1Command::packageContents, form1_keys_detail::ctrl('L'), "Ctrl+L", true},
    // With Shift: the mend writes the file, so one slip of a finger must not do it.
    {Form1Command::fixCrc, form1_keys_detail::ctrl('R', true), "Ctrl+Shift+R", true},
    {Form1Command::copy, form1_keys_detail::ctrl('C'), "Ctrl+C", false},
    {Form1Command::paste, form1_keys_detail::ctrl('V'), "Ctrl+V", false},
    {Form1Command::selectAll, form1_keys_detail::ctrl('A'), "Ctrl+A", false},
    // A key of its own each, free in the boxes and the hex view alike, so a
    // folder can be walked through whatever has the focus.
    {Form1Command::previousPackage, form1_keys_detail::function(7), "F7", true},
    {Form1Command::nextPackage, form1_keys_detail::function(8), "F8", true},
}};

// The key of a command as the menus show it, e.g. "Ctrl+O".
constexpr const char* shortcutText(Form1Command command) {
  for (const Form1Key& key : kForm1Keys) {
    if (key.command == command) return key.text;
  }
  return "";
}

// A menu item's caption with its key after a tab.
inline std::string withShortcut(const std::string& caption, Form1Command command) {
  return caption + "\t" + shortcutText(command);
}

constexpr bool sameStroke(const qh::ui::KeyStroke& a, const qh::ui::KeyStroke& b) {
  return a.letter == b.letter && a.functionKey == b.functionKey && a.ctrl == b.ctrl && a.shift == b.shift &&
         a.alt == b.alt;
}
