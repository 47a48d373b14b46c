/*
 * Joins the document, the editing rules and the toolkit face. It owns the editor and the key,
 * mouse and wheel controllers, and hands itself to the editor as the surface to act on. Top row,
 * bytes per row, font metrics and offset digits are the layout state they share; a change to the
 * content or layout passes through contentChanged(), which refreshes the digits before the face
 * lays out again. For painting, screen() gathers that state into one description.
 */
#include "ui/hex/hex_view_behaviour.h"

#include <algorithm>

#include "ui/hex/hex_find.h"
#include "ui/hex/hex_scroll.h"

namespace qh::hex {

std::string longWorkTitle(HexLongWork work) {
  switch (work) {
    case HexLongWork::Save: return "正在保存…";
    case HexLongWork::Find: return "正在查找…";
    case HexLongWork::Copy: break;
  }
  return "正在复制…";
}

HexViewBehaviour::HexViewBehaviour(HexFace& face, HexPixels pixels) : face_(face), pixels_(pixels) { makeEditor(); }

HexViewBehaviour::~HexViewBehaviour() = default;

// Goes to applyFont() directly, since setFontPixelSize() would return early for a size equal to
// the current one and leave the metrics unfetched.
void HexViewBehaviour::start() { applyFont(fontPixels_); }

void HexViewBehaviour::makeEditor() {
  // The controllers refer to the editor, so they are dropped before it and built again after it.
  wheel_.reset();
  mouse_.reset();
  keys_.reset();
  editor_.reset();
  editor_ = std::make_unique<HexEditor>(*document_, *this);
  keys_ = std::make_unique<HexKeyController>(*editor_);
  mouse_ = std::make_unique<HexMouseController>(*editor_);
  wheel_ = std::make_unique<HexWheelController>(*editor_);
}

void HexViewBehaviour::showDocument(HexDocument& document) {
  document_ = &document;
  makeEditor();
  reportedUnreadable_ = false;
  topRow_ = 0;
  contentChanged();
}

void HexViewBehaviour::load(const std::string& path) {
  // Comes first, so that if loading throws, the top row and the editor have not been reset.
  document_->load(path);
  reportedUnreadable_ = false;
  editor_->resetForNewContent();
  topRow_ = 0;
  contentChanged();
  scrollToRow(0);
  face_.scrollToLeft();
}

bool HexViewBehaviour::save(const std::string& path) {
  // If this throws, no progress report has been started.
  document_->checkSavable(path);
  std::unique_ptr<HexProgress> progress = beginLongWork(HexLongWork::Save);
  const bool saved = document_->save(
      path, [&progress](std::uint64_t done, std::uint64_t total) { return progress->advance(done, total); });
  // Ends the progress report before the face is asked to lay out, and also when the save did not
  // go through.
  progress.reset();
  if (!saved) return false;
  reportedUnreadable_ = false;
  contentChanged();
  return true;
}

ui::HexViewPlace HexViewBehaviour::place() const {
  return ui::HexViewPlace{editor_->caret().offset, editor_->caret().pane == Pane::Char, topRow_};
}

void HexViewBehaviour::setPlace(const ui::HexViewPlace& place) {
  const Pane pane = place.characterPane ? Pane::Char : Pane::Hex;
  // The content may be shorter than when the place was taken, hence the limit. Scrolling comes
  // last so that the stored top row has the final say over any scrolling done for the caret.
  editor_->moveCaret(std::min(place.caret, editor_->caretLimit()), pane, 0, false);
  scrollToRow(place.topRow);
}

void HexViewBehaviour::goToOffset(std::uint64_t offset) {
  // The qualifier picks the free function; without it the name would find this member.
  hex::goToOffset(*editor_, offset);
  face_.redraw();
}

ui::HexFindResult HexViewBehaviour::findNext(const std::string& pattern) {
  const SearchOutcome outcome = hex::findNext(*editor_, pattern);
  face_.redraw();
  switch (outcome) {
    case SearchOutcome::found: return ui::HexFindResult::found;
    case SearchOutcome::notFound: return ui::HexFindResult::notFound;
    case SearchOutcome::cancelled: break;
  }
  return ui::HexFindResult::cancelled;
}

void HexViewBehaviour::runEditCommand(ui::HexEditCommand command) {
  switch (command) {
    case ui::HexEditCommand::copy: editor_->copy(); break;
    case ui::HexEditCommand::paste: editor_->paste(); break;
    case ui::HexEditCommand::selectAll: editor_->selectAll(); break;
  }
  face_.redraw();
}

HexGeometry HexViewBehaviour::geometry() const {
  return HexGeometry(metrics_, bytesPerRow_, digits_, face_.viewWidth(), pixels_);
}

int HexViewBehaviour::visibleRowCount() const { return geometry().visibleRowCount(face_.viewHeight()); }

std::uint64_t HexViewBehaviour::maxTopRow() const {
  const std::uint64_t rows = rowCount();
  const auto visible = static_cast<std::uint64_t>(visibleRowCount());
  // 100 rows with 30 visible give 70; content that fits gives 0 rather than a wrapped difference.
  return rows > visible ? rows - visible : 0;
}

HexViewBehaviour::ScrollBar HexViewBehaviour::verticalBar() {
  const std::uint64_t maxTop = maxTopRow();
  // Brings the stored row back into range after the content has shrunk or the view has grown, so
  // asking for the bar can move the view.
  topRow_ = std::min(topRow_, maxTop);
  const auto page = std::min<std::uint64_t>(static_cast<std::uint64_t>(visibleRowCount()), kScrollRange);
  return ScrollBar{scrollMaximum(maxTop), scrollPosition(topRow_, maxTop), static_cast<int>(page)};
}

void HexViewBehaviour::scrolledTo(int position) { topRow_ = topRowAt(position, maxTopRow()); }

void HexViewBehaviour::scrollToRow(std::uint64_t row) {
  topRow_ = std::min(row, maxTopRow());
  face_.scrolled();
}

void HexViewBehaviour::contentChanged() {
  // Relies on rowCount() being at least 1, even for empty content. The digits are sized for the
  // start of the last row: 17 rows of 16 bytes give offset 256.
  const std::uint64_t lastRow = rowCount() - 1;
  digits_ = offsetDigits(lastRow * static_cast<std::uint64_t>(bytesPerRow_));
  face_.layoutChanged();
}

void HexViewBehaviour::setBytesPerRow(int count) {
  count = std::clamp(count, 1, 256);
  if (count == bytesPerRow_) return;
  bytesPerRow_ = count;
  contentChanged();
  // The caret keeps its offset but changes rows: offset 100 is in row 6 at 16 bytes a row and in
  // row 12 at 8.
  editor_->ensureCaretVisible();
}

void HexViewBehaviour::setFontPixelSize(int pixels) {
  pixels = std::clamp(pixels, 6, 72);
  if (pixels == fontPixels_) return;
  applyFont(pixels);
  editor_->ensureCaretVisible();
}

void HexViewBehaviour::applyFont(int pixels) {
  fontPixels_ = pixels;
  metrics_ = face_.useFont(pixels);
  contentChanged();
}

const HexScreen* HexViewBehaviour::screen() {
  // Two rows more than fit whole, so that the check reaches past a row shown in part.
  const auto rows = static_cast<std::uint64_t>(visibleRowCount()) + 2;
  if (!document_->model().rowsReadable(topRow_, rows, static_cast<std::uint64_t>(bytesPerRow_))) {
    if (!reportedUnreadable_) {
      // Set before the report, so that a repaint during it does not report again; loading, saving
      // or showing a document clears it.
      reportedUnreadable_ = true;
      face_.reportFileChanged();
    }
    return nullptr;
  }
  HexScreenInput in;
  in.model = &document_->model();
  in.caret = &editor_->caret();
  in.insertMode = editor_->isInsertMode();
  in.focused = face_.hasFocus();
  in.topRow = topRow_;
  in.rowCount = rowCount();
  in.rowsOnScreen = geometry().rowsOnScreen(face_.viewHeight());
  in.bytesPerRow = bytesPerRow_;
  in.offsetDigits = digits_;
  describeScreen(in, screen_);
  // Points at a member that the next call overwrites.
  return &screen_;
}

}  // namespace qh::hex
