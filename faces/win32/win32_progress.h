#pragma once
// The Win32 face of the progress of long work (ui/progress.h): once
// the work has taken half a second (or as long as asked), a box with a progress bar and 取消 stands
// over the window, which goes on painting but takes no input meanwhile.

#include <windows.h>

#include <memory>
#include <string>

#include "ui/progress.h"
#include "ui/progress_pace.h"

namespace qh::ui::win32 {

class Win32ProgressUi : public ProgressUi {
 public:
  // `owner`: the window the box stands over (none: centred on the screen).
  // `showAfterMs`: how long the work runs before the box shows.
  explicit Win32ProgressUi(HWND owner = nullptr, unsigned showAfterMs = kProgressShowAfterMs) : owner_(owner), showAfterMs_(showAfterMs) {}
  void setOwner(HWND owner) { owner_ = owner; }
  std::unique_ptr<Progress> begin(const std::string& label) override;

 private:
  HWND owner_;
  unsigned showAfterMs_;
};

}  // namespace qh::ui::win32
