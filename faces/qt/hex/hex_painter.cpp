/*
 * Paints a whole frame in layers: window and gutter, then the rows, the caret and last the ruler,
 * which so covers whatever reaches into the top strip. Within a row, a cell's background is filled
 * before its characters are handed to a TextRun, which keeps text above its fill. After the window
 * fill everything is drawn in content coordinates, shifted left by scrollX.
 */
#include "faces/qt/hex/hex_painter.h"

#include <QString>

#include <algorithm>
#include <cmath>

#include "faces/qt/hex/hex_colors.h"

namespace qh::hex {

namespace {

QRectF qtRect(const HexRect& r) { return QRectF(r.left, r.top, r.width, r.height); }

// Collects characters of one colour and draws them in one call.
class TextRun {
 public:
  TextRun(QPainter& p, qreal baseline) : p_(p), baseline_(baseline) {}
  // Draws what is still pending; the two runs of a row end with the loop body, so their last
  // characters appear before the next row starts.
  ~TextRun() { flush(); }

  // A character joins the run only if it has the same colour and stands where the run's next
  // character would fall. With a width of 9 and two characters from x 100, one at 118 joins, while
  // one past a gap or a blank cell starts a new run. The 0.01 absorbs floating-point rounding.
  void add(qreal x, QChar ch, HexRgb color, qreal charWidth) {
    const bool continues =
        !text_.isEmpty() && color == color_ && std::abs(x - (x0_ + text_.size() * charWidth)) < 0.01;
    if (!continues) {
      flush();
      x0_ = x;
      color_ = color;
    }
    text_.append(ch);
  }
  void flush() {
    if (text_.isEmpty()) return;
    p_.setPen(colors::qt(color_));
    p_.drawText(QPointF(x0_, baseline_), text_);
    text_.clear();
  }

 private:
  QPainter& p_;
  qreal baseline_;
  qreal x0_ = 0;
  HexRgb color_;
  QString text_;
};

}  // namespace

void paintHexView(QPainter& p, const HexScreen& screen, const HexGeometry& L, qreal scrollX, QSize viewport) {
  const qreal cw = L.charWidth();
  const qreal rh = L.rowHeight();
  const qreal width = viewport.width();
  const qreal height = viewport.height();
  const HexRgb window = hexColor(HexColorRole::Window);

  p.save();
  // Filled before the shift, so it covers the viewport at any scroll position.
  p.fillRect(QRectF(0, 0, width, height), colors::window());
  p.translate(-scrollX, 0);

  // Offset gutter down the left side.
  p.fillRect(QRectF(0, 0, L.gutterWidth(), height), colors::offsetBackground());

  for (const HexShownRow& row : screen.rows) {
    const qreal top = L.rowTop(row.rowOnScreen);
    const qreal baseline = top + L.ascent();

    // Gutter cell.
    if (row.caretRow) p.fillRect(QRectF(0, top, L.gutterWidth(), rh), colors::currentOffsetBackground());
    p.setPen(row.caretRow ? colors::currentOffsetText() : colors::offsetText());
    p.drawText(QPointF(L.offsetTextLeft(), baseline), QString::fromLatin1(row.offsetText));

    TextRun hexRun(p, baseline);
    TextRun charRun(p, baseline);
    const int count = static_cast<int>(row.bytes.size());
    for (int c = 0; c < count; ++c) {
      const HexShownByte& b = row.bytes[static_cast<std::size_t>(c)];
      const QRectF hexCell = qtRect(L.cellRect(c, Pane::Hex, top));
      const QRectF charCell = qtRect(L.cellRect(c, Pane::Char, top));
      if (b.look.hex.background != window) {
        QRectF fill = hexCell;
        // Carries the colour across the gap up to the next byte's cell, so a coloured stretch
        // shows no holes between byte pairs.
        if (b.fillRunsOn) fill.setRight(L.hexCellLeft(c + 1));
        p.fillRect(fill, colors::qt(b.look.hex.background));
      }
      if (b.look.chars.background != window) p.fillRect(charCell, colors::qt(b.look.chars.background));

      hexRun.add(hexCell.left(), QLatin1Char(b.high), b.look.hex.text, cw);
      hexRun.add(hexCell.left() + cw, QLatin1Char(b.low), b.look.hex.text, cw);
      // A blank cell is left out rather than shifting the run.
      if (b.shown) charRun.add(charCell.left(), QLatin1Char(b.shown), b.look.chars.text, cw);
    }
  }

  const HexCaretMark& caret = screen.caret;
  if (caret.shape != HexCaretShape::Hidden) {
    const qreal top = L.rowTop(caret.rowOnScreen);
    QRectF active = qtRect(L.cellRect(caret.column, caret.pane, top));
    if (caret.pane == Pane::Hex) {
      // In the hex pane the caret marks one digit, not the byte: nibble 1 moves it one character
      // right. QRectF's setLeft keeps the right edge, so the width has to be set afterwards.
      active.setLeft(active.left() + caret.nibble * cw);
      active.setWidth(cw);
    }
    if (caret.shape == HexCaretShape::Bar) {
      p.fillRect(QRectF(active.left(), top, 2, rh), colors::windowText());
    } else if (caret.shape == HexCaretShape::Underline) {
      // XOR with white inverts the pixels beneath, so the mark shows on both light and dark
      // backgrounds. The normal mode must be back before the frame and the ruler are drawn.
      p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      p.fillRect(QRectF(active.left(), active.bottom() - 2, active.width(), 2), QColor(255, 255, 255));
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else {
      p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      p.fillRect(active, QColor(255, 255, 255));
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (caret.frameOtherPane) {
      const Pane other = caret.pane == Pane::Hex ? Pane::Char : Pane::Hex;
      // A one-pixel outline is drawn a pixel beyond the rectangle's right and bottom edges; the
      // shrink keeps it inside the cell.
      QRectF frame = qtRect(L.cellRect(caret.column, other, top)).adjusted(0, 0, -1, -1);
      QPen pen(colors::windowText());
      pen.setStyle(Qt::DotLine);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawRect(frame);
    }
  }

  // Ruler row on top: each column's index in the row.
  const qreal rulerBaseline = L.ascent();
  // The shift puts the viewport's right edge at width + scrollX: 800 pixels scrolled by 120 need a
  // strip reaching to 920.
  p.fillRect(QRectF(0, 0, std::max(L.totalWidth(), width + scrollX), L.rulerHeight()), colors::offsetBackground());
  for (int c = 0; c < L.bytesPerRow(); ++c) {
    // A caretColumn outside the row matches nothing, and then no column is highlighted.
    const bool current = c == screen.caretColumn;
    const QRectF hexCell = qtRect(L.cellRect(c, Pane::Hex, 0));
    const QRectF charCell = qtRect(L.cellRect(c, Pane::Char, 0));
    if (current) {
      p.fillRect(hexCell, colors::currentOffsetBackground());
      p.fillRect(charCell, colors::currentOffsetBackground());
    }
    p.setPen(current ? colors::currentOffsetText() : colors::offsetText());
    p.drawText(QPointF(hexCell.left(), rulerBaseline), QString::fromStdString(rulerHexText(c)));
    p.drawText(QPointF(charCell.left(), rulerBaseline), QString(QLatin1Char(rulerCharText(c))));
  }
  p.restore();
}

}  // namespace qh::hex
