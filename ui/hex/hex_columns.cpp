/*
 * Shares out a row's spare width among its margins and gaps: the constructor works out one share
 * from 0 to 1 and blends each gap between a tight and a full setting, in characters, which the
 * header's position methods multiply by the character width.
 */
#include "ui/hex/hex_columns.h"

#include <algorithm>

namespace qh::hex {

namespace {

struct Room {
  double gutterPad, gutterGap, paneGap, trailing;
  double total() const { return 2 * gutterPad + gutterGap + paneGap + trailing; }
};

constexpr Room kFull{0.5, 1, 2, 1};
constexpr Room kTight{0.2, 0.4, 0.8, 0.2};

double between(double tight, double full, double share) { return tight + (full - tight) * share; }

}  // namespace

HexColumns::HexColumns(double charWidth, int offsetDigits, int bytesPerRow, double viewWidth)
    : cw_(charWidth), digits_(offsetDigits), bytesPerRow_(std::max(1, bytesPerRow)) {
  // Characters that are text: "0x" and the digits, the hex digits with their gaps, the characters.
  const double text = digits_ + 2 + (hexCharColumn(bytesPerRow_ - 1) + 2) + bytesPerRow_;
  double share = 1;
  if (viewWidth > 0 && cw_ > 0) {
    const double room = viewWidth / cw_ - text;
    // With 16 bytes and 8 digits the text takes 65 characters; a view 68.4 wide leaves 3.4, so the
    // share is (3.4 - 1.8) / 3.2 = 0.5 and the pane gap 1.4.
    share = std::clamp((room - kTight.total()) / (kFull.total() - kTight.total()), 0.0, 1.0);
  }
  gutterPad_ = between(kTight.gutterPad, kFull.gutterPad, share);
  gutterGap_ = between(kTight.gutterGap, kFull.gutterGap, share);
  paneGap_ = between(kTight.paneGap, kFull.paneGap, share);
  trailing_ = between(kTight.trailing, kFull.trailing, share);
}

}  // namespace qh::hex
