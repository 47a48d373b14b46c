/*
 * Collects the names in a folder, without "." and "..", in the order readdir gives them; an empty
 * folder string means the current one.
 */
#include "platform/os/folder_listing.h"

#include <dirent.h>

#include <cerrno>
#include <memory>
#include <string_view>

#include "platform/os/errors.h"
#include "platform/os/header_file.h"

namespace qh::os {

std::vector<std::string> namesInFolder(const std::string& folder) {
  std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
  if (!listing) throw IoError(ioCodeFromSystemError(errno));
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* entry = ::readdir(listing.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
    // Null from readdir means the end or a failure; only errno, cleared before each call, tells
    // which.
    errno = 0;
  }
  if (errno != 0) throw IoError(ioCodeFromSystemError(errno));
  return names;
}

}  // namespace qh::os
