#pragma once
// Long work on the window's one thread reports how far it has come; the
// report answers whether to go on. A face shows a progress box with a cancel
// button over its window once the work has taken half a second, and keeps the
// window painting meanwhile (the Qt one: qt/qt_progress.h); tests put in their
// own (testing/recording_progress.h).

#include <cstdint>
#include <memory>
#include <string>

namespace qh::ui {

class Progress {
 public:
  virtual ~Progress() = default;
  // False once the user has asked to stop.
  virtual bool advance(std::uint64_t done, std::uint64_t total) = 0;
};

class ProgressUi {
 public:
  virtual ~ProgressUi() = default;
  // One piece of work, e.g. a save, named by `label` (UTF-8); the box (if any)
  // stands over the window this progress belongs to and goes when the result goes.
  virtual std::unique_ptr<Progress> begin(const std::string& label) = 0;
};

}  // namespace qh::ui
