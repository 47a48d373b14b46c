#pragma once
// How a label fits its text, stated once for every face: labels size
// themselves to their text as the old window library's labels did; the path
// label grows up to the column's edge and shortens its text past it; the
// notice label stays inside the column, moving left when its text is long.
// Status bar panels widen for a text longer than their designed width. All
// sizes are in the face's pixels; no toolkit.

namespace qh::ui {

struct LabelPlace {
  int x = 0, y = 0, width = 0, height = 0;
  int right() const { return x + width; }
  int bottom() const { return y + height; }
};

enum class LabelSizing {
  toText,  // as wide and high as its text, left and top kept
  path,    // as its text, up to the right limit; the face shortens the text shown past it
  notice,  // as its text, moved left as far as the left limit to end inside the right one
};

// Where a label of `sizing`, designed at `designed`, stands for a text of
// textWidth × textHeight inside the column [leftLimit, rightLimit).
LabelPlace fittedLabel(LabelSizing sizing, const LabelPlace& designed, int textWidth, int textHeight, int leftLimit,
                       int rightLimit);

// The smallest font a notice takes to stay inside its column.
inline constexpr int kSmallestNoticePixels = 9;

// A status panel's width: its designed width, or what its text and padding need.
int panelWidth(int designed, int textWidth, int padding);

}  // namespace qh::ui
