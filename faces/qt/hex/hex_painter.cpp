#include "faces/qt/hex/hex_painter.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <vector>

#include "faces/qt/hex/hex_colors.h"

namespace qh::hex {

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

struct CellStyle {
  QColor text;
  QColor background;
};

bool sameColor(const QColor& a, const QColor& b) { return a.rgb() == b.rgb(); }

// Collects characters of one colour and draws them in one call.
class TextRun {
 public:
  TextRun(QPainter& p, qreal baseline) : p_(p), baseline_(baseline) {}
  ~TextRun() { flush(); }

  void add(qreal x, QChar ch, const QColor& color, qreal charWidth) {
    const bool continues = !text_.isEmpty() && sameColor(color, color_) &&
                           std::abs(x - (x0_ + text_.size() * charWidth)) < 0.01;
    if (!continues) {
      flush();
      x0_ = x;
      color_ = color;
    }
    text_.append(ch);
  }
  void flush() {
    if (text_.isEmpty()) return;
    p_.setPen(color_);
    p_.drawText(QPointF(x0_, baseline_), text_);
    text_.clear();
  }

 private:
  QPainter& p_;
  qreal baseline_;
  qreal x0_ = 0;
  QColor color_;
  QString text_;
};

}  // namespace

void paintHexView(QPainter& p, const HexPaintInput& in) {
  const HexLayout& L = *in.layout;
  const HexCaret& caret = *in.caret;
  const ByteModel& model = *in.model;
  const int bpr = L.bytesPerRow();
  const qreal cw = L.charWidth();
  const qreal rh = L.rowHeight();
  const qreal width = in.viewport.width();
  const qreal height = in.viewport.height();
  const std::uint64_t size = model.size();
  const int caretColumn = static_cast<int>(caret.offset % bpr);
  const std::uint64_t caretRow = caret.offset / bpr;

  p.save();
  p.fillRect(QRectF(0, 0, width, height), colors::window());
  p.translate(-in.scrollX, 0);

  // Offset gutter down the left side.
  p.fillRect(QRectF(0, 0, L.gutterWidth(), height), colors::offsetBackground());

  const int rowsOnScreen = static_cast<int>(std::ceil((height - L.rulerHeight()) / rh));
  std::vector<unsigned char> bytes(static_cast<std::size_t>(bpr));
  std::unique_ptr<bool[]> changed(new bool[bpr]);

  for (int r = 0; r < rowsOnScreen; ++r) {
    const std::uint64_t row = in.topRow + static_cast<std::uint64_t>(r);
    if (row >= in.rowCount) break;
    const qreal top = L.rulerHeight() + r * rh;
    const qreal baseline = top + L.ascent();
    const std::uint64_t rowStart = row * static_cast<std::uint64_t>(bpr);

    // Gutter cell.
    const bool caretRowHere = row == caretRow;
    if (caretRowHere) p.fillRect(QRectF(0, top, L.gutterWidth(), rh), colors::currentOffsetBackground());
    p.setPen(caretRowHere ? colors::currentOffsetText() : colors::offsetText());
    p.drawText(QPointF(L.offsetTextLeft(), baseline), offsetText(rowStart, L.offsetDigitCount()));

    const std::uint64_t available = rowStart < size ? size - rowStart : 0;
    const int count = static_cast<int>(std::min<std::uint64_t>(available, static_cast<std::uint64_t>(bpr)));
    if (count > 0) {
      // Changed marks are not shown in insert mode.
      model.read(rowStart, bytes.data(), static_cast<std::size_t>(count), in.insertMode ? nullptr : changed.get());
    }
    if (in.insertMode) std::fill(changed.get(), changed.get() + bpr, false);

    TextRun hexRun(p, baseline);
    TextRun charRun(p, baseline);
    for (int c = 0; c < count; ++c) {
      const std::uint64_t at = rowStart + static_cast<std::uint64_t>(c);
      CellStyle hexStyle{(c / 2) % 2 == 0 ? colors::oddColumn() : colors::evenColumn(), colors::window()};
      CellStyle charStyle{colors::windowText(), colors::window()};
      if (changed[c]) {
        hexStyle = charStyle = CellStyle{colors::changedText(), colors::changedBackground()};
      }
      if (caret.isSelected(at)) {
        hexStyle = CellStyle{colors::inverted(hexStyle.text), colors::inverted(hexStyle.background)};
        charStyle = CellStyle{colors::inverted(charStyle.text), colors::inverted(charStyle.background)};
      }
      const QRectF hexCell = L.cellRect(c, Pane::Hex, top);
      const QRectF charCell = L.cellRect(c, Pane::Char, top);
      if (!sameColor(hexStyle.background, colors::window())) {
        // A selection runs on through the gap to the next selected byte.
        QRectF fill = hexCell;
        if (c + 1 < count && c % 2 == 1 && caret.isSelected(at) && caret.isSelected(at + 1))
          fill.setRight(L.hexCellLeft(c + 1));
        p.fillRect(fill, hexStyle.background);
      }
      if (!sameColor(charStyle.background, colors::window())) p.fillRect(charCell, charStyle.background);

      const unsigned char b = bytes[static_cast<std::size_t>(c)];
      hexRun.add(hexCell.left(), QLatin1Char(kHexDigits[b >> 4]), hexStyle.text, cw);
      hexRun.add(hexCell.left() + cw, QLatin1Char(kHexDigits[b & 0x0F]), hexStyle.text, cw);
      // 0x20..0x7F stand for themselves, everything else for ".". 0x7F has no
      // glyph of its own, so its cell stays blank rather than shifting the run.
      if (b >= 0x20 && b < 0x7F) {
        charRun.add(charCell.left(), QLatin1Char(static_cast<char>(b)), charStyle.text, cw);
      } else if (b != 0x7F) {
        charRun.add(charCell.left(), QLatin1Char('.'), charStyle.text, cw);
      }
    }
  }

  // Caret: the digit or character under it inverted (overwrite), or a bar before
  // it (insert); the same byte in the other pane gets a dotted frame while the
  // view has the focus.
  if (caretRow >= in.topRow && caretRow < in.topRow + static_cast<std::uint64_t>(rowsOnScreen) &&
      caretRow < in.rowCount) {
    const qreal top = L.rulerHeight() + static_cast<qreal>(caretRow - in.topRow) * rh;
    QRectF active = L.cellRect(caretColumn, caret.pane, top);
    if (caret.pane == Pane::Hex) {
      active.setLeft(active.left() + caret.nibble * cw);
      active.setWidth(cw);
    }
    if (in.insertMode) {
      p.fillRect(QRectF(active.left(), top, 2, rh), colors::windowText());
    } else if (caret.selecting && caret.offset < size) {
      // Inverting the caret's cell would paint a selected byte as unselected
      // again, or an unselected one beside the selection as selected, so while
      // anything is selected the caret is a line under its digit or character:
      // both panes show exactly the selected bytes.
      p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      p.fillRect(QRectF(active.left(), active.bottom() - 2, active.width(), 2), QColor(255, 255, 255));
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else {
      p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      p.fillRect(active, QColor(255, 255, 255));
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (in.focused) {
      const Pane other = caret.pane == Pane::Hex ? Pane::Char : Pane::Hex;
      QRectF frame = L.cellRect(caretColumn, other, top).adjusted(0, 0, -1, -1);
      QPen pen(colors::windowText());
      pen.setStyle(Qt::DotLine);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawRect(frame);
    }
  }

  // Ruler row on top: each column's index in the row.
  const qreal rulerBaseline = L.ascent();
  p.fillRect(QRectF(0, 0, std::max(L.totalWidth(), width + in.scrollX), L.rulerHeight()), colors::offsetBackground());
  for (int c = 0; c < bpr; ++c) {
    const bool current = c == caretColumn;
    const QRectF hexCell = L.cellRect(c, Pane::Hex, 0);
    const QRectF charCell = L.cellRect(c, Pane::Char, 0);
    if (current) {
      p.fillRect(hexCell, colors::currentOffsetBackground());
      p.fillRect(charCell, colors::currentOffsetBackground());
    }
    p.setPen(current ? colors::currentOffsetText() : colors::offsetText());
    const char twoDigits[3] = {kHexDigits[(c >> 4) & 0x0F], kHexDigits[c & 0x0F], 0};
    p.drawText(QPointF(hexCell.left(), rulerBaseline), QString::fromLatin1(twoDigits));
    p.drawText(QPointF(charCell.left(), rulerBaseline), QString(QLatin1Char(kHexDigits[c & 0x0F])));
  }
  p.restore();
}

}  // namespace qh::hex
