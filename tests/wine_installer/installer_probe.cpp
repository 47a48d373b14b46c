// Reads, from inside wine, what Windows shows of an installed Quillhaven, for
// the installer's tests (installer_test.sh). Prints JSON; arguments are UTF-16.
//   installer_probe version FILE   the file's version information
//   installer_probe shortcut LINK  the program a shell link starts
//   installer_probe window         waits (60 s) for quillhaven.exe's main window to name a
//                                  file in its caption, prints the caption and the program's
//                                  path, then closes it
// Exit status 2 when what was asked for is not there.
#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const std::wstring& text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
  std::string out(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), length, nullptr, nullptr);
  return out;
}

std::string json(const std::wstring& text) {
  std::string out = "\"";
  for (char c : utf8(text)) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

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
  std::printf("{\"fixed\": \"%lu.%lu.%lu.%lu\"", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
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
  std::fprintf(stderr, "usage: installer_probe version FILE | shortcut LINK | window\n");
  return 1;
}
