#pragma once
// An existing file opened for reading and writing, for header access. Owns the
// descriptor; every failed call throws IoError with the code of the failure.
// One source per system: posix/header_file_posix.cpp, win32/header_file_win32.cpp.

#include <cstdint>
#include <string>

namespace mrp {

class HeaderFile {
 public:
  // Opens the existing file for reading and writing; never creates or truncates it.
  // Throws OpenError.
  explicit HeaderFile(const std::string& path);
  ~HeaderFile();
  HeaderFile(const HeaderFile&) = delete;
  HeaderFile& operator=(const HeaderFile&) = delete;

  // Reads exactly `width` bytes at `offset`; fewer throws IoError 100.
  std::string readAt(std::uint64_t offset, std::size_t width);
  // Writes all of `bytes` at `offset`; fewer throws IoError 101.
  void writeAt(std::uint64_t offset, const std::string& bytes);
  // Closes the file; a failed close throws IoError 1. The destructor closes
  // quietly if this was not called.
  void close();

 private:
  // The descriptor on POSIX, the HANDLE's value on Windows; -1 is "none" on both.
  std::intptr_t fd_ = -1;
};

// The code of the error table for a system error number; the one mapping.
int ioCodeFromSystemError(int systemError);

}  // namespace mrp
