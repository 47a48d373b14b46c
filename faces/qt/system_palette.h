#pragma once

#include <QPalette>

namespace qh::ui {

// The application's palette with every role marked as set, so that a widget
// given it keeps the system colours instead of inheriting its window's.
QPalette systemPalette();

}  // namespace qh::ui
