#pragma once
// The parts the whole-file save is made of on Windows: files this save made,
// removed again unless kept; a writer that copies the content to a handle; and
// carrying a file's attributes over to the file that is to take its place.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/file_save.h"
#include "platform/os/save_progress.h"
#include "platform/os/win32/handle.h"

namespace qh::os::save {

[[noreturn]] void fail(DWORD code, const std::string& keptCopy = {});

// `path` for the wide-character calls; a name that is no UTF-8, or holds a zero
// byte, names no file (ERROR_INVALID_NAME).
std::wstring widePath(const std::string& path);

// A file this save made, removed again unless kept.
class MadeFile {
 public:
  MadeFile() = default;
  MadeFile(Handle handle, std::wstring path) : handle_(std::move(handle)), path_(std::move(path)) {}
  MadeFile(MadeFile&&) noexcept;
  MadeFile& operator=(MadeFile&&) noexcept;
  MadeFile(const MadeFile&) = delete;
  MadeFile& operator=(const MadeFile&) = delete;
  ~MadeFile();

  HANDLE handle() const { return handle_.get(); }
  const std::wstring& path() const { return path_; }
  std::string utf8Path() const;
  explicit operator bool() const { return !path_.empty(); }
  // Closes the handle (others may then open the file); throws FileSaveError.
  void close();
  // Opens the closed file again for reading; throws FileSaveError.
  void reopenForReading();
  // The file now has another purpose (it took the target's name, or it is the
  // copy the user is told about): it stays.
  void keep() { path_.clear(); }

 private:
  void removeNow();
  Handle handle_;
  std::wstring path_;
};

// Writes content to `out` from offset 0 on, through a buffer, at explicit
// offsets (the handle's own position is never used).
class ContentWriter {
 public:
  ContentWriter(HANDLE out, Progress& progress);
  void bytes(const unsigned char* data, std::uint64_t size);
  // `size` bytes of `from` at `offset`, written at the current position.
  void stretch(HANDLE from, std::uint64_t offset, std::uint64_t size);
  // Moves the position without writing (the bytes there are already right).
  void skip(std::uint64_t size);
  void flush();
  std::uint64_t position() const { return at_ + used_; }

 private:
  HANDLE out_;
  Progress& progress_;
  std::vector<unsigned char> buffer_;
  std::size_t used_ = 0;
  std::uint64_t at_ = 0;  // where the buffer's first byte goes
};

// Fills `buffer` with `size` bytes of `file` at `offset`; a file that ends early
// is an error (ERROR_HANDLE_EOF).
void readExactly(HANDLE file, unsigned char* buffer, std::size_t size, std::uint64_t offset);
void writeExactly(HANDLE file, const unsigned char* data, std::size_t size, std::uint64_t offset);

// Gives `to` what ReplaceFileW does not carry over itself: the attributes
// (hidden, system, archive, not indexed...) and the creation time of the file
// described by `from`. False when the system refuses.
bool carryOverAttributes(const FILE_BASIC_INFO& from, HANDLE to);

}  // namespace qh::os::save
