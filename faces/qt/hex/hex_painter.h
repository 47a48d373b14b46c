#pragma once
// Draws the rows on screen, and only those: the ruler, the offset gutter, both
// panes with their colours, the caret and the focus frame. Bytes are fetched
// one screenful at a time, so drawing costs the same for any file size.

#include <QPainter>

#include <cstdint>

#include "model/hex/byte_model.h"
#include "ui/hex/hex_caret.h"
#include "faces/qt/hex/hex_layout.h"

namespace qh::hex {

struct HexPaintInput {
  const ByteModel* model = nullptr;
  const HexLayout* layout = nullptr;
  const HexCaret* caret = nullptr;
  bool insertMode = false;
  bool focused = false;
  std::uint64_t topRow = 0;
  std::uint64_t rowCount = 1;
  qreal scrollX = 0;
  QSize viewport;
};

void paintHexView(QPainter& painter, const HexPaintInput& in);

}  // namespace qh::hex
