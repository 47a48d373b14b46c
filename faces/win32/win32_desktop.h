#pragma once
// The Win32 face of the desktop (ui/desktop.h). File names are UTF-8
// on Windows (platform/os/win32/wide_text.h), so they show as they are.

#include "ui/desktop.h"

namespace qh::ui::win32 {

class TopWindow;

class Win32Desktop : public Desktop {
 public:
  std::string displayPath(std::string_view bytes) const override;
  std::string fileSystemName(const std::string& utf8Text) const override { return utf8Text; }
  // The user's short date format and time format, as the control panel sets them.
  std::string dateTimeNow() const override;
  void openWebAddress(const std::string& address) override;
  // Queued on the window given by setWindow, which must be set first and outlive
  // every task's posting.
  void runOnWindowThread(std::function<void()> task) override;
  void setWindow(TopWindow& window) { window_ = &window; }

 private:
  TopWindow* window_ = nullptr;
};

}  // namespace qh::ui::win32
