#pragma once
// Setting one value in the bytes of a settings file, as the Windows profile writer
// does: only the line of that key changes, everything else stays byte for byte.

#include <string>
#include <string_view>

namespace qh::profile {

// The line break of files this program creates, as Windows writes them. A file
// that already has line breaks keeps its own kind.
inline constexpr std::string_view kNewFileLineBreak = "\r\n";

// The file `fileBytes` with `key` in `section` set to `value` (all GBK bytes):
//  - the first line of that key in a section of that name becomes "key=value",
//    keeping the file's spelling of the key and the line's own line break;
//  - a missing key is added after the last non-blank line of the first section of
//    that name;
//  - a missing section is added with the key at the end of the file.
// Names match as sameProfileName says. Names and value must fit on one line, the
// section name must not hold "]" and the key not "=" (std::invalid_argument).
std::string withValue(std::string_view fileBytes, std::string_view section, std::string_view key,
                      std::string_view value);

}  // namespace qh::profile
