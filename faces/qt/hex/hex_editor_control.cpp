/*
 * Joins a Qt scroll area to a view behaviour that knows nothing of Qt. Events go in as neutral
 * key, mouse and wheel events; the behaviour answers through Face, which updates the scroll bars,
 * asks for repaints and reaches the clipboard. paintEvent() then draws the screen the behaviour
 * supplies. viewWidth_ and adjustingScrollBar_ are shared by the layout, scrolling and resize
 * code, so that setting the bars is told apart from a user's scroll.
 */
#include "faces/qt/hex/hex_editor_control.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "faces/qt/hex/hex_clipboard.h"
#include "faces/qt/hex/hex_painter.h"
#include "faces/qt/hex/hex_qt_input.h"

namespace qh::hex {

namespace {

// Owns the wrapped progress object, so it lives exactly as long as this adapter. The result of
// advance() is passed back unchanged.
class QtHexProgress : public HexProgress {
 public:
  explicit QtHexProgress(std::unique_ptr<qh::ui::Progress> progress) : progress_(std::move(progress)) {}
  bool advance(std::uint64_t done, std::uint64_t total) override { return progress_->advance(done, total); }

 private:
  std::unique_ptr<qh::ui::Progress> progress_;
};

// The bytes stay in the (implicitly shared, never changed) byte array itself.
SharedBytes shared(const QByteArray& bytes) {
  // Copying a QByteArray shares its buffer, and constData() does not detach it. The aliasing
  // shared_ptr below points at the bytes but keeps the holder alive; if the caller later writes to
  // its own array, that array detaches and these bytes stay as they were.
  auto holder = std::make_shared<const QByteArray>(bytes);
  const auto* data = reinterpret_cast<const unsigned char*>(holder->constData());
  return SharedBytes{std::shared_ptr<const unsigned char>(holder, data), data,
                     static_cast<std::uint64_t>(holder->size())};
}

}  // namespace

// What the view's behaviour asks of Qt.
class HexEditorControl::Face : public HexFace {
 public:
  explicit Face(HexEditorControl& control) : c_(control) {}

  // The stored width, not the live one: it changes only in updateLayout(), whereas the height is
  // read from the viewport each time.
  double viewWidth() const override { return c_.viewWidth_; }
  double viewHeight() const override { return c_.viewport()->height(); }
  HexFontMetrics useFont(int pixels) override {
    QFont font = c_.font();
    font.setPixelSize(pixels);
    c_.setFont(font);
    QFontMetricsF fm(font);
    // The character width stays fractional, matching HexPixels::Fractional, while height and
    // ascent are rounded up to whole pixels: 16.3 becomes 17.
    return HexFontMetrics{fm.horizontalAdvance(QLatin1Char('0')), std::ceil(fm.height()), std::ceil(fm.ascent())};
  }
  void layoutChanged() override {
    c_.updateLayout();
    c_.updateScrollBars();
    c_.viewport()->update();
  }
  void scrolled() override {
    c_.updateScrollBars();
    c_.viewport()->update();
  }
  void redraw() override { c_.viewport()->update(); }
  void scrollToLeft() override { c_.horizontalScrollBar()->setValue(0); }
  bool hasFocus() const override { return c_.hasFocus(); }
  void clicked() override { emit c_.clicked(); }
  void reportFileChanged() override {
    // Queued, so the receivers run from the event loop and not inside the behaviour's call that
    // reported the change.
    QMetaObject::invokeMethod(&c_, &HexEditorControl::fileChangedOnDisk, Qt::QueuedConnection);
  }

  bool putOnClipboard(std::uint64_t count, bool withText, const std::function<bool(unsigned char*)>& fill) override {
    // The array starts uninitialized, so fill must write all count bytes. When it returns false,
    // the clipboard keeps what it had.
    QByteArray bytes(static_cast<qsizetype>(count), Qt::Uninitialized);
    if (!fill(reinterpret_cast<unsigned char*>(bytes.data()))) return false;
    QGuiApplication::clipboard()->setMimeData(mimeDataForBytes(bytes, withText));
    return true;
  }

  SharedBytes clipboardBytes() override {
    // Only nullopt emits the refusal. A clipboard without usable data gives an empty array, which
    // goes on as zero bytes with no signal.
    const std::optional<QByteArray> bytes = bytesFromMimeData(QGuiApplication::clipboard()->mimeData());
    if (!bytes) {
      emit c_.pasteRefused();
      return {};
    }
    return shared(*bytes);
  }

  std::unique_ptr<HexProgress> beginLongWork(HexLongWork work, const std::string& title) override {
    // A progress UI that was set takes both kinds of work; otherwise a copy uses copyProgress_ and
    // a save saveProgress_.
    qh::ui::ProgressUi& ui =
        c_.progressUi_ ? *c_.progressUi_ : work == HexLongWork::Copy ? c_.copyProgress_ : c_.saveProgress_;
    return std::make_unique<QtHexProgress>(ui.begin(title));
  }

 private:
  HexEditorControl& c_;
};

// The behaviour is built on *face_, so face_ must stay declared before behaviour_. Destruction
// runs the other way round, and the face outlives the behaviour.
HexEditorControl::HexEditorControl(QWidget* parent)
    : QAbstractScrollArea(parent),
      face_(std::make_unique<Face>(*this)),
      behaviour_(std::make_unique<HexViewBehaviour>(*face_, HexPixels::Fractional)) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  // Qt no longer clears the viewport before a paint, so paintEvent() has to cover the whole area
  // itself.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  // Files dropped here belong to the window, which is the one drop target.
  setAcceptDrops(false);
  viewport()->setAcceptDrops(false);
  // "Courier New" where it exists, otherwise the nearest fixed-pitch face.
  QFont font(QStringLiteral("Courier New"));
  font.setPixelSize(HexViewBehaviour::kDefaultFontPixels);
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  setFont(font);
  // Comes after setFont(): useFont() copies the control's current font and replaces only its pixel
  // size, so the family must already be in place.
  behaviour_->start();
}

// Defined here because unique_ptr needs the complete Face type to destroy it, and the header only
// declares it.
HexEditorControl::~HexEditorControl() = default;

// ---------------------------------------------------------------------------
// Content and state

QByteArray HexEditorControl::contentBytes(std::uint64_t offset, std::uint64_t count) const {
  const ByteModel& bytes = model();
  // Clamping the offset first keeps the subtraction from wrapping. With 100 bytes, offset 95 and
  // count 10 give 5 bytes; offset 120 becomes 100 and gives none.
  offset = std::min(offset, bytes.size());
  count = std::min(count, bytes.size() - offset);
  QByteArray out(static_cast<qsizetype>(count), Qt::Uninitialized);
  if (count) bytes.read(offset, reinterpret_cast<unsigned char*>(out.data()), static_cast<std::size_t>(count));
  return out;
}

void HexEditorControl::insertBytes(const QByteArray& bytes) { editor().insertBytes(shared(bytes)); }

// ---------------------------------------------------------------------------
// Look

QString HexEditorControl::rowOffsetText(std::uint64_t rowOffset) const {
  return QString::fromStdString(offsetText(rowOffset, layout().offsetDigitCount()));
}

QRect HexEditorControl::byteRect(std::uint64_t offset, Pane pane) const {
  const HexGeometry g = layout();
  const std::uint64_t bpr = static_cast<std::uint64_t>(g.bytesPerRow());
  // With 16 bytes per row, offset 37 is row 2, column 5.
  const std::uint64_t row = offset / bpr;
  const std::uint64_t top = topRow();
  // The + 1 admits one row beyond the visible count: with top 10 and 20 visible rows, rows 10 to
  // 30 pass. Testing row < top first also keeps row - top below from wrapping.
  if (row < top || row >= top + static_cast<std::uint64_t>(visibleRowCount()) + 1) return {};
  const HexRect cell = g.cellRect(static_cast<int>(offset % bpr), pane, g.rowTop(static_cast<std::int64_t>(row - top)));
  // Cells are measured in unscrolled content, hence the subtraction. toAlignedRect() grows
  // outwards to whole pixels: left 10.4 and width 8 cover pixels 10 up to 19.
  return QRectF(cell.left - horizontalScrollBar()->value(), cell.top, cell.width, cell.height).toAlignedRect();
}

QRect HexEditorControl::gutterRect(std::uint64_t offset) const {
  QRect cell = byteRect(offset, Pane::Hex);
  if (cell.isNull()) return {};
  return QRect(static_cast<int>(-horizontalScrollBar()->value()), cell.top(), static_cast<int>(layout().gutterWidth()),
               cell.height());
}

QRect HexEditorControl::rulerRect() const {
  return QRect(0, 0, viewport()->width(), static_cast<int>(layout().rulerHeight()));
}

void HexEditorControl::updateLayout() { viewWidth_ = viewport()->width(); }

void HexEditorControl::updateScrollBars() {
  // While this is set, scrollContentsBy() only repaints and viewportEvent() does not call
  // resized().
  adjustingScrollBar_ = true;
  const HexViewBehaviour::ScrollBar bar = behaviour_->verticalBar();
  QScrollBar* v = verticalScrollBar();
  // The range goes before the value, because setValue() clamps to the current range: position 50
  // would stop at 10 under an old maximum of 10.
  v->setRange(0, bar.maximum);
  v->setValue(bar.position);
  v->setPageStep(bar.page);
  v->setSingleStep(1);
  const HexGeometry g = layout();
  QScrollBar* h = horizontalScrollBar();
  h->setRange(0, g.overflow(viewport()->width()));
  h->setPageStep(viewport()->width());
  h->setSingleStep(static_cast<int>(g.charWidth()));
  adjustingScrollBar_ = false;
}

// The deltas are not needed, since the behaviour takes the bar's absolute value. A horizontal
// scroll also lands here and passes on an unchanged vertical value.
void HexEditorControl::scrollContentsBy(int, int) {
  if (!adjustingScrollBar_) behaviour_->scrolledTo(verticalScrollBar()->value());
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
    // Accepting the override makes Qt deliver the key here as a normal press instead of triggering
    // a window shortcut on the same keys.
    if (HexKeyController::isOwnShortcut(hexKeyEvent(*static_cast<QKeyEvent*>(e)))) {
      e->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(e);
}

void HexEditorControl::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const HexScreen* screen = behaviour_->screen();
  if (!screen) {
    // Without this fill, earlier pixels would remain behind the message.
    painter.fillRect(viewport()->rect(), palette().window());
    painter.drawText(viewport()->rect().adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     QString::fromUtf8(kUnreadableText));
    return;
  }
  paintHexView(painter, *screen, layout(), horizontalScrollBar()->value(), viewport()->size());
}

// A scroll bar coming or going changes the width the rows have: the room
// between the columns follows it.
bool HexEditorControl::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::Resize && !adjustingScrollBar_) {
    // resizeEvent() runs from the base call below, so viewWidth_ still holds the previous layout's
    // width here. A change of height alone skips resized(), but resizeEvent() still refreshes the
    // bars.
    const qreal width = viewport()->width();
    if (width != viewWidth_) behaviour_->resized();
  }
  return QAbstractScrollArea::viewportEvent(event);
}

void HexEditorControl::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The width is stored first, because the geometry behind the scroll bars can depend on it.
  updateLayout();
  updateScrollBars();
}

void HexEditorControl::keyPressEvent(QKeyEvent* event) {
  if (behaviour_->keys().handleKey(hexKeyEvent(*event))) {
    event->accept();
  } else {
    // An ignored key travels on to the parent widget.
    event->ignore();
  }
}

void HexEditorControl::mousePressEvent(QMouseEvent* event) {
  // Layout and scroll position are fetched anew for each mouse event, as either can change between
  // press and release.
  behaviour_->mouse().press(hexMouseEvent(*event, layout(), horizontalScrollBar()->value()));
}

void HexEditorControl::mouseMoveEvent(QMouseEvent* event) {
  behaviour_->mouse().move(hexMouseEvent(*event, layout(), horizontalScrollBar()->value()));
}

void HexEditorControl::mouseReleaseEvent(QMouseEvent* event) {
  behaviour_->mouse().release(hexMouseEvent(*event, layout(), horizontalScrollBar()->value()));
}

void HexEditorControl::mouseDoubleClickEvent(QMouseEvent* event) {
  behaviour_->mouse().doubleClick(hexMouseEvent(*event, layout(), horizontalScrollBar()->value()));
}

void HexEditorControl::wheelEvent(QWheelEvent* event) {
  // Accepted whatever the behaviour does with it, so a parent scroll area does not move as well.
  event->accept();
  behaviour_->wheel().wheel(hexWheelEvent(*event));
}

void HexEditorControl::contextMenuEvent(QContextMenuEvent* event) {
  // A QPointer turns null when the menu is destroyed elsewhere; the request then goes to the
  // parent.
  if (popupMenu_) {
    popupMenu_->popup(event->globalPos());
    event->accept();
  } else {
    event->ignore();
  }
}

void HexEditorControl::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // The behaviour can ask the face for hasFocus(), so what is drawn may change with the focus.
  viewport()->update();
}

void HexEditorControl::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

}  // namespace qh::hex
