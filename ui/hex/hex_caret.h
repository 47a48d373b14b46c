#pragma once
// Where the caret stands and what is selected.

#include <algorithm>
#include <cstdint>

#include "ui/hex/hex_pane.h"

namespace qh::hex {

struct HexCaret {
  // May equal the content size: in insert mode, and after typing past the last
  // byte in either mode (typing there appends).
  std::uint64_t offset = 0;
  Pane pane = Pane::Hex;
  int nibble = 0;  // 0: high digit, 1: low digit (hex pane only)

  // The selection is the bytes between two boundaries (boundary b lies just
  // before byte b): `anchor` where it began, `active` the end that moves. Keys
  // move the active boundary byte by byte, so n presses select n bytes; the
  // pointer selects from the anchor's byte to the byte under it, both included.
  // While `selecting`, the two differ.
  bool selecting = false;
  std::uint64_t anchor = 0;
  std::uint64_t active = 0;

  std::uint64_t selectionFirst() const { return std::min(anchor, active); }
  std::uint64_t selectionLast() const { return std::max(anchor, active) - 1; }
  bool isSelected(std::uint64_t at) const {
    return selecting && at >= selectionFirst() && at <= selectionLast();
  }
  // The byte the selection grew from: the first one when it runs forwards, the
  // last when backwards.
  std::uint64_t anchorByte() const { return active > anchor ? anchor : anchor - 1; }
};

}  // namespace qh::hex
