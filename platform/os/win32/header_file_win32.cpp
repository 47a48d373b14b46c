// Header file access through CreateFileW: the existing file, while other
// programs may read and write it too (as the original opened it). Locks as
// file_lock_win32.h takes them.
#include "platform/os/header_file.h"

#include "platform/os/errors.h"
#include "platform/os/win32/file_lock_win32.h"
#include "platform/os/win32/wide_text.h"

#include <windows.h>

namespace qh::os {

namespace {

HANDLE handleOf(std::intptr_t fd) { return reinterpret_cast<HANDLE>(fd); }

OVERLAPPED at(std::uint64_t offset) {
  OVERLAPPED where{};
  where.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  where.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return where;
}

// One call moves at most this much.
DWORD chunk(std::size_t n) { return n > 0x40000000u ? 0x40000000u : static_cast<DWORD>(n); }

}  // namespace

HeaderFile::HeaderFile(const char* path, FileAccess access, FileLock lock) {
  if (*path == '\0') throw OpenError(iocode::kFileNotFound);
  const std::optional<std::wstring> wide = qh::os::wideFromUtf8(path);
  if (!wide) throw OpenError(ERROR_INVALID_NAME);
  const DWORD rights = access == FileAccess::ReadOnly ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  HANDLE h = ::CreateFileW(wide->c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD e = ::GetLastError();
    // A folder cannot be opened as a file: denied, and told apart.
    const DWORD attributes = e == ERROR_ACCESS_DENIED ? ::GetFileAttributesW(wide->c_str()) : INVALID_FILE_ATTRIBUTES;
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) throw FolderNotFileError();
    throw OpenError(ioCodeFromSystemError(static_cast<int>(e)));
  }
  // Only a file on a disk: a device (NUL, CON, COM1) or a pipe is no file of
  // ours, and reading the console would wait for typing. Refused with "the
  // request is not supported", where POSIX says ENODEV.
  if (::GetFileType(h) != FILE_TYPE_DISK) {
    ::CloseHandle(h);
    throw OpenError(ERROR_NOT_SUPPORTED);
  }
  if (lock != FileLock::None && lockAgainstOtherWriters(h, lock == FileLock::Exclusive) != 0) {
    ::CloseHandle(h);
    throw OpenError(iocode::kSharingViolation);
  }
  fd_ = reinterpret_cast<std::intptr_t>(h);
}

HeaderFile::~HeaderFile() {
  if (fd_ != -1) ::CloseHandle(handleOf(fd_));
}

std::size_t HeaderFile::readInto(std::uint64_t offset, char* buffer, std::size_t width) {
  std::size_t done = 0;
  while (done < width) {
    OVERLAPPED where = at(offset + done);
    DWORD n = 0;
    if (!::ReadFile(handleOf(fd_), buffer + done, chunk(width - done), &n, &where)) {
      const DWORD e = ::GetLastError();
      if (e == ERROR_HANDLE_EOF) break;
      throw IoError(ioCodeFromSystemError(static_cast<int>(e)));
    }
    if (n == 0) break;
    done += n;
  }
  return done;
}

std::string HeaderFile::readAt(std::uint64_t offset, std::size_t width) {
  std::string buffer(width, '\0');
  if (readInto(offset, buffer.data(), width) < width) throw IoError(iocode::kReadBeyondEnd);
  return buffer;
}

std::string HeaderFile::readUpTo(std::uint64_t offset, std::size_t width) {
  std::string buffer(width, '\0');
  buffer.resize(readInto(offset, buffer.data(), width));
  return buffer;
}

std::uint64_t HeaderFile::size() {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(handleOf(fd_), &size)) throw IoError(ioCodeFromSystemError(static_cast<int>(::GetLastError())));
  return static_cast<std::uint64_t>(size.QuadPart);
}

void HeaderFile::writeAt(std::uint64_t offset, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    OVERLAPPED where = at(offset + done);
    DWORD n = 0;
    if (!::WriteFile(handleOf(fd_), bytes.data() + done, chunk(bytes.size() - done), &n, &where)) {
      // The write stored part of the field and then failed: that is a short write.
      if (done > 0) throw IoError(iocode::kDiskFull);
      throw IoError(ioCodeFromSystemError(static_cast<int>(::GetLastError())));
    }
    if (n == 0) throw IoError(iocode::kDiskFull);
    done += n;
  }
}

void HeaderFile::close() {
  const std::intptr_t fd = fd_;
  fd_ = -1;
  if (fd != -1 && !::CloseHandle(handleOf(fd))) throw IoError(iocode::kCloseFailed);
}

}  // namespace qh::os
