// Header file access over POSIX descriptors.
#include "platform/os/header_file.h"

#include "platform/os/errors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace mrp {

namespace {
[[noreturn]] void throwSystem(int e) { throw IoError(ioCodeFromSystemError(e)); }
}  // namespace

HeaderFile::HeaderFile(const std::string& path) {
  if (path.empty()) throw OpenError(iocode::kFileNotFound);
  if (path.find('\0') != std::string::npos) throw OpenError(iocode::kInvalidFilename);
  do {
    fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) throw OpenError(ioCodeFromSystemError(errno));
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

}  // namespace mrp
