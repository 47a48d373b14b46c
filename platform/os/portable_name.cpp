#include "platform/os/portable_name.h"

namespace qh::os {

bool isPortableFileName(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20) return false;
    if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) return false;
  }
  // Windows drops a trailing dot or space silently, so the file would not get the name asked for.
  return name.back() != '.' && name.back() != ' ';
}

}  // namespace qh::os
