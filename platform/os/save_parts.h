#pragma once
// The parts a save is made of, over the system's primitives: files that close
// themselves, files this save made (removed again unless kept), and a writer
// that copies the content into a file.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/save_primitives.h"
#include "platform/os/save_progress.h"

namespace qh::os::save {

[[noreturn]] void fail(int code, const std::string& keptCopy = {});
[[noreturn]] void fail(const Primitives& os, Problem problem);

// A file held open, closed at the end of its scope.
class File {
 public:
  File() = default;
  File(Primitives& os, NativeFile file) : os_(&os), file_(file) {}
  File(File&& other) noexcept : os_(other.os_), file_(other.file_) { other.file_ = kNoFile; }
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() { reset(); }

  NativeFile get() const { return file_; }
  explicit operator bool() const { return file_ != kNoFile; }
  void reset();

 private:
  Primitives* os_ = nullptr;
  NativeFile file_ = kNoFile;
};

// A file this save made, removed again unless kept: by its path, or by its
// name in the state folder.
class MadeFile {
 public:
  MadeFile() = default;
  MadeFile(Primitives& os, File file, std::string path) : os_(&os), file_(std::move(file)), path_(std::move(path)) {}
  MadeFile(Primitives& os, File file, NativeFile folder, std::string name, std::string path)
      : os_(&os), file_(std::move(file)), folder_(folder), name_(std::move(name)), path_(std::move(path)) {}
  MadeFile(MadeFile&& other) noexcept { *this = std::move(other); }
  MadeFile& operator=(MadeFile&& other) noexcept;
  MadeFile(const MadeFile&) = delete;
  MadeFile& operator=(const MadeFile&) = delete;
  ~MadeFile() { removeNow(); }

  NativeFile get() const { return file_.get(); }
  const std::string& path() const { return path_; }
  const std::string& name() const { return name_; }
  explicit operator bool() const { return static_cast<bool>(file_); }
  // The file now has another purpose (it took the target's name, or it is the
  // copy the user is told about): it stays.
  void keep() { kept_ = true; }
  void closeFile() { file_.reset(); }
  // The open file, for a caller that keeps it open once the name has gone.
  File takeFile() { return std::move(file_); }

 private:
  void removeNow();
  Primitives* os_ = nullptr;
  File file_;
  NativeFile folder_ = kNoFile;  // with name_: made in the state folder
  std::string name_;
  std::string path_;
  bool kept_ = false;
};

// Fills `into` with `size` bytes of `file` at `offset`; a file that ends early is an error.
void readExactly(Primitives& os, NativeFile file, unsigned char* into, std::size_t size, std::uint64_t offset);
void writeExactly(Primitives& os, NativeFile file, const unsigned char* data, std::size_t size, std::uint64_t offset);

// Writes content to `out` from offset 0 on: bytes from memory through a buffer,
// stretches of another file through the system's copy where it has one. Asks
// for writeback as the bytes come, so that the final flush finds little to do.
class ContentWriter {
 public:
  ContentWriter(Primitives& os, NativeFile out, Progress& progress);
  void bytes(const unsigned char* data, std::uint64_t size);
  // `size` bytes of `from` at `offset`, written at the current position.
  void stretch(NativeFile from, std::uint64_t offset, std::uint64_t size);
  // Moves the position without writing (the bytes there are already right).
  void skip(std::uint64_t size);
  void flush();
  std::uint64_t position() const { return at_ + used_; }

 private:
  void copyRange(NativeFile from, std::uint64_t offset, std::uint64_t size);
  void startWriteback();

  Primitives& os_;
  NativeFile out_;
  Progress& progress_;
  std::vector<unsigned char> buffer_;
  std::size_t used_ = 0;
  std::uint64_t at_ = 0;           // where the buffer's first byte goes
  std::uint64_t writtenBack_ = 0;  // writeback has been asked for up to here
  bool copyWorks_ = true;
};

}  // namespace qh::os::save
