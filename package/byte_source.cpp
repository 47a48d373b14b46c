/*
 * Answers byte-range requests from memory where it can and from the file otherwise. A request for
 * a view is settled by held bytes first, and falls back to readInto with the caller's scratch
 * string. FileSource does its first read in the constructor and then passes ranges inside it to a
 * temporary MemorySource over the same bytes.
 */
#include "package/byte_source.h"

#include <algorithm>
#include <cstring>

namespace qh::package {

std::string ByteSource::read(std::uint64_t offset, std::size_t n) {
  if (const auto bytes = held(offset, n)) return std::string(*bytes);
  std::string out(n, '\0');
  out.resize(readInto(offset, out.data(), n));
  return out;
}

std::string_view ByteSource::viewElsewhere(std::uint64_t offset, std::size_t n, std::string& scratch) {
  if (const auto bytes = held(offset, n)) return *bytes;
  scratch.resize(n);
  scratch.resize(readInto(offset, scratch.data(), n));
  return scratch;
}

std::size_t MemorySource::readInto(std::uint64_t offset, char* buffer, std::size_t n) {
  if (offset >= bytes_.size()) return 0;
  const std::size_t count = std::min<std::uint64_t>(n, bytes_.size() - offset);
  std::memcpy(buffer, bytes_.data() + offset, count);
  return count;
}

std::optional<std::string_view> MemorySource::held(std::uint64_t offset, std::size_t n) {
  // An empty view, not nullopt: nullopt would send the caller on to read bytes that do not exist.
  if (offset >= bytes_.size()) return std::string_view();
  return bytes_.substr(static_cast<std::size_t>(offset), n);
}

FileSource::FileSource(qh::os::HeaderFile& file, qh::os::PageBuffer& headBuffer) : file_(file) {
  headBuffer.resize(kHeadSize);
  head_ = std::string_view(headBuffer.data(), file.readInto(0, headBuffer.data(), kHeadSize));
  // Only a short read proves the end was reached, so a file of exactly 65536 bytes does not count
  // as whole.
  whole_ = head_.size() < kHeadSize;
  holdFront(head_);
}

std::uint64_t FileSource::size() {
  if (whole_) return head_.size();
  if (!size_) size_ = file_.size();
  return *size_;
}

std::size_t FileSource::readInto(std::uint64_t offset, char* buffer, std::size_t n) {
  // A range crossing the head's end goes entirely to the file: offset 65530 with 10 bytes ends at
  // 65540, past 65536.
  if (whole_ || offset + n <= head_.size()) return MemorySource(head_).readInto(offset, buffer, n);
  return file_.readInto(offset, buffer, n);
}

std::optional<std::string_view> FileSource::held(std::uint64_t offset, std::size_t n) {
  if (whole_ || offset + n <= head_.size()) return MemorySource(head_).held(offset, n);
  return std::nullopt;
}

}  // namespace qh::package
