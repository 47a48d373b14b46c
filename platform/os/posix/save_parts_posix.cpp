#include "platform/os/posix/save_parts_posix.h"

#include <fcntl.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace qh::os::save {

namespace {

constexpr std::uint64_t MiB = 1024 * 1024;
constexpr std::size_t kBufferSize = 1 * MiB;
// Stretches shorter than this are read into the buffer with the bytes around
// them; longer ones are copied by the kernel.
constexpr std::uint64_t kSmallStretch = 64 * 1024;
// One copy_file_range call at most this much, so progress and cancel come often.
constexpr std::uint64_t kCopyChunk = 16 * MiB;
constexpr std::uint64_t kWritebackStep = 16 * MiB;

}  // namespace

void fail(int code, const std::string& keptCopy) { throw FileSaveError(code, keptCopy); }

// File systems whose flush of one file is done before the flush of the next
// begins, and whose flush of a file makes the names given to it durable too,
// so that the journal, name and all, is on the disk before any byte it covers
// is written. Elsewhere (network and user-space file systems among them) the
// whole-file path, whose order rests on a rename, does the save.
bool flushesInOrder(int fd) {
  struct statfs fs {};
  if (::fstatfs(fd, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // xfs
    case 0x9123683E:  // btrfs
    case 0xF2F52010:  // f2fs
    case 0x01021994:  // tmpfs (nothing is durable there; the order holds)
      return true;
    default:
      return false;
  }
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

Descriptor::~Descriptor() {
  if (fd_ >= 0) ::close(fd_);
}

void Descriptor::close() {
  const int fd = fd_;
  fd_ = -1;
  if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) fail(errno);
}

MadeFile::MadeFile(MadeFile&& other) noexcept : fd_(std::move(other.fd_)), path_(std::move(other.path_)) {
  other.path_.clear();
}

MadeFile& MadeFile::operator=(MadeFile&& other) noexcept {
  if (this != &other) {
    removeNow();
    fd_ = std::move(other.fd_);
    path_ = std::move(other.path_);
    other.path_.clear();
  }
  return *this;
}

MadeFile::~MadeFile() { removeNow(); }

void MadeFile::removeNow() {
  fd_ = Descriptor();
  if (!path_.empty()) ::unlink(path_.c_str());
  path_.clear();
}

void readExactly(int fd, unsigned char* buffer, std::size_t size, std::uint64_t offset) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd, buffer + got, size - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno);
    if (n == 0) fail(EIO);  // the file is shorter than the content says
    got += static_cast<std::size_t>(n);
  }
}

ContentWriter::ContentWriter(int out, Progress& progress) : out_(out), progress_(progress), buffer_(kBufferSize) {}

void ContentWriter::bytes(const unsigned char* data, std::uint64_t size) {
  if (size >= buffer_.size()) {
    flush();
    // In parts, so that progress and cancel come while a large piece is written.
    while (size > 0) {
      const std::size_t part = static_cast<std::size_t>(std::min<std::uint64_t>(size, kProgressStep));
      writeAt(data, part, at_);
      data += part;
      size -= part;
      at_ += part;
      progress_.advance(part);
      startWriteback();
    }
    return;
  }
  if (used_ + size > buffer_.size()) flush();
  std::memcpy(buffer_.data() + used_, data, static_cast<std::size_t>(size));
  used_ += static_cast<std::size_t>(size);
  progress_.advance(size);
}

void ContentWriter::stretch(int from, std::uint64_t offset, std::uint64_t size) {
  if (size < kSmallStretch) {
    if (used_ + size > buffer_.size()) flush();
    readExactly(from, buffer_.data() + used_, static_cast<std::size_t>(size), offset);
    used_ += static_cast<std::size_t>(size);
    progress_.advance(size);
    return;
  }
  flush();
  copyRange(from, offset, size);
}

void ContentWriter::skip(std::uint64_t size) {
  flush();
  at_ += size;
  writtenBack_ = at_;
  progress_.advance(size);
}

void ContentWriter::flush() {
  if (used_ == 0) return;
  writeAt(buffer_.data(), used_, at_);
  at_ += used_;
  used_ = 0;
  startWriteback();
}

void ContentWriter::writeAt(const unsigned char* data, std::size_t size, std::uint64_t at) {
  while (size > 0) {
    const std::size_t chunk = std::min<std::size_t>(size, std::size_t{1} << 30);
    const ssize_t n = ::pwrite(out_, data, chunk, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno);
    if (n == 0) fail(ENOSPC);
    data += n;
    at += static_cast<std::uint64_t>(n);
    size -= static_cast<std::size_t>(n);
  }
}

void ContentWriter::copyRange(int from, std::uint64_t offset, std::uint64_t size) {
  std::vector<unsigned char> slow;  // only for the fallback
  while (size > 0) {
    const std::uint64_t chunk = std::min(size, kCopyChunk);
    std::uint64_t copied = 0;
    if (copyRangeWorks_) {
      loff_t in = static_cast<loff_t>(offset);
      loff_t out = static_cast<loff_t>(at_);
      const ssize_t n = ::copy_file_range(from, &in, out_, &out, static_cast<std::size_t>(chunk), 0);
      if (n > 0) {
        copied = static_cast<std::uint64_t>(n);
      } else if (n == 0) {
        fail(EIO);  // the file is shorter than the content says
      } else if (errno == EINTR) {
        continue;
      } else if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP ||
                 errno == EBADF || errno == ETXTBSY || errno == EPERM) {
        // Not offered for this pair of files (another file system, an old kernel,
        // a special file system): the same bytes through user space.
        copyRangeWorks_ = false;
        continue;
      } else {
        fail(errno);
      }
    } else {
      if (slow.empty()) slow.resize(kBufferSize);
      const std::size_t part = static_cast<std::size_t>(std::min<std::uint64_t>(chunk, slow.size()));
      readExactly(from, slow.data(), part, offset);
      writeAt(slow.data(), part, at_);
      copied = part;
    }
    offset += copied;
    at_ += copied;
    size -= copied;
    progress_.advance(copied);
    startWriteback();
  }
}

void ContentWriter::startWriteback() {
  if (at_ - writtenBack_ < kWritebackStep) return;
  // Only a hint: the fsync at the end is what makes the bytes safe.
  ::sync_file_range(out_, static_cast<off_t>(writtenBack_), static_cast<off_t>(at_ - writtenBack_),
                    SYNC_FILE_RANGE_WRITE);
  writtenBack_ = at_;
}

}  // namespace qh::os::save
