// The Windows program entry: the Win32 face's windows over the same behaviour
// the Linux program runs.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <exception>
#include <string>
#include <vector>

#include "platform/ui/error_text.h"
#include "platform/ui/win32/form1_window.h"
#include "platform/ui/win32/form2_window.h"
#include "platform/ui/win32/win32_dialogs.h"
#include "platform/ui/win32/win32_text.h"

namespace {

// The program's file name without folder and extension, capitalised as a title
// ("quillhaven.exe" gives "Quillhaven"): the caption of every box.
std::string applicationTitle() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
  name = name.substr(0, name.find(L'.'));
  if (name.empty()) return {};
  CharLowerBuffW(name.data() + 1, static_cast<DWORD>(name.size() - 1));
  return qh::ui::win32::utf8(name);
}

// The files named on the command line, UTF-8 (the program's own name left out).
std::vector<std::string> commandLineFiles() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> files;
  for (int i = 1; arguments && i < count; ++i) files.push_back(qh::ui::win32::utf8(arguments[i]));
  if (arguments) LocalFree(arguments);
  return files;
}

// Enter and keypad Enter press a focused push button, as Space does.
bool pressFocusedButton(const MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN) return false;
  if (GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
  wchar_t className[16] = {};
  GetClassNameW(message.hwnd, className, 16);
  const LONG_PTR style = GetWindowLongPtrW(message.hwnd, GWL_STYLE);
  if (lstrcmpiW(className, L"BUTTON") != 0 || (style & BS_TYPEMASK) > BS_DEFPUSHBUTTON) return false;
  if ((message.lParam & (1 << 30)) == 0) SendMessageW(message.hwnd, BM_CLICK, 0, 0);  // not on key repeat
  return true;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES | ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&classes);

  qh::ui::win32::Win32Dialogs dialogs(applicationTitle());
  qh::ui::win32::Form1Window form1(dialogs);
  try {
    form1.FormCreate();
  } catch (const std::exception&) {
    // Shown before the window; the rest of the start-up steps are skipped and the program starts all the same.
    qh::ui::reportError(dialogs, std::current_exception());
  }
  qh::ui::win32::Form2Window form2(form1.window(), dialogs);
  form1.Form2 = &form2;

  form1.show();
  UpdateWindow(form1.window());
  // Saves a kill cut short are asked about once the window shows, before any
  // file named on the command line opens.
  form1.AskAboutInterruptedSaves();
  // Files named on the command line (a double-click in Explorer) open as a drop of them would.
  const std::vector<std::string> files = commandLineFiles();
  if (!files.empty()) {
    try {
      form1.WMDropFiles(files);
    } catch (const std::exception&) {
      qh::ui::reportError(dialogs, std::current_exception());
    }
  }

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (form1.translateKey(message)) continue;
    if (pressFocusedButton(message)) continue;
    if (IsDialogMessageW(form1.window(), &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  form1.FormDestroy();
  return static_cast<int>(message.wParam);
}
