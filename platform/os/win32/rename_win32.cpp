// Renames on Windows: MoveFileExW without MOVEFILE_REPLACE_EXISTING refuses an
// existing target in the same step as the rename.
#include "platform/os/rename.h"

#include <windows.h>

#include "platform/os/paths.h"
#include "platform/os/win32/wide_text.h"

namespace qh::os {

RenameError::RenameError(const std::string& from, const std::string& to, int code)
    : RenameError(from, to, code, systemMessage(static_cast<unsigned long>(code))) {}

// ":" is refused along with the slashes, since "C:a" would lead to another drive and "a:b" to a
// named stream of "a".
bool isPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

namespace {
std::wstring wide(const std::string& from, const std::string& to, const std::string& path) {
  std::optional<std::wstring> w = wideFromUtf8(path);
  // c_str() ends at the first zero byte, so "a\0b" would otherwise act on the file "a".
  if (!w || path.find('\0') != std::string::npos) throw RenameError(from, to, ERROR_INVALID_NAME);
  return *w;
}
}  // namespace

// The link gives the file a second name, and fails if that name is taken; only then does the old
// name go. In between, the file stands under both.
void renameByLinking(const std::string& from, const std::string& to) {
  const std::wstring wideFrom = wide(from, to, from);
  const std::wstring wideTo = wide(from, to, to);
  if (!::CreateHardLinkW(wideTo.c_str(), wideFrom.c_str(), nullptr)) {
    throw RenameError(from, to, static_cast<int>(::GetLastError()));
  }
  if (!::DeleteFileW(wideFrom.c_str())) {
    // Read before the next call, which can overwrite it. Removing the new link leaves the file
    // under its old name.
    const int code = static_cast<int>(::GetLastError());
    ::DeleteFileW(wideTo.c_str());
    throw RenameError(from, to, code);
  }
}

std::string caseVariantInFolder(const std::string&, std::string_view, std::string_view) { return {}; }

void renameNoReplace(const std::string& from, const std::string& to) {
  const std::wstring wideFrom = wide(from, to, from);
  const std::wstring wideTo = wide(from, to, to);
  // Nothing to move, but a missing file is still an error.
  if (from == to) {
    if (::GetFileAttributesW(wideFrom.c_str()) == INVALID_FILE_ATTRIBUTES) {
      throw RenameError(from, to, static_cast<int>(::GetLastError()));
    }
    return;
  }
  // Without MOVEFILE_COPY_ALLOWED, a move to another volume fails instead of becoming a copy and a
  // delete.
  if (!::MoveFileExW(wideFrom.c_str(), wideTo.c_str(), 0)) {
    throw RenameError(from, to, static_cast<int>(::GetLastError()));
  }
}

}  // namespace qh::os
