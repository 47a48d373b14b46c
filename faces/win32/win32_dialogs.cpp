#include "faces/win32/win32_dialogs.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shobjidl.h>

#include <algorithm>

#include <stdexcept>
#include <vector>

#include "ui/error_text.h"
#include "faces/win32/face_context.h"
#include "faces/win32/text_question_box.h"
#include "faces/win32/win32_progress.h"
#include "faces/win32/win32_text.h"

namespace qh::ui::win32 {
namespace {

constexpr int kFirstAnswerId = 100;
// Longest path the dialog hands back (the long-path limit of the wide API).
constexpr DWORD kPathCapacity = 32768;
// A wait over within this time shows no box at all.
constexpr ULONGLONG kWaitBoxAfterMs = 300;

// A COM interface pointer, released with its owner.
template <class Interface>
class ComPointer {
 public:
  ComPointer() = default;
  ~ComPointer() {
    if (pointer_) pointer_->Release();
  }
  ComPointer(const ComPointer&) = delete;
  ComPointer& operator=(const ComPointer&) = delete;
  Interface* operator->() const { return pointer_; }
  Interface** out() { return &pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

 private:
  Interface* pointer_ = nullptr;
};

// COM for this thread as long as the object lives (a no-op when it is already on).
class ComApartment {
 public:
  ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ~ComApartment() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  HRESULT result_;
};

// Centres the box of a question over the window that asked once it exists;
// the system's own placement may put it at that window's corner.
HRESULT CALLBACK centreTaskDialog(HWND box, UINT notification, WPARAM, LPARAM, LONG_PTR asker) {
  if (notification == TDN_CREATED) centreOver(box, reinterpret_cast<HWND>(asker));
  return S_OK;
}

// While it lives, the next message box this thread opens is centred over `asker`.
class CentredMessageBox {
 public:
  explicit CentredMessageBox(HWND asker) {
    asker_ = asker;
    hook_ = SetWindowsHookExW(WH_CBT, &CentredMessageBox::hook, nullptr, GetCurrentThreadId());
  }
  ~CentredMessageBox() {
    if (hook_) UnhookWindowsHookEx(hook_);
    hook_ = nullptr;
  }
  CentredMessageBox(const CentredMessageBox&) = delete;
  CentredMessageBox& operator=(const CentredMessageBox&) = delete;

 private:
  static LRESULT CALLBACK hook(int code, WPARAM wParam, LPARAM lParam) {
    const HHOOK self = hook_;
    if (code == HCBT_ACTIVATE && self) {
      centreOver(reinterpret_cast<HWND>(wParam), asker_);
      UnhookWindowsHookEx(self);
      hook_ = nullptr;
      return 0;
    }
    return CallNextHookEx(self, code, wParam, lParam);
  }
  static thread_local HHOOK hook_;
  static thread_local HWND asker_;
};
thread_local HHOOK CentredMessageBox::hook_ = nullptr;
thread_local HWND CentredMessageBox::asker_ = nullptr;

// The folder dialog's own button in Chinese, as its other texts are set: the
// dialog has no call for it, so its window is reached once it has shown its
// first folder. The shell's columns and its folder names keep the system's language.
class ChineseCancelButton : public IFileDialogEvents {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (id == IID_IUnknown || id == IID_IFileDialogEvents) {
      *object = static_cast<IFileDialogEvents*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // Lives on the stack of the call that shows the dialog, which outlasts it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE OnFolderChange(IFileDialog* dialog) override {
    ComPointer<IOleWindow> window;
    HWND box = nullptr;
    if (SUCCEEDED(dialog->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(window.out()))) &&
        SUCCEEDED(window->GetWindow(&box)) && box) {
      SetDlgItemTextW(box, IDCANCEL, wide("取消").c_str());
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnFileOk(IFileDialog*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnFolderChanging(IFileDialog*, IShellItem*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnSelectionChange(IFileDialog*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnShareViolation(IFileDialog*, IShellItem*, FDE_SHAREVIOLATION_RESPONSE*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE OnTypeChange(IFileDialog*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnOverwrite(IFileDialog*, IShellItem*, FDE_OVERWRITE_RESPONSE*) override {
    return E_NOTIMPL;
  }
};

void check(HRESULT result, const char* what) {
  if (FAILED(result)) {
    throw std::runtime_error(std::string("The folder dialog failed (") + what + ", error " +
                             std::to_string(static_cast<unsigned long>(result)) + ")");
  }
}

}  // namespace

std::wstring openFileFilter(const std::wstring& text, const std::wstring& pattern) {
  std::wstring filter = text;
  filter.push_back(L'\0');
  filter += pattern;
  filter.push_back(L'\0');
  filter.push_back(L'\0');
  return filter;
}

HWND Win32Dialogs::asker() const {
  // The window of ours that is active (a modal window over the main one asks for
  // itself); the main window otherwise.
  HWND active = GetActiveWindow();
  if (active && IsWindowVisible(active) && IsWindowEnabled(active)) return active;
  return owner_;
}

void Win32Dialogs::errorBox(const std::string& message) {
  HWND owner = asker();
  const CentredMessageBox centred(owner);
  MessageBoxW(owner, wide(withClosingPeriod(message)).c_str(), wide(title_).c_str(), MB_OK | MB_ICONSTOP);
}

void Win32Dialogs::messageBox(const std::string& text) {
  // No owner: the system centres the box on the screen.
  MessageBoxW(nullptr, wide(text).c_str(), wide(title_).c_str(), MB_OK | MB_TASKMODAL);
}

std::optional<std::string> Win32Dialogs::chooseOpenFile(const OpenFileRequest& request) {
  const std::wstring filter = openFileFilter(wide(request.filterText), wide(request.filterPattern));
  const std::wstring title = wide(request.title);
  const std::wstring folder = wide(request.startFolder);
  std::vector<wchar_t> name(kPathCapacity, L'\0');
  const std::wstring startName = wide(request.startName);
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
    const DWORD error = CommDlgExtendedError();
    if (error != 0) throw std::runtime_error("The open dialog failed (error " + std::to_string(error) + ")");
    return std::nullopt;
  }
  return utf8(name.data());
}

std::optional<std::string> Win32Dialogs::chooseFolder(const std::string& title, const std::string& startFolder) {
  const ComApartment com;
  ComPointer<IFileOpenDialog> dialog;
  check(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                         reinterpret_cast<void**>(dialog.out())),
        "create");
  FILEOPENDIALOGOPTIONS options = 0;
  check(dialog->GetOptions(&options), "options");
  check(dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | FOS_NOCHANGEDIR),
        "options");
  check(dialog->SetTitle(wide(title).c_str()), "title");
  // Our texts in Chinese whatever the system's language (a system without the
  // calls keeps its own words; the dialog works all the same).
  dialog->SetOkButtonLabel(wide("选择文件夹").c_str());
  dialog->SetFileNameLabel(wide("文件夹：").c_str());
  ChineseCancelButton cancel;
  DWORD cookie = 0;
  const bool advised = SUCCEEDED(dialog->Advise(&cancel, &cookie));
  // Opens where the caller says (the package's folder), if the system knows it.
  if (!startFolder.empty()) {
    ComPointer<IShellItem> start;
    if (SUCCEEDED(SHCreateItemFromParsingName(wide(startFolder).c_str(), nullptr, IID_IShellItem,
                                              reinterpret_cast<void**>(start.out())))) {
      dialog->SetFolder(start.operator->());
    }
  }
  const HRESULT shown = dialog->Show(asker());
  if (advised) dialog->Unadvise(cookie);
  if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return std::nullopt;
  check(shown, "show");
  ComPointer<IShellItem> folder;
  check(dialog->GetResult(folder.out()), "result");
  PWSTR path = nullptr;
  check(folder->GetDisplayName(SIGDN_FILESYSPATH, &path), "path");
  // The path as the open dialog gives one: the file system's wide name as UTF-8.
  std::string chosen = utf8(path);
  CoTaskMemFree(path);
  return chosen;
}

std::optional<TextAnswer> Win32Dialogs::showTextQuestion(const TextQuestion& question) {
  return askTextInBox(asker(), title_, question);
}

bool Win32Dialogs::showWait(const Wait& wait) {
  const ULONGLONG started = GetTickCount64();
  while (!wait.finished() && GetTickCount64() - started < kWaitBoxAfterMs) Sleep(10);
  if (wait.finished()) return true;

  Win32ProgressUi boxes(asker(), 0);
  const std::unique_ptr<Progress> box = boxes.begin(wait.text);
  while (!wait.finished()) {
    const std::uint64_t total = wait.total ? wait.total() : 0;
    const std::uint64_t done = wait.done ? std::min(wait.done(), total) : 0;
    if (!box->advance(done, total)) return false;  // 取消
    // Sleeps until input comes or 10 ms pass, so the box answers at once.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

int Win32Dialogs::showQuestion(const Question& question) {
  if (question.answers.empty()) return question.cancelAnswer;
  std::vector<std::wstring> texts;
  for (const std::string& answer : question.answers) texts.push_back(wide(answer));
  std::vector<TASKDIALOG_BUTTON> buttons;
  for (std::size_t i = 0; i < texts.size(); ++i)
    buttons.push_back({kFirstAnswerId + static_cast<int>(i), texts[i].c_str()});
  const std::wstring title = wide(title_);
  const std::wstring text = wide(question.text);

  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  HWND owner = asker();
  config.hwndParent = owner;
  config.dwFlags = TDF_USE_HICON_MAIN | TDF_POSITION_RELATIVE_TO_WINDOW;
  config.pfCallback = &centreTaskDialog;
  config.lpCallbackData = reinterpret_cast<LONG_PTR>(owner);
  const bool cancellable = question.cancelAnswer >= 0 && question.cancelAnswer < static_cast<int>(texts.size());
  if (cancellable) config.dwFlags |= TDF_ALLOW_DIALOG_CANCELLATION;
  config.hMainIcon = LoadIconW(nullptr, IDI_QUESTION);
  config.pszWindowTitle = title.c_str();
  config.pszContent = text.c_str();
  config.cButtons = static_cast<UINT>(buttons.size());
  config.pButtons = buttons.data();
  // Return and Space give the default answer, which has the focus as the box opens.
  const bool known = question.defaultAnswer >= 0 && question.defaultAnswer < static_cast<int>(texts.size());
  config.nDefaultButton = kFirstAnswerId + (known ? question.defaultAnswer : 0);

  int chosen = 0;
  const HRESULT result = TaskDialogIndirect(&config, &chosen, nullptr, nullptr);
  if (FAILED(result)) throw std::runtime_error("The question box could not be shown");
  const int index = chosen - kFirstAnswerId;
  if (index >= 0 && index < static_cast<int>(texts.size())) return index;
  return question.cancelAnswer;  // Escape or the close box
}

}  // namespace qh::ui::win32
