#pragma once
// The packages of a folder: the files that start with "MRPG", whatever their
// names end in. Every list of a folder's packages takes one order: by name,
// comparing the name's bytes (exact bytes on Linux, UTF-8 on Windows), so the
// same folder lists the same way on every system and in every window.

#include <optional>
#include <string>
#include <vector>

#include "platform/os/folder_list.h"

namespace qh::package {

// Whether `path` can be read now and starts with "MRPG". Never waits: folders,
// FIFOs and devices are refused at the open.
bool startsAsPackage(const std::string& path);

// Puts a folder's entries in the one order above.
void sortInFolderOrder(std::vector<os::FolderEntry>& entries);

// The names in `folder` (a folder part: "" is the current folder, else it ends
// in a separator), in the one order above; not yet looked into.
std::vector<std::string> folderNamesInOrder(const std::string& folder);

// The package just before (`forward` false) or after the file at `path` in
// its folder, in the one order, skipping names that are no package now (gone,
// unreadable, no "MRPG"); none at either end. `path` itself need not be a
// package, nor still exist. Throws IoError when the folder cannot be read.
std::optional<std::string> neighbourPackage(const std::string& path, bool forward);

}  // namespace qh::package
