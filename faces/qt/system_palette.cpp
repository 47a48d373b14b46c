/*
 * Copies the application palette, then writes its own brushes back into it.
 */
#include "faces/qt/system_palette.h"

#include <QApplication>

namespace qh::ui {

QPalette systemPalette() {
  const QPalette app = QApplication::palette();
  QPalette out = app;
  for (int g = 0; g < QPalette::NColorGroups; ++g) {
    const auto group = static_cast<QPalette::ColorGroup>(g);
    for (int r = 0; r < QPalette::NColorRoles; ++r) {
      const auto role = static_cast<QPalette::ColorRole>(r);
      // Setting a brush marks its role as set even when the colour is unchanged.
      out.setBrush(group, role, app.brush(group, role));
    }
  }
  return out;
}

}  // namespace qh::ui
