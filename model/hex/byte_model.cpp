/*
 * Keeps edited content as a tree of pieces that point into the base file or the append store. Each
 * edit cuts a range out of the tree, puts a new piece in and records the cut subtree as an undo
 * step; undo and redo swap the two again, without copying bytes. A generation number on each piece
 * tells which bytes changed since the last save.
 */
#include "model/hex/byte_model.h"

#include <algorithm>
#include <cstring>

#include "platform/os/base_file.h"

namespace qh::hex {

void ByteModel::forgetContent() {
  // History and pieces point into the store, so they are dropped before it.
  history_.clear();
  pieces_.clear();
  store_.clear();
  ++generation_;
  savedAt_ = history_.position();
  joinNext_ = false;
  ++changeCount_;
}

void ByteModel::resetToBase(std::shared_ptr<const BaseBytes> base, std::uint64_t size) {
  forgetContent();
  base_ = std::move(base);
  pieces_.setBase(base_.get());
  // Null data marks a piece of the base. Its generation 0 differs from generation_, which starts
  // at 1, so loaded bytes read as unchanged.
  if (base_) pieces_.insertAt(0, pieces_.makeSubtree(Piece{nullptr, size, 0, 0}));
}

void ByteModel::clear() { resetToBase(nullptr, 0); }

unsigned char ByteModel::byteAt(std::uint64_t offset) const {
  unsigned char b = 0;
  pieces_.read(offset, &b, 1);
  return b;
}

void ByteModel::read(std::uint64_t offset, unsigned char* out, std::size_t count, bool* changed) const {
  if (!changed) {
    pieces_.read(offset, out, count);
    return;
  }
  std::vector<std::uint32_t> generations(count);
  pieces_.read(offset, out, count, generations.data());
  for (std::size_t i = 0; i < count; ++i) changed[i] = generations[i] == generation_;
}

// A range past the end is clipped, down to an empty result, unlike read(), which needs it inside
// the content.
std::vector<unsigned char> ByteModel::bytes(std::uint64_t offset, std::uint64_t count) const {
  offset = std::min(offset, size());
  count = std::min(count, size() - offset);
  std::vector<unsigned char> out(static_cast<std::size_t>(count));
  if (count) pieces_.read(offset, out.data(), out.size());
  return out;
}

void ByteModel::replaceRange(std::uint64_t offset, std::uint64_t removeCount, const unsigned char* data,
                             std::uint64_t count) {
  offset = std::min(offset, size());
  // Only the removal is clipped, not the new bytes: overwriting 5 bytes at offset 8 of 10 removes
  // 2 and inserts 5, giving size 13.
  removeCount = std::min(removeCount, size() - offset);
  const bool join = joinNext_;
  // Used up even by an edit that turns out empty, so a join can't carry over to a later, unrelated
  // edit.
  joinNext_ = false;
  if (removeCount == 0 && count == 0) return;
  const unsigned char* stored = count > 0 ? store_.append(data, static_cast<std::size_t>(count)) : nullptr;
  replaceWithStored(offset, removeCount, stored, count, join);
}

void ByteModel::insertShared(std::uint64_t offset, std::shared_ptr<const unsigned char> owner,
                             const unsigned char* data, std::uint64_t count) {
  const bool join = joinNext_;
  joinNext_ = false;
  if (count == 0) return;
  offset = std::min(offset, size());
  replaceWithStored(offset, 0, store_.adopt(std::move(owner), data), count, join);
}

void ByteModel::replaceWithStored(std::uint64_t offset, std::uint64_t removeCount, const unsigned char* stored,
                                  std::uint64_t count, bool joinsPrevious) {
  EditStep step;
  step.joinsPrevious = joinsPrevious;
  step.offset = offset;
  // The cut comes first, so the new piece lands where the old bytes stood. The step owns the
  // removed subtree, which undo puts back.
  step.taken = pieces_.cut(offset, removeCount);
  if (count > 0) pieces_.insertAt(offset, pieces_.makeSubtree(Piece{stored, count, generation_}));
  step.putLength = count;
  history_.record(std::move(step));
  ++changeCount_;
}

void ByteModel::insert(std::uint64_t offset, const unsigned char* data, std::uint64_t count) {
  replaceRange(offset, 0, data, count);
}

void ByteModel::remove(std::uint64_t offset, std::uint64_t count) { replaceRange(offset, count, nullptr, 0); }

void ByteModel::overwrite(std::uint64_t offset, const unsigned char* data, std::uint64_t count) {
  replaceRange(offset, count, data, count);
}

void ByteModel::applyStep(EditStep& step) {
  // Swap what the step put in for what it took out; the step then describes
  // the way back.
  PieceSubtree put = pieces_.cut(step.offset, step.putLength);
  // Measured before the move empties step.taken. After 2 bytes were replaced by 5, undoing leaves
  // putLength 2 and the 5 bytes in taken; applying the step again reverses that.
  const std::uint64_t restored = subtreeSize(step.taken);
  pieces_.insertAt(step.offset, std::move(step.taken));
  step.putLength = restored;
  step.taken = std::move(put);
  ++changeCount_;
}

ByteModel::Span ByteModel::undo() {
  joinNext_ = false;
  Span span;
  bool more = history_.canUndo();
  while (more) {
    EditStep step = history_.takeUndo();
    applyStep(step);
    span = Span{step.offset, step.putLength};
    // Read before the step is moved to the redo side. A joined step pulls in the one before it,
    // until the first of the group is undone.
    more = step.joinsPrevious && history_.canUndo();
    history_.pushRedo(std::move(step));
  }
  return span;
}

ByteModel::Span ByteModel::redo() {
  joinNext_ = false;
  Span span;
  bool more = history_.canRedo();
  while (more) {
    EditStep step = history_.takeRedo();
    applyStep(step);
    span = Span{step.offset, step.putLength};
    history_.pushUndoAfterRedo(std::move(step));
    // Here the link is on the step still to come: redo goes on while the next one joins the one
    // just put back.
    more = history_.redoJoinsPrevious();
  }
  return span;
}

void ByteModel::markSaved() {
  history_.clear();
  // The pieces stay as they are and the store is kept, since they still point into it; only their
  // generation becomes outdated.
  ++generation_;
  savedAt_ = history_.position();
  joinNext_ = false;
  ++changeCount_;
}

qh::os::ContentSource ByteModel::contentSource() const {
  struct State {
    explicit State(const PieceTree& t) : walker(t) {}
    PieceTree::Walker walker;
    std::vector<unsigned char> gather;
    const Piece* pending = nullptr;
  };
  // The returned function shares this state, so copies of it continue the same walk instead of
  // starting over.
  auto state = std::make_shared<State>(pieces_);
  static constexpr std::size_t kGatherSize = 1 << 20;
  static constexpr std::size_t kDirect = 64 * 1024;
  return [state]() -> qh::os::ContentPiece {
    State& s = *state;
    s.gather.clear();
    for (;;) {
      const Piece* p = s.pending ? s.pending : s.walker.next();
      s.pending = nullptr;
      if (!p) break;
      if (!p->data || p->length >= kDirect) {
        // A stretch of the base or a big block goes out as it lies, after what
        // was gathered.
        if (!s.gather.empty()) {
          // The walker can't step back, so the piece is held for the next call while the gathered
          // bytes go out first.
          s.pending = p;
          break;
        }
        if (!p->data) return {nullptr, p->baseOffset, p->length};
        return {p->data, 0, p->length};
      }
      // With 1,000,000 bytes gathered, a piece of 60,000 would pass the limit of 1,048,576 and
      // waits for the next call.
      if (s.gather.size() + p->length > kGatherSize) {
        s.pending = p;
        break;
      }
      s.gather.insert(s.gather.end(), p->data, p->data + p->length);
    }
    // The pointer holds only until the next call, which clears the buffer. With no pieces left the
    // length is 0.
    return {s.gather.data(), 0, s.gather.size()};
  };
}

bool ByteModel::rowsReadable(std::uint64_t topRow, std::uint64_t rowCount, std::uint64_t bytesPerRow) const {
  const std::uint64_t first = std::min(topRow * bytesPerRow, size());
  // With 50 bytes at 16 per row, 4 rows from row 2 start at 32 and are clipped to 18 bytes. They
  // are really read, then dropped.
  const std::uint64_t count = std::min(rowCount * bytesPerRow, size() - first);
  try {
    std::vector<unsigned char> rows(static_cast<std::size_t>(count));
    read(first, rows.data(), rows.size());
    return true;
  } catch (const qh::os::BaseFileError&) {
    return false;
  }
}

}  // namespace qh::hex
