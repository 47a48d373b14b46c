#pragma once
// Splitting a path (exact bytes) into its folder, name and extension.

#include <string>
#include <string_view>

namespace qh::os {

// Everything up to and including the last folder separator ("" if there is none).
std::string_view folderPart(std::string_view path);
// Everything after the last folder separator.
std::string_view namePart(std::string_view path);
// The part of the name from its last "." on, dot included; "" if the name has no dot.
std::string_view extensionPart(std::string_view path);

// Where the name begins: just after the last folder separator of this system
// (posix/paths_posix.cpp, win32/paths_win32.cpp), 0 if there is none.
std::size_t nameStart(std::string_view path);

// `path` made absolute against the current folder, the way this system does it
// (no links resolved); `path` itself when that cannot be done.
std::string fullPath(const std::string& path);

}  // namespace qh::os
