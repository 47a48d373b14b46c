#pragma once
// Where a package's bytes come from: an open file, or memory (tests and the fuzz target).

#include "platform/os/header_file.h"
#include "platform/os/page_buffer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qh::package {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::uint64_t size() = 0;
  // Reads up to `n` bytes at `offset` into `buffer`; fewer only at the end.
  virtual std::size_t readInto(std::uint64_t offset, char* buffer, std::size_t n) = 0;
  // Up to `n` bytes at `offset` (fewer at the end).
  std::string read(std::uint64_t offset, std::size_t n);
  // The same bytes without a copy, when the source holds them in memory; nullopt
  // when they would have to be read. The view lives as long as the source.
  virtual std::optional<std::string_view> held(std::uint64_t offset, std::size_t n) = 0;
  // The bytes from offset 0 the source holds in memory (perhaps none); valid while it lives.
  std::string_view front() const { return front_; }
  // The held bytes, or else the bytes read into `scratch`; valid while both live.
  std::string_view view(std::uint64_t offset, std::size_t n, std::string& scratch) {
    // Most questions fall inside the first bytes held: answered here, without a call.
    if (offset <= front_.size() && n <= front_.size() - offset) return front_.substr(offset, n);
    return viewElsewhere(offset, n, scratch);
  }

 protected:
  // The bytes from offset 0 that the source holds in memory, if any.
  void holdFront(std::string_view bytes) { front_ = bytes; }

 private:
  std::string_view viewElsewhere(std::uint64_t offset, std::size_t n, std::string& scratch);
  std::string_view front_;
};

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) { holdFront(bytes); }
  std::uint64_t size() override { return bytes_.size(); }
  std::size_t readInto(std::uint64_t offset, char* buffer, std::size_t n) override;
  std::optional<std::string_view> held(std::uint64_t offset, std::size_t n) override;

 private:
  std::string_view bytes_;
};

// Reads through the file class, so this folder stays free of system calls. The
// first 64 KiB are read at once: most packages are smaller, and then every later
// read (table, records, trailers, checksum, entries) and the size come from
// memory. The size of a larger file is taken once, at the first question.
class FileSource : public ByteSource {
 public:
  // How much the first read takes.
  static constexpr std::size_t kHeadSize = 64 << 10;

  explicit FileSource(qh::os::HeaderFile& file) : FileSource(file, ownBuffer_) {}
  // The first read goes into `headBuffer`, which a caller working through many
  // files keeps from one to the next (fresh memory for each cost page faults).
  FileSource(qh::os::HeaderFile& file, qh::os::PageBuffer& headBuffer);
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  std::uint64_t size() override;
  std::size_t readInto(std::uint64_t offset, char* buffer, std::size_t n) override;
  std::optional<std::string_view> held(std::uint64_t offset, std::size_t n) override;

 private:
  qh::os::HeaderFile& file_;
  qh::os::PageBuffer ownBuffer_;  // for a source that is given none
  std::string_view head_;        // the bytes of the first read
  bool whole_ = false;           // head_ is the whole file
  std::optional<std::uint64_t> size_;
};

}  // namespace qh::package
