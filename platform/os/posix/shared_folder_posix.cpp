#include "platform/os/posix/shared_folder_posix.h"

#include <sys/stat.h>
#include <unistd.h>

namespace qh::os {

std::string parentFolderOf(const std::string& path) {
  std::size_t end = path.size();
  while (end > 1 && path[end - 1] == '/') --end;
  const std::size_t slash = path.rfind('/', end - 1);
  if (slash == std::string::npos) return ".";
  std::size_t folderEnd = slash;
  while (folderEnd > 0 && path[folderEnd - 1] == '/') --folderEnd;
  return folderEnd == 0 ? std::string("/") : path.substr(0, folderEnd);
}

namespace {
bool othersCanWrite(const struct stat& info) {
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return true;
  return info.st_uid != ::geteuid() && info.st_uid != 0;
}
}  // namespace

bool othersCanWriteFolder(const std::string& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return false;  // no folder: nothing to follow either
  return othersCanWrite(info);
}

bool othersCanWriteFolder(int folder) {
  struct stat info {};
  // A folder that cannot be looked at is taken as shared: nothing is followed in it.
  return ::fstat(folder, &info) != 0 || othersCanWrite(info);
}

}  // namespace qh::os
