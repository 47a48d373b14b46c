#include "platform/os/file_load.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace qh::os {

FileLoadError::FileLoadError(Stage stage, int code)
    : std::runtime_error(std::strerror(code)), stage_(stage), code_(code) {}

std::string systemErrorText(int code) { return std::strerror(code); }

namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// Large pieces keep the number of calls small; the kernel copies straight into
// the one buffer either way.
constexpr std::size_t kReadPiece = std::size_t{64} << 20;

}  // namespace

LoadedFile loadWholeFile(const std::string& path) {
  using Stage = FileLoadError::Stage;
  Descriptor in(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (in.get() < 0) throw FileLoadError(Stage::Open, errno);
  struct stat st;
  if (::fstat(in.get(), &st) != 0) throw FileLoadError(Stage::Open, errno);
  if (S_ISDIR(st.st_mode)) throw FileLoadError(Stage::Open, EISDIR);

  LoadedFile out;
  {
    // O_NONBLOCK keeps a special file from holding us up; the handle is only a probe.
    Descriptor probe(::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    out.writable = probe.get() >= 0;
  }

  const std::uint64_t expected = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
  if (expected == 0) return out;
  if (expected > static_cast<std::uint64_t>(SIZE_MAX)) throw FileLoadError(Stage::Read, ENOMEM);
  out.bytes.reset(new (std::nothrow) unsigned char[expected]);
  if (!out.bytes) throw FileLoadError(Stage::Read, ENOMEM);
  ::posix_fadvise(in.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

  std::uint64_t done = 0;
  while (done < expected) {
    std::uint64_t left = expected - done;
    std::size_t piece = left < kReadPiece ? static_cast<std::size_t>(left) : kReadPiece;
    ssize_t n = ::read(in.get(), out.bytes.get() + done, piece);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileLoadError(Stage::Read, errno);
    }
    if (n == 0) break;  // the file shrank since we looked: what is there now is the content
    done += static_cast<std::uint64_t>(n);
  }
  out.size = done;
  return out;
}

}  // namespace qh::os
