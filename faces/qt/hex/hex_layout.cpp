/*
 * Turns the font, row length, digit count and view width into pixel positions, and an x position
 * back into a byte column. Each position getter asks a HexColumns built afresh from the current
 * fields, so a changed setting takes effect on the next call and nothing cached can go stale.
 * Drawing and hit testing therefore share the same column positions.
 */
#include "faces/qt/hex/hex_layout.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace qh::hex {

int offsetDigits(std::uint64_t lastRowOffset) {
  int digits = 1;
  while (lastRowOffset >>= 4) ++digits;
  return digits;
}

QString offsetText(std::uint64_t offset, int digits) {
  QString hex = QString::number(static_cast<qulonglong>(offset), 16).toUpper();
  return QStringLiteral("0x") + hex.rightJustified(digits, QLatin1Char('0'));
}

void HexLayout::setFont(const QFont& font) {
  QFontMetricsF fm(font);
  charWidth_ = fm.horizontalAdvance(QLatin1Char('0'));
  rowHeight_ = std::ceil(fm.height());
  ascent_ = std::ceil(fm.ascent());
}

qreal HexLayout::gutterWidth() const { return columns().gutterWidth(); }
qreal HexLayout::offsetTextLeft() const { return columns().offsetTextLeft(); }
qreal HexLayout::hexPaneLeft() const { return columns().hexPaneLeft(); }
qreal HexLayout::hexCellLeft(int column) const { return columns().hexCellLeft(column); }
qreal HexLayout::hexPaneRight() const { return columns().hexPaneRight(); }
qreal HexLayout::charPaneLeft() const { return columns().charPaneLeft(); }
qreal HexLayout::charCellLeft(int column) const { return columns().charCellLeft(column); }
qreal HexLayout::totalWidth() const { return columns().totalWidth(); }

QRectF HexLayout::cellRect(int column, Pane pane, qreal rowTop) const {
  if (pane == Pane::Hex) return QRectF(hexCellLeft(column), rowTop, 2 * charWidth_, rowHeight_);
  return QRectF(charCellLeft(column), rowTop, charWidth_, rowHeight_);
}

HexLayout::Hit HexLayout::hitColumn(qreal x, bool exact) const {
  Hit hit;
  const qreal middle = (hexPaneRight() + charPaneLeft()) / 2;
  if (x < middle) {
    hit.pane = Pane::Hex;
    const qreal chars = (x - hexPaneLeft()) / charWidth_;
    const int charColumn = static_cast<int>(std::floor(chars));
    // Two bytes and their gap take five characters. Character 7 is group 1, place 2, so byte 3,
    // nibble 0; character 9 is the gap after it.
    const int group = charColumn >= 0 ? charColumn / 5 : -1;
    const int inGroup = charColumn - group * 5;
    int column = group * 2 + (inGroup >= 2 ? 1 : 0);
    int nibble = inGroup % 2;
    hit.onCell = charColumn >= 0 && inGroup != 4 && column < bytesPerRow_;
    if (inGroup == 4) nibble = 1;  // in the gap: the byte before it
    // Needs at least one byte per row, or the clamp's bounds cross.
    column = std::clamp(column, 0, bytesPerRow_ - 1);
    if (charColumn < 0) nibble = 0;
    if (x >= hexPaneRight()) nibble = 1;
    hit.column = column;
    hit.nibble = nibble;
  } else {
    hit.pane = Pane::Char;
    const int column = static_cast<int>(std::floor((x - charPaneLeft()) / charWidth_));
    hit.onCell = x >= charPaneLeft() && column < bytesPerRow_;
    hit.column = std::clamp(column, 0, bytesPerRow_ - 1);
  }
  // A miss returns the default column 0, so callers must test onCell first.
  if (exact && !hit.onCell) return Hit{};
  return hit;
}

}  // namespace qh::hex
