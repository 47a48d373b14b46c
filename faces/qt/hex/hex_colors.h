/*
 * Gives each palette role as a QColor: a named function passes its role to of(), which asks
 * hexColor() and converts the answer with qt(). Nothing is cached here, so each call looks the
 * colour up again. inverted() works on a finished colour, turning a channel of 40 into 215, and
 * applying it twice restores the channels.
 */
#pragma once
// The hex view's colours by role (ui/hex/hex_palette.h) as Qt's colours.

#include <QColor>

#include "ui/hex/hex_palette.h"

namespace qh::hex::colors {

inline QColor qt(HexRgb c) { return QColor(c.red, c.green, c.blue); }
inline QColor of(HexColorRole role) { return qt(hexColor(role)); }

inline QColor window() { return of(HexColorRole::Window); }
inline QColor windowText() { return of(HexColorRole::WindowText); }
inline QColor oddColumn() { return of(HexColorRole::OddColumn); }
inline QColor evenColumn() { return of(HexColorRole::EvenColumn); }
inline QColor changedText() { return of(HexColorRole::ChangedText); }
inline QColor changedBackground() { return of(HexColorRole::ChangedBackground); }
inline QColor offsetText() { return of(HexColorRole::OffsetText); }
inline QColor offsetBackground() { return of(HexColorRole::OffsetBackground); }
inline QColor currentOffsetText() { return of(HexColorRole::CurrentOffsetText); }
inline QColor currentOffsetBackground() { return of(HexColorRole::CurrentOffsetBackground); }

// Selected bytes show both of their colours inverted.
inline QColor inverted(const QColor& c) { return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue()); }

}  // namespace qh::hex::colors
