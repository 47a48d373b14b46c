// Header file access through CreateFileW: the existing file, for reading and
// writing, while other programs may read and write it too.
#include "platform/os/header_file.h"

#include "platform/os/errors.h"
#include "platform/os/win32/wide_text.h"

#include <windows.h>

namespace mrp {

namespace {

HANDLE handleOf(std::intptr_t fd) { return reinterpret_cast<HANDLE>(fd); }

OVERLAPPED at(std::uint64_t offset) {
  OVERLAPPED where{};
  where.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  where.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return where;
}

// One call moves at most this much; a header field is far smaller.
DWORD chunk(std::size_t n) { return n > 0x40000000u ? 0x40000000u : static_cast<DWORD>(n); }

}  // namespace

HeaderFile::HeaderFile(const std::string& path) {
  if (path.empty()) throw OpenError(iocode::kFileNotFound);
  if (path.find('\0') != std::string::npos) throw OpenError(iocode::kInvalidFilename);
  const std::optional<std::wstring> wide = qh::os::wideFromUtf8(path);
  if (!wide) throw OpenError(ERROR_INVALID_NAME);
  HANDLE h = ::CreateFileW(wide->c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) throw OpenError(ioCodeFromSystemError(static_cast<int>(::GetLastError())));
  fd_ = reinterpret_cast<std::intptr_t>(h);
}

HeaderFile::~HeaderFile() {
  if (fd_ != -1) ::CloseHandle(handleOf(fd_));
}

std::string HeaderFile::readAt(std::uint64_t offset, std::size_t width) {
  std::string buffer(width, '\0');
  std::size_t done = 0;
  while (done < width) {
    OVERLAPPED where = at(offset + done);
    DWORD n = 0;
    if (!::ReadFile(handleOf(fd_), buffer.data() + done, chunk(width - done), &n, &where)) {
      const DWORD e = ::GetLastError();
      if (e == ERROR_HANDLE_EOF) throw IoError(iocode::kReadBeyondEnd);
      throw IoError(ioCodeFromSystemError(static_cast<int>(e)));
    }
    if (n == 0) throw IoError(iocode::kReadBeyondEnd);
    done += n;
  }
  return buffer;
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

}  // namespace mrp
