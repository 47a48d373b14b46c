#include "package/byte_source.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace qh::package {

std::string ByteSource::read(std::uint64_t offset, std::size_t n) {
  std::string out(n, '\0');
  out.resize(readInto(offset, out.data(), n));
  return out;
}

std::size_t MemorySource::readInto(std::uint64_t offset, char* buffer, std::size_t n) {
  if (offset >= bytes_.size()) return 0;
  const std::size_t count = std::min<std::uint64_t>(n, bytes_.size() - offset);
  std::memcpy(buffer, bytes_.data() + offset, count);
  return count;
}

namespace {
constexpr std::size_t kHead = 64 << 10;
}  // namespace

FileSource::FileSource(qh::os::HeaderFile& file) : file_(file) {
  // Read into an uninitialised buffer: zero-filling 64 KiB per file would cost more
  // than the read. The buffer is kept for the next file: one freed after each file
  // went back to the system, and the next file's read faulted its pages in anew.
  thread_local const std::unique_ptr<char[]> buffer(new char[kHead]);
  head_.assign(buffer.get(), file.readInto(0, buffer.get(), kHead));
  whole_ = head_.size() < kHead;
}

std::uint64_t FileSource::size() {
  if (whole_) return head_.size();
  if (!sized_) {
    size_ = file_.size();
    sized_ = true;
  }
  return size_;
}

std::size_t FileSource::readInto(std::uint64_t offset, char* buffer, std::size_t n) {
  if (whole_ || offset + n <= head_.size()) return MemorySource(head_).readInto(offset, buffer, n);
  return file_.readInto(offset, buffer, n);
}

}  // namespace qh::package
