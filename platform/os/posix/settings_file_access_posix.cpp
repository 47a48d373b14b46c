// The settings file on POSIX systems: see settings_file_access.h for the rules.
#include "platform/os/settings_file_access.h"

#include "platform/os/posix/shared_folder_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace qh::os {

namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

const char* const kNotAFile = "设置文件的位置上不是普通文件，请删除或重命名那里的东西";
const char* const kTooLarge = "设置文件大于 1 MiB，请删除或缩短它";
const char* const kSharedLink =
    "设置文件是其他用户可写的文件夹中的符号链接，因此不予跟随；请让该文件夹只有你可写，或在那里放一个普通文件";
const char* const kDanglingLink = "设置文件是指向不存在目标的符号链接，请删除该链接或创建其目标";

// Opens `path` with `flags` under the rules; throws SettingsFileError with the reason.
// A missing file gives -1 with errno ENOENT when `mayBeMissing`.
int openChecked(const std::string& path, int flags, bool mayBeMissing) {
  const bool followLinks = !othersCanWriteFolder(parentFolderOf(path));
  struct stat place {};
  if (::lstat(path.c_str(), &place) == 0 && S_ISLNK(place.st_mode)) {
    if (!followLinks) throw SettingsFileError(path, kSharedLink);
    if (::stat(path.c_str(), &place) != 0) throw SettingsFileError(path, kDanglingLink);
  }
  // Nothing but a regular file is opened at all: opening a device can have effects of its own.
  if (::stat(path.c_str(), &place) == 0 && !S_ISREG(place.st_mode)) throw SettingsFileError(path, kNotAFile);

  flags |= O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  if (!followLinks) flags |= O_NOFOLLOW;
  Descriptor fd(::open(path.c_str(), flags));
  if (fd.get() < 0) {
    const int code = errno;
    if (code == ELOOP && !followLinks) throw SettingsFileError(path, kSharedLink);
    if (code == ENOENT && mayBeMissing) return -1;
    throw SettingsFileError(path, std::string());
  }
  // What was opened is what counts: the place may have changed since it was looked at.
  struct stat opened {};
  if (::fstat(fd.get(), &opened) != 0) throw SettingsFileError(path, std::string());
  if (!S_ISREG(opened.st_mode)) throw SettingsFileError(path, kNotAFile);
  if (static_cast<unsigned long long>(opened.st_size) > kMaxSettingsFileBytes) {
    throw SettingsFileError(path, kTooLarge);
  }
  return fd.release();
}

// Reads the whole file; the cap holds even when it grows meanwhile.
std::string readCapped(int fd, const std::string& path) {
  std::string bytes;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw SettingsFileError(path, std::string());
    }
    if (n == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > kMaxSettingsFileBytes) throw SettingsFileError(path, kTooLarge);
  }
}

bool writeAll(int fd, const char* data, std::size_t size, off_t offset) {
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, data, size, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

}  // namespace

std::optional<std::string> readSettingsFile(const std::string& path) {
  try {
    Descriptor fd(openChecked(path, O_RDONLY, true));
    if (fd.get() < 0) return std::nullopt;
    return readCapped(fd.get(), path);
  } catch (const SettingsFileError&) {
    return std::nullopt;
  }
}

SettingsFileWriter::SettingsFileWriter(const std::string& path) : path_(path) {
  fd_ = openChecked(path, O_RDWR, true);
  if (fd_ < 0) {
    // Missing: made here, never through a link (O_EXCL refuses one), and 0600
    // whatever the umask, since it may come to hold what the user puts there.
    Descriptor made(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600));
    if (made.get() < 0) {
      if (errno == EEXIST) throw SettingsFileError(path, kDanglingLink);
      throw SettingsFileError(path, std::string());
    }
    if (::fchmod(made.get(), 0600) != 0) throw SettingsFileError(path, std::string());
    fd_ = made.release();
    return;
  }
  try {
    bytes_ = readCapped(fd_, path);
  } catch (...) {
    ::close(fd_);
    fd_ = -1;
    throw;
  }
}

SettingsFileWriter::~SettingsFileWriter() {
  if (fd_ >= 0) ::close(fd_);
}

void SettingsFileWriter::rewrite(const std::string& updated) {
  std::size_t same = 0;
  while (same < bytes_.size() && same < updated.size() && bytes_[same] == updated[same]) ++same;
  if (!writeAll(fd_, updated.data() + same, updated.size() - same, static_cast<off_t>(same))) {
    throw SettingsFileError(path_, std::string());
  }
  if (updated.size() < bytes_.size() && ::ftruncate(fd_, static_cast<off_t>(updated.size())) != 0) {
    throw SettingsFileError(path_, std::string());
  }
  bytes_ = updated;
}

void SettingsFileWriter::close() {
  const int fd = fd_;
  fd_ = -1;
  if (fd >= 0 && ::close(fd) != 0) throw SettingsFileError(path_, std::string());
}

}  // namespace qh::os
