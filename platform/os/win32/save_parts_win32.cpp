/*
 * Reads and writes file content at explicit offsets, and deletes the files a save made unless they
 * were kept. ContentWriter gathers small pieces and copied stretches in one buffer and hands it to
 * writeExactly; its user must call flush() at the end, since destroying the writer does not write
 * out the last bytes. A MadeFile with a non-empty path owns the file on disk, so an empty path is
 * what lets the file stay. Failed reads and writes leave through fail() as a FileSaveError.
 */
#include "platform/os/win32/save_parts_win32.h"

#include <algorithm>
#include <cstring>

#include "platform/os/win32/wide_text.h"

namespace qh::os::save {

namespace {

constexpr std::size_t kBufferSize = 1024 * 1024;
// One call moves at most this much.
constexpr DWORD kMaxCall = 0x40000000u;

// 0x100000005 becomes Offset 5 and OffsetHigh 1.
OVERLAPPED at(std::uint64_t offset) {
  OVERLAPPED where{};
  where.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  where.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return where;
}

// A plain cast would turn 0x100000000 into 0, and the loops below would take the empty call for an
// early end of the file or a full disk.
DWORD callSize(std::size_t n) { return n > kMaxCall ? kMaxCall : static_cast<DWORD>(n); }

}  // namespace

void fail(DWORD code, const std::string& keptCopy) { throw FileSaveError(static_cast<int>(code), keptCopy); }

std::wstring widePath(const std::string& path) {
  const std::optional<std::wstring> wide = wideFromUtf8(path);
  if (!wide || path.find('\0') != std::string::npos) fail(ERROR_INVALID_NAME);
  return *wide;
}

MadeFile::MadeFile(MadeFile&& other) noexcept : handle_(std::move(other.handle_)), path_(std::move(other.path_)) {
  // A moved-from string may still hold text, and the other object's destructor would then delete
  // this file.
  other.path_.clear();
}

MadeFile& MadeFile::operator=(MadeFile&& other) noexcept {
  if (this != &other) {
    removeNow();
    handle_ = std::move(other.handle_);
    path_ = std::move(other.path_);
    other.path_.clear();
  }
  return *this;
}

MadeFile::~MadeFile() { removeNow(); }

void MadeFile::removeNow() {
  // Closed first: the handle from reopenForReading does not share removal, so DeleteFileW would
  // fail while it is open.
  handle_.reset();
  if (!path_.empty()) ::DeleteFileW(path_.c_str());
  path_.clear();
}

std::string MadeFile::utf8Path() const { return utf8FromWide(path_); }

void MadeFile::close() {
  if (!handle_.close()) fail(::GetLastError());
}

void MadeFile::reopenForReading() {
  handle_ = Handle(::CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle_) fail(::GetLastError());
}

void readExactly(HANDLE file, unsigned char* buffer, std::size_t size, std::uint64_t offset) {
  std::size_t got = 0;
  while (got < size) {
    OVERLAPPED where = at(offset + got);
    DWORD n = 0;
    if (!::ReadFile(file, buffer + got, callSize(size - got), &n, &where)) fail(::GetLastError());
    if (n == 0) fail(ERROR_HANDLE_EOF);  // the file is shorter than the content says
    got += n;
  }
}

void writeExactly(HANDLE file, const unsigned char* data, std::size_t size, std::uint64_t offset) {
  std::size_t put = 0;
  while (put < size) {
    OVERLAPPED where = at(offset + put);
    DWORD n = 0;
    if (!::WriteFile(file, data + put, callSize(size - put), &n, &where)) fail(::GetLastError());
    if (n == 0) fail(ERROR_DISK_FULL);
    put += n;
  }
}

ContentWriter::ContentWriter(HANDLE out, Progress& progress) : out_(out), progress_(progress), buffer_(kBufferSize) {}

void ContentWriter::bytes(const unsigned char* data, std::uint64_t size) {
  if (size >= buffer_.size()) {
    // Bytes already waiting belong before these, which go out directly.
    flush();
    // In parts, so that progress and cancel come while a large piece is written.
    while (size > 0) {
      const std::size_t part = static_cast<std::size_t>(std::min<std::uint64_t>(size, kProgressStep));
      writeExactly(out_, data, part, at_);
      data += part;
      size -= part;
      at_ += part;
      progress_.advance(part);
    }
    return;
  }
  // With 1,000,000 bytes waiting, 100,000 more would pass 1,048,576, so the buffer is written
  // first; 48,576 more would just fill it.
  if (used_ + size > buffer_.size()) flush();
  std::memcpy(buffer_.data() + used_, data, static_cast<std::size_t>(size));
  used_ += static_cast<std::size_t>(size);
  progress_.advance(size);
}

void ContentWriter::stretch(HANDLE from, std::uint64_t offset, std::uint64_t size) {
  while (size > 0) {
    if (used_ == buffer_.size()) flush();
    const std::size_t part = static_cast<std::size_t>(std::min<std::uint64_t>(size, buffer_.size() - used_));
    readExactly(from, buffer_.data() + used_, part, offset);
    used_ += part;
    offset += part;
    size -= part;
    progress_.advance(part);
  }
}

void ContentWriter::skip(std::uint64_t size) {
  // Waiting bytes still belong at the old at_; moving it first would write them `size` bytes too
  // far on.
  flush();
  at_ += size;
}

void ContentWriter::flush() {
  if (used_ == 0) return;
  writeExactly(out_, buffer_.data(), used_, at_);
  at_ += used_;
  used_ = 0;
}

}  // namespace qh::os::save
