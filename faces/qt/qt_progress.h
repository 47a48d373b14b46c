#pragma once
// The Qt progress box: none for work that ends within half a second, then a
// window-modal box with a cancel button; the window goes on painting meanwhile.

#include <functional>
#include <memory>
#include <string>

#include "ui/progress.h"

class QWidget;

namespace qh::ui {

class QtProgressUi : public ProgressUi {
 public:
  // `owner` names the widget the box belongs to when the work begins (a
  // control may have moved to another window since it was made).
  explicit QtProgressUi(std::function<QWidget*()> owner) : owner_(std::move(owner)) {}
  std::unique_ptr<Progress> begin(const std::string& label) override;

 private:
  std::function<QWidget*()> owner_;
};

}  // namespace qh::ui
