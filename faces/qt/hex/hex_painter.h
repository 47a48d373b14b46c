#pragma once
// Draws what the hex view's behaviour says the screen shows (hex_screen.h)
// where its geometry puts it: the ruler, the offset gutter, both panes with
// their colours, the caret and the focus frame.

#include <QPainter>
#include <QSize>

#include "ui/hex/hex_geometry.h"
#include "ui/hex/hex_screen.h"

namespace qh::hex {

// `scrollX`: how far the rows are scrolled to the left; `viewport`: the room drawn in.
void paintHexView(QPainter& painter, const HexScreen& screen, const HexGeometry& geometry, qreal scrollX,
                  QSize viewport);

}  // namespace qh::hex
