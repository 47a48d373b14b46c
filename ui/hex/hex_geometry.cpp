/*
 * Places the hex view's cells and maps points back to them. Horizontal places come from HexColumns
 * and pass through at(), which rounds them when whole pixels are asked for; rows are stacked below
 * a ruler one row high. cellAt reverses this, using the same pane edges, so a change to the column
 * layout must be made in both directions.
 */
#include "ui/hex/hex_geometry.h"

#include <algorithm>
#include <cmath>

namespace qh::hex {

int offsetDigits(std::uint64_t lastRowOffset) {
  // One digit for each four bits, with at least one for offset 0: 0x1F0 needs 3.
  int digits = 1;
  while (lastRowOffset >>= 4) ++digits;
  return digits;
}

std::string offsetText(std::uint64_t offset, int digits) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  do {
    hex.insert(hex.begin(), kDigits[offset & 0x0F]);
    offset >>= 4;
  } while (offset);
  // Pads but never cuts: 0x1F0 at 8 digits gives 0x000001F0, and an offset longer than the padding
  // keeps its digits.
  if (static_cast<int>(hex.size()) < digits) hex.insert(0, static_cast<std::size_t>(digits) - hex.size(), '0');
  return "0x" + hex;
}

HexGeometry::HexGeometry(const HexFontMetrics& metrics, int bytesPerRow, int offsetDigits, double viewWidth,
                         HexPixels pixels)
    : metrics_(metrics),
      bytesPerRow_(bytesPerRow),
      digits_(offsetDigits),
      viewWidth_(viewWidth),
      pixels_(pixels),
      columns_(metrics.charWidth, offsetDigits, bytesPerRow, viewWidth) {}

double HexGeometry::at(double place) const {
  return pixels_ == HexPixels::Whole ? static_cast<double>(static_cast<int>(place + 0.5)) : place;
}

// Never rounded up at whole pixels: a pixel past the view would bring a scroll bar.
double HexGeometry::totalWidth() const {
  const double width = columns_.totalWidth();
  return pixels_ == HexPixels::Whole ? std::floor(width) : width;
}

int HexGeometry::overflow(int width) const {
  // A part pixel counts as a whole one: fractional rows 700.2 wide overflow a 700 pixel view by 1,
  // while at whole pixels the width is already 700 and the overflow 0.
  return std::max(0, static_cast<int>(std::ceil(totalWidth())) - width);
}

HexRect HexGeometry::cellRect(int column, Pane pane, double rowTop) const {
  const double width = pane == Pane::Hex ? 2 * charWidth() : charWidth();
  return HexRect{cellLeft(column, pane), rowTop, width, rowHeight()};
}

int HexGeometry::visibleRowCount(double height) const {
  // With rows of 18 in a height of 100, 82 pixels remain below the ruler: 4 whole rows here, 5 in
  // rowsOnScreen.
  return std::max(1, static_cast<int>(std::floor((height - rulerHeight()) / rowHeight())));
}

int HexGeometry::rowsOnScreen(double height) const {
  return static_cast<int>(std::ceil((height - rulerHeight()) / rowHeight()));
}

HexCellPosition HexGeometry::cellAt(double viewX, double viewY, double scrollX, bool exact) const {
  const double x = viewX + scrollX;
  const double y = viewY - rulerHeight();
  const double cw = charWidth();
  HexCellPosition cell;
  bool onCell;
  // The gap between the panes is split in half, each half going to the pane it touches.
  const double middle = (hexPaneRight() + charPaneLeft()) / 2;
  if (x < middle) {
    cell.pane = Pane::Hex;
    const int charColumn = static_cast<int>(std::floor((x - hexPaneLeft()) / cw));
    // A group is five characters: two digits, two digits, a gap. Character 8 is group 1, place 3,
    // so byte 3, low digit; character 9 is the gap after it and also goes to byte 3.
    const int group = charColumn >= 0 ? charColumn / 5 : -1;
    const int inGroup = charColumn - group * 5;
    int column = group * 2 + (inGroup >= 2 ? 1 : 0);
    int nibble = inGroup % 2;
    onCell = charColumn >= 0 && inGroup != 4 && column < bytesPerRow_;
    if (inGroup == 4) nibble = 1;  // in the gap: the byte before it
    column = std::clamp(column, 0, bytesPerRow_ - 1);
    // Left of the pane the column is clamped to byte 0, so the digit is set to its first one
    // instead of what the negative position worked out to.
    if (charColumn < 0) nibble = 0;
    if (x >= hexPaneRight()) nibble = 1;
    cell.column = column;
    cell.nibble = nibble;
  } else {
    cell.pane = Pane::Char;
    const int column = static_cast<int>(std::floor((x - charPaneLeft()) / cw));
    onCell = x >= charPaneLeft() && column < bytesPerRow_;
    cell.column = std::clamp(column, 0, bytesPerRow_ - 1);
  }
  // The ruler holds no cell.
  onCell = onCell && y >= 0;
  if (exact && !onCell) return HexCellPosition{};
  cell.onCell = true;
  // Without exact, a point on the ruler gives row -1, because floor rounds away from zero there;
  // the row is not clamped here at either end.
  cell.rowOnScreen = static_cast<std::int64_t>(std::floor(y / rowHeight()));
  return cell;
}

}  // namespace qh::hex
