/*
 * Keeps the byte total in step with the undo deque, each step adding its cost on entering and
 * giving it back on leaving, while redo steps stay outside both total and cap.
 */
#include "model/hex/edit_history.h"

#include <algorithm>

namespace qh::hex {

std::uint64_t EditStep::cost() const { return std::max(subtreeSize(taken), putLength); }

// nextId_ runs on, so a number from before the clear is not given out again.
void EditHistory::clear() {
  undo_.clear();
  redo_.clear();
  undoBytes_ = 0;
  dropped_ = 0;
}

void EditHistory::setLimit(std::uint64_t bytes) {
  limit_ = bytes;
  enforceLimit();
}

void EditHistory::record(EditStep step) {
  redo_.clear();
  step.id = nextId_++;
  if (undo_.empty()) step.joinsPrevious = false;
  undoBytes_ += step.cost();
  undo_.push_back(std::move(step));
  enforceLimit();
}

EditStep EditHistory::takeUndo() {
  EditStep step = std::move(undo_.back());
  undo_.pop_back();
  undoBytes_ -= step.cost();
  return step;
}

void EditHistory::pushRedo(EditStep step) { redo_.push_back(std::move(step)); }

EditStep EditHistory::takeRedo() {
  EditStep step = std::move(redo_.back());
  redo_.pop_back();
  return step;
}

void EditHistory::pushUndoAfterRedo(EditStep step) {
  undoBytes_ += step.cost();
  undo_.push_back(std::move(step));
  enforceLimit();
}

void EditHistory::enforceLimit() {
  // With a limit of 100 and costs 60, 30 and 40, dropping the oldest step brings 130 down to 70.
  while (undo_.size() > 1 && undoBytes_ > limit_) {
    undoBytes_ -= undo_.front().cost();
    dropped_ = undo_.front().id;
    undo_.pop_front();
  }
}

}  // namespace qh::hex
