// On POSIX systems the only folder separator is "/"; every other byte, a
// backslash or a byte of a multi-byte character included, belongs to a name.
#include "platform/os/paths.h"

#include <filesystem>
#include <system_error>

namespace qh::os {

std::size_t nameStart(std::string_view path) {
  auto slash = path.rfind('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

std::string fullPath(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  std::error_code ec;
  std::string base = std::filesystem::current_path(ec).string();
  if (ec) return path;
  if (base.empty() || base.back() != '/') base += '/';
  return base + path;
}

}  // namespace qh::os
