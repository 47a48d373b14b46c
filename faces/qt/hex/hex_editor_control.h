#pragma once
// The hex view's Qt face: a scrolling widget over the view's toolkit-free
// behaviour (ui/hex/hex_view_behaviour.h: the document, the editing rules, the
// geometry, scrolling, load and save, what the screen shows). Here only what
// is Qt: the font and its measure, the scroll bars, painting the screen, Qt's
// key, mouse and wheel events turned into the neutral ones, the clipboard and
// the progress box.

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QMenu>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>

#include "model/hex/byte_model.h"
#include "model/hex/hex_document.h"
#include "model/hex/hex_file_error.h"
#include "platform/os/base_file.h"
#include "ui/hex/hex_caret.h"
#include "ui/hex/hex_editor.h"
#include "ui/hex/hex_geometry.h"
#include "ui/hex/hex_view_behaviour.h"
#include "ui/progress.h"
#include "faces/qt/qt_progress.h"

namespace qh::hex {

class HexEditorControl : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit HexEditorControl(QWidget* parent = nullptr);
  ~HexEditorControl() override;

  // The view's behaviour, which the window's control (ui::HexView) works on.
  HexViewBehaviour& behaviour() { return *behaviour_; }
  const HexViewBehaviour& behaviour() const { return *behaviour_; }

  // Shows `document` from now on (owned elsewhere; it must outlive the view):
  // the view's own one serves only until then.
  void showDocument(HexDocument& document) { behaviour_->showDocument(document); }

  // --- The four file operations the window relies on -------------------------
  // Makes the file at `path` (exact bytes) the content. The file stays open and
  // is read as rows are shown; only a regular file is taken, and the open never
  // waits. Throws HexFileError; on failure everything stays but the file counts
  // as not writable.
  void LoadHexFile(const std::string& path) { behaviour_->load(path); }
  // Writes the whole content to `path` (unchanged stretches straight from the
  // loaded file), then takes the saved file as the loaded one. Refuses the file
  // loaded without write access, and content whose file another program has
  // since written or replaced (looked at again once the save holds the file's
  // lock). Shows progress for a long save; false when the user cancelled
  // it (the file and the view are then as they were).
  bool SaveHexFile(const std::string& path) { return behaviour_->save(path); }
  // The caret's byte, 0 .. size - 1 (0 for empty content), whichever pane or digit.
  qint64 HexCursorOffset() const { return editor().cursorOffset(); }
  // The byte at the caret, 0 .. 255; -1 for empty content or the caret after the end.
  int HexCurrentValue() const { return editor().currentValue(); }

  const std::string& fileName() const { return document().fileName(); }
  // How the file under `path` stands against the version loaded into the view
  // (None when nothing was loaded from a file).
  qh::os::FileChange fileChangeAt(const std::string& path) const { return document().fileChangeAt(path); }
  // Whether the loaded file itself still holds what was loaded, so the content
  // can still be read whole.
  bool contentReadable() const { return document().contentReadable(); }
  // Whether the file now under `path` holds at [offset, offset + count) the
  // bytes that were there at load (only the file's first kLoadedHead bytes are
  // remembered; false beyond them or when the file cannot be read).
  bool fileBytesAsLoaded(const std::string& path, std::uint64_t offset, std::uint64_t count) const {
    return document().fileBytesAsLoaded(path, offset, count);
  }
  // See HexDocument::acceptFileNowAt.
  void acceptFileNowAt(const std::string& path) { behaviour_->document().acceptFileNowAt(path); }
  static constexpr std::size_t kLoadedHead = HexDocument::kLoadedHead;
  // Long work (save, large copies) reports here; not owned; must outlive the view.
  void setProgressUi(qh::ui::ProgressUi* ui) { progressUi_ = ui; }
  // A copy of a selection up to this size also goes on the clipboard as text
  // of hex pairs; a larger one only as raw bytes.
  static constexpr std::uint64_t kTextCopyLimit = HexEditor::kTextCopyLimit;
  bool isReadOnlyFile() const { return document().isReadOnlyFile(); }
  bool isModified() const { return document().isModified(); }

  void setPopupMenu(QMenu* menu) { popupMenu_ = menu; }
  QMenu* popupMenu() const { return popupMenu_; }

  // --- Content and state ------------------------------------------------------
  std::uint64_t contentSize() const { return document().size(); }
  QByteArray contentBytes(std::uint64_t offset, std::uint64_t count) const;
  // Written since the last load or save (shown in overwrite mode only).
  bool isByteChanged(std::uint64_t offset) const { return document().isByteChanged(offset); }
  const ByteModel& model() const { return document().model(); }
  const HexDocument& document() const { return behaviour_->document(); }
  // The editing rules behind the view, for a face that drives them itself.
  HexEditor& editor() { return behaviour_->editor(); }
  const HexEditor& editor() const { return behaviour_->editor(); }
  const HexCaret& caret() const { return editor().caret(); }
  bool hasSelection() const { return editor().hasSelection(); }
  std::uint64_t selectionStart() const { return editor().selectionStart(); }
  std::uint64_t selectionLength() const { return editor().selectionLength(); }
  bool isInsertMode() const { return editor().isInsertMode(); }
  // The furthest the caret can go: the last byte, or the place after it in
  // insert mode and while the caret stands there after typing (0 for empty content).
  std::uint64_t caretLimit() const { return editor().caretLimit(); }
  static constexpr int kBookmarkCount = HexEditor::kBookmarkCount;
  // The bookmark's offset, or -1 when it is not set.
  qint64 bookmark(int index) const { return editor().bookmark(index); }

  // --- Look ---------------------------------------------------------------------
  int bytesPerRow() const { return behaviour_->bytesPerRow(); }
  void setBytesPerRow(int count) { behaviour_->setBytesPerRow(count); }  // 1 .. 256
  int fontPixelSize() const { return behaviour_->fontPixelSize(); }
  void setFontPixelSize(int pixels) { behaviour_->setFontPixelSize(pixels); }  // 6 .. 72
  HexGeometry layout() const { return behaviour_->geometry(); }
  // The gutter text of the row starting at `rowOffset`.
  QString rowOffsetText(std::uint64_t rowOffset) const;
  std::uint64_t topRow() const { return behaviour_->topRow(); }
  std::uint64_t rowCount() const { return behaviour_->rowCount(); }
  int visibleRowCount() const { return behaviour_->visibleRowCount(); }
  // Viewport rectangles, for tests and tools that point at the view.
  QRect byteRect(std::uint64_t offset, Pane pane) const;  // empty if not on screen
  QRect gutterRect(std::uint64_t offset) const;
  QRect rulerRect() const;

  // --- Editing operations (the editing rules' own, for tests and tools) -----------
  // Puts the caret at `offset` (clamped), scrolling it into view. With `extend`
  // the selection grows from its anchor (or the old caret) to the new place.
  void moveCaret(std::uint64_t offset, Pane pane, int nibble, bool extend) {
    editor().moveCaret(offset, pane, nibble, extend);
  }
  void moveCaretBy(std::int64_t delta, bool extend) { editor().moveCaretBy(delta, extend); }
  void switchPane() { editor().switchPane(); }
  void selectRange(std::uint64_t first, std::uint64_t last) { editor().selectRange(first, last); }
  void selectAll() { editor().selectAll(); }
  void clearSelection() { editor().clearSelection(); }
  void setInsertMode(bool on) { editor().setInsertMode(on); }
  // A typed character: a hex digit in the hex pane, printable ASCII in the
  // character pane; anything else is ignored. Returns whether it was taken.
  // Past the last byte it appends, in either mode. Consecutive typed characters
  // make one undo step.
  bool typeCharacter(QChar ch) { return editor().typeCharacter(ch.unicode()); }
  void deleteBackward() { editor().deleteBackward(); }            // Backspace in insert mode
  void deleteForward(bool force) { editor().deleteForward(force); }  // Delete (insert mode) / Ctrl+Delete (any mode)
  void copy() const { behaviour_->editor().copy(); }
  void cut() { editor().cut(); }
  void paste() { editor().paste(); }
  void insertBytes(const QByteArray& bytes);  // at the caret, one undo step
  void undo() { editor().undo(); }
  void redo() { editor().redo(); }
  // The undo history's cap in bytes (1 MiB unless set).
  void setHistoryLimit(std::uint64_t bytes) { behaviour_->document().model().history().setLimit(bytes); }
  void toggleBookmark(int index) { editor().toggleBookmark(index); }
  void jumpToBookmark(int index) { editor().jumpToBookmark(index); }
  void scrollToRow(std::uint64_t row) { behaviour_->scrollToRow(row); }
  void ensureCaretVisible() { editor().ensureCaretVisible(); }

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
  class Face;
  void updateLayout();
  void updateScrollBars();

  // The width the rows were laid out for: taken when the layout changes or the
  // viewport is resized, not while the scroll bars are being set.
  double viewWidth_ = 0;
  bool adjustingScrollBar_ = false;
  qh::ui::ProgressUi* progressUi_ = nullptr;  // a test's own, else the two below
  // A save's box belongs to the view, a copy's to its window.
  qh::ui::QtProgressUi saveProgress_{[this]() -> QWidget* { return this; }};
  qh::ui::QtProgressUi copyProgress_{[this]() -> QWidget* { return window(); }};
  QPointer<QMenu> popupMenu_;

  std::unique_ptr<Face> face_;
  std::unique_ptr<HexViewBehaviour> behaviour_;
};

}  // namespace qh::hex
