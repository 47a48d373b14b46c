#pragma once
// Long work on the window's one thread reports how far it has come; the
// report answers whether to go on. The real one shows a progress box with a
// cancel button once the work has taken half a second and keeps the window
// painting meanwhile; tests put in their own (testing/recording_progress.h).

#include <cstdint>
#include <memory>

#include <QString>

class QWidget;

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
  // One piece of work, e.g. a save; the box (if any) goes when the result goes.
  virtual std::unique_ptr<Progress> begin(const QString& label, QWidget* parent) = 0;
};

// The Qt progress box, shared by every control that has not been given another.
ProgressUi& qtProgressUi();

}  // namespace qh::ui
