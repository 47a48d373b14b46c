#pragma once
// Undo and redo as range steps. A step remembers where it happened, the pieces
// it took out (as a detached subtree) and how many bytes it put in; undoing it
// swaps the two, which turns it into its own redo. No byte is copied either way.
//
// The history is capped in bytes. A step's size is the number of bytes it
// inserts, removes or overwrites: the larger of the bytes put in and taken out
// (an overwrite of n bytes counts n). The oldest steps go first when the cap is
// passed; the newest step always stays, even if it alone is over the cap, so
// any single edit, however large, can be undone.
//
// Steps can be joined into one undo step (a run of typing): a step marked as
// joining the previous one is undone and redone together with it. Every step
// has its own number, so "where the history stands" can be compared with the
// point at which the content was last loaded or saved.

#include <cstdint>
#include <deque>
#include <vector>

#include "model/hex/piece_tree.h"

namespace qh::hex {

struct EditStep {
  std::uint64_t offset = 0;
  PieceSubtree taken;              // what the step removed (null when it removed nothing)
  std::uint64_t putLength = 0;     // bytes the step inserted at `offset`
  std::uint64_t id = 0;            // given by record(); never 0
  bool joinsPrevious = false;      // undone and redone together with the step before it
  std::uint64_t cost() const;
};

class EditHistory {
 public:
  static constexpr std::uint64_t kDefaultLimit = 1048576;

  void clear();
  void setLimit(std::uint64_t bytes);
  std::uint64_t limit() const { return limit_; }

  // A new edit: forgets the redo steps, then drops old steps over the cap.
  void record(EditStep step);

  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  // Whether the next redo step belongs with the one redone before it.
  bool redoJoinsPrevious() const { return !redo_.empty() && redo_.back().joinsPrevious; }
  EditStep takeUndo();
  void pushRedo(EditStep step);
  EditStep takeRedo();
  void pushUndoAfterRedo(EditStep step);

  std::size_t undoSteps() const { return undo_.size(); }
  std::size_t redoSteps() const { return redo_.size(); }
  std::uint64_t undoBytes() const { return undoBytes_; }

  // Where the history stands: the number of the newest step that is in force,
  // 0 right after clear(). Steps dropped by the cap leave their number behind,
  // so undoing everything that is left does not read as "back at 0".
  std::uint64_t position() const { return undo_.empty() ? dropped_ : undo_.back().id; }

 private:
  void enforceLimit();

  std::deque<EditStep> undo_;  // oldest first
  std::vector<EditStep> redo_;
  std::uint64_t undoBytes_ = 0;
  std::uint64_t limit_ = kDefaultLimit;
  std::uint64_t nextId_ = 1;
  std::uint64_t dropped_ = 0;  // number of the newest step the cap dropped since clear()
};

}  // namespace qh::hex
