#pragma once
// Which characters a key press types, the way the old platform counted them:
// Backspace is 8, Enter 13 (Ctrl+Enter 10), Escape 27, and Ctrl with a letter
// gives the control code of that letter (Ctrl+C 3, Ctrl+V 22, Ctrl+X 24,
// Ctrl+Z 26). Keys that type nothing (arrows, Delete, Tab, Shift+Insert...)
// give an empty result and keep their ordinary meaning.

#include <string>

class QKeyEvent;

namespace qh::ui {

inline constexpr char32_t kBackspace = 8;
inline constexpr char32_t kLineFeed = 10;
inline constexpr char32_t kEnter = 13;
inline constexpr char32_t kEscape = 27;
inline constexpr char32_t kCtrlA = 1;
inline constexpr char32_t kCtrlC = 3;
inline constexpr char32_t kCtrlV = 22;
inline constexpr char32_t kCtrlX = 24;
inline constexpr char32_t kCtrlZ = 26;

std::u32string typedCharacters(const QKeyEvent& event);

}  // namespace qh::ui
