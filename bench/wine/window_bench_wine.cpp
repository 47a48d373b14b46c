// The window program's figures under wine, in one run, for bench_wine.sh:
//   start   from starting quillhaven.exe to its painted empty window (median of STARTS)
//   hex     opening files of 1 MiB, 1 GiB and 5 GiB in the hex view (Hex 查看 clicked
//           until the view is painted; median of five each) and the program's
//           working set before and after the 5 GiB open.
// Usage: window_bench_wine EXE STARTS FILE_1MIB FILE_1GIB FILE_5GIB
// Prints one "name value" line per figure, milliseconds or bytes.
// Google Benchmark is not built for Windows here, so this is a plain program;
// the figures are checked against their targets by bench_wine.sh.
#include <windows.h>
#include <psapi.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double nowMs() {
  LARGE_INTEGER count, frequency;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(count.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Running {
  PROCESS_INFORMATION process{};
  HWND window = nullptr;
};

std::wstring classOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// Painted: shown, with nothing left to paint.
bool painted(HWND window) { return IsWindowVisible(window) && !GetUpdateRect(window, nullptr, FALSE); }

struct Search {
  DWORD processId;
  HWND found;
};

BOOL CALLBACK findMain(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == search->processId && classOf(window) == L"QuillhavenForm1") {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// Starts the program (with `file`, if any) and waits for its painted main window.
Running start(const std::wstring& exe, const std::wstring& file) {
  Running run;
  std::wstring line = L"\"" + exe + L"\"";
  if (!file.empty()) line += L" \"" + file + L"\"";
  STARTUPINFOW info{};
  info.cb = sizeof info;
  if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &info, &run.process)) {
    std::fprintf(stderr, "cannot start the program (error %lu)\n", GetLastError());
    std::exit(1);
  }
  const double started = nowMs();
  Search search{run.process.dwProcessId, nullptr};
  while (nowMs() - started < 60000) {
    if (!search.found) EnumWindows(findMain, reinterpret_cast<LPARAM>(&search));
    if (search.found && painted(search.found)) break;
    Sleep(1);
  }
  if (!search.found || !painted(search.found)) {
    std::fprintf(stderr, "the window was not painted within a minute\n");
    std::exit(1);
  }
  run.window = search.found;
  return run;
}

void stop(Running& run) {
  TerminateProcess(run.process.hProcess, 0);
  WaitForSingleObject(run.process.hProcess, 10000);
  CloseHandle(run.process.hThread);
  CloseHandle(run.process.hProcess);
}

HWND child(HWND parent, const wchar_t* className, const std::wstring& text) {
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (lstrcmpiW(classOf(c).c_str(), className) != 0) continue;
    if (text.empty()) return c;
    wchar_t buffer[64] = {};
    GetWindowTextW(c, buffer, 64);
    if (text == buffer) return c;
  }
  return nullptr;
}

SIZE_T workingSet(HANDLE process) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  return K32GetProcessMemoryInfo(process, &counters, sizeof counters) ? counters.WorkingSetSize : 0;
}

struct HexOpen {
  double ms;
  SIZE_T before, after;
};

// Starts the program with `file`, clicks Hex 查看 (sent, so it returns once the
// click was handled, the document opened) and waits for the painted view.
HexOpen openInHexView(const std::wstring& exe, const std::wstring& file) {
  Running run = start(exe, file);
  // The start's own work (the open, the CRC check of the header's package)
  // settles first; on a busy machine that takes longer than any fixed wait.
  HWND check = nullptr;
  for (const double since = nowMs(); nowMs() - since < 30000; Sleep(10)) {
    check = child(run.window, L"BUTTON", L"Hex \x67e5\x770b");  // Hex 查看
    if (check && IsWindowEnabled(check)) break;
  }
  Sleep(100);
  HWND view = child(run.window, L"QuillhavenHexView", L"");
  if (!check || !view || !IsWindowEnabled(check)) {
    std::fprintf(stderr, "no enabled Hex check box or no hex view\n");
    std::exit(1);
  }
  HexOpen open{};
  open.before = workingSet(run.process.hProcess);
  const double clicked = nowMs();
  SendMessageW(check, BM_CLICK, 0, 0);
  while (!painted(view) && nowMs() - clicked < 60000) Sleep(1);
  open.ms = nowMs() - clicked;
  Sleep(200);
  open.after = workingSet(run.process.hProcess);
  stop(run);
  return open;
}

}  // namespace

int main() {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (count != 6) {
    std::fprintf(stderr, "usage: window_bench_wine EXE STARTS FILE_1MIB FILE_1GIB FILE_5GIB\n");
    return 1;
  }
  const std::wstring exe = args[1];
  const int starts = std::max(1, _wtoi(args[2]));

  Running warm = start(exe, L"");  // the program's files into the page cache
  stop(warm);
  std::vector<double> startMs;
  for (int i = 0; i < starts; ++i) {
    const double begun = nowMs();
    Running run = start(exe, L"");
    startMs.push_back(nowMs() - begun);
    stop(run);
  }
  std::printf("start_ms %.1f\n", median(startMs));

  const char* names[] = {"hex_open_1mib_ms", "hex_open_1gib_ms", "hex_open_5gib_ms"};
  for (int f = 0; f < 3; ++f) {
    std::vector<double> ms;
    HexOpen last{};
    for (int i = 0; i < 5; ++i) {
      last = openInHexView(exe, args[3 + f]);
      ms.push_back(last.ms);
    }
    std::printf("%s %.1f\n", names[f], median(ms));
    if (f == 2) {
      std::printf("working_set_before_5gib_bytes %llu\n", static_cast<unsigned long long>(last.before));
      std::printf("working_set_after_5gib_bytes %llu\n", static_cast<unsigned long long>(last.after));
    }
  }
  LocalFree(args);
  return 0;
}
