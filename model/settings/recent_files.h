#pragma once
// The list of recent files in the settings file: newest first, at most
// kMaxRecentFiles, each path once. Paths are kept as their exact bytes: a
// byte the settings file cannot hold as itself (a non-ASCII byte, a blank,
// a control byte, a quote the reader would strip, "%") is written as "%XX",
// so a name that is no valid text in any code page comes back the same.
//
//     [Recent]
//     File1=/home/me/%E6%B8%B8%E6%88%8F.mrp

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/settings/profile_file.h"

namespace qh::profile {

inline constexpr std::size_t kMaxRecentFiles = 10;
inline constexpr std::string_view kRecentSection = "Recent";

// "File1" .. "File10".
std::string recentFileKey(std::size_t index);

std::string encodeRecentPath(std::string_view path);
// The path, or none for a value this program did not write (a bare non-ASCII
// byte, a "%" without two hexadecimal digits, a zero byte, nothing at all).
std::optional<std::string> decodeRecentPath(std::string_view value);

// `list` with `path` first, its earlier place dropped, cut to kMaxRecentFiles.
std::vector<std::string> withRecentFile(std::vector<std::string> list, const std::string& path);
std::vector<std::string> withoutRecentFile(std::vector<std::string> list, const std::string& path);

// The stored list; entries that cannot be read back are left out, never guessed at.
std::vector<std::string> readRecentFiles(const ProfileFile& settings);
// Stores `list` (at most kMaxRecentFiles, the rest ignored) and empties the
// keys of older entries. A path too long to read back whole is not stored.
// Throws ProfileWriteError.
void writeRecentFiles(ProfileFile& settings, const std::vector<std::string>& list);

}  // namespace qh::profile
