#include "platform/os/atomic_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>

namespace qh::os {

AtomicSaveError::AtomicSaveError(int code) : std::runtime_error(std::strerror(code)), code_(code) {}

namespace {

[[noreturn]] void fail(int code) { throw AtomicSaveError(code); }

// The temporary file: removed again unless it was renamed into place.
class TempFile {
 public:
  TempFile() = default;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty() && !committed_) ::unlink(path_.c_str());
  }

  void create(const std::string& folder, const std::string& name) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device entropy;
    const unsigned long long seed = (static_cast<unsigned long long>(entropy()) << 32) ^ entropy() ^
                                    static_cast<unsigned long long>(::getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
      unsigned long long x = seed + 0x9E3779B97F4A7C15ull * static_cast<unsigned long long>(attempt + 1);
      std::string suffix;
      for (int i = 0; i < 6; ++i) {
        suffix += kChars[x % (sizeof kChars - 1)];
        x /= sizeof kChars - 1;
      }
      std::string candidate = folder + "." + name + kAtomicSaveMarker + suffix;
      // 0666 lets the umask decide the mode of a file that did not exist before.
      int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
      if (fd >= 0) {
        fd_ = fd;
        path_ = candidate;
        return;
      }
      if (errno != EEXIST) fail(errno);
    }
    fail(EEXIST);
  }

  int fd() const { return fd_; }
  const std::string& path() const { return path_; }

  void closeChecked() {
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail(errno);
  }
  void markCommitted() { committed_ = true; }

 private:
  int fd_ = -1;
  std::string path_;
  bool committed_ = false;
};

void writeAll(int fd, const unsigned char* data, std::size_t size) {
  while (size > 0) {
    std::size_t chunk = size < (std::size_t{1} << 30) ? size : (std::size_t{1} << 30);
    ssize_t n = ::write(fd, data, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    if (n == 0) fail(ENOSPC);
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

std::string resolveLink(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return path;  // a dangling link is replaced like a missing file
  std::string out(resolved);
  std::free(resolved);
  return out;
}

void syncFolder(const std::string& folder) {
  // Makes the rename itself durable; a folder that cannot be synced does not
  // undo a save that has already taken place.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void saveFileAtomically(const std::string& path, const ByteRangeSource& source) {
  if (path.empty()) fail(ENOENT);
  const std::string target = resolveLink(path);

  struct stat old;
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) fail(errno);
  if (exists) {
    if (S_ISDIR(old.st_mode)) fail(EISDIR);
    // Renaming over a file needs only a writable folder; a file the user may not
    // write must still refuse, as it would for a write in place.
    int probe = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (probe < 0) fail(errno);
    ::close(probe);
  }

  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);

  TempFile temp;
  temp.create(folder, name);
  if (exists) {
    // The permission bits only: set-id bits would not survive a write in place either.
    if (::fchmod(temp.fd(), old.st_mode & 0777) != 0) fail(errno);
    // Only privileged users may give a file away; for others this is a no-op or refused.
    if (::fchown(temp.fd(), old.st_uid, old.st_gid) != 0) {
      // keeping our own ownership is the best that can be done
    }
  }

  for (;;) {
    ByteRange range = source();
    if (range.size == 0) break;
    writeAll(temp.fd(), range.data, range.size);
  }
  if (::fsync(temp.fd()) != 0) fail(errno);
  temp.closeChecked();
  if (::rename(temp.path().c_str(), target.c_str()) != 0) fail(errno);
  temp.markCommitted();
  syncFolder(folder);
}

}  // namespace qh::os
