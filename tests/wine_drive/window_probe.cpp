// Reads and drives the main window of quillhaven.exe from outside, through
// window messages only, for the drive under wine (drive.sh):
//   window_probe read           caption, outer width, client size and the seven boxes, as JSON
//   window_probe type N TEXT    types TEXT (UTF-8) into box N (1..7), a WM_CHAR per unit
//   window_probe press CAPTION  clicks the button with that caption
//   window_probe places         every child control: class, text and rectangle in the client area, as JSON
//   window_probe hex-end        clicks into the hex view, then presses Ctrl+End
//   window_probe hex-rows       the hex view's top row shown and its last top row
//   window_probe open PATH      clicks 打开mrp, types PATH into the open dialog's name box and presses 打开
//   window_probe status N       status bar panel N's text, as JSON
// Each waits up to 30 s for the window. Exit status 2 when it never came.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/wide_json.h"

namespace {

using qh::test::json;

// The arguments as given (main's argv holds them in the ANSI code page).
std::vector<std::wstring> wideArguments() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::wstring> out(arguments, arguments + count);
  LocalFree(arguments);
  return out;
}

std::wstring textOf(HWND window) {
  const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const auto copied = SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

std::wstring classOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// Children in their creation order (the order Tab moves through them).
std::vector<HWND> children(HWND parent, const wchar_t* className) {
  std::vector<HWND> found;
  for (HWND child = GetWindow(GetWindow(parent, GW_CHILD), GW_HWNDFIRST); child;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (lstrcmpiW(classOf(child).c_str(), className) == 0) found.push_back(child);
  }
  return found;
}

HWND waitForWindow() {
  for (int i = 0; i < 150; ++i) {
    if (HWND window = FindWindowW(L"QuillhavenForm1", nullptr)) {
      if (IsWindowVisible(window)) return window;
    }
    Sleep(200);
  }
  return nullptr;
}

// The open dialog the window shows, by its caption, once it is up.
HWND waitForOpenDialog() {
  const std::wstring caption = L"\x6253\x5f00mrp";  // 打开mrp
  for (int i = 0; i < 150; ++i) {
    if (HWND dialog = FindWindowW(L"#32770", caption.c_str())) {
      if (IsWindowVisible(dialog)) return dialog;
    }
    Sleep(200);
  }
  return nullptr;
}

// The text of status bar panel `index` of another process: the bar writes it
// into memory of its own process, which is read back from there.
std::wstring panelText(HWND bar, int index) {
  DWORD processId = 0;
  GetWindowThreadProcessId(bar, &processId);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
  if (!process) return L"";
  const auto length = LOWORD(SendMessageW(bar, SB_GETTEXTLENGTHW, static_cast<WPARAM>(index), 0));
  const SIZE_T bytes = (static_cast<SIZE_T>(length) + 1) * sizeof(wchar_t);
  void* remote = VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  std::wstring text(length + 1u, L'\0');
  if (remote) {
    SendMessageW(bar, SB_GETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(remote));
    SIZE_T read = 0;
    ReadProcessMemory(process, remote, text.data(), bytes, &read);
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  }
  CloseHandle(process);
  text.resize(length);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: window_probe read | type N TEXT | press CAPTION\n");
    return 1;
  }
  HWND window = waitForWindow();
  if (!window) {
    std::fprintf(stderr, "window_probe: no main window\n");
    return 2;
  }
  const std::string command = argv[1];
  const std::vector<HWND> boxes = children(window, L"EDIT");
  if (command == "read") {
    RECT client, outer;
    GetClientRect(window, &client);
    GetWindowRect(window, &outer);
    std::printf("{\"caption\": %s, \"outerWidth\": %ld, \"clientWidth\": %ld, \"clientHeight\": %ld, \"boxes\": [",
                json(textOf(window)).c_str(), outer.right - outer.left, client.right, client.bottom);
    for (std::size_t i = 0; i < boxes.size(); ++i) std::printf("%s%s", i ? ", " : "", json(textOf(boxes[i])).c_str());
    std::printf("]}\n");
    return 0;
  }
  if (command == "type" && argc == 4) {
    const std::size_t index = static_cast<std::size_t>(std::atoi(argv[2]));
    if (index < 1 || index > boxes.size()) return 1;
    SetForegroundWindow(window);
    for (wchar_t unit : wideArguments().at(3)) SendMessageW(boxes[index - 1], WM_CHAR, unit, 1);
    return 0;
  }
  if (command == "press" && argc == 3) {
    for (HWND button : children(window, L"BUTTON")) {
      if (textOf(button) == wideArguments().at(2)) {
        PostMessageW(button, BM_CLICK, 0, 0);
        return 0;
      }
    }
    return 1;
  }
  if (command == "places") {
    std::printf("[");
    bool first = true;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      RECT r;
      GetWindowRect(child, &r);
      MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
      std::printf("%s{\"class\": %s, \"text\": %s, \"x\": %ld, \"y\": %ld, \"width\": %ld, \"height\": %ld}",
                  first ? "" : ", ", json(classOf(child)).c_str(), json(textOf(child)).c_str(), r.left, r.top,
                  r.right - r.left, r.bottom - r.top);
      first = false;
    }
    std::printf("]\n");
    return 0;
  }
  if (command == "hex-end") {
    HWND view = FindWindowExW(window, nullptr, L"QuillhavenHexView", nullptr);
    if (!view) return 1;
    SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(120, 40));
    SendMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(120, 40));
    SetForegroundWindow(window);
    INPUT keys[4] = {};
    const WORD codes[4] = {VK_CONTROL, VK_END, VK_END, VK_CONTROL};
    for (int i = 0; i < 4; ++i) {
      keys[i].type = INPUT_KEYBOARD;
      keys[i].ki.wVk = codes[i];
      keys[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    SendInput(4, keys, sizeof(INPUT));
    Sleep(500);
    return 0;
  }
  if (command == "hex-rows") {
    HWND view = FindWindowExW(window, nullptr, L"QuillhavenHexView", nullptr);
    if (!view) return 1;
    const UINT rows = RegisterWindowMessageW(L"Quillhaven.HexViewRows");
    // How far the rows are wider than the view (0: no sideways scroll).
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_RANGE | SIF_PAGE;
    const int overflow = GetScrollInfo(view, SB_HORZ, &bar) ? std::max(0, bar.nMax + 1 - static_cast<int>(bar.nPage)) : 0;
    std::printf("{\"visible\": %s, \"top\": %lld, \"lastTop\": %lld, \"overflow\": %d}\n",
                IsWindowVisible(view) ? "true" : "false", static_cast<long long>(SendMessageW(view, rows, 0, 0)),
                static_cast<long long>(SendMessageW(view, rows, 1, 0)), overflow);
    return 0;
  }
  if (command == "open" && argc == 3) {
    HWND button = nullptr;
    for (HWND candidate : children(window, L"BUTTON"))
      if (textOf(candidate) == L"\x6253\x5f00mrp") button = candidate;  // 打开mrp
    if (!button) return 1;
    PostMessageW(button, BM_CLICK, 0, 0);
    HWND dialog = waitForOpenDialog();
    if (!dialog) {
      std::fprintf(stderr, "window_probe: no open dialog\n");
      return 2;
    }
    Sleep(500);
    // The name box: a combo box (cmb13) in the explorer-style dialog, an edit (edt1) in the old one.
    HWND name = GetDlgItem(dialog, 0x47c);
    if (!name) name = GetDlgItem(dialog, 0x480);
    if (!name) return 1;
    const std::wstring path = wideArguments().at(2);
    SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    for (int i = 0; i < 50 && IsWindow(dialog) && IsWindowVisible(dialog); ++i) Sleep(100);
    return IsWindow(dialog) && IsWindowVisible(dialog) ? 1 : 0;
  }
  if (command == "status" && argc == 3) {
    HWND bar = FindWindowExW(window, nullptr, STATUSCLASSNAMEW, nullptr);
    if (!bar) return 1;
    std::printf("%s\n", json(panelText(bar, std::atoi(argv[2]))).c_str());
    return 0;
  }
  return 1;
}
