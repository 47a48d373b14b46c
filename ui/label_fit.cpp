#include "ui/label_fit.h"

#include <algorithm>

namespace qh::ui {

LabelPlace fittedLabel(LabelSizing sizing, const LabelPlace& designed, int textWidth, int textHeight, int leftLimit,
                       int rightLimit) {
  LabelPlace place{designed.x, designed.y, textWidth, textHeight};
  switch (sizing) {
    case LabelSizing::toText: break;
    case LabelSizing::path: place.width = std::max(0, std::min(textWidth, rightLimit - designed.x)); break;
    case LabelSizing::notice:
      // Ends inside the column if it can, never starting left of it (a text
      // wider than the column is the face's to make smaller).
      place.x = std::max(leftLimit, std::min(designed.x, rightLimit - textWidth));
      break;
  }
  return place;
}

int panelWidth(int designed, int textWidth, int padding) { return std::max(designed, textWidth + padding); }

}  // namespace qh::ui
