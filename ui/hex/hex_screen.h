#pragma once
// What the hex view shows on screen, worked out once for both faces: the rows
// in view with each byte's digits, character and colours, the caret's mark and
// the ruler's current column. A face only draws it (hex_geometry.h says where).
// Bytes are read one screenful at a time, so this costs the same for any file size.

#include <cstdint>
#include <string>
#include <vector>

#include "model/hex/byte_model.h"
#include "ui/hex/hex_caret.h"
#include "ui/hex/hex_palette.h"
#include "ui/hex/hex_pane.h"

namespace qh::hex {

struct HexShownByte {
  char high = '0', low = '0';  // the hex digits
  // The character: 0x20..0x7E stand for themselves, 0x7F (no glyph of its own)
  // for a blank cell (0 here), everything else for ".".
  char shown = '.';
  HexByteLook look;
  // The hex cell's background runs on through the gap to the next byte (a
  // selection going on past a pair).
  bool fillRunsOn = false;
};

struct HexShownRow {
  std::int64_t rowOnScreen = 0;  // counted from the top row shown
  std::string offsetText;        // the gutter's text
  bool caretRow = false;         // the gutter shows it as current
  std::vector<HexShownByte> bytes;
};

enum class HexCaretShape {
  Hidden,     // its row is not on screen
  Bar,        // insert mode: a bar before the digit or character
  Underline,  // overwrite mode while anything is selected: inverting the cell
              // would show a byte's selection wrongly, so a line under it
  Block,      // overwrite mode: the digit or character inverted
};

struct HexCaretMark {
  HexCaretShape shape = HexCaretShape::Hidden;
  std::int64_t rowOnScreen = 0;
  int column = 0;
  Pane pane = Pane::Hex;
  int nibble = 0;
  // A dotted frame on the same byte in the other pane (while the view has the focus).
  bool frameOtherPane = false;
};

struct HexScreen {
  std::vector<HexShownRow> rows;
  HexCaretMark caret;
  int caretColumn = 0;  // the ruler's current column
};

struct HexScreenInput {
  const ByteModel* model = nullptr;
  const HexCaret* caret = nullptr;
  bool insertMode = false;
  bool focused = false;
  std::uint64_t topRow = 0;
  std::uint64_t rowCount = 1;  // rows of the content (HexEditor::rowCount)
  int rowsOnScreen = 1;        // rows the view shows, the last one perhaps in part
  int bytesPerRow = 16;
  int offsetDigits = 1;
};

// Fills `screen` (its room kept from the last time) with what `in` shows.
void describeScreen(const HexScreenInput& in, HexScreen& screen);

// The ruler's text over column `column`: two digits over the hex pane, one
// over the character pane.
std::string rulerHexText(int column);
char rulerCharText(int column);

}  // namespace qh::hex
