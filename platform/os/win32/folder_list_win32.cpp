/*
 * Lists a folder's entries with their kinds through the Win32 find calls, and tests whether a path
 * is a folder. listFolder gets its search pattern from pathInFolder and each entry's kind from
 * kindOf; a search that cannot start throws OpenError, one that breaks off midway IoError.
 */
#include "platform/os/folder_list.h"

#include <windows.h>

#include <optional>

#include "platform/os/errors.h"
#include "platform/os/header_file.h"
#include "platform/os/win32/wide_text.h"

namespace qh::os {

namespace {

// The order of the tests matters: a junction has the directory attribute too and would otherwise
// count as a folder.
FolderEntryKind kindOf(const WIN32_FIND_DATAW& found) {
  // A reparse point (a link or a junction) is listed as a link, never followed.
  if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return FolderEntryKind::link;
  if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return FolderEntryKind::folder;
  if (found.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) return FolderEntryKind::other;
  return FolderEntryKind::file;
}

}  // namespace

std::vector<FolderEntry> listFolder(const std::string& folder) {
  const std::optional<std::wstring> wide = wideFromUtf8(pathInFolder(folder.empty() ? "." : folder, "*"));
  if (!wide) throw OpenError(iocode::kInvalidFilename);
  std::vector<FolderEntry> entries;
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW(wide->c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) throw OpenError(ioCodeFromSystemError(static_cast<int>(::GetLastError())));
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    entries.push_back({utf8FromWide(name), kindOf(found)});
  } while (::FindNextFileW(search, &found));
  // Read before FindClose, which may overwrite it; only ERROR_NO_MORE_FILES means the list is
  // complete.
  const DWORD error = ::GetLastError();
  ::FindClose(search);
  if (error != ERROR_NO_MORE_FILES) throw IoError(ioCodeFromSystemError(static_cast<int>(error)));
  return entries;
}

// A junction has the directory attribute itself, so this returns true where kindOf says link.
bool isFolder(const std::string& path) {
  const std::optional<std::wstring> wide = wideFromUtf8(path);
  if (!wide) return false;
  const DWORD attributes = ::GetFileAttributesW(wide->c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string pathInFolder(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  const char last = folder.back();
  // No separator goes after a colon: "C:" and "*" give "C:*", the drive's current folder, not its
  // root.
  return last == '\\' || last == '/' || last == ':' ? folder + name : folder + "\\" + name;
}

}  // namespace qh::os
