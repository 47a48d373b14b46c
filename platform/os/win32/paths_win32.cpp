// On Windows a name ends at the last "\" or ":" ("/" belongs to the name, as in
// the original file routines). Paths are UTF-8 here (wide_text.h), where no byte
// of a multi-byte character equals "\" or ":", so a plain search for the last
// separator never stops inside a character.
#include "platform/os/paths.h"

#include <windows.h>

#include <optional>

#include "platform/os/win32/wide_text.h"

namespace qh::os {

std::size_t nameStart(std::string_view path) {
  auto separator = path.find_last_of("\\:");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

std::string fullPath(const std::string& path) {
  const std::optional<std::wstring> wide = wideFromUtf8(path);
  if (!wide || wide->empty() || wide->find(L'\0') != std::wstring::npos) return path;
  const DWORD size = ::GetFullPathNameW(wide->c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  const DWORD n = ::GetFullPathNameW(wide->c_str(), size, full.data(), nullptr);
  if (n == 0 || n >= size) return path;
  full.resize(n);
  return utf8FromWide(full);
}

}  // namespace qh::os
