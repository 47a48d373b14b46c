#include "window/value_keys.h"

using qh::header::Member;

namespace {

bool isDecimalDigit(char32_t key) { return key >= U'0' && key <= U'9'; }
bool isHexDigit(char32_t key) {
  return isDecimalDigit(key) || (key >= U'A' && key <= U'F') || (key >= U'a' && key <= U'f');
}
constexpr char32_t kBackspace = 8;
// Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z arrive as these codes. They type no
// character but select, copy, paste, cut and undo, so the filters let them
// through; a paste is still held to the box's byte limit and code page.
bool isEditShortcut(char32_t key) { return key == 1 || key == 3 || key == 22 || key == 24 || key == 26; }

}  // namespace

const char* refusedKeyNotice(Member member, char32_t key) {
  if (key == kBackspace || isEditShortcut(key)) return nullptr;
  switch (member) {
    case Member::code: return isHexDigit(key) ? nullptr : "只能输入英文或数字！";
    case Member::appId:
    case Member::version: return isDecimalDigit(key) ? nullptr : "只能输入数字！";
    default: return nullptr;
  }
}
