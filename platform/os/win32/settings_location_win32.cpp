// The settings location on Windows: %APPDATA%\Morwenfeld\Quillhaven.ini, which
// the user may write. Earlier versions used
// "C:\Program Files\Morwenfeld\Quillhaven.ini", which a user may not write on
// current Windows; a file found there (or where Windows redirected the writes of
// a program without a manifest) is carried over once.
#include "platform/os/win32/settings_location_win32.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include "platform/os/settings_file_access.h"
#include "platform/os/win32/handle.h"
#include "platform/os/win32/wide_text.h"

namespace qh::os {

namespace {

constexpr const char* kFolderName = "Morwenfeld";
constexpr const char* kFileName = "Quillhaven.ini";
constexpr const char* kVirtualStoreFile = "VirtualStore\\Program Files\\Morwenfeld\\Quillhaven.ini";

// "C:\..." or "\\server\...": a relative or empty value is not used.
bool isAbsolute(const std::string& path) {
  if (path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) return true;
  return path.size() >= 2 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/');
}

std::string withoutTrailingSeparators(std::string path) {
  while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

std::string joined(const std::string& folder, const char* name) {
  if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) return folder + name;
  return folder + "\\" + name;
}

// The variable's value as UTF-8; empty when unset.
std::string environment(const wchar_t* name) {
  const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return std::string();
  std::wstring value(size, L'\0');
  const DWORD n = ::GetEnvironmentVariableW(name, value.data(), size);
  if (n == 0 || n >= size) return std::string();
  value.resize(n);
  return utf8FromWide(value);
}

std::string knownFolder(const KNOWNFOLDERID& id) {
  wchar_t* path = nullptr;
  std::string out;
  if (SUCCEEDED(::SHGetKnownFolderPath(id, 0, nullptr, &path)) && path != nullptr) out = utf8FromWide(path);
  ::CoTaskMemFree(path);
  return out;
}

// The variable when it holds an absolute path, else the folder the system names.
std::string folderFrom(const wchar_t* variable, const KNOWNFOLDERID& id) {
  const std::string value = environment(variable);
  return isAbsolute(value) ? value : knownFolder(id);
}

bool fileMissing(const std::string& path) {
  const std::optional<std::wstring> wide = wideFromUtf8(path);
  return wide && ::GetFileAttributesW(wide->c_str()) == INVALID_FILE_ATTRIBUTES &&
         ::GetLastError() == ERROR_FILE_NOT_FOUND;
}

// Writes `bytes` as the new file `path`, never over one made meanwhile; a file
// that could not be written whole is taken away again.
void writeNewFile(const std::string& path, const std::string& bytes) {
  const std::optional<std::wstring> wide = wideFromUtf8(path);
  if (!wide) return;
  Handle file(::CreateFileW(wide->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return;
  DWORD written = 0;
  const bool whole = ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                     written == bytes.size() && ::FlushFileBuffers(file.get());
  if (file.close() && whole) return;
  ::DeleteFileW(wide->c_str());
}

void carryOverEarlierFile(const SettingsLocation& where) {
  if (where.earlierFiles.empty() || !fileMissing(where.file)) return;
  for (const std::string& earlier : where.earlierFiles) {
    // Read under the same rules as the settings file itself (a regular file of at most 1 MiB).
    const std::optional<std::string> bytes = readSettingsFile(earlier);
    if (!bytes) continue;
    writeNewFile(where.file, *bytes);
    return;
  }
}

}  // namespace

SettingsLocation settingsLocationForWindows(const std::string& appData, const std::string& localAppData) {
  SettingsLocation where;
  where.configRoot = withoutTrailingSeparators(appData);
  where.folder = joined(where.configRoot, kFolderName);
  where.file = joined(where.folder, kFileName);
  // What an earlier version that Windows redirected wrote is what it read back
  // later, so the redirected copy comes first.
  if (!localAppData.empty()) where.earlierFiles.push_back(joined(withoutTrailingSeparators(localAppData), kVirtualStoreFile));
  where.earlierFiles.push_back(kEarlierSettingsFile);
  return where;
}

SettingsLocation settingsLocation() {
  return settingsLocationForWindows(folderFrom(L"APPDATA", FOLDERID_RoamingAppData),
                                    folderFrom(L"LOCALAPPDATA", FOLDERID_LocalAppData));
}

void createSettingsFolder(const SettingsLocation& where) {
  for (const std::string& folder : {where.configRoot, where.folder}) {
    const std::optional<std::wstring> wide = wideFromUtf8(folder);
    if (wide && !wide->empty()) ::CreateDirectoryW(wide->c_str(), nullptr);
  }
  carryOverEarlierFile(where);
}

}  // namespace qh::os
