#pragma once
// The hex view's Qt face: a scrolling widget that shows a HexDocument as an
// offset gutter, a hex pane and a character pane under a ruler row, and turns
// Qt's key, mouse and wheel events into the editing rules' own (HexEditor and
// its controllers, which hold caret, selection, typing and undo grouping).
// Painting, layout in pixels, scroll bars, the clipboard and the progress box
// are all that is Qt here; the file and its bytes live in the document.

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>

#include "model/hex/byte_model.h"
#include "ui/hex/hex_caret.h"
#include "model/hex/hex_document.h"
#include "ui/hex/hex_editor.h"
#include "model/hex/hex_file_error.h"
#include "faces/qt/hex/hex_layout.h"
#include "platform/os/base_file.h"
#include "ui/progress.h"
#include "faces/qt/qt_progress.h"

#include <QMenu>

namespace qh::hex {

class HexKeyController;
class HexMouseController;
class HexWheelController;

class HexEditorControl : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit HexEditorControl(QWidget* parent = nullptr);
  ~HexEditorControl() override;

  // Shows `document` from now on (owned elsewhere; it must outlive the view):
  // the view's own one serves only until then.
  void showDocument(HexDocument& document);

  // --- The four file operations the window relies on -------------------------
  // Makes the file at `path` (exact bytes) the content. The file stays open and
  // is read as rows are shown; only a regular file is taken, and the open never
  // waits. Throws HexFileError; on failure everything stays but the file counts
  // as not writable.
  void LoadHexFile(const std::string& path);
  // Writes the whole content to `path` (unchanged stretches straight from the
  // loaded file), then takes the saved file as the loaded one. Refuses the file
  // loaded without write access, and content whose file another program has
  // since written or replaced (looked at again once the save holds the file's
  // lock). Shows progress for a long save; false when the user cancelled
  // it (the file and the view are then as they were).
  bool SaveHexFile(const std::string& path);
  // The caret's byte, 0 .. size - 1 (0 for empty content), whichever pane or digit.
  qint64 HexCursorOffset() const;
  // The byte at the caret, 0 .. 255; -1 for empty content or the caret after the end.
  int HexCurrentValue() const;

  const std::string& fileName() const { return document_->fileName(); }
  // How the file under `path` stands against the version loaded into the view
  // (None when nothing was loaded from a file).
  qh::os::FileChange fileChangeAt(const std::string& path) const;
  // Whether the loaded file itself still holds what was loaded, so the content
  // can still be read whole.
  bool contentReadable() const;
  // Whether the file now under `path` holds at [offset, offset + count) the
  // bytes that were there at load (only the file's first kLoadedHead bytes are
  // remembered; false beyond them or when the file cannot be read).
  bool fileBytesAsLoaded(const std::string& path, std::uint64_t offset, std::uint64_t count) const;
  // See HexDocument::acceptFileNowAt.
  void acceptFileNowAt(const std::string& path) { document_->acceptFileNowAt(path); }
  static constexpr std::size_t kLoadedHead = HexDocument::kLoadedHead;
  // Long work (save, large copies) reports here; not owned; must outlive the view.
  void setProgressUi(qh::ui::ProgressUi* ui);
  // A copy of a selection up to this size also goes on the clipboard as text
  // of hex pairs; a larger one only as raw bytes.
  static constexpr std::uint64_t kTextCopyLimit = HexEditor::kTextCopyLimit;
  bool isReadOnlyFile() const { return document_->isReadOnlyFile(); }
  bool isModified() const { return document_->isModified(); }

  void setPopupMenu(QMenu* menu);
  QMenu* popupMenu() const { return popupMenu_; }

  // --- Content and state ------------------------------------------------------
  std::uint64_t contentSize() const { return document_->size(); }
  QByteArray contentBytes(std::uint64_t offset, std::uint64_t count) const;
  // Written since the last load or save (shown in overwrite mode only).
  bool isByteChanged(std::uint64_t offset) const { return document_->isByteChanged(offset); }
  const ByteModel& model() const { return document_->model(); }
  const HexDocument& document() const { return *document_; }
  // The editing rules behind the view, for a face that drives them itself.
  HexEditor& editor() { return *editor_; }
  const HexCaret& caret() const { return editor_->caret(); }
  bool hasSelection() const { return editor_->hasSelection(); }
  std::uint64_t selectionStart() const { return editor_->selectionStart(); }
  std::uint64_t selectionLength() const { return editor_->selectionLength(); }
  bool isInsertMode() const { return editor_->isInsertMode(); }
  // The furthest the caret can go: the last byte, or the place after it in
  // insert mode and while the caret stands there after typing (0 for empty content).
  std::uint64_t caretLimit() const { return editor_->caretLimit(); }
  static constexpr int kBookmarkCount = HexEditor::kBookmarkCount;
  // The bookmark's offset, or -1 when it is not set.
  qint64 bookmark(int index) const;

  // --- Look ---------------------------------------------------------------------
  int bytesPerRow() const { return layout_.bytesPerRow(); }
  void setBytesPerRow(int count);  // 1 .. 256
  int fontPixelSize() const;
  void setFontPixelSize(int pixels);  // 6 .. 72
  const HexLayout& layout() const { return layout_; }
  // The gutter text of the row starting at `rowOffset`.
  QString rowOffsetText(std::uint64_t rowOffset) const;
  std::uint64_t topRow() const { return topRow_; }
  std::uint64_t rowCount() const { return editor_->rowCount(); }
  int visibleRowCount() const;
  // Viewport rectangles, for tests and tools that point at the view.
  QRect byteRect(std::uint64_t offset, Pane pane) const;  // empty if not on screen
  QRect gutterRect(std::uint64_t offset) const;
  QRect rulerRect() const;

  // --- Editing operations (the editing rules' own, for tests and tools) -----------
  // Puts the caret at `offset` (clamped), scrolling it into view. With `extend`
  // the selection grows from its anchor (or the old caret) to the new place.
  void moveCaret(std::uint64_t offset, Pane pane, int nibble, bool extend) {
    editor_->moveCaret(offset, pane, nibble, extend);
  }
  void moveCaretBy(std::int64_t delta, bool extend) { editor_->moveCaretBy(delta, extend); }
  void switchPane() { editor_->switchPane(); }
  void selectRange(std::uint64_t first, std::uint64_t last) { editor_->selectRange(first, last); }
  void selectAll() { editor_->selectAll(); }
  void clearSelection() { editor_->clearSelection(); }
  void setInsertMode(bool on) { editor_->setInsertMode(on); }
  // A typed character: a hex digit in the hex pane, printable ASCII in the
  // character pane; anything else is ignored. Returns whether it was taken.
  // Past the last byte it appends, in either mode. Consecutive typed characters
  // make one undo step.
  bool typeCharacter(QChar ch) { return editor_->typeCharacter(ch.unicode()); }
  void deleteBackward() { editor_->deleteBackward(); }            // Backspace in insert mode
  void deleteForward(bool force) { editor_->deleteForward(force); }  // Delete (insert mode) / Ctrl+Delete (any mode)
  void copy() const { editor_->copy(); }
  void cut() { editor_->cut(); }
  void paste() { editor_->paste(); }
  void insertBytes(const QByteArray& bytes);  // at the caret, one undo step
  void undo() { editor_->undo(); }
  void redo() { editor_->redo(); }
  // The undo history's cap in bytes (1 MiB unless set).
  void setHistoryLimit(std::uint64_t bytes) { document_->model().history().setLimit(bytes); }
  void toggleBookmark(int index) { editor_->toggleBookmark(index); }
  void jumpToBookmark(int index) { editor_->jumpToBookmark(index); }
  void scrollToRow(std::uint64_t row);
  void ensureCaretVisible() { editor_->ensureCaretVisible(); }

 signals:
  // The click notification: a left click released on a data cell, a wheel
  // step, or a switch of pane by key.
  void clicked();
  // Another program wrote the loaded file, and bytes not read before could not
  // be shown; once per load.
  void fileChangedOnDisk();
  // The clipboard's text holds a character GBK cannot hold: nothing was pasted.
  void pasteRefused();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  class Surface;
  void contentChanged();
  void updateLayout();
  void updateScrollBars();
  void applyFont(const QFont& font);
  bool visibleBytesReadable();

  HexDocument ownDocument_;
  HexDocument* document_ = &ownDocument_;
  HexLayout layout_;
  std::uint64_t topRow_ = 0;
  bool adjustingScrollBar_ = false;
  bool reportedUnreadable_ = false;
  qh::ui::ProgressUi* progressUi_ = nullptr;  // a test's own, else the two below
  // A save's box belongs to the view, a copy's to its window.
  qh::ui::QtProgressUi saveProgress_{[this]() -> QWidget* { return this; }};
  qh::ui::QtProgressUi copyProgress_{[this]() -> QWidget* { return window(); }};
  QPointer<QMenu> popupMenu_;

  std::unique_ptr<Surface> surface_;
  std::unique_ptr<HexEditor> editor_;
  std::unique_ptr<HexKeyController> keys_;
  std::unique_ptr<HexMouseController> mouse_;
  std::unique_ptr<HexWheelController> wheel_;
};

}  // namespace qh::hex
