#pragma once
// A hex editing control: the content of one file, read from the file where it
// lies as it is shown (edits kept in memory), shown as an offset gutter, a hex pane and a character pane under a ruler row, editable in
// overwrite or insert mode with undo, selection, clipboard and bookmarks.
//
// Model, view and input are kept apart: the bytes and their history live in
// ByteModel, drawing in HexPainter, and keys, mouse and wheel each have a small
// controller that works through the public editing operations below.

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QPointer>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/hex/byte_model.h"
#include "platform/hex/hex_caret.h"
#include "platform/hex/hex_file_error.h"
#include "platform/hex/hex_layout.h"
#include "platform/os/base_file.h"
#include "platform/ui/progress.h"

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

  // --- The four file operations the window relies on -------------------------
  // Makes the file at `path` (exact bytes) the content. The file stays open and
  // is read as rows are shown; only a regular file is taken, and the open never
  // waits. Throws HexFileError; on failure everything stays but the file counts
  // as not writable.
  void LoadHexFile(const std::string& path);
  // Writes the whole content to `path` (unchanged stretches straight from the
  // loaded file), then takes the saved file as the loaded one. Refuses the file
  // loaded without write access, and content whose file another program has
  // since written. Shows progress for a long save; false when the user cancelled
  // it (the file and the view are then as they were).
  bool SaveHexFile(const std::string& path);
  // The caret's byte, 0 .. size - 1 (0 for empty content), whichever pane or digit.
  qint64 HexCursorOffset() const;
  // The byte at the caret, 0 .. 255; -1 for empty content or the caret after the end.
  int HexCurrentValue() const;

  const std::string& fileName() const { return fileName_; }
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
  static constexpr std::size_t kLoadedHead = 4096;
  // Long work (save, large copies) reports here; not owned; must outlive the view.
  void setProgressUi(qh::ui::ProgressUi* ui);
  // A copy of a selection up to this size also goes on the clipboard as text
  // of hex pairs; a larger one only as raw bytes.
  static constexpr std::uint64_t kTextCopyLimit = 1u << 20;
  bool isReadOnlyFile() const { return readOnlyFile_; }
  bool isModified() const { return model_.isModified(); }

  void setPopupMenu(QMenu* menu);
  QMenu* popupMenu() const { return popupMenu_; }

  // --- Content and state ------------------------------------------------------
  std::uint64_t contentSize() const { return model_.size(); }
  QByteArray contentBytes(std::uint64_t offset, std::uint64_t count) const;
  // Written since the last load or save (shown in overwrite mode only).
  bool isByteChanged(std::uint64_t offset) const;
  const ByteModel& model() const { return model_; }
  const HexCaret& caret() const { return caret_; }
  bool hasSelection() const { return caret_.selecting; }
  std::uint64_t selectionStart() const { return caret_.selectionFirst(); }
  std::uint64_t selectionLength() const;
  bool isInsertMode() const { return insertMode_; }
  // The furthest the caret can go: the last byte, or the place after it in
  // insert mode and while the caret stands there after typing (0 for empty content).
  std::uint64_t caretLimit() const;
  static constexpr int kBookmarkCount = 10;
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
  std::uint64_t rowCount() const;
  int visibleRowCount() const;
  // Viewport rectangles, for tests and tools that point at the view.
  QRect byteRect(std::uint64_t offset, Pane pane) const;  // empty if not on screen
  QRect gutterRect(std::uint64_t offset) const;
  QRect rulerRect() const;

  // --- Editing operations (used by the input controllers) -----------------------
  // Puts the caret at `offset` (clamped), scrolling it into view. With `extend`
  // the selection grows from its anchor (or the old caret) to the new place.
  void moveCaret(std::uint64_t offset, Pane pane, int nibble, bool extend);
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
  bool typeCharacter(QChar ch);
  void deleteBackward();           // Backspace in insert mode
  void deleteForward(bool force);  // Delete (insert mode) / Ctrl+Delete (any mode)
  void copy() const;
  void cut();
  void paste();
  void insertBytes(const QByteArray& bytes);  // at the caret, one undo step
  void undo();
  void redo();
  // The undo history's cap in bytes (1 MiB unless set).
  void setHistoryLimit(std::uint64_t bytes) { model_.history().setLimit(bytes); }
  void toggleBookmark(int index);
  void jumpToBookmark(int index);
  void scrollToRow(std::uint64_t row);
  void ensureCaretVisible();

 signals:
  // The click notification: a left click released on a data cell, a wheel
  // step, or a switch of pane by key.
  void clicked();
  // Another program wrote the loaded file, and bytes not read before could not
  // be shown; once per load.
  void fileChangedOnDisk();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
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
  void contentChanged();
  void updateLayout();
  void updateScrollBars();
  void applyFont(const QFont& font);
  // `mayPassEnd`: the caret may stay after the last byte (typing there appends).
  void afterEdit(std::uint64_t caretOffset, bool mayPassEnd = false);
  // A run of typing is one undo step; moving the caret by other means, or any
  // other change to the content, ends it.
  void endTypingRun();
  void joinTypingRun();
  void continueTypingRun();
  // The selection's bytes, read with progress; false when cancelled.
  bool readSelection(QByteArray& out) const;
  bool copySelection() const;
  bool visibleBytesReadable();

  ByteModel model_;
  HexLayout layout_;
  HexCaret caret_;
  bool insertMode_ = false;
  std::array<qint64, kBookmarkCount> bookmarks_{};
  std::uint64_t topRow_ = 0;
  bool adjustingScrollBar_ = false;
  bool typingRun_ = false;
  std::uint64_t typingRunChange_ = 0;  // the model's change count after the last typed key

  std::string fileName_;
  bool readOnlyFile_ = false;
  std::shared_ptr<const qh::os::BaseFile> file_;
  std::string loadedHead_;  // the file's first bytes as loaded
  bool reportedUnreadable_ = false;
  qh::ui::ProgressUi* progressUi_ = nullptr;
  QPointer<QMenu> popupMenu_;

  std::unique_ptr<HexKeyController> keys_;
  std::unique_ptr<HexMouseController> mouse_;
  std::unique_ptr<HexWheelController> wheel_;
};

}  // namespace qh::hex
