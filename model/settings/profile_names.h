#pragma once
// Matching section and key names of a settings file the way the Windows profile
// functions do: ASCII letters match in either case. The names are GBK bytes, so a
// second byte of a double-byte character is never folded (0x41..0x5A are valid
// second bytes, and folding them would make two different characters match).

#include <string_view>

namespace qh::profile {

bool sameProfileName(std::string_view a, std::string_view b);

}  // namespace qh::profile
