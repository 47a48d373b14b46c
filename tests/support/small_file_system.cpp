/*
 * Gives the calling process a tiny file system of its own and then uses up its space, so that
 * later writes there fail.
 */
#include "tests/support/small_file_system.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace qh::test {

bool mountSmallFileSystem(const std::string& folder) {
  if (::unshare(CLONE_NEWNS) != 0) return false;
  // Without this the new tmpfs could spread through shared mounts back to the parent's namespace.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") == 0;
}

void fillUp(const std::string& folder) {
  int fd = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const std::string block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  [[maybe_unused]] ssize_t last = ::write(fd, block.data(), 1);  // the last partial block, if any
  ::close(fd);
}

}  // namespace qh::test
