#pragma once
// The view's colours, as the old system's palette names them.

#include <QColor>

namespace qh::hex::colors {

inline QColor window() { return QColor(255, 255, 255); }         // clWindow
inline QColor windowText() { return QColor(0, 0, 0); }           // clWindowText
inline QColor oddColumn() { return QColor(0, 0, 255); }          // clBlue: 1st, 3rd... pair
inline QColor evenColumn() { return QColor(0, 0, 128); }         // clNavy: 2nd, 4th... pair
inline QColor changedText() { return QColor(128, 0, 0); }        // clMaroon
inline QColor changedBackground() { return QColor(255, 255, 168); }
inline QColor offsetText() { return QColor(0, 0, 0); }           // clBlack
inline QColor offsetBackground() { return QColor(240, 240, 240); }  // clBtnFace
inline QColor currentOffsetText() { return QColor(255, 255, 255); }  // clBtnHighlight
inline QColor currentOffsetBackground() { return QColor(160, 160, 160); }  // clBtnShadow

// Selected bytes show both of their colours inverted.
inline QColor inverted(const QColor& c) { return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue()); }

}  // namespace qh::hex::colors
