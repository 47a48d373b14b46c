#include "platform/os/save_parts.h"

#include <algorithm>
#include <cstring>

namespace qh::os::save {

namespace {

constexpr std::uint64_t MiB = 1024 * 1024;
constexpr std::size_t kBufferSize = 1 * MiB;
// Stretches shorter than this are read into the buffer with the bytes around
// them; longer ones are copied by the system.
constexpr std::uint64_t kSmallStretch = 64 * 1024;
// One copy call at most this much, so progress and cancel come often.
constexpr std::uint64_t kCopyChunk = 16 * MiB;
constexpr std::uint64_t kWritebackStep = 16 * MiB;
// One read or write call at most this much.
constexpr std::size_t kLargestCall = std::size_t{1} << 30;

}  // namespace

void fail(int code, const std::string& keptCopy) { throw FileSaveError(code, keptCopy); }

void fail(const Primitives& os, Problem problem) { fail(os.code(problem)); }

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    reset();
    os_ = other.os_;
    file_ = other.file_;
    other.file_ = kNoFile;
  }
  return *this;
}

void File::reset() {
  if (file_ != kNoFile && os_) os_->close(file_);
  file_ = kNoFile;
}

MadeFile& MadeFile::operator=(MadeFile&& other) noexcept {
  if (this != &other) {
    removeNow();
    os_ = other.os_;
    file_ = std::move(other.file_);
    folder_ = other.folder_;
    name_ = std::move(other.name_);
    path_ = std::move(other.path_);
    kept_ = other.kept_;
    other.kept_ = true;  // nothing left to remove there
  }
  return *this;
}

void MadeFile::removeNow() {
  file_.reset();
  if (!kept_ && os_) {
    if (folder_ != kNoFile) {
      os_->removeIn(folder_, name_);
    } else if (!path_.empty()) {
      os_->remove(path_);
    }
  }
  kept_ = true;
}

void readExactly(Primitives& os, NativeFile file, unsigned char* into, std::size_t size, std::uint64_t offset) {
  std::size_t got = 0;
  while (got < size) {
    const std::size_t n = os.read(file, into + got, std::min(size - got, kLargestCall), offset + got);
    if (n == 0) fail(os, Problem::ShortFile);  // the file is shorter than the content says
    got += n;
  }
}

void writeExactly(Primitives& os, NativeFile file, const unsigned char* data, std::size_t size, std::uint64_t offset) {
  std::size_t put = 0;
  while (put < size) put += os.write(file, data + put, std::min(size - put, kLargestCall), offset + put);
}

ContentWriter::ContentWriter(Primitives& os, NativeFile out, Progress& progress)
    : os_(os), out_(out), progress_(progress), buffer_(kBufferSize) {}

void ContentWriter::bytes(const unsigned char* data, std::uint64_t size) {
  if (size >= buffer_.size()) {
    flush();
    // In parts, so that progress and cancel come while a large piece is written.
    while (size > 0) {
      const std::size_t part = static_cast<std::size_t>(std::min<std::uint64_t>(size, kProgressStep));
      writeExactly(os_, out_, data, part, at_);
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

void ContentWriter::stretch(NativeFile from, std::uint64_t offset, std::uint64_t size) {
  if (size < kSmallStretch) {
    if (used_ + size > buffer_.size()) flush();
    readExactly(os_, from, buffer_.data() + used_, static_cast<std::size_t>(size), offset);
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
  writeExactly(os_, out_, buffer_.data(), used_, at_);
  at_ += used_;
  used_ = 0;
  startWriteback();
}

void ContentWriter::copyRange(NativeFile from, std::uint64_t offset, std::uint64_t size) {
  while (size > 0) {
    const std::uint64_t chunk = std::min(size, kCopyChunk);
    std::uint64_t copied = copyWorks_ ? os_.copy(from, offset, out_, at_, chunk) : 0;
    if (copied == 0) {
      // Not offered for this pair of files: the same bytes through the buffer.
      copyWorks_ = false;
      const std::size_t part = static_cast<std::size_t>(std::min<std::uint64_t>(chunk, buffer_.size()));
      readExactly(os_, from, buffer_.data(), part, offset);
      writeExactly(os_, out_, buffer_.data(), part, at_);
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
  // Only a hint: the flush at the end is what makes the bytes safe.
  os_.startWriteback(out_, writtenBack_, at_ - writtenBack_);
  writtenBack_ = at_;
}

}  // namespace qh::os::save
