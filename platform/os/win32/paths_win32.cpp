// On Windows a name ends at the last "\" or ":" ("/" belongs to the name, as in
// the original file routines). Paths are UTF-8 here (wide_text.h), where no byte
// of a multi-byte character equals "\" or ":", so a plain search for the last
// separator never stops inside a character.
#include "platform/os/paths.h"

namespace qh::os {

std::size_t nameStart(std::string_view path) {
  auto separator = path.find_last_of("\\:");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

}  // namespace qh::os
