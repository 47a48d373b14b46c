#pragma once
// The bytes being edited: the loaded file as the base (read on demand), edits as
// pieces over it and over an append store, and the undo history of range steps.
// Offsets are 64-bit throughout. No Qt here, so the model can be checked on its own.

#include <cstdint>
#include <memory>
#include <vector>

#include "model/hex/append_store.h"
#include "model/hex/edit_history.h"
#include "model/hex/piece_tree.h"
#include "platform/os/file_save.h"

namespace qh::hex {

class ByteModel {
 public:
  ByteModel() = default;
  ByteModel(const ByteModel&) = delete;
  ByteModel& operator=(const ByteModel&) = delete;

  // Takes `size` bytes of `base` as the new unchanged content; they are read
  // only when needed. Forgets the history.
  void resetToBase(std::shared_ptr<const BaseBytes> base, std::uint64_t size);
  // No content and no history.
  void clear();
  const BaseBytes* base() const { return base_.get(); }

  std::uint64_t size() const { return pieces_.size(); }
  unsigned char byteAt(std::uint64_t offset) const;
  // Copies [offset, offset + count), which must lie inside the content; `changed`,
  // if given, receives for each byte whether it was written since the last reset
  // or markSaved().
  void read(std::uint64_t offset, unsigned char* out, std::size_t count, bool* changed = nullptr) const;
  std::vector<unsigned char> bytes(std::uint64_t offset, std::uint64_t count) const;
  // Whether `rowCount` rows of `bytesPerRow` from `topRow` (clipped to the
  // content) can be read now: false once another program cut the file short
  // under them, which a view then shows as nothing.
  bool rowsReadable(std::uint64_t topRow, std::uint64_t rowCount, std::uint64_t bytesPerRow) const;

  // Each edit is one undo step, unless joinNextEdit() came before it. Ranges are
  // clipped to the content.
  void insert(std::uint64_t offset, const unsigned char* data, std::uint64_t count);
  void remove(std::uint64_t offset, std::uint64_t count);
  // Replaces bytes in place; bytes past the end are appended.
  void overwrite(std::uint64_t offset, const unsigned char* data, std::uint64_t count);
  // Inserts `count` bytes at `data` without copying them; `owner` keeps them
  // alive and unchanged for as long as the model or its history needs them.
  void insertShared(std::uint64_t offset, std::shared_ptr<const unsigned char> owner, const unsigned char* data,
                    std::uint64_t count);

  // Where an undone or redone step took place and how many bytes now stand there.
  struct Span {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
  };
  bool canUndo() const { return history_.canUndo(); }
  bool canRedo() const { return history_.canRedo(); }
  // An undo or redo takes a whole group of joined edits; the span is that of
  // the last edit it took back or put in again.
  Span undo();
  Span redo();
  // The next edit joins the newest undo step, so one undo takes both back (a
  // run of typing). Without an undo step to join, the edit stands alone.
  void joinNextEdit() { joinNext_ = true; }
  // Goes up with every edit, undo, redo, reset and save, so a caller can tell
  // whether anything happened to the content since it last looked.
  std::uint64_t changeCount() const { return changeCount_; }

  // The content now is what is on disk: no byte counts as changed, no history.
  void markSaved();
  // Whether the history stands elsewhere than at the last reset or markSaved():
  // undoing back to that point clears it, redoing sets it again.
  bool isModified() const { return history_.position() != savedAt_; }

  EditHistory& history() { return history_; }
  const EditHistory& history() const { return history_; }
  std::size_t pieceCount() const { return pieces_.pieceCount(); }

  // The content in order for qh::os::saveFile: base pieces as stretches of the
  // base, memory pieces as bytes; small pieces are gathered so the writer is not
  // called for every typed byte. The model must not change while the source is
  // in use.
  qh::os::ContentSource contentSource() const;

 private:
  void applyStep(EditStep& step);
  void replaceRange(std::uint64_t offset, std::uint64_t removeCount, const unsigned char* data,
                    std::uint64_t count);
  void replaceWithStored(std::uint64_t offset, std::uint64_t removeCount, const unsigned char* stored,
                         std::uint64_t count, bool joinsPrevious);
  void forgetContent();

  std::shared_ptr<const BaseBytes> base_;
  AppendStore store_;
  PieceTree pieces_;
  EditHistory history_;
  // Bytes written by edits carry the generation in force; markSaved() moves it
  // on, so all earlier edits stop counting as changed at once.
  std::uint32_t generation_ = 1;
  std::uint64_t savedAt_ = 0;  // history position of the content on disk
  std::uint64_t changeCount_ = 0;
  bool joinNext_ = false;
};

}  // namespace qh::hex
