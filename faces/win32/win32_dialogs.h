#pragma once
// The Win32 face of the program's modal boxes (ui/dialogs.h): the
// error and message boxes through MessageBoxW, the file-open dialog through
// GetOpenFileNameW, the folder dialog through IFileOpenDialog, waits through
// the progress box (win32_progress.h), questions with our own button texts through
// TaskDialogIndirect (common controls 6, which the manifest asks for).

#include <windows.h>

#include <string>

#include "ui/dialogs.h"

namespace qh::ui::win32 {

class Win32Dialogs : public Dialogs {
 public:
  // `title` captions every box (UTF-8).
  explicit Win32Dialogs(std::string title) : title_(std::move(title)) {}

  // The window the boxes belong to (disabled while one is up); none at first.
  void setOwner(HWND owner) { owner_ = owner; }

  void errorBox(const std::string& message) override;
  void messageBox(const std::string& text) override;
  std::optional<std::string> chooseOpenFile(const OpenFileRequest& request) override;
  std::optional<std::string> chooseFolder(const std::string& title, const std::string& startFolder) override;

 protected:
  int showQuestion(const Question& question) override;
  bool showWait(const Wait& wait) override;
  std::optional<TextAnswer> showTextQuestion(const TextQuestion& question) override;

 private:
  // The window a box belongs to: the active one of ours, else the owner.
  HWND asker() const;

  std::string title_;
  HWND owner_ = nullptr;
};

// The filter list GetOpenFileNameW takes: text, pattern, and two closing zeros.
std::wstring openFileFilter(const std::wstring& text, const std::wstring& pattern);

}  // namespace qh::ui::win32
