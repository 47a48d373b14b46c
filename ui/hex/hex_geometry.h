#pragma once
// Where things stand in the hex view, for both faces: the ruler row, the offset
// gutter, the hex pane with a one-character gap after every two bytes and the
// character pane (hex_columns.h), rows below the ruler, and which cell a point
// falls on. Positions are in pixels of the content (before horizontal
// scrolling) unless said otherwise; no toolkit. A face that draws at whole
// pixels asks for whole-pixel places, one that draws at fractions keeps them.

#include <cstdint>
#include <string>

#include "ui/hex/hex_columns.h"
#include "ui/hex/hex_font_metrics.h"
#include "ui/hex/hex_input.h"
#include "ui/hex/hex_pane.h"

namespace qh::hex {

// Hex digits needed for the offset of the last row: the gutter pads every
// row's offset to this many digits (at least one).
int offsetDigits(std::uint64_t lastRowOffset);
// "0x" and the offset in upper-case hex, zero-padded to `digits`.
std::string offsetText(std::uint64_t offset, int digits);

enum class HexPixels {
  Fractional,  // places as the columns give them; a width past the view counts its part pixel
  Whole,       // places rounded to the nearest pixel; the full width never rounded up
};

struct HexRect {
  double left = 0, top = 0, width = 0, height = 0;
  double right() const { return left + width; }
  double bottom() const { return top + height; }
};

class HexGeometry {
 public:
  // `viewWidth`: the width the rows are shown in (0: unknown, the full room).
  HexGeometry(const HexFontMetrics& metrics, int bytesPerRow, int offsetDigits, double viewWidth, HexPixels pixels);

  int bytesPerRow() const { return bytesPerRow_; }
  int offsetDigitCount() const { return digits_; }
  double viewWidth() const { return viewWidth_; }
  double charWidth() const { return metrics_.charWidth; }
  double rowHeight() const { return metrics_.rowHeight; }
  double ascent() const { return metrics_.ascent; }
  double rulerHeight() const { return metrics_.rowHeight; }

  double gutterWidth() const { return at(columns_.gutterWidth()); }
  double offsetTextLeft() const { return at(columns_.offsetTextLeft()); }
  double hexPaneLeft() const { return at(columns_.hexPaneLeft()); }
  double hexCellLeft(int column) const { return at(columns_.hexCellLeft(column)); }
  double hexPaneRight() const { return at(columns_.hexPaneRight()); }
  double charPaneLeft() const { return at(columns_.charPaneLeft()); }
  double charCellLeft(int column) const { return at(columns_.charCellLeft(column)); }
  double cellLeft(int column, Pane pane) const { return pane == Pane::Hex ? hexCellLeft(column) : charCellLeft(column); }
  double totalWidth() const;
  // How far the rows reach past a view `width` pixels wide (0 when they fit).
  int overflow(int width) const;

  // The top of the row shown `rowOnScreen` rows below the top row.
  double rowTop(std::int64_t rowOnScreen) const { return rulerHeight() + static_cast<double>(rowOnScreen) * rowHeight(); }
  // A byte's cell in one pane for a row drawn at `rowTop`.
  HexRect cellRect(int column, Pane pane, double rowTop) const;
  // Whole rows a view `height` pixels high shows under the ruler (at least 1),
  // and the rows it shows a part of.
  int visibleRowCount(double height) const;
  int rowsOnScreen(double height) const;

  // The cell under the view's point (x, y) with the content scrolled `scrollX`
  // pixels to the left. `exact` asks for a real cell (not the ruler, the
  // gutter, a gap or a margin: otherwise onCell is false); else the nearest
  // cell of the nearer pane.
  HexCellPosition cellAt(double x, double y, double scrollX, bool exact) const;

 private:
  double at(double place) const;

  HexFontMetrics metrics_;
  int bytesPerRow_;
  int digits_;
  double viewWidth_;
  HexPixels pixels_;
  HexColumns columns_;
};

}  // namespace qh::hex
