#include "package/folder_packages.h"

#include <algorithm>
#include <exception>

#include "platform/os/folder_list.h"
#include "platform/os/header_file.h"
#include "platform/os/paths.h"

namespace qh::package {

bool startsAsPackage(const std::string& path) {
  try {
    os::HeaderFile file(path, os::FileAccess::ReadOnly);
    return file.readUpTo(0, 4) == "MRPG";
  } catch (const std::exception&) {
    return false;
  }
}

void sortInFolderOrder(std::vector<os::FolderEntry>& entries) {
  // std::string compares as unsigned bytes: the one order.
  std::sort(entries.begin(), entries.end(),
            [](const os::FolderEntry& a, const os::FolderEntry& b) { return a.name < b.name; });
}

std::vector<std::string> folderNamesInOrder(const std::string& folder) {
  std::vector<os::FolderEntry> entries = os::listFolder(folder.empty() ? "." : folder);
  sortInFolderOrder(entries);
  std::vector<std::string> names;
  names.reserve(entries.size());
  for (os::FolderEntry& entry : entries) names.push_back(std::move(entry.name));
  return names;
}

std::optional<std::string> neighbourPackage(const std::string& path, bool forward) {
  const std::string folder(os::folderPart(path));
  const std::string own(os::namePart(path));
  const std::vector<std::string> names = folderNamesInOrder(folder);
  // Looked into one at a time from the open file outwards, so a step costs
  // the names it passes, not the whole folder.
  if (forward) {
    for (auto at = std::upper_bound(names.begin(), names.end(), own); at != names.end(); ++at) {
      if (startsAsPackage(folder + *at)) return folder + *at;
    }
  } else {
    for (auto at = std::lower_bound(names.begin(), names.end(), own); at != names.begin();) {
      --at;
      if (startsAsPackage(folder + *at)) return folder + *at;
    }
  }
  return std::nullopt;
}

}  // namespace qh::package
