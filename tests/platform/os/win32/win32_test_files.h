#pragma once
// Small Windows helpers for the tests of platform/os/win32.

#include <windows.h>

#include <string>

#include "platform/os/win32/wide_text.h"

namespace qh::test {

inline std::wstring wide(const std::string& path) { return *qh::os::wideFromUtf8(path); }

inline DWORD attributesOf(const std::string& path) { return ::GetFileAttributesW(wide(path).c_str()); }

// The file index of the file under `path` (0 when it cannot be opened).
inline unsigned long long fileIndexOf(const std::string& path) {
  HANDLE h = ::CreateFileW(wide(path).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 0;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool ok = ::GetFileInformationByHandle(h, &info);
  ::CloseHandle(h);
  return ok ? (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow : 0;
}

}  // namespace qh::test
