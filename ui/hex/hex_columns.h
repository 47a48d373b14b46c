#pragma once
// Where the hex view's columns stand across a row, for both faces: the offset
// gutter ("0x" and the digits between two margins), the hex pane with a gap
// after every two bytes, and the character pane, with room between them and
// after the last character. The room is a character's width or two where the
// view is wide enough, and shrinks (down to a fifth of one) before the last
// character column would need a horizontal scroll. Positions are in pixels of
// the content, before horizontal scrolling; no toolkit.

namespace qh::hex {

class HexColumns {
 public:
  // `viewWidth`: the width the rows are shown in (0: unknown, the full room).
  HexColumns(double charWidth, int offsetDigits, int bytesPerRow, double viewWidth);

  double charWidth() const { return cw_; }
  double offsetTextLeft() const { return gutterPad_ * cw_; }
  double gutterWidth() const { return (digits_ + 2 + 2 * gutterPad_) * cw_; }
  double hexPaneLeft() const { return gutterWidth() + gutterGap_ * cw_; }
  // The character column (from the hex pane's left) of byte `column`'s first digit.
  static int hexCharColumn(int column) { return (column / 2) * 5 + (column % 2) * 2; }
  double hexCellLeft(int column) const { return hexPaneLeft() + hexCharColumn(column) * cw_; }
  double hexPaneRight() const { return hexCellLeft(bytesPerRow_ - 1) + 2 * cw_; }
  double charPaneLeft() const { return hexPaneRight() + paneGap_ * cw_; }
  double charCellLeft(int column) const { return charPaneLeft() + column * cw_; }
  double totalWidth() const { return charCellLeft(bytesPerRow_) + trailing_ * cw_; }

 private:
  double cw_;
  int digits_;
  int bytesPerRow_;
  // The room, in characters: around the offset, after the gutter, between the
  // panes, after the last character.
  double gutterPad_, gutterGap_, paneGap_, trailing_;
};

}  // namespace qh::hex
