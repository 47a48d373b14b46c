#pragma once
// The editing state of the hex view and its rules, in no toolkit's terms: the
// caret and the selection, insert or overwrite mode, bookmarks, typing (a run
// of typed characters is one undo step), deleting, the clipboard, undo and redo.
// It changes the document's bytes and tells the view through HexSurface what to
// show; the key, mouse and wheel controllers drive it.

#include <array>
#include <cstdint>

#include "ui/hex/hex_caret.h"
#include "model/hex/hex_document.h"
#include "ui/hex/hex_surface.h"

namespace qh::hex {

class HexEditor {
 public:
  static constexpr int kBookmarkCount = 10;
  // A copy of a selection up to this size also goes on the clipboard as text
  // of hex pairs; a larger one only as raw bytes.
  static constexpr std::uint64_t kTextCopyLimit = 1u << 20;

  HexEditor(HexDocument& document, HexSurface& surface);
  HexEditor(const HexEditor&) = delete;
  HexEditor& operator=(const HexEditor&) = delete;

  HexDocument& document() { return document_; }
  const HexDocument& document() const { return document_; }
  HexSurface& surface() { return surface_; }
  const HexSurface& surface() const { return surface_; }

  // A new content was loaded: the caret to its start, no selection, no bookmarks.
  void resetForNewContent();

  const HexCaret& caret() const { return caret_; }
  bool hasSelection() const { return caret_.selecting; }
  std::uint64_t selectionStart() const { return caret_.selectionFirst(); }
  std::uint64_t selectionLength() const;
  bool isInsertMode() const { return insertMode_; }
  // The caret's byte, 0 .. size - 1 (0 for empty content), whichever pane or digit.
  std::int64_t cursorOffset() const;
  // The byte at the caret, 0 .. 255; -1 for empty content or the caret after the end.
  int currentValue() const;
  // The furthest the caret can go: the last byte, or the place after it in
  // insert mode and while the caret stands there after typing (0 for empty content).
  std::uint64_t caretLimit() const;
  // Rows of the content at the view's bytes per row, with the caret's own row
  // after the last byte when it may stand there (at least 1).
  std::uint64_t rowCount() const;
  // The bookmark's offset, or -1 when it is not set.
  std::int64_t bookmark(int index) const;

  // Puts the caret at `offset` (clamped), scrolling it into view. With `extend`
  // the selection runs from its anchor's byte (or the old caret's) to the byte
  // at `offset`, both included: the pointer's way.
  void moveCaret(std::uint64_t offset, Pane pane, int nibble, bool extend);
  // The keys' way: the selection's moving boundary goes to `boundary` (clamped
  // to the content), so it holds the bytes passed over; the caret goes to
  // `caretOffset` (clamped).
  void extendSelection(std::uint64_t boundary, std::uint64_t caretOffset);
  // Moves the caret `delta` bytes; with `extend`, the keys' way.
  void moveCaretBy(std::int64_t delta, bool extend);
  void switchPane();
  void selectRange(std::uint64_t first, std::uint64_t last);
  void selectAll();
  void clearSelection();
  void setInsertMode(bool on);
  // A typed character: a hex digit in the hex pane, printable ASCII in the
  // character pane; anything else is ignored. Returns whether it was taken.
  // Past the last byte it appends, in either mode. Consecutive typed characters
  // make one undo step.
  bool typeCharacter(char32_t ch);
  void deleteBackward();           // Backspace in insert mode
  void deleteForward(bool force);  // Delete (insert mode) / Ctrl+Delete (any mode)
  void copy();
  void cut();
  void paste();
  void insertBytes(const SharedBytes& bytes);  // at the caret, one undo step
  void undo();
  void redo();
  void toggleBookmark(int index);
  void jumpToBookmark(int index);
  void ensureCaretVisible();
  // Scrolls the row of `offset` into the middle of the view (as far as the
  // content lets it), where a byte searched for is seen whole.
  void scrollToMiddle(std::uint64_t offset);
  // A match found: its bytes selected, the caret on its first byte, in the middle of the view.
  void selectFound(std::uint64_t first, std::uint64_t last);

 private:
  // `mayPassEnd`: the caret may stay after the last byte (typing there appends).
  void afterEdit(std::uint64_t caretOffset, bool mayPassEnd = false);
  // A run of typing is one undo step; moving the caret by other means, or any
  // other change to the content, ends it.
  void endTypingRun() { typingRun_ = false; }
  void joinTypingRun();
  void continueTypingRun();
  // Selects from byte `from` to byte `to`, both included, in either order.
  void selectBytes(std::uint64_t from, std::uint64_t to);
  void placeCaret(std::uint64_t offset, Pane pane, int nibble);
  // The boundary keys move a selection from: its moving end, or the caret.
  std::uint64_t selectionActive() const;
  // Reads the selection into `out` with progress for a large one; false when cancelled.
  bool readSelection(unsigned char* out);
  bool copySelection();

  HexDocument& document_;
  ByteModel& model_;
  HexSurface& surface_;
  HexCaret caret_;
  bool insertMode_ = false;
  std::array<std::int64_t, kBookmarkCount> bookmarks_{};
  bool typingRun_ = false;
  std::uint64_t typingRunChange_ = 0;  // the model's change count after the last typed key
};

}  // namespace qh::hex
