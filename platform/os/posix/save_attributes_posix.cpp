// Carrying a file's owner, group and extended attributes over to the new file
// that is to take its place. The ACL travels as the extended attributes
// system.posix_acl_access and system.posix_acl_default.
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/os/posix/save_attributes_posix.h"

namespace qh::os::save {

namespace {

// The names of a file's extended attributes; false when they cannot be listed.
// A file system without extended attributes has none.
bool attributeNames(int fd, std::vector<std::string>& names) {
  names.clear();
  std::vector<char> list;
  for (;;) {
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size < 0) return errno == ENOTSUP;
    list.resize(static_cast<std::size_t>(size) + 1);
    const ssize_t got = ::flistxattr(fd, list.data(), list.size());
    if (got < 0 && errno == ERANGE) continue;  // grew in between
    if (got < 0) return false;
    for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
      const std::size_t length = std::strlen(list.data() + at);
      if (length > 0) names.emplace_back(list.data() + at, length);
      at += length + 1;
    }
    return true;
  }
}

bool attributeValue(int fd, const std::string& name, std::vector<char>& value) {
  for (;;) {
    const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
    if (size < 0) return false;
    value.resize(static_cast<std::size_t>(size));
    const ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
    if (got < 0 && errno == ERANGE) continue;
    if (got < 0) return false;
    value.resize(static_cast<std::size_t>(got));
    return true;
  }
}

// File capabilities are dropped by the kernel on any write to the file, so a
// write in place would not keep them either.
bool droppedByAWrite(const std::string& name) { return name == "security.capability"; }

}  // namespace

bool carryOverOwnerAndAttributes(int from, const struct stat& fromStat, int to) {
  // A user who is not privileged can only give the file to himself and to a group
  // of his own; anything else means the new file would change hands.
  if (::fchown(to, fromStat.st_uid, fromStat.st_gid) != 0) return false;

  std::vector<std::string> wanted;
  if (!attributeNames(from, wanted)) return false;
  std::vector<char> value;
  for (const std::string& name : wanted) {
    if (droppedByAWrite(name)) continue;
    if (!attributeValue(from, name, value)) return false;
    if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0) return false;
  }

  // The new file may have come with attributes of its own, such as an ACL
  // inherited from the folder's default ACL.
  std::vector<std::string> present;
  if (!attributeNames(to, present)) return false;
  for (const std::string& name : present) {
    if (std::find(wanted.begin(), wanted.end(), name) != wanted.end() || droppedByAWrite(name)) continue;
    if (::fremovexattr(to, name.c_str()) != 0) return false;
  }
  return true;
}

}  // namespace qh::os::save
