/*
 * Reduces a path to a caption, so "C:\Tools\MY.APP.exe" gives "My".
 */
#include "ui/application_title.h"

namespace qh::ui {

std::u16string applicationTitle(std::u16string_view executablePath, const LowerCase& lower) {
  const std::size_t slash = executablePath.find_last_of(u"/\\");
  std::u16string name(slash == std::u16string_view::npos ? executablePath : executablePath.substr(slash + 1));
  name = name.substr(0, name.find(u'.'));
  // A path ending in a slash leaves nothing, and substr(1) would throw.
  if (name.empty()) return name;
  std::u16string rest = name.substr(1);
  lower(rest);
  return name.substr(0, 1) + rest;
}

}  // namespace qh::ui
