/*
 * A Qt scroll area that shows and edits bytes in a hex pane and a character pane. The content
 * lives in model_, which rests on the open file in file_; caret_, topRow_ and layout_ decide what
 * is shown and where. Keys, mouse and wheel go to their controllers. An edit changes model_ first
 * and then calls afterEdit, which places the caret and lets contentChanged renew layout, scroll
 * bars and picture. A save writes the model's content and then makes the written file the new
 * base.
 */
#include "platform/hex/hex_editor_control.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "platform/hex/hex_clipboard.h"
#include "platform/hex/hex_key_controller.h"
#include "platform/hex/hex_mouse_controller.h"
#include "platform/hex/hex_painter.h"
#include "platform/hex/hex_wheel_controller.h"
#include "platform/hex/file_bytes.h"
#include "platform/os/file_save.h"

namespace qh::hex {

namespace {

// Scroll bars count in int; past this many rows a bar step stands for several rows.
constexpr std::uint64_t kScrollBarLimit = 1u << 30;

// Read at load, so a file that cannot be read fails the load, not the first
// paint; kept, so a later save can tell whether the header is still as loaded.
constexpr std::size_t kFirstRead = HexEditorControl::kLoadedHead;
// Large copies go in pieces of this size, reporting progress between them.
constexpr std::size_t kCopyPiece = 4u << 20;
// Bytes pasted from this size on are kept where the clipboard holds them.
constexpr qsizetype kSharedPaste = 64 * 1024;

// Translates the file layer's error, so that loading and saving report a failed open as
// HexFileError.
std::shared_ptr<const qh::os::BaseFile> openBase(const std::string& path) {
  try {
    return std::make_shared<const qh::os::BaseFile>(path);
  } catch (const qh::os::BaseFileError& e) {
    throw HexFileError::cannotOpen(path, e.code());
  }
}

// The -1 for a character that is no hex digit makes typeCharacter refuse the key.
int hexDigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

HexEditorControl::HexEditorControl(QWidget* parent)
    : QAbstractScrollArea(parent),
      keys_(std::make_unique<HexKeyController>(*this)),
      mouse_(std::make_unique<HexMouseController>(*this)),
      wheel_(std::make_unique<HexWheelController>(*this)) {
  // -1 marks an unset bookmark, because 0 is a valid offset.
  bookmarks_.fill(-1);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  // Qt no longer clears the background before a paint, so paintEvent has to cover the whole
  // viewport on every path.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  // Files dropped here belong to the window, which is the one drop target.
  setAcceptDrops(false);
  viewport()->setAcceptDrops(false);
  // "Courier New" where it exists, otherwise the nearest fixed-pitch face.
  QFont font(QStringLiteral("Courier New"));
  font.setPixelSize(15);
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  applyFont(font);
  model_.clear();
  contentChanged();
}

HexEditorControl::~HexEditorControl() = default;

// ---------------------------------------------------------------------------
// File operations

void HexEditorControl::LoadHexFile(const std::string& path) {
  // Until the file has proven writable, the content must not be saved over it.
  readOnlyFile_ = true;
  // The open and the first read come before the content is replaced: if either throws, the old
  // model, caret and file name are still in place.
  std::shared_ptr<const qh::os::BaseFile> file = openBase(path);
  auto bytes = std::make_shared<FileBytes>(file);
  // A file shorter than kFirstRead gives a shorter head; fileBytesAsLoaded goes by the head's real
  // size.
  std::string head(static_cast<std::size_t>(std::min<std::uint64_t>(file->size(), kFirstRead)), '\0');
  try {
    bytes->read(0, reinterpret_cast<unsigned char*>(head.data()), head.size());
  } catch (const qh::os::BaseFileError& e) {
    throw HexFileError::cannotOpenFile(fullPathOf(path), e.code());
  }
  readOnlyFile_ = !file->writable();
  file_ = file;
  loadedHead_ = std::move(head);
  model_.resetToBase(std::move(bytes), file->size());
  reportedUnreadable_ = false;
  caret_ = HexCaret{};
  bookmarks_.fill(-1);
  fileName_ = path;
  topRow_ = 0;
  contentChanged();
  scrollToRow(0);
  horizontalScrollBar()->setValue(0);
}

bool HexEditorControl::SaveHexFile(const std::string& path) {
  // A read-only file can still be saved under another path.
  if (path == fileName_ && readOnlyFile_) throw HexFileError::readOnly(path);
  // Stretches of the loaded file are copied from it: never when another program
  // has written it since, or old and new bytes would mix.
  if (file_ && !file_->unchangedSinceLoad()) throw HexFileError::cannotCreate(fullPathOf(path), ESTALE);
  std::unique_ptr<qh::ui::Progress> progress =
      (progressUi_ ? *progressUi_ : qh::ui::qtProgressUi()).begin(QString::fromUtf8("正在保存…"), this);
  qh::os::SaveRequest request;
  request.path = path;
  request.baseDescriptor = file_ ? file_->descriptor() : -1;
  request.totalSize = model_.size();
  request.source = model_.contentSource();
  // The callback holds progress by reference, so progress must live until saveFile has returned.
  request.progress = [&progress](std::uint64_t done, std::uint64_t total) { return progress->advance(done, total); };
  try {
    qh::os::saveFile(request);
  } catch (const qh::os::SaveCancelled&) {
    // Cancelling is an answer, not an error: model, caret and file name stay as they were.
    return false;
  } catch (const qh::os::FileSaveError& e) {
    HexFileError error = HexFileError::cannotCreate(fullPathOf(path), e.code());
    if (e.keptCopy().empty()) throw error;
    // When the save failed but left a copy of the new content, the message names it so that the
    // user can find the work.
    throw HexFileError(std::string(error.what()) + "\r\nThe new content is kept in " + e.keptCopy(), e.code());
  } catch (const qh::os::BaseFileError& e) {
    throw HexFileError::cannotCreate(fullPathOf(path), e.code());
  }
  progress.reset();
  // The saved file is the base from now on: the old one may be gone or rewritten.
  std::shared_ptr<const qh::os::BaseFile> saved = openBase(path);
  // The saved bytes are the ones on screen, so the caret and the top row carry over, where a load
  // resets them. Bookmarks are kept for the same reason.
  const HexCaret caret = caret_;
  const std::uint64_t top = topRow_;
  // Taken while the model still holds the edited content on the old base; this becomes the head
  // that later fileBytesAsLoaded calls compare with.
  loadedHead_ = contentBytes(0, kLoadedHead).toStdString();
  model_.resetToBase(std::make_shared<FileBytes>(saved), saved->size());
  file_ = std::move(saved);
  reportedUnreadable_ = false;
  readOnlyFile_ = false;
  fileName_ = path;
  caret_ = caret;
  topRow_ = top;
  contentChanged();
  return true;
}

qh::os::FileChange HexEditorControl::fileChangeAt(const std::string& path) const {
  if (!file_) return qh::os::FileChange::None;
  return file_->changeAt(path);
}

bool HexEditorControl::contentReadable() const { return !file_ || file_->unchangedSinceLoad(); }

bool HexEditorControl::fileBytesAsLoaded(const std::string& path, std::uint64_t offset, std::uint64_t count) const {
  // The range must lie inside the kept head. Subtracting instead of adding avoids overflow: with a
  // head of 100 bytes and offset 90, a count of 10 passes and 11 fails. The sum offset + count
  // below therefore cannot wrap.
  if (!file_ || offset > loadedHead_.size() || count > loadedHead_.size() - offset) return false;
  try {
    // Opens the path afresh instead of using file_, to see what stands under that name now.
    const qh::os::BaseFile now(path);
    if (now.size() < offset + count) return false;
    std::string bytes(static_cast<std::size_t>(count), '\0');
    now.readAt(offset, reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
    return loadedHead_.compare(static_cast<std::size_t>(offset), bytes.size(), bytes) == 0;
  } catch (const qh::os::BaseFileError&) {
    // A file that cannot be opened or read counts as not being as loaded.
    return false;
  }
}

// Null goes back to the Qt progress display. Just the pointer is kept, so the object must outlive
// its use here.
void HexEditorControl::setProgressUi(qh::ui::ProgressUi* ui) { progressUi_ = ui; }

qint64 HexEditorControl::HexCursorOffset() const {
  const std::uint64_t size = model_.size();
  if (size == 0) return 0;
  // A caret after the last byte is reported as on it: with 16 bytes, offset 16 gives 15.
  // HexCurrentValue gives -1 in that place.
  return static_cast<qint64>(std::min(caret_.offset, size - 1));
}

int HexEditorControl::HexCurrentValue() const {
  if (caret_.offset >= model_.size()) return -1;
  return model_.byteAt(caret_.offset);
}

void HexEditorControl::setPopupMenu(QMenu* menu) { popupMenu_ = menu; }

// ---------------------------------------------------------------------------
// Content and state

QByteArray HexEditorControl::contentBytes(std::uint64_t offset, std::uint64_t count) const {
  // The offset is limited first, so that size minus offset cannot wrap. A range past the end gives
  // fewer bytes, or none.
  offset = std::min(offset, model_.size());
  count = std::min(count, model_.size() - offset);
  QByteArray out(static_cast<qsizetype>(count), Qt::Uninitialized);
  if (count) model_.read(offset, reinterpret_cast<unsigned char*>(out.data()), static_cast<std::size_t>(count));
  return out;
}

bool HexEditorControl::isByteChanged(std::uint64_t offset) const {
  if (offset >= model_.size()) return false;
  unsigned char b;
  bool changed = false;
  // The read is made for its changed flag; the byte itself is not used.
  model_.read(offset, &b, 1, &changed);
  return changed;
}

std::uint64_t HexEditorControl::selectionLength() const {
  if (!caret_.selecting) return 0;
  const std::uint64_t size = model_.size();
  const std::uint64_t first = caret_.selectionFirst();
  if (first >= size) return 0;
  // Both ends are included, and the caret may stand past the last byte: with 16 bytes, anchor 10
  // and offset 16, the result is 15 - 10 + 1 = 6.
  return std::min(caret_.selectionLast(), size - 1) - first + 1;
}

qint64 HexEditorControl::bookmark(int index) const {
  // A bad index answers like an unset bookmark, so jumpToBookmark needs no range check of its own.
  if (index < 0 || index >= kBookmarkCount) return -1;
  return bookmarks_[static_cast<std::size_t>(index)];
}

std::uint64_t HexEditorControl::caretLimit() const {
  const std::uint64_t size = model_.size();
  // Typing past the last byte leaves the caret after it in overwrite mode too,
  // ready for the next byte; it stays reachable until it moves back onto a byte.
  if (insertMode_ || caret_.offset >= size) return size;
  // Reached only with the caret on a byte, so size is at least 1 and the subtraction cannot wrap.
  return size - 1;
}

std::uint64_t HexEditorControl::rowCount() const {
  const std::uint64_t size = model_.size();
  const std::uint64_t bpr = static_cast<std::uint64_t>(layout_.bytesPerRow());
  // Rounds up: 17 bytes at 16 per row give 32 / 16 = 2 rows. Only when the last row is full does a
  // caret after the end need a further one: 16 bytes with the caret at 16 also give 2.
  std::uint64_t rows = (size + bpr - 1) / bpr;
  // The caret may stand after the last byte (insert mode, or after typing
  // there), on a row of its own.
  if ((insertMode_ || caret_.offset >= size) && size % bpr == 0) ++rows;
  // Never 0, because updateLayout subtracts 1 from it.
  return std::max<std::uint64_t>(rows, 1);
}

int HexEditorControl::visibleRowCount() const {
  const qreal h = viewport()->height() - layout_.rulerHeight();
  // Counts whole rows below the ruler; a row cut off at the bottom is not included. At least 1, so
  // that scrolling still works in a very low window.
  return std::max(1, static_cast<int>(std::floor(h / layout_.rowHeight())));
}

// ---------------------------------------------------------------------------
// Look

void HexEditorControl::setBytesPerRow(int count) {
  // At least 1, since row numbers are found by dividing by this.
  count = std::clamp(count, 1, 256);
  if (count == layout_.bytesPerRow()) return;
  layout_.setBytesPerRow(count);
  contentChanged();
  // topRow_ counts rows, so a new width moves the view to other bytes: row 10 starts at byte 160
  // with 16 per row, but at byte 80 with 8.
  ensureCaretVisible();
}

int HexEditorControl::fontPixelSize() const { return font().pixelSize(); }

void HexEditorControl::setFontPixelSize(int pixels) {
  pixels = std::clamp(pixels, 6, 72);
  if (pixels == fontPixelSize()) return;
  QFont f = font();
  f.setPixelSize(pixels);
  applyFont(f);
  ensureCaretVisible();
}

void HexEditorControl::applyFont(const QFont& font) {
  // Both fonts must stay the same: fontPixelSize reads the widget's, while the cell positions come
  // from the layout's.
  setFont(font);
  layout_.setFont(font);
  contentChanged();
}

QString HexEditorControl::rowOffsetText(std::uint64_t rowOffset) const {
  return offsetText(rowOffset, layout_.offsetDigitCount());
}

QRect HexEditorControl::byteRect(std::uint64_t offset, Pane pane) const {
  const std::uint64_t bpr = static_cast<std::uint64_t>(layout_.bytesPerRow());
  const std::uint64_t row = offset / bpr;
  // One row more than the whole ones, for the row cut off at the bottom. Any other row gives a
  // null rectangle, which gutterRect tests for.
  if (row < topRow_ || row >= topRow_ + static_cast<std::uint64_t>(visibleRowCount()) + 1) return {};
  const qreal top = layout_.rulerHeight() + static_cast<qreal>(row - topRow_) * layout_.rowHeight();
  QRectF cell = layout_.cellRect(static_cast<int>(offset % bpr), pane, top);
  // The layout knows nothing of horizontal scrolling, so the shift is applied here.
  cell.translate(-horizontalScrollBar()->value(), 0);
  return cell.toAlignedRect();
}

QRect HexEditorControl::gutterRect(std::uint64_t offset) const {
  QRect cell = byteRect(offset, Pane::Hex);
  if (cell.isNull()) return {};
  return QRect(static_cast<int>(-horizontalScrollBar()->value()), cell.top(),
               static_cast<int>(layout_.gutterWidth()), cell.height());
}

QRect HexEditorControl::rulerRect() const {
  return QRect(0, 0, viewport()->width(), static_cast<int>(layout_.rulerHeight()));
}

// To be called after any change to the size, the insert mode, the row width or the font. The
// layout comes first, because the scroll bars take their widths from it.
void HexEditorControl::contentChanged() {
  updateLayout();
  updateScrollBars();
  viewport()->update();
}

void HexEditorControl::updateLayout() {
  const std::uint64_t lastRow = rowCount() - 1;
  // The offset column is sized for the start of the last row: 17 bytes at 16 per row need room for
  // offset 16.
  layout_.setOffsetDigits(offsetDigits(lastRow * static_cast<std::uint64_t>(layout_.bytesPerRow())));
}

void HexEditorControl::updateScrollBars() {
  // Setting range and value can call scrollContentsBy, which would read topRow_ back from a
  // half-updated bar. The flag holds that off until the end.
  adjustingScrollBar_ = true;
  const std::uint64_t rows = rowCount();
  const std::uint64_t visible = static_cast<std::uint64_t>(visibleRowCount());
  const std::uint64_t maxTop = rows > visible ? rows - visible : 0;
  // Pulls the view back when the content has become shorter or the window taller.
  topRow_ = std::min(topRow_, maxTop);
  QScrollBar* v = verticalScrollBar();
  if (maxTop <= kScrollBarLimit) {
    v->setRange(0, static_cast<int>(maxTop));
    v->setValue(static_cast<int>(topRow_));
  } else {
    v->setRange(0, static_cast<int>(kScrollBarLimit));
    // Scaled positions are rounded: with a maxTop of 2^32 a bar step stands for 4 rows, so row 5
    // shows as step 1, which reads back as row 4. That is why topRow_, not the bar, holds the true
    // position.
    v->setValue(static_cast<int>(static_cast<long double>(topRow_) * kScrollBarLimit / maxTop));
  }
  v->setPageStep(static_cast<int>(std::min<std::uint64_t>(visible, kScrollBarLimit)));
  v->setSingleStep(1);
  QScrollBar* h = horizontalScrollBar();
  const int overflow = static_cast<int>(std::ceil(layout_.totalWidth())) - viewport()->width();
  h->setRange(0, std::max(0, overflow));
  h->setPageStep(viewport()->width());
  h->setSingleStep(static_cast<int>(layout_.charWidth()));
  adjustingScrollBar_ = false;
}

void HexEditorControl::scrollContentsBy(int, int) {
  if (!adjustingScrollBar_) {
    const std::uint64_t rows = rowCount();
    const std::uint64_t visible = static_cast<std::uint64_t>(visibleRowCount());
    const std::uint64_t maxTop = rows > visible ? rows - visible : 0;
    const std::uint64_t value = static_cast<std::uint64_t>(std::max(0, verticalScrollBar()->value()));
    // The reverse of the scaling in updateScrollBars; both must use the same maxTop and limit.
    topRow_ = maxTop <= kScrollBarLimit
                  ? value
                  : static_cast<std::uint64_t>(static_cast<long double>(value) * maxTop / kScrollBarLimit);
  }
  viewport()->update();
}

void HexEditorControl::scrollToRow(std::uint64_t row) {
  // May lie past the end; updateScrollBars limits it.
  topRow_ = row;
  updateScrollBars();
  viewport()->update();
}

void HexEditorControl::ensureCaretVisible() {
  const std::uint64_t row = caret_.offset / static_cast<std::uint64_t>(layout_.bytesPerRow());
  const std::uint64_t visible = static_cast<std::uint64_t>(visibleRowCount());
  if (row < topRow_) {
    scrollToRow(row);
  } else if (row >= topRow_ + visible) {
    // Scrolls no further than needed: caret row 30 with 20 visible rows gives top row 11, so that
    // rows 11 to 30 show.
    scrollToRow(row - visible + 1);
  }
}

// ---------------------------------------------------------------------------
// Editing operations

void HexEditorControl::moveCaret(std::uint64_t offset, Pane pane, int nibble, bool extend) {
  endTypingRun();
  offset = std::min(offset, caretLimit());
  if (extend) {
    // The first extending move sets the anchor where the caret stood; later ones keep it, so the
    // selection grows or shrinks around that byte.
    if (!caret_.selecting) {
      caret_.selecting = true;
      caret_.anchor = caret_.offset;
    }
  } else {
    caret_.selecting = false;
  }
  caret_.pane = pane;
  caret_.nibble = pane == Pane::Hex ? nibble : 0;
  // Coming back from the place after the last byte can take its row away.
  const bool leavesEnd = caret_.offset != offset && caret_.offset >= model_.size();
  caret_.offset = offset;
  // Must follow the new offset, because rowCount reads it: with 16 bytes at 16 per row in
  // overwrite mode, going from 16 to 15 takes the rows from 2 to 1.
  if (leavesEnd) contentChanged();
  ensureCaretVisible();
  viewport()->update();
}

void HexEditorControl::moveCaretBy(std::int64_t delta, bool extend) {
  std::uint64_t target;
  if (delta < 0) {
    const std::uint64_t back = static_cast<std::uint64_t>(-delta);
    // Going back past the start stops at 0.
    target = caret_.offset > back ? caret_.offset - back : 0;
  } else {
    const std::uint64_t forward = static_cast<std::uint64_t>(delta);
    // A sum below the old offset has wrapped, so the largest value stands in for it and moveCaret
    // limits it to the end.
    target = caret_.offset + forward < caret_.offset ? UINT64_MAX : caret_.offset + forward;
  }
  moveCaret(target, caret_.pane, 0, extend);
}

void HexEditorControl::switchPane() {
  endTypingRun();
  caret_.pane = caret_.pane == Pane::Hex ? Pane::Char : Pane::Hex;
  caret_.nibble = 0;
  viewport()->update();
}

void HexEditorControl::selectRange(std::uint64_t first, std::uint64_t last) {
  if (model_.size() == 0) return;
  endTypingRun();
  caret_.selecting = true;
  // Both ends are limited to the last byte, which lets selectAll pass UINT64_MAX. The caret goes
  // to last, so a selection may also run backwards.
  caret_.anchor = std::min(first, model_.size() - 1);
  caret_.offset = std::min(last, model_.size() - 1);
  ensureCaretVisible();
  viewport()->update();
}

void HexEditorControl::selectAll() { selectRange(0, UINT64_MAX); }

void HexEditorControl::clearSelection() {
  endTypingRun();
  caret_.selecting = false;
  viewport()->update();
}

void HexEditorControl::setInsertMode(bool on) {
  endTypingRun();
  insertMode_ = on;
  // Overwrite mode puts the caret back onto a byte.
  if (!on && model_.size() > 0) caret_.offset = std::min(caret_.offset, model_.size() - 1);
  // The mode alone can change the row count: 16 bytes at 16 per row take two rows in insert mode,
  // and one in overwrite mode with the caret on a byte.
  contentChanged();
}

// Call it after the model has changed, since the limits and the row count use the new size. It
// drops the selection but leaves the nibble to the caller. mayPassEnd is for typing, which may
// leave the caret after the last byte in overwrite mode too.
void HexEditorControl::afterEdit(std::uint64_t caretOffset, bool mayPassEnd) {
  caret_.selecting = false;
  caret_.offset = std::min(caretOffset, mayPassEnd ? model_.size() : caretLimit());
  contentChanged();
  ensureCaretVisible();
}

// The next typed key then starts an undo step of its own.
void HexEditorControl::endTypingRun() { typingRun_ = false; }

void HexEditorControl::joinTypingRun() {
  // Typing goes on where the last typed key left the caret, with nothing else
  // done to the content in between: the same undo step.
  if (typingRun_ && typingRunChange_ == model_.changeCount()) model_.joinNextEdit();
}

void HexEditorControl::continueTypingRun() {
  typingRun_ = true;
  // Taken after the edit. A paste or a delete does not call endTypingRun; joinTypingRun notices it
  // by the changed count.
  typingRunChange_ = model_.changeCount();
}

// Returns false, with content and typing run untouched, for a character the current pane does not
// take. In the hex pane a byte takes two keys, and caret_.nibble says which digit comes next.
bool HexEditorControl::typeCharacter(QChar ch) {
  const std::uint64_t at = caret_.offset;
  const std::uint64_t size = model_.size();
  if (caret_.pane == Pane::Hex) {
    const int digit = hexDigitValue(ch.unicode());
    if (digit < 0) return false;
    joinTypingRun();
    // Typing 4 then A in insert mode puts in 0x40 here and moves to the low digit; the second key
    // takes the overwrite path below and makes it 0x4A.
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
    // Just one half is replaced: typing 7 over 0x3C gives 0x7C for the high digit and 0x37 for the
    // low one.
    const unsigned char b = caret_.nibble == 0 ? static_cast<unsigned char>((old & 0x0F) | (digit << 4))
                                               : static_cast<unsigned char>((old & 0xF0) | digit);
    model_.overwrite(at, &b, 1);
    if (caret_.nibble == 0) {
      // The caret stays on this byte for its low digit.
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
  const char16_t code = ch.unicode();
  // Other codes are refused, so that each typed character is one byte of the same value.
  if (code < 0x20 || code > 0x7F) return false;
  joinTypingRun();
  const unsigned char b = static_cast<unsigned char>(code);
  // At the end there is nothing to overwrite, so typing appends in either mode.
  if (insertMode_ || at >= size) {
    model_.insert(at, &b, 1);
  } else {
    model_.overwrite(at, &b, 1);
  }
  afterEdit(at + 1, true);
  continueTypingRun();
  return true;
}

void HexEditorControl::deleteBackward() {
  if (caret_.selecting) {
    // Forced, so that a selection goes in overwrite mode too.
    deleteForward(true);
    return;
  }
  if (caret_.offset == 0 || caret_.offset > model_.size()) return;
  // Works in both modes: with the caret at 5, byte 4 goes and the caret moves to 4.
  model_.remove(caret_.offset - 1, 1);
  afterEdit(caret_.offset - 1);
  caret_.nibble = 0;
}

void HexEditorControl::deleteForward(bool force) {
  // In overwrite mode a plain delete does nothing, even with a selection; cut and deleteBackward
  // pass force to get past this.
  if (!insertMode_ && !force) return;
  if (caret_.selecting) {
    // Kept in a variable because afterEdit clears the selection and moves the caret.
    const std::uint64_t first = caret_.selectionFirst();
    model_.remove(first, selectionLength());
    afterEdit(first);
  } else if (caret_.offset < model_.size()) {
    model_.remove(caret_.offset, 1);
    afterEdit(caret_.offset);
  }
  caret_.nibble = 0;
}

// Returns false only when the user cancels, and out is then left as it was.
bool HexEditorControl::readSelection(QByteArray& out) const {
  const std::uint64_t first = caret_.selectionFirst();
  const std::uint64_t length = selectionLength();
  // A selection of up to one piece is read at once, without a progress display.
  if (length <= kCopyPiece) {
    out = contentBytes(first, length);
    return true;
  }
  std::unique_ptr<qh::ui::Progress> progress =
      (progressUi_ ? *progressUi_ : qh::ui::qtProgressUi()).begin(QString::fromUtf8("正在复制…"), window());
  // One buffer the size of the selection, filled in pieces.
  QByteArray bytes(static_cast<qsizetype>(length), Qt::Uninitialized);
  auto* to = reinterpret_cast<unsigned char*>(bytes.data());
  for (std::uint64_t done = 0; done < length;) {
    if (!progress->advance(done, length)) return false;
    // The last piece takes what is left: 10 MiB go as 4, 4 and 2.
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kCopyPiece, length - done));
    model_.read(first + done, to + done, n);
    done += n;
  }
  out = std::move(bytes);
  return true;
}

bool HexEditorControl::copySelection() const {
  if (!caret_.selecting || selectionLength() == 0) return false;
  QByteArray bytes;
  if (!readSelection(bytes)) return false;
  // Hex text takes about three characters for each byte, so a large selection goes to the
  // clipboard as raw bytes alone.
  const bool withText = static_cast<std::uint64_t>(bytes.size()) <= kTextCopyLimit;
  // The clipboard takes ownership of the new object.
  QGuiApplication::clipboard()->setMimeData(mimeDataForBytes(bytes, withText));
  return true;
}

void HexEditorControl::copy() const { copySelection(); }

void HexEditorControl::cut() {
  // A cancelled copy takes nothing away.
  if (!copySelection()) return;
  // Forced, because cutting must remove the selection in overwrite mode too.
  deleteForward(true);
}

void HexEditorControl::paste() { insertBytes(bytesFromMimeData(QGuiApplication::clipboard()->mimeData())); }

// Inserts at the caret in both modes and moves the following bytes up. A selection is dropped, not
// replaced. Empty input changes nothing, which also covers a clipboard with nothing usable.
void HexEditorControl::insertBytes(const QByteArray& bytes) {
  if (bytes.isEmpty()) return;
  const std::uint64_t at = std::min(caret_.offset, model_.size());
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
  if (bytes.size() >= kSharedPaste) {
    // A large paste keeps the clipboard's own bytes (shared, never changed) rather than a copy.
    auto holder = std::make_shared<const QByteArray>(bytes);
    // This pointer leads to the bytes but shares ownership of holder, so the array lives for as
    // long as the model keeps the pointer.
    model_.insertShared(at, std::shared_ptr<const unsigned char>(holder, reinterpret_cast<const unsigned char*>(holder->constData())),
                        reinterpret_cast<const unsigned char*>(holder->constData()), static_cast<std::uint64_t>(bytes.size()));
  } else {
    model_.insert(at, data, static_cast<std::uint64_t>(bytes.size()));
  }
  afterEdit(at + static_cast<std::uint64_t>(bytes.size()));
  caret_.nibble = 0;
}

void HexEditorControl::undo() {
  if (!model_.canUndo()) return;
  const ByteModel::Span span = model_.undo();
  // Puts the caret where the undone change was and scrolls it into view; redo does the same.
  afterEdit(span.offset);
  caret_.nibble = 0;
}

void HexEditorControl::redo() {
  if (!model_.canRedo()) return;
  const ByteModel::Span span = model_.redo();
  afterEdit(span.offset);
  caret_.nibble = 0;
}

void HexEditorControl::toggleBookmark(int index) {
  if (index < 0 || index >= kBookmarkCount) return;
  qint64& mark = bookmarks_[static_cast<std::size_t>(index)];
  const qint64 here = static_cast<qint64>(caret_.offset);
  // Setting a mark again at the same offset clears it; at another offset it moves there.
  mark = mark == here ? -1 : here;
  viewport()->update();
}

void HexEditorControl::jumpToBookmark(int index) {
  const qint64 mark = bookmark(index);
  if (mark < 0) return;
  // The mark may lie past the end once bytes have been removed; moveCaret limits it.
  moveCaret(static_cast<std::uint64_t>(mark), caret_.pane, 0, false);
}

// ---------------------------------------------------------------------------
// Events

bool HexEditorControl::event(QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    // Tab switches panes here instead of moving the focus on.
    auto* key = static_cast<QKeyEvent*>(e);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      return true;
    }
  } else if (e->type() == QEvent::ShortcutOverride) {
    if (HexKeyController::isOwnShortcut(static_cast<QKeyEvent*>(e))) {
      // Accepting this event makes Qt deliver the key here as a normal key press instead of
      // running a window shortcut bound to it.
      e->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(e);
}

// Reads the rows about to be painted as a trial, so that a failing file shows here, before any of
// them is drawn.
bool HexEditorControl::visibleBytesReadable() {
  const std::uint64_t bpr = static_cast<std::uint64_t>(layout_.bytesPerRow());
  const std::uint64_t first = std::min(topRow_ * bpr, model_.size());
  // Two rows more than the whole visible ones cover the cut-off row: 20 rows of 16 bytes read up
  // to 352 bytes, fewer near the end.
  const std::uint64_t count =
      std::min<std::uint64_t>((static_cast<std::uint64_t>(visibleRowCount()) + 2) * bpr, model_.size() - first);
  try {
    std::vector<unsigned char> rows(static_cast<std::size_t>(count));
    model_.read(first, rows.data(), rows.size());
    return true;
  } catch (const qh::os::BaseFileError&) {
    if (!reportedUnreadable_) {
      // Reported once, not at every repaint; a load or a save clears the flag.
      reportedUnreadable_ = true;
      // Queued, so that whatever answers it, such as a message or a reload, runs after this paint
      // event and not inside it.
      QMetaObject::invokeMethod(this, &HexEditorControl::fileChangedOnDisk, Qt::QueuedConnection);
    }
    return false;
  }
}

void HexEditorControl::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  if (!visibleBytesReadable()) {
    // Never old and new bytes side by side: nothing of the file is shown.
    painter.fillRect(viewport()->rect(), palette().window());
    painter.drawText(viewport()->rect().adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     QString::fromUtf8("文件已被其他程序改动，无法继续显示。请重新载入。"));
    return;
  }
  HexPaintInput in;
  // The input points at this control's own members, so the painter sees their current state
  // without a copy.
  in.model = &model_;
  in.layout = &layout_;
  in.caret = &caret_;
  in.insertMode = insertMode_;
  in.focused = hasFocus();
  in.topRow = topRow_;
  in.rowCount = rowCount();
  in.scrollX = horizontalScrollBar()->value();
  in.viewport = viewport()->size();
  paintHexView(painter, in);
}

void HexEditorControl::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A taller window lowers the largest top row: for 100 rows, going from 20 to 30 visible takes it
  // from 80 to 70.
  updateScrollBars();
}

void HexEditorControl::keyPressEvent(QKeyEvent* event) {
  if (keys_->handleKey(event)) {
    event->accept();
  } else {
    // An ignored key goes on to the parent widget.
    event->ignore();
  }
}

void HexEditorControl::mousePressEvent(QMouseEvent* event) { mouse_->press(event); }
void HexEditorControl::mouseMoveEvent(QMouseEvent* event) { mouse_->move(event); }
void HexEditorControl::mouseReleaseEvent(QMouseEvent* event) { mouse_->release(event); }
void HexEditorControl::mouseDoubleClickEvent(QMouseEvent* event) { mouse_->doubleClick(event); }
void HexEditorControl::wheelEvent(QWheelEvent* event) { wheel_->wheel(event); }

void HexEditorControl::contextMenuEvent(QContextMenuEvent* event) {
  if (popupMenu_) {
    // popup returns at once; the menu's actions run later.
    popupMenu_->popup(event->globalPos());
    event->accept();
  } else {
    event->ignore();
  }
}

void HexEditorControl::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // paintEvent passes hasFocus on to the painter, so a change of focus needs a repaint.
  viewport()->update();
}

void HexEditorControl::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

}  // namespace qh::hex
