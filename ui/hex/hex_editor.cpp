/*
 * Turns caret moves, typed characters and clipboard commands into changes of the byte model and
 * calls on the surface. moveCaret and extendSelection set the selection and end in placeCaret,
 * which scrolls and redraws; edits change the model first and then call afterEdit, which drops the
 * selection, clamps the caret against the new size and reports the change. Both paths share
 * caret_, whose selection is held as two boundaries rather than two bytes. A typed key calls
 * joinTypingRun before its edit and continueTypingRun after it, so that consecutive keys merge
 * into one undo step.
 */
#include "ui/hex/hex_editor.h"

#include <algorithm>

namespace qh::hex {

namespace {

// Large copies go in pieces of this size, reporting progress between them.
constexpr std::uint64_t kCopyPiece = 4u << 20;
// Bytes pasted from this size on are kept where the clipboard holds them.
constexpr std::uint64_t kSharedPaste = 64 * 1024;

int hexDigitValue(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a') + 10;
  if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A') + 10;
  return -1;
}

// Saturates instead of wrapping: 3 moved by -5 gives 0, and a sum past the top gives UINT64_MAX.
// The callers then clamp the result to the content.
std::uint64_t movedBy(std::uint64_t from, std::int64_t delta) {
  if (delta < 0) {
    const std::uint64_t back = static_cast<std::uint64_t>(-delta);
    return from > back ? from - back : 0;
  }
  const std::uint64_t forward = static_cast<std::uint64_t>(delta);
  return from + forward < from ? UINT64_MAX : from + forward;
}

}  // namespace

HexEditor::HexEditor(HexDocument& document, HexSurface& surface)
    : document_(document), model_(document.model()), surface_(surface) {
  // Offset 0 is a valid bookmark, so the zeros the array starts with would read as ten bookmarks
  // on the first byte; -1 means unset.
  bookmarks_.fill(-1);
}

void HexEditor::resetForNewContent() {
  caret_ = HexCaret{};
  bookmarks_.fill(-1);
  endTypingRun();
}

std::int64_t HexEditor::cursorOffset() const {
  const std::uint64_t size = model_.size();
  if (size == 0) return 0;
  return static_cast<std::int64_t>(std::min(caret_.offset, size - 1));
}

int HexEditor::currentValue() const {
  if (caret_.offset >= model_.size()) return -1;
  return model_.byteAt(caret_.offset);
}

std::uint64_t HexEditor::selectionLength() const {
  if (!caret_.selecting) return 0;
  const std::uint64_t size = model_.size();
  const std::uint64_t first = caret_.selectionFirst();
  if (first >= size) return 0;
  // A pointer selection can take in the place after the last byte, which puts selectionLast() at
  // size, so the end is cut back to a real byte. Bytes 5 to 8 give 8 - 5 + 1 = 4.
  return std::min(caret_.selectionLast(), size - 1) - first + 1;
}

std::int64_t HexEditor::bookmark(int index) const {
  if (index < 0 || index >= kBookmarkCount) return -1;
  return bookmarks_[static_cast<std::size_t>(index)];
}

std::uint64_t HexEditor::caretLimit() const {
  const std::uint64_t size = model_.size();
  // Typing past the last byte leaves the caret after it in overwrite mode too,
  // ready for the next byte; it stays reachable until it moves back onto a byte.
  if (insertMode_ || caret_.offset >= size) return size;
  return size - 1;
}

std::uint64_t HexEditor::rowCount() const {
  const std::uint64_t size = model_.size();
  const std::uint64_t bpr = static_cast<std::uint64_t>(surface_.bytesPerRow());
  // Rounds up to whole rows. At 16 bytes per row, 33 bytes take 3 rows in either mode, while 32
  // bytes take 2, or 3 when the caret may stand at offset 32.
  std::uint64_t rows = (size + bpr - 1) / bpr;
  // The caret may stand after the last byte (insert mode, or after typing
  // there), on a row of its own.
  if ((insertMode_ || caret_.offset >= size) && size % bpr == 0) ++rows;
  return std::max<std::uint64_t>(rows, 1);
}

void HexEditor::ensureCaretVisible() {
  const std::uint64_t row = caret_.offset / static_cast<std::uint64_t>(surface_.bytesPerRow());
  const std::uint64_t visible = static_cast<std::uint64_t>(surface_.visibleRowCount());
  const std::uint64_t top = surface_.topRow();
  if (row < top) {
    surface_.scrollToRow(row);
  } else if (row >= top + visible) {
    // Scrolls just far enough to make the caret's row the last whole one: with 10 visible rows and
    // the caret on row 12, the top becomes row 3.
    surface_.scrollToRow(row - visible + 1);
  }
}

void HexEditor::scrollToMiddle(std::uint64_t offset) {
  const std::uint64_t row = offset / static_cast<std::uint64_t>(surface_.bytesPerRow());
  // Of 11 visible rows, 5 go above the wanted one, so row 20 puts row 15 at the top; a row nearer
  // the start than that leaves the top at 0.
  const auto above = static_cast<std::uint64_t>(std::max(0, surface_.visibleRowCount() - 1) / 2);
  surface_.scrollToRow(row > above ? row - above : 0);
}

void HexEditor::selectFound(std::uint64_t first, std::uint64_t last) {
  if (model_.size() == 0) return;
  selectRange(first, last);
  // selectRange left the caret on the last byte of the match. It is set directly here because
  // moveCaret without extend would drop the selection.
  caret_.offset = std::min(first, model_.size() - 1);
  scrollToMiddle(caret_.offset);
  surface_.redraw();
}

// ---------------------------------------------------------------------------
// Caret and selection

void HexEditor::moveCaret(std::uint64_t offset, Pane pane, int nibble, bool extend) {
  endTypingRun();
  offset = std::min(offset, caretLimit());
  if (extend) {
    // Starting again from the anchor's byte keeps that byte selected when the pointer crosses to
    // its other side.
    selectBytes(caret_.selecting ? caret_.anchorByte() : caret_.offset, offset);
  } else {
    caret_.selecting = false;
  }
  placeCaret(offset, pane, nibble);
}

void HexEditor::extendSelection(std::uint64_t boundary, std::uint64_t caretOffset) {
  endTypingRun();
  // The anchor stays put for as long as the selection lasts. From a caret at 5, two steps right
  // give boundaries 5 and 7, so bytes 5 and 6 are selected; two steps back bring active to the
  // anchor and the selection ends.
  const std::uint64_t anchor = caret_.selecting ? caret_.anchor : caret_.offset;
  caret_.anchor = anchor;
  caret_.active = std::min(boundary, model_.size());
  caret_.selecting = caret_.active != anchor;
  // The boundary may reach size where the caret may not. In overwrite mode with 10 bytes and the
  // caret on 9, one step right selects byte 9 while the caret stays there.
  placeCaret(std::min(caretOffset, caretLimit()), caret_.pane, 0);
}

void HexEditor::selectBytes(std::uint64_t from, std::uint64_t to) {
  caret_.selecting = true;
  // Both end bytes must fall between the boundaries, so the higher one is always a byte further
  // on: 5 to 8 gives anchor 5 and active 9, 8 to 5 gives anchor 9 and active 5, and either way
  // bytes 5 to 8 are selected.
  if (to >= from) {
    caret_.anchor = from;
    caret_.active = to + 1;
  } else {
    caret_.anchor = from + 1;
    caret_.active = to;
  }
}

void HexEditor::placeCaret(std::uint64_t offset, Pane pane, int nibble) {
  caret_.pane = pane;
  caret_.nibble = pane == Pane::Hex ? nibble : 0;
  // Coming back from the place after the last byte can take its row away.
  const bool leavesEnd = caret_.offset != offset && caret_.offset >= model_.size();
  caret_.offset = offset;
  if (leavesEnd) surface_.contentChanged();
  ensureCaretVisible();
  surface_.redraw();
}

// Keys extend from this boundary and not from the caret, because the two part at the end of the
// content, where the caret is clamped to the last byte.
std::uint64_t HexEditor::selectionActive() const { return caret_.selecting ? caret_.active : caret_.offset; }

void HexEditor::moveCaretBy(std::int64_t delta, bool extend) {
  if (extend) {
    // The selection's moving end goes `delta` bytes, and the caret with it.
    const std::uint64_t boundary = movedBy(selectionActive(), delta);
    extendSelection(boundary, boundary);
    return;
  }
  moveCaret(movedBy(caret_.offset, delta), caret_.pane, 0, false);
}

void HexEditor::switchPane() {
  endTypingRun();
  caret_.pane = caret_.pane == Pane::Hex ? Pane::Char : Pane::Hex;
  caret_.nibble = 0;
  surface_.redraw();
}

void HexEditor::selectRange(std::uint64_t first, std::uint64_t last) {
  if (model_.size() == 0) return;
  endTypingRun();
  first = std::min(first, model_.size() - 1);
  // The clamp is what lets selectAll pass UINT64_MAX for the last byte without knowing the size.
  last = std::min(last, model_.size() - 1);
  selectBytes(first, last);
  caret_.offset = last;
  ensureCaretVisible();
  surface_.redraw();
}

void HexEditor::selectAll() { selectRange(0, UINT64_MAX); }

void HexEditor::clearSelection() {
  endTypingRun();
  caret_.selecting = false;
  surface_.redraw();
}

void HexEditor::setInsertMode(bool on) {
  endTypingRun();
  insertMode_ = on;
  // Overwrite mode puts the caret back onto a byte.
  if (!on && model_.size() > 0) caret_.offset = std::min(caret_.offset, model_.size() - 1);
  surface_.contentChanged();
}

void HexEditor::toggleBookmark(int index) {
  if (index < 0 || index >= kBookmarkCount) return;
  std::int64_t& mark = bookmarks_[static_cast<std::size_t>(index)];
  const std::int64_t here = static_cast<std::int64_t>(caret_.offset);
  // Setting a bookmark that stands elsewhere moves it here; repeating it on the same offset clears
  // it. Bookmarks are plain offsets, and the edits below do not shift them.
  mark = mark == here ? -1 : here;
  surface_.redraw();
}

void HexEditor::jumpToBookmark(int index) {
  const std::int64_t mark = bookmark(index);
  if (mark < 0) return;
  // The content may have shrunk since the bookmark was set; moveCaret clamps the offset to the
  // present limit.
  moveCaret(static_cast<std::uint64_t>(mark), caret_.pane, 0, false);
}

// ---------------------------------------------------------------------------
// Changing the bytes

void HexEditor::afterEdit(std::uint64_t caretOffset, bool mayPassEnd) {
  // Typing and pasting do not replace selected bytes: the selection is merely dropped. A caller
  // that wants them gone removes them first, as deleteForward does.
  caret_.selecting = false;
  caret_.offset = std::min(caretOffset, mayPassEnd ? model_.size() : caretLimit());
  surface_.contentChanged();
  ensureCaretVisible();
}

void HexEditor::joinTypingRun() {
  // Typing goes on where the last typed key left the caret, with nothing else
  // done to the content in between: the same undo step.
  if (typingRun_ && typingRunChange_ == model_.changeCount()) model_.joinNextEdit();
}

void HexEditor::continueTypingRun() {
  typingRun_ = true;
  // Has to be read after the edit, so that the count includes the key just typed; a different
  // count at the next key means something else changed the content.
  typingRunChange_ = model_.changeCount();
}

bool HexEditor::typeCharacter(char32_t ch) {
  const std::uint64_t at = caret_.offset;
  const std::uint64_t size = model_.size();
  if (caret_.pane == Pane::Hex) {
    const int digit = hexDigitValue(ch);
    if (digit < 0) return false;
    joinTypingRun();
    // Insert mode adds a byte for the high digit only. Typing 4 then 1 inserts 0x40, then takes
    // the overwrite path below with nibble 1 and makes it 0x41.
    if (at >= size || (insertMode_ && caret_.nibble == 0)) {
      // A new byte, its low digit still to come.
      const unsigned char b = static_cast<unsigned char>(digit << 4);
      model_.insert(at, &b, 1);
      afterEdit(at, true);
      caret_.nibble = 1;
      continueTypingRun();
      return true;
    }
    const unsigned char old = model_.byteAt(at);
    // Replaces one digit and keeps the other: on 0x3C, typing A at the high digit gives 0xAC, and
    // then 5 at the low digit gives 0xA5.
    const unsigned char b = caret_.nibble == 0 ? static_cast<unsigned char>((old & 0x0F) | (digit << 4))
                                               : static_cast<unsigned char>((old & 0xF0) | digit);
    model_.overwrite(at, &b, 1);
    if (caret_.nibble == 0) {
      afterEdit(at, true);
      caret_.nibble = 1;
    } else {
      // On to the next byte; after the last one the next digit starts a new byte.
      afterEdit(at + 1, true);
      caret_.nibble = 0;
    }
    continueTypingRun();
    return true;
  }
  if (ch < 0x20 || ch > 0x7F) return false;
  joinTypingRun();
  const unsigned char b = static_cast<unsigned char>(ch);
  if (insertMode_ || at >= size) {
    model_.insert(at, &b, 1);
  } else {
    model_.overwrite(at, &b, 1);
  }
  afterEdit(at + 1, true);
  continueTypingRun();
  return true;
}

void HexEditor::deleteBackward() {
  if (caret_.selecting) {
    deleteForward(true);
    return;
  }
  // A caret right after the last byte passes this test, so Backspace there removes the last byte.
  if (caret_.offset == 0 || caret_.offset > model_.size()) return;
  model_.remove(caret_.offset - 1, 1);
  afterEdit(caret_.offset - 1);
  caret_.nibble = 0;
}

void HexEditor::deleteForward(bool force) {
  if (!insertMode_ && !force) return;
  if (caret_.selecting) {
    const std::uint64_t first = caret_.selectionFirst();
    // The length is clamped against the size before the removal, so a selection reaching past the
    // last byte asks for existing bytes only.
    model_.remove(first, selectionLength());
    afterEdit(first);
  } else if (caret_.offset < model_.size()) {
    model_.remove(caret_.offset, 1);
    afterEdit(caret_.offset);
  }
  caret_.nibble = 0;
}

void HexEditor::insertBytes(const SharedBytes& bytes) {
  if (bytes.size == 0) return;
  // The bytes are inserted in overwrite mode as well; nothing already there is written over.
  const std::uint64_t at = std::min(caret_.offset, model_.size());
  if (bytes.size >= kSharedPaste && bytes.owner) {
    // A large paste keeps the clipboard's own bytes (shared, never changed) rather than a copy.
    model_.insertShared(at, bytes.owner, bytes.data, bytes.size);
  } else {
    model_.insert(at, bytes.data, bytes.size);
  }
  afterEdit(at + bytes.size);
  caret_.nibble = 0;
}

void HexEditor::undo() {
  if (!model_.canUndo()) return;
  const ByteModel::Span span = model_.undo();
  // The caret goes to the start of the changed span, clamped to the size the content has after the
  // undo.
  afterEdit(span.offset);
  caret_.nibble = 0;
}

void HexEditor::redo() {
  if (!model_.canRedo()) return;
  const ByteModel::Span span = model_.redo();
  afterEdit(span.offset);
  caret_.nibble = 0;
}

// ---------------------------------------------------------------------------
// Clipboard

bool HexEditor::readSelection(unsigned char* out) {
  // The caller's buffer must hold selectionLength() bytes. After a cancel it is only partly
  // filled, and the false result says not to use it.
  const std::uint64_t first = caret_.selectionFirst();
  const std::uint64_t length = selectionLength();
  if (length <= kCopyPiece) {
    model_.read(first, out, static_cast<std::size_t>(length));
    return true;
  }
  std::unique_ptr<HexProgress> progress = surface_.beginLongWork(HexLongWork::Copy);
  for (std::uint64_t done = 0; done < length;) {
    // Asked before each piece, so a cancel takes effect within one piece: 10 MiB is read as 4, 4
    // and 2 MiB.
    if (!progress->advance(done, length)) return false;
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kCopyPiece, length - done));
    model_.read(first + done, out + done, n);
    done += n;
  }
  return true;
}

bool HexEditor::copySelection() {
  const std::uint64_t length = selectionLength();
  if (!caret_.selecting || length == 0) return false;
  // The callback works out the selection afresh when it runs, so the caret and the content must
  // still be as they were when the length was measured.
  return surface_.putOnClipboard(length, length <= kTextCopyLimit,
                                 [this](unsigned char* out) { return readSelection(out); });
}

void HexEditor::copy() { copySelection(); }

void HexEditor::cut() {
  // A cancelled copy takes nothing away.
  if (!copySelection()) return;
  deleteForward(true);
}

void HexEditor::paste() { insertBytes(surface_.clipboardBytes()); }

}  // namespace qh::hex
