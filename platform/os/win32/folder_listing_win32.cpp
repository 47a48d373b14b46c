/*
 * Collects the UTF-8 names of a folder's entries, subfolders included, in the order the system
 * finds them. An error partway throws IoError, so no partial list is returned.
 */
#include "platform/os/folder_listing.h"

#include <windows.h>

#include <optional>
#include <string_view>

#include "platform/os/errors.h"
#include "platform/os/header_file.h"
#include "platform/os/win32/wide_text.h"

namespace qh::os {

std::vector<std::string> namesInFolder(const std::string& folder) {
  const std::optional<std::wstring> wide = wideFromUtf8(folder.empty() ? std::string(".\\") : folder);
  if (!wide) throw IoError(ioCodeFromSystemError(ERROR_INVALID_NAME));
  std::wstring pattern = *wide;
  // back() needs a non-empty string, which is why an empty folder became ".\" above. "C:" turns
  // into "C:*", the drive's current folder, not its root.
  if (pattern.back() != L'\\' && pattern.back() != L'/' && pattern.back() != L':') pattern += L'\\';
  pattern += L'*';
  std::vector<std::string> names;
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    // An empty folder (a drive's root has no "." to find).
    if (code == ERROR_FILE_NOT_FOUND) return names;
    throw IoError(ioCodeFromSystemError(static_cast<int>(code)));
  }
  do {
    const std::wstring_view name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(utf8FromWide(name));
  } while (::FindNextFileW(search, &found));
  // Taken before FindClose can replace it, since the loop ends the same way on a real error.
  const DWORD code = ::GetLastError();
  ::FindClose(search);
  if (code != ERROR_NO_MORE_FILES) throw IoError(ioCodeFromSystemError(static_cast<int>(code)));
  return names;
}

}  // namespace qh::os
