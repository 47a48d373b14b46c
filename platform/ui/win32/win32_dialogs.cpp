/*
 * Shows the program's dialogs with the system's own boxes: MessageBoxW, the common open dialog and
 * a task dialog. Text is widened on the way in, and a chosen path comes back as UTF-8. A cancelled
 * dialog is an ordinary result, while one that cannot be shown throws runtime_error.
 */
#include "platform/ui/win32/win32_dialogs.h"

#include <commctrl.h>
#include <commdlg.h>

#include <stdexcept>
#include <vector>

#include "platform/ui/error_text.h"
#include "platform/ui/win32/win32_text.h"

namespace qh::ui::win32 {
namespace {

// Answer i gets the button id 100 + i, clear of the system's small ids such as IDCANCEL (2).
constexpr int kFirstAnswerId = 100;
// Longest path the dialog hands back (the long-path limit of the wide API).
constexpr DWORD kPathCapacity = 32768;

}  // namespace

// Builds the list the open dialog expects: text, null, pattern, null, and one more null to end it.
// The nulls are pushed singly because appending a C string stops at its first null.
std::wstring openFileFilter(const std::wstring& text, const std::wstring& pattern) {
  std::wstring filter = text;
  filter.push_back(L'\0');
  filter += pattern;
  filter.push_back(L'\0');
  filter.push_back(L'\0');
  return filter;
}

void Win32Dialogs::errorBox(const std::string& message) {
  MessageBoxW(owner_, wide(withClosingPeriod(message)).c_str(), wide(title_).c_str(), MB_OK | MB_ICONSTOP);
}

// Without an owner to disable, MB_TASKMODAL is what blocks the thread's other top-level windows.
void Win32Dialogs::messageBox(const std::string& text) {
  // No owner: the system centres the box on the screen.
  MessageBoxW(nullptr, wide(text).c_str(), wide(title_).c_str(), MB_OK | MB_TASKMODAL);
}

std::optional<std::string> Win32Dialogs::chooseOpenFile(const OpenFileRequest& request) {
  // These strings must stay alive until the dialog returns, as the structure holds only pointers
  // to them.
  const std::wstring filter = openFileFilter(wide(request.filterText), wide(request.filterPattern));
  const std::wstring title = wide(request.title);
  const std::wstring folder = wide(request.startFolder);
  std::vector<wchar_t> name(kPathCapacity, L'\0');
  const std::wstring startName = wide(request.startName);
  // Copies at most 32767 characters, so the zero-filled buffer keeps its closing null. The same
  // buffer receives the chosen path.
  startName.copy(name.data(), std::min<std::size_t>(startName.size(), kPathCapacity - 1));

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner_;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = kPathCapacity;
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrTitle = title.c_str();
  // A typed name that does not exist is handed on; the open reports it.
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLESIZING;
  if (!GetOpenFileNameW(&dialog)) {
    // A false result means either cancelled or failed; only a failure leaves a non-zero code.
    const DWORD error = CommDlgExtendedError();
    if (error != 0) throw std::runtime_error("The open dialog failed (error " + std::to_string(error) + ")");
    return std::nullopt;
  }
  return utf8(name.data());
}

int Win32Dialogs::showQuestion(const Question& question) {
  if (question.answers.empty()) return question.cancelAnswer;
  std::vector<std::wstring> texts;
  // All texts are in place before any c_str() is taken: a growing vector moves its strings, and
  // pointers into short ones would dangle.
  for (const std::string& answer : question.answers) texts.push_back(wide(answer));
  std::vector<TASKDIALOG_BUTTON> buttons;
  for (std::size_t i = 0; i < texts.size(); ++i)
    buttons.push_back({kFirstAnswerId + static_cast<int>(i), texts[i].c_str()});
  const std::wstring title = wide(title_);
  const std::wstring text = wide(question.text);

  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  config.hwndParent = owner_;
  // TDF_USE_HICON_MAIN makes the dialog read hMainIcon as an icon handle, not a resource name.
  config.dwFlags = TDF_USE_HICON_MAIN | TDF_POSITION_RELATIVE_TO_WINDOW;
  const bool cancellable = question.cancelAnswer >= 0 && question.cancelAnswer < static_cast<int>(texts.size());
  // Escape and the close box work only when cancelAnswer names a real answer.
  if (cancellable) config.dwFlags |= TDF_ALLOW_DIALOG_CANCELLATION;
  config.hMainIcon = LoadIconW(nullptr, IDI_QUESTION);
  config.pszWindowTitle = title.c_str();
  config.pszContent = text.c_str();
  config.cButtons = static_cast<UINT>(buttons.size());
  config.pButtons = buttons.data();
  config.nDefaultButton = kFirstAnswerId;

  int chosen = 0;
  const HRESULT result = TaskDialogIndirect(&config, &chosen, nullptr, nullptr);
  if (FAILED(result)) throw std::runtime_error("The question box could not be shown");
  // The second answer returns 101 and gives 1; cancelling returns IDCANCEL, so 2 - 100 = -98 falls
  // outside the range.
  const int index = chosen - kFirstAnswerId;
  if (index >= 0 && index < static_cast<int>(texts.size())) return index;
  return question.cancelAnswer;  // Escape or the close box
}

}  // namespace qh::ui::win32
