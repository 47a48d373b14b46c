#pragma once
// An existing file opened for reading and writing, for header access. Owns the
// descriptor; every failed call throws IoError with the code of the failure.
// One source per system: posix/header_file_posix.cpp, win32/header_file_win32.cpp.

#include "platform/os/errors.h"

#include <cstdint>
#include <string>

namespace qh::os {

// How the file is opened: the window opens for reading and writing even to read;
// reading commands open read-only, so read-only files and mounts work.
enum class FileAccess { ReadWrite, ReadOnly };

// An advisory lock (flock) held until the file is closed: writers take it
// exclusively, readers shared, so two writers never interleave and a reader never
// sees half a write. Another holder is waited for a few seconds, then the open
// fails with code 32 ("I/O error 32", the sharing violation). Once an exclusive
// lock is taken, the name must still lead to the file held (another writer may
// have put a new file under it meanwhile); if not, the open starts again on the
// new file. A reader keeps the file it opened: it reads that file whole.
enum class FileLock { None, Shared, Exclusive };

class HeaderFile {
 public:
  // Opens the existing file; never creates or truncates it. Throws OpenError.
  explicit HeaderFile(const std::string& path, FileAccess access = FileAccess::ReadWrite,
                      FileLock lock = FileLock::None)
      : HeaderFile(withoutZeroByte(path), access, lock) {}
  // The same for a path that ends at its first zero byte (main's arguments).
  explicit HeaderFile(const char* path, FileAccess access = FileAccess::ReadWrite, FileLock lock = FileLock::None);
  ~HeaderFile();
  HeaderFile(const HeaderFile&) = delete;
  HeaderFile& operator=(const HeaderFile&) = delete;

  // Reads exactly `width` bytes at `offset`; fewer throws IoError 100.
  std::string readAt(std::uint64_t offset, std::size_t width);
  // Reads up to `width` bytes at `offset`: fewer only at the end of the file.
  std::string readUpTo(std::uint64_t offset, std::size_t width);
  // Reads up to `width` bytes into `buffer`; returns how many (fewer only at the end).
  std::size_t readInto(std::uint64_t offset, char* buffer, std::size_t width);
  // The file's current size in bytes.
  std::uint64_t size();
  // Writes all of `bytes` at `offset` with one positioned write (more only when
  // the system stores less than asked); fewer throws IoError 101.
  void writeAt(std::uint64_t offset, const std::string& bytes);
  // Closes the file; a failed close throws IoError 1. The destructor closes
  // quietly if this was not called.
  void close();

 private:
  // A path with a zero byte inside names no file: the system would read a shorter one.
  static const char* withoutZeroByte(const std::string& path) {
    if (path.find('\0') != std::string::npos) throw OpenError(iocode::kInvalidFilename);
    return path.c_str();
  }

  // One open and lock of the file under `path`, as the constructor describes (POSIX;
  // on Windows the open refuses others a rename over the file while it is open).
  void openAndLock(const char* path, FileAccess access, FileLock lock);

  // The descriptor on POSIX, the HANDLE's value on Windows; -1 is "none" on both.
  std::intptr_t fd_ = -1;
  // The size the file had when it was opened (POSIX): a short read that reaches it
  // is the end of the file, and needs no further read to confirm it.
  std::uint64_t sizeAtOpen_ = 0;
};

// The path names a folder: refused with the code a denied open has (5, "File
// access denied", as on the target platform), and told apart so that the user
// hears why.
class FolderNotFileError : public OpenError {
 public:
  FolderNotFileError() : OpenError(iocode::kAccessDenied) {}
};

namespace iocode {
// The sharing violation of the target platform: the file is locked by another program.
inline constexpr int kSharingViolation = 32;
}  // namespace iocode

// The code of the error table for a system error number; the one mapping.
int ioCodeFromSystemError(int systemError);

}  // namespace qh::os
