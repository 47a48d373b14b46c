#pragma once
// Files read a batch at a time ahead of the work on them: the system calls for a
// few dozen files run together, then the work on those files. File by file, the
// work between system calls started cold each time and cost about a third more.
// Each file is opened read-only with a shared lock, read and closed at once.

#include "cli/file_paths.h"
#include "package/byte_source.h"
#include "platform/os/header_file.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qh::cli {

class FilesReadAhead {
 public:
  struct Read {
    std::string_view bytes;  // the first bytes of the file, at most the read size
    bool whole = false;      // the file ended before the read size
    bool failed = false;     // it could not be opened or read: see error
    std::string error;
  };

  // Reads up to `readSize` bytes from the start of each of `files`.
  FilesReadAhead(const FilePaths& files, std::size_t readSize);
  FilesReadAhead(const FilesReadAhead&) = delete;
  FilesReadAhead& operator=(const FilesReadAhead&) = delete;

  // What was read of files[index]; valid until a file of another batch is asked for.
  const Read& at(std::size_t index);

 private:
  static constexpr std::size_t kBatch = 32;
  static constexpr std::size_t kAlignment = 64;  // a cache line
  static constexpr std::size_t aligned(std::size_t n) { return (n + kAlignment - 1) / kAlignment * kAlignment; }
  void readBatch(std::size_t first);

  const FilePaths& files_;
  std::size_t readSize_;
  std::unique_ptr<char[]> buffer_;  // room for kBatch reads of readSize_ bytes, uninitialised
  std::vector<Read> reads_;
  std::size_t first_ = 0;  // the batch held: files_[first_ .. first_ + reads_.size())
};

// Calls `work` with the package's bytes: those read ahead when they are the whole
// file, else the file opened again (read-only, shared) and read where it lies.
// Returns what `work` returns; errors of the open and the reads are thrown.
template <typename Work>
auto withPackageBytes(const char* path, const FilesReadAhead::Read& read, Work&& work) {
  if (read.whole) {
    package::MemorySource source(read.bytes);
    return work(static_cast<package::ByteSource&>(source));
  }
  qh::os::HeaderFile file(path, qh::os::FileAccess::ReadOnly, qh::os::FileLock::Shared);
  package::FileSource source(file);
  auto result = work(static_cast<package::ByteSource&>(source));
  file.close();
  return result;
}

}  // namespace qh::cli
