/*
 * Lists a folder's entries with their kinds, tests whether a path is a folder, and joins a folder
 * with a name; listing and joining take an empty folder as the current one.
 */
#include "platform/os/folder_list.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/os/errors.h"
#include "platform/os/header_file.h"

namespace qh::os {

namespace {

// Without following a link: a link is listed as one, never read through.
FolderEntryKind kindOf(int folderFd, const char* name) {
  struct stat info {};
  // An entry removed since readdir returned it fails here and is still listed, as other.
  if (::fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return FolderEntryKind::other;
  if (S_ISREG(info.st_mode)) return FolderEntryKind::file;
  if (S_ISDIR(info.st_mode)) return FolderEntryKind::folder;
  if (S_ISLNK(info.st_mode)) return FolderEntryKind::link;
  return FolderEntryKind::other;
}

}  // namespace

std::vector<FolderEntry> listFolder(const std::string& folder) {
  // c_str() would end at the zero byte and open a shorter path.
  if (folder.find('\0') != std::string::npos) throw OpenError(iocode::kInvalidFilename);
  DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
  if (listing == nullptr) throw OpenError(ioCodeFromSystemError(errno));
  std::vector<FolderEntry> entries;
  errno = 0;
  while (const dirent* entry = ::readdir(listing)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    entries.push_back({entry->d_name, kindOf(::dirfd(listing), entry->d_name)});
    // readdir returns null at the end and on failure alike, so a code left by kindOf would pass
    // for a failure.
    errno = 0;
  }
  // Saved first, as closedir may change errno.
  const int error = errno;
  ::closedir(listing);
  if (error != 0) throw IoError(ioCodeFromSystemError(error));
  return entries;
}

// Follows links, unlike kindOf, so a link to a folder counts; an empty path gives false.
bool isFolder(const std::string& path) {
  struct stat info {};
  return path.find('\0') == std::string::npos && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// "a" and "b" give "a/b"; "/" and "b" give "/b".
std::string pathInFolder(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace qh::os
