#pragma once
// Where the caret stands and what is selected.

#include <algorithm>
#include <cstdint>

#include "platform/hex/hex_pane.h"

namespace qh::hex {

struct HexCaret {
  // May equal the content size: in insert mode, and after typing past the last
  // byte in either mode (typing there appends).
  std::uint64_t offset = 0;
  Pane pane = Pane::Hex;
  int nibble = 0;  // 0: high digit, 1: low digit (hex pane only)

  // The selection runs from `anchor` to `offset`, both bytes included.
  bool selecting = false;
  std::uint64_t anchor = 0;

  std::uint64_t selectionFirst() const { return std::min(anchor, offset); }
  std::uint64_t selectionLast() const { return std::max(anchor, offset); }
  bool isSelected(std::uint64_t at) const {
    return selecting && at >= selectionFirst() && at <= selectionLast();
  }
};

}  // namespace qh::hex
