#pragma once
// The parts the whole-file save is made of: descriptors that close themselves,
// progress with its point of no return, a writer that copies the content to a
// descriptor, and carrying a file's owner and attributes over to another file.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/file_save.h"
#include "platform/os/save_progress.h"

namespace qh::os::save {

[[noreturn]] void fail(int code, const std::string& keptCopy = {});

// Whether the file system of `fd` flushes files in order and makes the names a
// file was given durable with the file's own flush.
bool flushesInOrder(int fd);

// A descriptor closed at the end of its scope; close() reports a failed close.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Descriptor& operator=(Descriptor&& other) noexcept;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor();

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  void close();  // throws FileSaveError when the system reports a failed close

 private:
  int fd_ = -1;
};

// A file this save made, removed again unless kept.
class MadeFile {
 public:
  MadeFile() = default;
  MadeFile(Descriptor fd, std::string path) : fd_(std::move(fd)), path_(std::move(path)) {}
  MadeFile(MadeFile&&) noexcept;
  MadeFile& operator=(MadeFile&&) noexcept;
  MadeFile(const MadeFile&) = delete;
  MadeFile& operator=(const MadeFile&) = delete;
  ~MadeFile();

  int fd() const { return fd_.get(); }
  const std::string& path() const { return path_; }
  explicit operator bool() const { return static_cast<bool>(fd_); }
  void close() { fd_.close(); }
  // The file now has another purpose (it was renamed into place, or it is the
  // copy the user is told about): it stays.
  void keep() { path_.clear(); }

 private:
  void removeNow();
  Descriptor fd_;
  std::string path_;
};

// Writes content to `out` from offset 0 on: bytes from memory through a buffer,
// stretches of another descriptor with copy_file_range where the kernel offers it
// (and pread/pwrite where it does not). Writeback starts as the bytes come, so
// that the final fsync finds little left to do.
class ContentWriter {
 public:
  ContentWriter(int out, Progress& progress);
  void bytes(const unsigned char* data, std::uint64_t size);
  // `size` bytes of `from` at `offset`, written at the current position.
  void stretch(int from, std::uint64_t offset, std::uint64_t size);
  // Moves the position without writing (the bytes there are already right).
  void skip(std::uint64_t size);
  void flush();
  std::uint64_t position() const { return at_ + used_; }

 private:
  void writeAt(const unsigned char* data, std::size_t size, std::uint64_t at);
  void copyRange(int from, std::uint64_t offset, std::uint64_t size);
  void startWriteback();

  int out_;
  Progress& progress_;
  std::vector<unsigned char> buffer_;
  std::size_t used_ = 0;
  std::uint64_t at_ = 0;            // where the buffer's first byte goes
  std::uint64_t writtenBack_ = 0;   // writeback has been started up to here
  bool copyRangeWorks_ = true;
};

// Fills `buffer` with `size` bytes of `fd` at `offset`; a file that ends early is an I/O error.
void readExactly(int fd, unsigned char* buffer, std::size_t size, std::uint64_t offset);

// Gives `to` the owner, group and extended attributes (the ACL among them) of
// `from`, and takes away those `from` does not have. False when any of it cannot
// be done; `to` may then be half done and is not to be used.
bool carryOverOwnerAndAttributes(int from, const struct stat& fromStat, int to);

}  // namespace qh::os::save
