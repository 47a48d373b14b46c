#pragma once
// The Win32 face of the progress of long work (platform/ui/progress.h): once
// the work has taken half a second, a box with a progress bar and 取消 stands
// over the window, which goes on painting but takes no input meanwhile.

#include <windows.h>

#include <memory>
#include <string>

#include "platform/ui/progress.h"

namespace qh::ui::win32 {

class Win32ProgressUi : public ProgressUi {
 public:
  // `owner`: the window the box stands over (none: centred on the screen).
  explicit Win32ProgressUi(HWND owner = nullptr) : owner_(owner) {}
  void setOwner(HWND owner) { owner_ = owner; }
  std::unique_ptr<Progress> begin(const std::string& label) override;

 private:
  HWND owner_;
};

}  // namespace qh::ui::win32
