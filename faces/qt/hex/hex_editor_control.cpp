#include "faces/qt/hex/hex_editor_control.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <vector>

#include "faces/qt/hex/hex_clipboard.h"
#include "ui/hex/hex_key_controller.h"
#include "ui/hex/hex_mouse_controller.h"
#include "faces/qt/hex/hex_painter.h"
#include "faces/qt/hex/hex_qt_input.h"
#include "ui/hex/hex_wheel_controller.h"

namespace qh::hex {

namespace {

// Scroll bars count in int; past this many rows a bar step stands for several rows.
constexpr std::uint64_t kScrollBarLimit = 1u << 30;

class QtHexProgress : public HexProgress {
 public:
  explicit QtHexProgress(std::unique_ptr<qh::ui::Progress> progress) : progress_(std::move(progress)) {}
  bool advance(std::uint64_t done, std::uint64_t total) override { return progress_->advance(done, total); }

 private:
  std::unique_ptr<qh::ui::Progress> progress_;
};

}  // namespace

// The view as the editing rules see it.
class HexEditorControl::Surface : public HexSurface {
 public:
  explicit Surface(HexEditorControl& control) : c_(control) {}

  int bytesPerRow() const override { return c_.bytesPerRow(); }
  void setBytesPerRow(int count) override { c_.setBytesPerRow(count); }
  int fontPixelSize() const override { return c_.fontPixelSize(); }
  void setFontPixelSize(int pixels) override { c_.setFontPixelSize(pixels); }
  int visibleRowCount() const override { return c_.visibleRowCount(); }
  std::uint64_t topRow() const override { return c_.topRow(); }
  void scrollToRow(std::uint64_t row) override { c_.scrollToRow(row); }
  void contentChanged() override { c_.contentChanged(); }
  void redraw() override { c_.viewport()->update(); }
  void clicked() override { emit c_.clicked(); }

  bool putOnClipboard(std::uint64_t count, bool withText, const std::function<bool(unsigned char*)>& fill) override {
    QByteArray bytes(static_cast<qsizetype>(count), Qt::Uninitialized);
    if (!fill(reinterpret_cast<unsigned char*>(bytes.data()))) return false;
    QGuiApplication::clipboard()->setMimeData(mimeDataForBytes(bytes, withText));
    return true;
  }

  SharedBytes clipboardBytes() override {
    const std::optional<QByteArray> bytes = bytesFromMimeData(QGuiApplication::clipboard()->mimeData());
    if (!bytes) {
      emit c_.pasteRefused();
      return {};
    }
    return shared(*bytes);
  }

  std::unique_ptr<HexProgress> beginLongWork(HexLongWork work) override {
    const bool save = work == HexLongWork::Save;
    const bool find = work == HexLongWork::Find;
    qh::ui::ProgressUi& ui = c_.progressUi_ ? *c_.progressUi_ : (save || find) ? c_.saveProgress_ : c_.copyProgress_;
    return std::make_unique<QtHexProgress>(ui.begin(save ? "正在保存…" : find ? "正在查找…" : "正在复制…"));
  }

  // The bytes stay in the (implicitly shared, never changed) byte array itself.
  static SharedBytes shared(const QByteArray& bytes) {
    auto holder = std::make_shared<const QByteArray>(bytes);
    const auto* data = reinterpret_cast<const unsigned char*>(holder->constData());
    return SharedBytes{std::shared_ptr<const unsigned char>(holder, data), data,
                       static_cast<std::uint64_t>(holder->size())};
  }

 private:
  HexEditorControl& c_;
};

HexEditorControl::HexEditorControl(QWidget* parent)
    : QAbstractScrollArea(parent),
      surface_(std::make_unique<Surface>(*this)),
      editor_(std::make_unique<HexEditor>(*document_, *surface_)),
      keys_(std::make_unique<HexKeyController>(*editor_)),
      mouse_(std::make_unique<HexMouseController>(*editor_)),
      wheel_(std::make_unique<HexWheelController>(*editor_)) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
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
  contentChanged();
}

HexEditorControl::~HexEditorControl() = default;

void HexEditorControl::showDocument(HexDocument& document) {
  // The editing rules hold the document they edit: made again for this one.
  wheel_.reset();
  mouse_.reset();
  keys_.reset();
  editor_.reset();
  document_ = &document;
  editor_ = std::make_unique<HexEditor>(*document_, *surface_);
  keys_ = std::make_unique<HexKeyController>(*editor_);
  mouse_ = std::make_unique<HexMouseController>(*editor_);
  wheel_ = std::make_unique<HexWheelController>(*editor_);
  reportedUnreadable_ = false;
  topRow_ = 0;
  contentChanged();
}

// ---------------------------------------------------------------------------
// File operations

void HexEditorControl::LoadHexFile(const std::string& path) {
  document_->load(path);
  reportedUnreadable_ = false;
  editor_->resetForNewContent();
  topRow_ = 0;
  contentChanged();
  scrollToRow(0);
  horizontalScrollBar()->setValue(0);
}

bool HexEditorControl::SaveHexFile(const std::string& path) {
  // Refused saves show no progress box.
  document_->checkSavable(path);
  std::unique_ptr<HexProgress> progress = surface_->beginLongWork(HexLongWork::Save);
  const bool saved =
      document_->save(path, [&progress](std::uint64_t done, std::uint64_t total) { return progress->advance(done, total); });
  progress.reset();
  if (!saved) return false;
  // The caret and the scrolling stay where they were, over the saved file.
  reportedUnreadable_ = false;
  contentChanged();
  return true;
}

qh::os::FileChange HexEditorControl::fileChangeAt(const std::string& path) const {
  return document_->fileChangeAt(path);
}

bool HexEditorControl::contentReadable() const { return document_->contentReadable(); }

bool HexEditorControl::fileBytesAsLoaded(const std::string& path, std::uint64_t offset, std::uint64_t count) const {
  return document_->fileBytesAsLoaded(path, offset, count);
}

void HexEditorControl::setProgressUi(qh::ui::ProgressUi* ui) { progressUi_ = ui; }

qint64 HexEditorControl::HexCursorOffset() const { return editor_->cursorOffset(); }

int HexEditorControl::HexCurrentValue() const { return editor_->currentValue(); }

void HexEditorControl::setPopupMenu(QMenu* menu) { popupMenu_ = menu; }

// ---------------------------------------------------------------------------
// Content and state

QByteArray HexEditorControl::contentBytes(std::uint64_t offset, std::uint64_t count) const {
  const ByteModel& model = document_->model();
  offset = std::min(offset, model.size());
  count = std::min(count, model.size() - offset);
  QByteArray out(static_cast<qsizetype>(count), Qt::Uninitialized);
  if (count) model.read(offset, reinterpret_cast<unsigned char*>(out.data()), static_cast<std::size_t>(count));
  return out;
}

qint64 HexEditorControl::bookmark(int index) const { return editor_->bookmark(index); }

int HexEditorControl::visibleRowCount() const {
  const qreal h = viewport()->height() - layout_.rulerHeight();
  return std::max(1, static_cast<int>(std::floor(h / layout_.rowHeight())));
}

void HexEditorControl::insertBytes(const QByteArray& bytes) { editor_->insertBytes(Surface::shared(bytes)); }

// ---------------------------------------------------------------------------
// Look

void HexEditorControl::setBytesPerRow(int count) {
  count = std::clamp(count, 1, 256);
  if (count == layout_.bytesPerRow()) return;
  layout_.setBytesPerRow(count);
  contentChanged();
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
  if (row < topRow_ || row >= topRow_ + static_cast<std::uint64_t>(visibleRowCount()) + 1) return {};
  const qreal top = layout_.rulerHeight() + static_cast<qreal>(row - topRow_) * layout_.rowHeight();
  QRectF cell = layout_.cellRect(static_cast<int>(offset % bpr), pane, top);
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

void HexEditorControl::contentChanged() {
  updateLayout();
  updateScrollBars();
  viewport()->update();
}

void HexEditorControl::updateLayout() {
  const std::uint64_t lastRow = rowCount() - 1;
  layout_.setOffsetDigits(offsetDigits(lastRow * static_cast<std::uint64_t>(layout_.bytesPerRow())));
  layout_.setViewWidth(viewport()->width());
}

void HexEditorControl::updateScrollBars() {
  adjustingScrollBar_ = true;
  const std::uint64_t rows = rowCount();
  const std::uint64_t visible = static_cast<std::uint64_t>(visibleRowCount());
  const std::uint64_t maxTop = rows > visible ? rows - visible : 0;
  topRow_ = std::min(topRow_, maxTop);
  QScrollBar* v = verticalScrollBar();
  if (maxTop <= kScrollBarLimit) {
    v->setRange(0, static_cast<int>(maxTop));
    v->setValue(static_cast<int>(topRow_));
  } else {
    v->setRange(0, static_cast<int>(kScrollBarLimit));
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
    topRow_ = maxTop <= kScrollBarLimit
                  ? value
                  : static_cast<std::uint64_t>(static_cast<long double>(value) * maxTop / kScrollBarLimit);
  }
  viewport()->update();
}

void HexEditorControl::scrollToRow(std::uint64_t row) {
  topRow_ = row;
  updateScrollBars();
  viewport()->update();
}

// ---------------------------------------------------------------------------
// Events: turned into the editing rules' own; only painting is done here.

bool HexEditorControl::event(QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    // Tab switches panes here instead of moving the focus on.
    auto* key = static_cast<QKeyEvent*>(e);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      return true;
    }
  } else if (e->type() == QEvent::ShortcutOverride) {
    if (HexKeyController::isOwnShortcut(hexKeyEvent(*static_cast<QKeyEvent*>(e)))) {
      e->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(e);
}

bool HexEditorControl::visibleBytesReadable() {
  const auto rows = static_cast<std::uint64_t>(visibleRowCount()) + 2;
  if (document_->model().rowsReadable(topRow_, rows, static_cast<std::uint64_t>(layout_.bytesPerRow()))) return true;
  if (!reportedUnreadable_) {
    reportedUnreadable_ = true;
    QMetaObject::invokeMethod(this, &HexEditorControl::fileChangedOnDisk, Qt::QueuedConnection);
  }
  return false;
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
  in.model = &document_->model();
  in.layout = &layout_;
  in.caret = &editor_->caret();
  in.insertMode = editor_->isInsertMode();
  in.focused = hasFocus();
  in.topRow = topRow_;
  in.rowCount = rowCount();
  in.scrollX = horizontalScrollBar()->value();
  in.viewport = viewport()->size();
  paintHexView(painter, in);
}

// A scroll bar coming or going changes the width the rows have: the room
// between the columns follows it.
bool HexEditorControl::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Resize && !adjustingScrollBar_) {
    const qreal width = viewport()->width();
    if (width != layout_.viewWidth()) {
      updateLayout();
      updateScrollBars();
    }
  }
  return QAbstractScrollArea::viewportEvent(event);
}

void HexEditorControl::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateLayout();
  updateScrollBars();
}

void HexEditorControl::keyPressEvent(QKeyEvent* event) {
  if (keys_->handleKey(hexKeyEvent(*event))) {
    event->accept();
  } else {
    event->ignore();
  }
}

void HexEditorControl::mousePressEvent(QMouseEvent* event) {
  mouse_->press(hexMouseEvent(*event, layout_, horizontalScrollBar()->value()));
}

void HexEditorControl::mouseMoveEvent(QMouseEvent* event) {
  mouse_->move(hexMouseEvent(*event, layout_, horizontalScrollBar()->value()));
}

void HexEditorControl::mouseReleaseEvent(QMouseEvent* event) {
  mouse_->release(hexMouseEvent(*event, layout_, horizontalScrollBar()->value()));
}

void HexEditorControl::mouseDoubleClickEvent(QMouseEvent* event) {
  mouse_->doubleClick(hexMouseEvent(*event, layout_, horizontalScrollBar()->value()));
}

void HexEditorControl::wheelEvent(QWheelEvent* event) {
  event->accept();
  wheel_->wheel(hexWheelEvent(*event));
}

void HexEditorControl::contextMenuEvent(QContextMenuEvent* event) {
  if (popupMenu_) {
    popupMenu_->popup(event->globalPos());
    event->accept();
  } else {
    event->ignore();
  }
}

void HexEditorControl::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
}

void HexEditorControl::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

}  // namespace qh::hex
