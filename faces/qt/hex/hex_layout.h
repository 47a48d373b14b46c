#pragma once
// Where things stand in the view: the offset gutter, the ruler row, the hex pane
// with a one-character gap after every two bytes, and the character pane. All
// positions are in content coordinates (before horizontal scrolling).

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>

#include "ui/hex/hex_columns.h"
#include "ui/hex/hex_pane.h"

namespace qh::hex {

// Hex digits needed for the offset of the last row: the gutter pads every
// row's offset to this many digits (at least one).
int offsetDigits(std::uint64_t lastRowOffset);
// "0x" and the offset in upper-case hex, zero-padded to `digits`.
QString offsetText(std::uint64_t offset, int digits);

class HexLayout {
 public:
  void setFont(const QFont& font);
  void setBytesPerRow(int bytesPerRow) { bytesPerRow_ = bytesPerRow; }
  void setOffsetDigits(int digits) { digits_ = digits; }
  // The width the rows are shown in: the room between the columns shrinks to
  // keep the last character column inside it (hex_columns.h).
  void setViewWidth(qreal width) { viewWidth_ = width; }
  qreal viewWidth() const { return viewWidth_; }

  int bytesPerRow() const { return bytesPerRow_; }
  int offsetDigitCount() const { return digits_; }
  qreal charWidth() const { return charWidth_; }
  qreal rowHeight() const { return rowHeight_; }
  qreal ascent() const { return ascent_; }
  qreal rulerHeight() const { return rowHeight_; }

  qreal gutterWidth() const;
  qreal offsetTextLeft() const;
  qreal hexPaneLeft() const;
  // The character column (from the hex pane's left) of byte `column`'s first digit.
  static int hexCharColumn(int column) { return HexColumns::hexCharColumn(column); }
  qreal hexCellLeft(int column) const;
  qreal hexPaneRight() const;
  qreal charPaneLeft() const;
  qreal charCellLeft(int column) const;
  qreal totalWidth() const;

  // A byte's cell in one pane for a row drawn at `rowTop`.
  QRectF cellRect(int column, Pane pane, qreal rowTop) const;

  // Which column and pane a content x falls on. `exact` asks for a real cell (no
  // gap, no margin); otherwise the nearest cell of the nearer pane is given.
  struct Hit {
    bool onCell = false;
    Pane pane = Pane::Hex;
    int column = 0;
    int nibble = 0;
  };
  Hit hitColumn(qreal x, bool exact) const;

 private:
  int bytesPerRow_ = 16;
  int digits_ = 1;
  qreal charWidth_ = 9;
  qreal rowHeight_ = 18;
  qreal ascent_ = 14;
  qreal viewWidth_ = 0;

  HexColumns columns() const { return HexColumns(charWidth_, digits_, bytesPerRow_, viewWidth_); }
};

}  // namespace qh::hex
