/*
 * Judges a name by its bytes alone, without asking the file system or the locale. The character
 * checks end in the device-name test, which shares its ASCII-only case folding with the comparison
 * of two names.
 */
#include "platform/os/portable_name.h"

#include <algorithm>
#include <array>

namespace qh::os {

bool isPortableFileName(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and wrongly count as below
    // 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20) return false;
    if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) return false;
  }
  // Windows drops a trailing dot or space silently, so the file would not get the name asked for.
  return name.back() != '.' && name.back() != ' ' && !isReservedDeviceName(name);
}

namespace {
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

bool isReservedDeviceName(std::string_view name) {
  // Without a dot, find gives npos and the whole name is the stem; "nul .txt" gives "nul ", then
  // "nul".
  std::string_view stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  static constexpr std::array<std::string_view, 4> kPlain = {"con", "prn", "aux", "nul"};
  for (std::string_view device : kPlain) {
    if (sameNameIgnoringCase(stem, device)) return true;
  }
  // The length test comes first so that stem[3] exists; "com10" fails it, "com0" fails the digit
  // range.
  if (stem.size() != 4 || stem[3] < '1' || stem[3] > '9') return false;
  return sameNameIgnoringCase(stem.substr(0, 3), "com") || sameNameIgnoringCase(stem.substr(0, 3), "lpt");
}

}  // namespace qh::os
