#pragma once
// The names in a folder, exact bytes, each with what it is, so that a caller can
// tell the files it may read from folders and links it must not follow.
// One source per system: posix/folder_list_posix.cpp, win32/folder_list_win32.cpp.

#include <string>
#include <vector>

namespace qh::os {

enum class FolderEntryKind { file, folder, link, other };

struct FolderEntry {
  std::string name;  // exact bytes, no folder part
  FolderEntryKind kind = FolderEntryKind::other;
};

// Every entry of `folder` but "." and ".."; throws IoError (OpenError when the
// folder cannot be opened) with the code of the failure.
std::vector<FolderEntry> listFolder(const std::string& folder);

// Whether `path` names a folder (through a link too): a drop or a command line
// naming one opens the folder window.
bool isFolder(const std::string& path);

// `name` in `folder`, with the system's separator between them when needed.
std::string pathInFolder(const std::string& folder, const std::string& name);

}  // namespace qh::os
