// The Windows program entry: the Win32 face's windows over the same behaviour
// the Linux program runs.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/program_arguments.h"
#include "ui/error_text.h"
#include "faces/win32/form1_window.h"
#include "faces/win32/form2_window.h"
#include "faces/win32/win32_dialogs.h"
#include "faces/win32/win32_text.h"
#include "ui/application_title.h"
#include "ui/focused_button_keys.h"
#include "window/form1_start.h"

namespace {

// The application's title (ui/application_title.h) of the program's own file,
// with the system's lower case: the caption of every box.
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
  const std::u16string title = qh::ui::applicationTitle(qh::ui::win32::u16(path), [](std::u16string& text) {
    if (!text.empty()) CharLowerBuffW(reinterpret_cast<wchar_t*>(text.data()), static_cast<DWORD>(text.size()));
  });
  return qh::ui::win32::utf8(qh::ui::win32::fromU16(title));
}

// The command line, UTF-8, the program's own name first.
std::vector<std::string> commandLineArguments() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> all;
  for (int i = 0; arguments && i < count; ++i) all.push_back(qh::ui::win32::utf8(arguments[i]));
  if (arguments) LocalFree(arguments);
  return all;
}

// A window program has no console of its own: the answer goes where its output
// was sent (a file, a pipe), or else to the console it was started from.
void writeToTerminal(DWORD which, const std::string& text) {
  HANDLE out = GetStdHandle(which);
  if (out == nullptr || out == INVALID_HANDLE_VALUE) {
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    out = GetStdHandle(which);
    if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
  }
  DWORD mode = 0;
  if (GetConsoleMode(out, &mode)) {
    const std::wstring wide = qh::ui::win32::wide(text);
    DWORD written = 0;
    WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  } else {
    DWORD written = 0;
    WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  }
}

// Enter and keypad Enter press a focused push button (ui/focused_button_keys.h).
bool pressFocusedButton(const MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN) return false;
  wchar_t className[16] = {};
  GetClassNameW(message.hwnd, className, 16);
  const LONG_PTR style = GetWindowLongPtrW(message.hwnd, GWL_STYLE);
  qh::ui::EnterOnControl key;
  key.pushButton = lstrcmpiW(className, L"BUTTON") == 0 && (style & BS_TYPEMASK) <= BS_DEFPUSHBUTTON;
  key.shift = GetKeyState(VK_SHIFT) < 0;
  key.ctrl = GetKeyState(VK_CONTROL) < 0;
  key.alt = GetKeyState(VK_MENU) < 0;
  key.repeat = (message.lParam & (1 << 30)) != 0;
  switch (qh::ui::enterOnFocusedControl(key)) {
    case qh::ui::EnterAnswer::press: SendMessageW(message.hwnd, BM_CLICK, 0, 0); return true;
    case qh::ui::EnterAnswer::swallow: return true;
    case qh::ui::EnterAnswer::notOurs: break;
  }
  return false;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::vector<std::string> commandLine = commandLineArguments();
  const std::string program = commandLine.empty() ? "quillhaven" : commandLine.front();
  const qh::app::ProgramArguments arguments = qh::app::readProgramArguments(
      commandLine.empty() ? commandLine : std::vector<std::string>(commandLine.begin() + 1, commandLine.end()));
  switch (arguments.action) {
    case qh::app::ProgramArguments::Action::help:
      writeToTerminal(STD_OUTPUT_HANDLE, qh::app::programUsage(program));
      return 0;
    case qh::app::ProgramArguments::Action::version:
      writeToTerminal(STD_OUTPUT_HANDLE, qh::app::programVersion(QH_VERSION));
      return 0;
    case qh::app::ProgramArguments::Action::refuse:
      writeToTerminal(STD_ERROR_HANDLE, qh::app::programRefusal(program, arguments.problem));
      return qh::app::kRefusedStatus;
    case qh::app::ProgramArguments::Action::openWindow:
      break;
  }

  const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES | ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&classes);

  qh::ui::win32::Win32Dialogs dialogs(applicationTitle());
  qh::ui::win32::Form1Window form1(dialogs);
  std::unique_ptr<qh::ui::win32::Form2Window> form2;
  Form1StartSteps steps;
  steps.makeAbout = [&] {
    form2 = std::make_unique<qh::ui::win32::Form2Window>(form1.window(), dialogs);
    form1.Form2 = form2.get();
  };
  steps.show = [&] {
    form1.show();
    UpdateWindow(form1.window());
  };
  steps.onceShown = [](const std::function<void()>& step) { step(); };  // the window is on screen
  StartForm1(form1, dialogs, arguments.files, steps);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // The keys of whichever window of ours has them: the main window or the folder window.
    if (qh::ui::win32::TopWindow::translateKeyOfAny(message)) continue;
    if (pressFocusedButton(message)) continue;
    if (qh::ui::win32::TopWindow::dialogMessageOfAny(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  form1.FormDestroy();
  return static_cast<int>(message.wParam);
}
