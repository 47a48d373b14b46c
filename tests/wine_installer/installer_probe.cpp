// Reads, from inside wine, what Windows shows of an installed Quillhaven, for
// the installer's tests (installer_test.sh). Prints JSON; arguments are UTF-16.
//   installer_probe version FILE   the file's version information
//   installer_probe shortcut LINK  the program a shell link starts
//   installer_probe traces         every registry key, value name and text value, where
//                                  installers leave them, that names Quillhaven or
//                                  Morwenfeld, one a line
//   installer_probe window         waits (60 s) for quillhaven.exe's main window to name a
//                                  file in its caption, prints the caption and the program's
//                                  path, then closes it
// Exit status 2 when what was asked for is not there.
#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <string>
#include <utility>

#include "tests/support/wide_json.h"

namespace {

using qh::test::json;
using qh::test::utf8;

int version(const wchar_t* file) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file, &ignored);
  if (size == 0) return 2;
  std::string block(size, '\0');
  if (!GetFileVersionInfoW(file, 0, size, block.data())) return 2;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || !fixed) return 2;
  struct Translation {
    WORD language, codePage;
  }* translations = nullptr;
  if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &length) ||
      length < sizeof(Translation))
    return 2;
  std::printf("{\"fixed\": \"%u.%u.%u.%u\"", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
              HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
  for (const wchar_t* key : {L"CompanyName", L"ProductName", L"ProductVersion", L"FileVersion"}) {
    wchar_t path[96];
    swprintf(path, 96, L"\\StringFileInfo\\%04x%04x\\%ls", translations->language, translations->codePage, key);
    wchar_t* value = nullptr;
    std::wstring text;
    if (VerQueryValueW(block.data(), path, reinterpret_cast<void**>(&value), &length) && value) text = value;
    std::printf(", %s: %s", json(key).c_str(), json(text).c_str());
  }
  std::printf("}\n");
  return 0;
}

int shortcut(const wchar_t* link) {
  if (GetFileAttributesW(link) == INVALID_FILE_ATTRIBUTES) return 2;
  CoInitialize(nullptr);
  IShellLinkW* shellLink = nullptr;
  IPersistFile* file = nullptr;
  wchar_t target[MAX_PATH] = {};
  bool read = SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                         reinterpret_cast<void**>(&shellLink))) &&
              SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
              SUCCEEDED(file->Load(link, STGM_READ)) &&
              SUCCEEDED(shellLink->GetPath(target, MAX_PATH, nullptr, 0));
  if (file) file->Release();
  if (shellLink) shellLink->Release();
  CoUninitialize();
  if (!read) return 2;
  std::printf("{\"target\": %s}\n", json(target).c_str());
  return 0;
}

bool namesUs(std::wstring text) {
  CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text.find(L"quillhaven") != std::wstring::npos || text.find(L"morwenfeld") != std::wstring::npos;
}

// Reads `levels` levels of keys below `key`. Links are not followed.
void printTraces(HKEY key, const std::wstring& path, int levels) {
  if (namesUs(path)) std::printf("key %s\n", utf8(path).c_str());
  // One pair of buffers for the whole walk: what each level needs is copied out before it goes deeper.
  static std::wstring name(16384, L'\0');
  static std::wstring data(32768, L'\0');
  for (DWORD i = 0;; ++i) {
    DWORD nameLength = static_cast<DWORD>(name.size());
    DWORD type = 0;
    DWORD dataBytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    const LONG result = RegEnumValueW(key, i, name.data(), &nameLength, nullptr, &type,
                                      reinterpret_cast<BYTE*>(data.data()), &dataBytes);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA) continue;
    const std::wstring valueName(name.c_str(), nameLength);
    std::wstring text;
    if (result == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ))
      text.assign(data.c_str(), dataBytes / sizeof(wchar_t));
    for (wchar_t& c : text) if (c == L'\0') c = L' ';
    if (namesUs(valueName) || namesUs(text))
      std::printf("value %s [%s] = %s\n", utf8(path).c_str(), utf8(valueName).c_str(), utf8(text).c_str());
  }
  for (DWORD i = 0; levels > 0; ++i) {
    DWORD nameLength = static_cast<DWORD>(name.size());
    const LONG result = RegEnumKeyExW(key, i, name.data(), &nameLength, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result != ERROR_SUCCESS) continue;
    const std::wstring subName(name.c_str(), nameLength);
    HKEY sub = nullptr;
    if (RegOpenKeyExW(key, subName.c_str(), REG_OPTION_OPEN_LINK, KEY_READ | KEY_WOW64_64KEY, &sub) != ERROR_SUCCESS)
      continue;
    printTraces(sub, path + L"\\" + subName, levels - 1);
    RegCloseKey(sub);
  }
}

// Where a program's installer leaves keys, in both the user's and the machine's
// registry, to the depth that reaches everything of ours there. (A walk of the
// whole registry takes minutes under wine.)
int traces() {
  struct Place {
    const wchar_t* key;
    int levels;
  };
  const Place places[] = {
      {L"Software", 1},  // a vendor's or program's own key
      {L"Software\\Classes", 1},  // file types and program IDs with their texts
      {L"Software\\Classes\\.mrp", 3},
      {L"Software\\Classes\\Applications", 1},
      {L"Software\\Classes\\Directory\\shell", 1},
      {L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", 1},
      {L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths", 1},
      {L"Environment", 0},
      {L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment", 0},
  };
  for (const auto& [root, rootName] : {std::pair{HKEY_CURRENT_USER, L"HKCU"}, std::pair{HKEY_LOCAL_MACHINE, L"HKLM"}}) {
    for (const Place& place : places) {
      HKEY key = nullptr;
      if (RegOpenKeyExW(root, place.key, 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) continue;
      printTraces(key, std::wstring(rootName) + L"\\" + place.key, place.levels);
      RegCloseKey(key);
    }
  }
  return 0;
}

std::wstring captionOf(HWND window) {
  wchar_t text[1024] = {};
  GetWindowTextW(window, text, 1024);
  return text;
}

int window() {
  // The caption names the file once it is open ("...分析文件→C:\...").
  HWND found = nullptr;
  for (int i = 0; i < 300 && !found; ++i) {
    HWND window = FindWindowW(L"QuillhavenForm1", nullptr);
    if (window && IsWindowVisible(window) && captionOf(window).find(L'\x2192') != std::wstring::npos) found = window;
    else Sleep(200);
  }
  if (!found) return 2;
  DWORD processId = 0;
  GetWindowThreadProcessId(found, &processId);
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, processId);
  wchar_t image[MAX_PATH] = {};
  DWORD length = MAX_PATH;
  if (process) QueryFullProcessImageNameW(process, 0, image, &length);
  std::printf("{\"caption\": %s, \"program\": %s}\n", json(captionOf(found)).c_str(), json(image).c_str());
  std::fflush(stdout);
  PostMessageW(found, WM_CLOSE, 0, 0);
  if (process) {
    WaitForSingleObject(process, 30000);
    CloseHandle(process);
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"version" && argc == 3) return version(argv[2]);
  if (command == L"shortcut" && argc == 3) return shortcut(argv[2]);
  if (command == L"window" && argc == 2) return window();
  if (command == L"traces" && argc == 2) return traces();
  std::fprintf(stderr, "usage: installer_probe version FILE | shortcut LINK | traces | window\n");
  return 1;
}
