#pragma once
// Whether another user could change what a folder holds: the rule for following
// a symbolic link found there (the settings file, the extract command's folder).

#include <string>

namespace qh::os {

// The folder part of `path`: "." for a bare name, "/" for a name at the root.
// Trailing slashes of `path` are not part of its last name.
std::string parentFolderOf(const std::string& path);

// Another user could replace what is in the folder: it is writable by group or
// others, or it belongs to someone else (root's folders are trusted).
bool othersCanWriteFolder(const std::string& folder);
// The same for a folder held open.
bool othersCanWriteFolder(int folder);

}  // namespace qh::os
