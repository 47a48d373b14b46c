// On POSIX systems the only folder separator is "/"; every other byte, a
// backslash or a byte of a multi-byte character included, belongs to a name.
#include "platform/os/paths.h"

namespace qh::os {

namespace {
std::size_t nameStart(std::string_view path) {
  auto slash = path.rfind('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}
}  // namespace

std::string_view folderPart(std::string_view path) { return path.substr(0, nameStart(path)); }

std::string_view namePart(std::string_view path) { return path.substr(nameStart(path)); }

std::string_view extensionPart(std::string_view path) {
  std::string_view name = namePart(path);
  auto dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

}  // namespace qh::os
