#pragma once
// Qt's key, mouse and wheel events turned into the hex view's own (hex_input.h):
// the only place that knows Qt's key codes and pixel positions.

#include "ui/hex/hex_input.h"

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace qh::hex {

class HexGeometry;

HexKeyEvent hexKeyEvent(const QKeyEvent& event);
// `scrollX`: how far the view is scrolled to the right, in pixels.
HexMouseEvent hexMouseEvent(const QMouseEvent& event, const HexGeometry& geometry, int scrollX);
HexWheelEvent hexWheelEvent(const QWheelEvent& event);

}  // namespace qh::hex
