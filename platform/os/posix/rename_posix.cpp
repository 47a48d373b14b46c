// Renames on Linux: renameat2(RENAME_NOREPLACE) makes "is the name free?" and the
// rename one step, so no other file can be replaced between a check and the
// rename. File systems without it (some network ones) answer EINVAL; there a hard
// link to the new name (which also refuses an existing name) followed by removing
// the old name does the same.
#include "platform/os/rename.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/os/errors.h"
#include "platform/os/paths.h"
#include "platform/os/portable_name.h"

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace qh::os {

namespace {

// The failures a rename meets most, in the window's language; the C library's
// text for the rest.
std::string renameFailureText(int code) {
  switch (code) {
    case EEXIST: return "已有同名文件";
    case ENOENT: return "文件不存在";
    case EACCES:
    case EPERM: return "没有权限";
    case ENAMETOOLONG: return "名称太长";
    case EROFS: return "文件系统只读";
    case EBUSY: return "文件正被使用";
    default: return std::strerror(code);
  }
}

}  // namespace

RenameError::RenameError(const std::string& from, const std::string& to, int code)
    : RenameError(from, to, code, renameFailureText(code)) {}

bool isPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

namespace {

// The system call itself, so that a C library without the wrapper still builds.
int renameat2NoReplace(const char* from, const char* to) {
#ifdef SYS_renameat2
  return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE));
#else
  errno = ENOSYS;
  return -1;
#endif
}

}  // namespace

// The file never ends up under two names: when the old name cannot be removed,
// the new one is taken back.
void renameByLinking(const std::string& from, const std::string& to) {
  if (::link(from.c_str(), to.c_str()) != 0) throw RenameError(from, to, errno);
  if (::unlink(from.c_str()) != 0) {
    const int code = errno;
    ::unlink(to.c_str());
    throw RenameError(from, to, code);
  }
}

std::string caseVariantInFolder(const std::string& folder, std::string_view name, std::string_view own) {
  DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
  if (listing == nullptr) return {};  // the rename itself reports an unreadable folder
  std::string found;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view other = entry->d_name;
    if (other != name && other != own && sameNameIgnoringCase(other, name)) {
      found = other;
      break;
    }
  }
  ::closedir(listing);
  return found;
}

void renameNoReplace(const std::string& from, const std::string& to) {
  if (from.find('\0') != std::string::npos || to.find('\0') != std::string::npos) {
    throw RenameError(from, to, 0, "路径中含有零字节");
  }
  if (from == to) {
    // The name is already the file's own; only make sure the file is there.
    struct stat info {};
    if (::lstat(from.c_str(), &info) != 0) throw RenameError(from, to, errno);
    return;
  }
  if (renameat2NoReplace(from.c_str(), to.c_str()) == 0) return;
  const int code = errno;
  if (code == EINVAL || code == ENOSYS) {
    renameByLinking(from, to);
    return;
  }
  throw RenameError(from, to, code);
}

}  // namespace qh::os
