/*
 * Turns the model's bytes and the caret's state into a description of the screen that needs no
 * further look at either. Each row is read from the model in one call and then worked out byte by
 * byte, and the caret's mark follows once the rows are done. The caller's screen object is reused
 * between calls, so whatever it held before is overwritten, trimmed or reset.
 */
#include "ui/hex/hex_screen.h"

#include <algorithm>
#include <memory>

#include "ui/hex/hex_geometry.h"

namespace qh::hex {

namespace {
const char kHexDigits[] = "0123456789ABCDEF";
}  // namespace

// Shows the low eight bits of the column, high digit first: column 26 gives "1A".
std::string rulerHexText(int column) { return {kHexDigits[(column >> 4) & 0x0F], kHexDigits[column & 0x0F]}; }

char rulerCharText(int column) { return kHexDigits[column & 0x0F]; }

// `in.model` and `in.caret` must be set and `in.bytesPerRow` must be positive, as it is used as a
// divisor.
void describeScreen(const HexScreenInput& in, HexScreen& screen) {
  const ByteModel& model = *in.model;
  const HexCaret& caret = *in.caret;
  const auto bpr = static_cast<std::uint64_t>(in.bytesPerRow);
  const std::uint64_t size = model.size();
  const std::uint64_t caretRow = caret.offset / bpr;
  screen.caretColumn = static_cast<int>(caret.offset % bpr);

  std::vector<unsigned char> bytes(bpr);
  // An array rather than std::vector<bool>, which packs its bits and has no bool pointer to hand
  // to the model.
  std::unique_ptr<bool[]> changed(new bool[bpr]);
  std::size_t used = 0;
  for (int r = 0; r < in.rowsOnScreen; ++r) {
    const std::uint64_t row = in.topRow + static_cast<std::uint64_t>(r);
    if (row >= in.rowCount) break;
    if (screen.rows.size() <= used) screen.rows.emplace_back();
    HexShownRow& shown = screen.rows[used++];
    const std::uint64_t rowStart = row * bpr;
    shown.rowOnScreen = r;
    shown.offsetText = offsetText(rowStart, in.offsetDigits);
    shown.caretRow = row == caretRow;

    // The test keeps the unsigned subtraction from wrapping on a row that starts at or past the
    // end, which then shows no bytes. With 20 bytes in rows of 16, row 1 has 4.
    const std::uint64_t available = rowStart < size ? size - rowStart : 0;
    const auto count = static_cast<std::size_t>(std::min(available, bpr));
    std::fill(changed.get(), changed.get() + bpr, false);
    // Changed marks are not shown in insert mode.
    if (count > 0) model.read(rowStart, bytes.data(), count, in.insertMode ? nullptr : changed.get());
    shown.bytes.resize(count);
    for (std::size_t c = 0; c < count; ++c) {
      const std::uint64_t at = rowStart + c;
      const unsigned char b = bytes[c];
      HexShownByte& cell = shown.bytes[c];
      cell.high = kHexDigits[b >> 4];
      cell.low = kHexDigits[b & 0x0F];
      cell.shown = b >= 0x20 && b < 0x7F ? static_cast<char>(b) : b == 0x7F ? '\0' : '.';
      const bool selected = caret.isSelected(at);
      cell.look = hexByteLook(static_cast<int>(c), changed[c], selected);
      // With bytes 2 to 5 of a row selected this holds for byte 3 alone: 2 and 4 are the first of
      // their pair, and 5 has no selected byte after it.
      cell.fillRunsOn = c + 1 < count && c % 2 == 1 && selected && caret.isSelected(at + 1);
    }
  }
  screen.rows.resize(used);

  HexCaretMark& mark = screen.caret;
  mark = HexCaretMark{};
  if (caretRow >= in.topRow && caretRow < in.topRow + static_cast<std::uint64_t>(std::max(0, in.rowsOnScreen)) &&
      caretRow < in.rowCount) {
    mark.rowOnScreen = static_cast<std::int64_t>(caretRow - in.topRow);
    mark.column = screen.caretColumn;
    mark.pane = caret.pane;
    mark.nibble = caret.nibble;
    // With the caret past the last byte there is no cell to underline, so a selection leaves the
    // Block shape there.
    mark.shape = in.insertMode                              ? HexCaretShape::Bar
                 : caret.selecting && caret.offset < size ? HexCaretShape::Underline
                                                          : HexCaretShape::Block;
    mark.frameOtherPane = in.focused;
  }
}

}  // namespace qh::hex
