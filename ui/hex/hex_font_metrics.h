#pragma once
// What the hex view's geometry needs of a face's font, in pixels: each face
// measures its own fixed-pitch font and hands these over.

namespace qh::hex {

struct HexFontMetrics {
  double charWidth = 9;   // the advance of "0"
  double rowHeight = 18;  // one row of text, ruler included
  double ascent = 14;     // from a row's top to its baseline
};

}  // namespace qh::hex
