// Header file access over POSIX descriptors.
#include "platform/os/header_file.h"

#include "platform/os/errors.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace qh::os {

namespace {
[[noreturn]] void throwSystem(int e) { throw IoError(ioCodeFromSystemError(e)); }

// Our own writers hold their lock for microseconds; a holder that keeps it longer
// is another program, and the open gives up rather than hang.
constexpr long kLockWaitMillis = 10000;
constexpr long kLockPollMillis = 2;

// Returns 0, or EWOULDBLOCK when another holder still has the lock at the end.
int takeLock(int fd, FileLock lock) {
  if (lock == FileLock::None) return 0;
  const int operation = (lock == FileLock::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  for (long waited = 0;; waited += kLockPollMillis) {
    if (::flock(fd, operation) == 0) return 0;
    if (errno == EINTR) continue;
    // A file system without locks (ENOLCK, EOPNOTSUPP, ...): nothing to wait for.
    if (errno != EWOULDBLOCK) return 0;
    if (waited >= kLockWaitMillis) return errno;
    const timespec pause{0, kLockPollMillis * 1000000L};
    ::nanosleep(&pause, nullptr);
  }
}

// A name replaced again and again while we wait is given up on after this many
// fresh starts; the last file opened is then used as it is.
constexpr int kReopenAttempts = 100;

// Whether `path` still leads to the file open as `fd` (same device and inode). A
// name that leads nowhere now is not the file either: the next open reports it.
bool pathStillNames(const char* path, int fd) {
  struct stat held {}, named {};
  if (::fstat(fd, &held) != 0) return true;
  if (::stat(path, &named) != 0) return errno != ENOENT && errno != ENOTDIR;
  return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}
}  // namespace

HeaderFile::HeaderFile(const char* path, FileAccess access, FileLock lock) {
  if (*path == '\0') throw OpenError(iocode::kFileNotFound);
  // Another writer may put a new file under the name while this one waits for the
  // lock (a whole-file save renames its new file over the old one): what is held
  // then is a file no name leads to, and a write into it would be lost. Once the
  // exclusive lock is ours, the name must still lead to the file held; if not, the
  // open starts again on the file the name now gives. A reader needs no such
  // check: what it holds is the whole file the name gave when it was opened.
  for (int attempt = 0;; ++attempt) {
    openAndLock(path, access, lock);
    if (lock != FileLock::Exclusive || attempt == kReopenAttempts || pathStillNames(path, fd_)) return;
    ::close(fd_);
    fd_ = -1;
  }
}

void HeaderFile::openAndLock(const char* path, FileAccess access, FileLock lock) {
  const int mode = access == FileAccess::ReadOnly ? O_RDONLY : O_RDWR;
  do {
    // Never waits on a FIFO or a device; only a regular file is taken.
    fd_ = ::open(path, mode | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0 && errno == EISDIR) throw FolderNotFileError();
  if (fd_ < 0) throw OpenError(ioCodeFromSystemError(errno));
  struct stat st;
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    // A pipe or socket cannot be read by position; a device is no file of ours.
    const int reason = S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) ? ESPIPE : ENODEV;
    // A read-only open takes a folder; it is refused as the read-write open refuses it.
    const bool folder = S_ISDIR(st.st_mode);
    ::close(fd_);
    fd_ = -1;
    if (folder) throw FolderNotFileError();
    throw OpenError(ioCodeFromSystemError(reason));
  }
  sizeAtOpen_ = static_cast<std::uint64_t>(st.st_size);
  // O_NONBLOCK stays: on a regular file it changes nothing, and clearing it would
  // cost two more calls on every open (quillhaven-cli opens thousands of files).
  if (const int e = takeLock(fd_, lock); e != 0) {
    ::close(fd_);
    fd_ = -1;
    throw OpenError(e == EWOULDBLOCK ? iocode::kSharingViolation : ioCodeFromSystemError(e));
  }
}

HeaderFile::~HeaderFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::string HeaderFile::readAt(std::uint64_t offset, std::size_t width) {
  std::string buffer(width, '\0');
  std::size_t done = 0;
  while (done < width) {
    ssize_t n = ::pread(fd_, buffer.data() + done, width - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throwSystem(errno);
    }
    if (n == 0) throw IoError(iocode::kReadBeyondEnd);
    done += static_cast<std::size_t>(n);
  }
  return buffer;
}

std::size_t HeaderFile::readInto(std::uint64_t offset, char* buffer, std::size_t width) {
  std::size_t done = 0;
  while (done < width) {
    ssize_t n = ::pread(fd_, buffer + done, width - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throwSystem(errno);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
    // A regular file reads short only at its end; at or past the size seen at the
    // open, asking again would only return 0. Short before it (a signal, a file
    // that shrank) goes round once more.
    if (done < width && offset + done >= sizeAtOpen_) break;
  }
  return done;
}

std::string HeaderFile::readUpTo(std::uint64_t offset, std::size_t width) {
  std::string buffer(width, '\0');
  buffer.resize(readInto(offset, buffer.data(), width));
  return buffer;
}

std::uint64_t HeaderFile::size() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) throwSystem(errno);
  return static_cast<std::uint64_t>(st.st_size);
}

void HeaderFile::writeAt(std::uint64_t offset, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      // The write stored part of the field and then failed: that is a short write.
      if (done > 0) throw IoError(iocode::kDiskFull);
      throwSystem(errno);
    }
    if (n == 0) throw IoError(iocode::kDiskFull);
    done += static_cast<std::size_t>(n);
  }
}

void HeaderFile::close() {
  int fd = fd_;
  fd_ = -1;
  if (fd >= 0 && ::close(fd) != 0) throw IoError(iocode::kCloseFailed);
}

}  // namespace qh::os
