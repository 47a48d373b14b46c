#pragma once
// The names in a folder, as the system gives them: exact bytes on Linux, UTF-8
// on Windows. Subfolders and other kinds are listed too; "." and ".." are not.

#include <string>
#include <vector>

namespace qh::os {

// In no particular order. `folder` is a folder part as folderPart gives it:
// "" means the current folder. Throws IoError when the folder cannot be read.
std::vector<std::string> namesInFolder(const std::string& folder);

}  // namespace qh::os
