// The split of a path, the same on every system but for where a name begins.
#include "platform/os/paths.h"

namespace qh::os {

std::string_view folderPart(std::string_view path) { return path.substr(0, nameStart(path)); }

std::string_view namePart(std::string_view path) { return path.substr(nameStart(path)); }

std::string_view extensionPart(std::string_view path) {
  std::string_view name = namePart(path);
  auto dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

}  // namespace qh::os
