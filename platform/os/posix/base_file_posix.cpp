/*
 * Opens a regular file for reads by position and keeps the identity it had when opened, the
 * measure for every later check. Reads compare the open descriptor with that identity and refuse
 * once the version differs. The descriptor stays on the file first opened, so only changeAt, which
 * looks the path up afresh, tells that a name now leads to another file.
 */
#include "platform/os/base_file.h"
#include "platform/os/errors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qh::os {

namespace {

FileIdentity identityFromStat(const struct stat& st) {
  FileIdentity id;
  id.device = static_cast<std::uint64_t>(st.st_dev);
  id.inode = static_cast<std::uint64_t>(st.st_ino);
  id.size = static_cast<std::uint64_t>(st.st_size);
  id.mtimeSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
  id.mtimeNanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
  id.ctimeSeconds = static_cast<std::int64_t>(st.st_ctim.tv_sec);
  id.ctimeNanoseconds = static_cast<std::int64_t>(st.st_ctim.tv_nsec);
  return id;
}

// The reason given for a file that is not a regular file: a folder is "Is a
// directory"; a pipe, socket or device cannot be read by position.
int notRegularReason(mode_t mode) {
  if (S_ISDIR(mode)) return EISDIR;
  if (S_ISFIFO(mode) || S_ISSOCK(mode)) return ESPIPE;
  return ENODEV;
}

// Without O_NONBLOCK, opening a pipe that has no writer would wait here, before the caller could
// see that it is not a regular file.
int openNonBlocking(const std::string& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

BaseFileError::BaseFileError(Stage stage, int code)
    : std::runtime_error(systemErrorText(code)), stage_(stage), code_(code) {}

BaseFile::BaseFile(const std::string& path) : path_(path) {
  using Stage = BaseFileError::Stage;
  // c_str() would end at the embedded null and open a different, shorter name.
  if (path.find('\0') != std::string::npos) throw BaseFileError(Stage::Open, EINVAL);
  fd_ = openNonBlocking(path, O_RDONLY);
  if (fd_ < 0) throw BaseFileError(Stage::Open, errno);
  struct stat st;
  if (::fstat(fd_, &st) != 0) {
    // The destructor does not run when the constructor throws, so the descriptor is closed by
    // hand; errno is saved first because close may overwrite it.
    const int e = errno;
    ::close(fd_);
    throw BaseFileError(Stage::Open, e);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd_);
    throw BaseFileError(Stage::Open, notRegularReason(st.st_mode));
  }
  identity_ = identityFromStat(st);
  // Reads of a regular file never block anyway; the flag only mattered for the open.
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  // The path is looked up a second time and may lead elsewhere by now, so a successful open counts
  // only if it reached the same file.
  const int probe = openNonBlocking(path, O_RDWR);
  if (probe >= 0) {
    struct stat pst;
    writable_ = ::fstat(probe, &pst) == 0 && identityFromStat(pst).sameFile(identity_);
    ::close(probe);
  }
}

BaseFile::~BaseFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool BaseFile::unchangedSinceLoad() const {
  struct stat st;
  return ::fstat(fd_, &st) == 0 && sameVersion(identityFromStat(st));
}

void BaseFile::readAt(std::uint64_t offset, unsigned char* out, std::size_t count) const {
  using Stage = BaseFileError::Stage;
  if (count == 0) return;
  struct stat st;
  if (::fstat(fd_, &st) != 0) throw BaseFileError(Stage::Read, errno);
  const FileIdentity now = identityFromStat(st);
  // Written since it was loaded: what it holds now may not be read beside what
  // was shown before.
  if (!sameVersion(now)) {
    throw BaseFileError(Stage::Read, now.size < identity_.size ? iocode::kShorterThanLoaded : iocode::kChangedSinceLoad);
  }
  // Subtracting avoids the overflow offset + count could have: with size 100 and offset 90, a
  // count of 20 exceeds the 10 left.
  if (offset > identity_.size || count > identity_.size - offset) throw BaseFileError(Stage::Read, iocode::kShorterThanLoaded);
  std::size_t done = 0;
  while (done < count) {
    // pread leaves the descriptor's file position alone and may return fewer bytes than asked,
    // hence the loop.
    const ssize_t n = ::pread(fd_, out + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw BaseFileError(Stage::Read, errno);
    }
    if (n == 0) throw BaseFileError(Stage::Read, iocode::kShorterThanLoaded);  // shortened between the check and the read
    done += static_cast<std::size_t>(n);
  }
}

FileChange BaseFile::changeAt(const std::string& path) const {
  FileIdentity there;
  // Any failed lookup counts as Removed, a folder without search permission included.
  if (!identityOf(path, there)) return FileChange::Removed;
  if (!there.sameFile(identity_)) return FileChange::Replaced;
  if (there == identity_ || (path != path_ && sameVersion(there))) return FileChange::None;
  return there.size < identity_.size ? FileChange::Shortened : FileChange::Changed;
}

bool identityOf(const std::string& path, FileIdentity& out) {
  struct stat st;
  // stat follows links, so the identity is that of the file a link leads to; on failure `out` is
  // left as it was.
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
  out = identityFromStat(st);
  return true;
}

bool identityOfOpen(int descriptor, FileIdentity& out) {
  struct stat st;
  if (::fstat(descriptor, &st) != 0) return false;
  out = identityFromStat(st);
  return true;
}

}  // namespace qh::os
