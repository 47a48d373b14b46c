// On POSIX systems the only folder separator is "/"; every other byte, a
// backslash or a byte of a multi-byte character included, belongs to a name.
#include "platform/os/paths.h"

namespace qh::os {

std::size_t nameStart(std::string_view path) {
  auto slash = path.rfind('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

}  // namespace qh::os
