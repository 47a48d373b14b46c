// The settings file on Windows: see settings_file_access.h for the rules. Only
// a regular file on a disk is read or written, never a device (NUL, CON) or a
// folder, and never one over kMaxSettingsFileBytes. A link at the settings
// place is followed: the place is in the user's own application data folder,
// and making a link there takes a privilege ordinary users lack.
#include "platform/os/settings_file_access.h"

#include <io.h>

#include "platform/os/win32/handle.h"
#include "platform/os/win32/wide_text.h"

namespace qh::os {

namespace {

const char* const kNotAFile = "设置文件的位置上不是普通文件，请删除或重命名那里的东西";
const char* const kTooLarge = "设置文件大于 1 MiB，请删除或缩短它";

std::wstring widePath(const std::string& path) {
  const std::optional<std::wstring> wide = wideFromUtf8(path);
  if (!wide || path.find('\0') != std::string::npos) throw SettingsFileError(path, std::string());
  return *wide;
}

// Opens `path` with `access` under the rules; throws SettingsFileError with the
// reason. A missing file gives an empty handle when `mayBeMissing`.
Handle openChecked(const std::string& path, DWORD access, bool mayBeMissing) {
  const std::wstring wide = widePath(path);
  // Looked at first without any right to the content: opening a device for
  // reading or writing can have effects of its own.
  {
    Handle look(::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!look) {
      const DWORD e = ::GetLastError();
      if (e == ERROR_FILE_NOT_FOUND && mayBeMissing) return Handle();
      throw SettingsFileError(path, std::string());
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(look.get()) != FILE_TYPE_DISK || !::GetFileInformationByHandle(look.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      throw SettingsFileError(path, kNotAFile);
    }
  }
  Handle file(::CreateFileW(wide.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    if (::GetLastError() == ERROR_FILE_NOT_FOUND && mayBeMissing) return Handle();
    throw SettingsFileError(path, std::string());
  }
  // What was opened is what counts: the place may have changed since it was looked at.
  if (::GetFileType(file.get()) != FILE_TYPE_DISK) throw SettingsFileError(path, kNotAFile);
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.get(), &size)) throw SettingsFileError(path, std::string());
  if (static_cast<unsigned long long>(size.QuadPart) > kMaxSettingsFileBytes) throw SettingsFileError(path, kTooLarge);
  return file;
}

// Reads the whole file from its start; the cap holds even when it grows meanwhile.
std::string readCapped(HANDLE file, const std::string& path) {
  std::string bytes;
  char buffer[8192];
  for (;;) {
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(bytes.size());
    DWORD n = 0;
    if (!::ReadFile(file, buffer, sizeof buffer, &n, &where)) {
      if (::GetLastError() == ERROR_HANDLE_EOF) return bytes;
      throw SettingsFileError(path, std::string());
    }
    if (n == 0) return bytes;
    bytes.append(buffer, n);
    if (bytes.size() > kMaxSettingsFileBytes) throw SettingsFileError(path, kTooLarge);
  }
}

bool writeAll(HANDLE file, const char* data, std::size_t size, std::size_t offset) {
  while (size > 0) {
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(offset);
    DWORD n = 0;
    if (!::WriteFile(file, data, static_cast<DWORD>(size), &n, &where) || n == 0) return false;
    data += n;
    size -= n;
    offset += n;
  }
  return true;
}

// The handle sits behind a C runtime descriptor, which the shared header keeps.
HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

}  // namespace

std::optional<std::string> readSettingsFile(const std::string& path) {
  try {
    Handle file = openChecked(path, GENERIC_READ, true);
    if (!file) return std::nullopt;
    return readCapped(file.get(), path);
  } catch (const SettingsFileError&) {
    return std::nullopt;
  }
}

SettingsFileWriter::SettingsFileWriter(const std::string& path) : path_(path) {
  Handle file = openChecked(path, GENERIC_READ | GENERIC_WRITE, true);
  if (!file) {
    // Missing: made here, never over something made meanwhile. It takes the
    // folder's ACL, which in the user's application data is the user's alone.
    file = Handle(::CreateFileW(widePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw SettingsFileError(path, std::string());
  } else {
    bytes_ = readCapped(file.get(), path);
  }
  fd_ = ::_open_osfhandle(reinterpret_cast<intptr_t>(file.get()), 0);
  if (fd_ < 0) throw SettingsFileError(path, std::string());
  file.release();  // the descriptor owns it now
}

SettingsFileWriter::~SettingsFileWriter() {
  if (fd_ >= 0) ::_close(fd_);
}

void SettingsFileWriter::rewrite(const std::string& updated) {
  std::size_t same = 0;
  while (same < bytes_.size() && same < updated.size() && bytes_[same] == updated[same]) ++same;
  if (!writeAll(handleOf(fd_), updated.data() + same, updated.size() - same, same)) {
    throw SettingsFileError(path_, std::string());
  }
  if (updated.size() < bytes_.size()) {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(updated.size());
    if (!::SetFileInformationByHandle(handleOf(fd_), FileEndOfFileInfo, &end, sizeof end)) {
      throw SettingsFileError(path_, std::string());
    }
  }
  bytes_ = updated;
}

void SettingsFileWriter::close() {
  const int fd = fd_;
  fd_ = -1;
  if (fd >= 0 && ::_close(fd) != 0) throw SettingsFileError(path_, std::string());
}

}  // namespace qh::os
