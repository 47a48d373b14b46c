// What the hex view shows, worked out once for both faces: each byte's digits,
// character and colours, a selection running on through the gaps, the caret's
// mark, the gutter and the ruler.
#include "ui/hex/hex_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

namespace qh::hex {
namespace {

using Bytes = std::vector<unsigned char>;

// Serves a byte vector as the unedited content below a model. Reads are not checked against the
// vector's end, so the size given to the model must match the bytes held here.
class MemoryBase : public BaseBytes {
 public:
  explicit MemoryBase(Bytes bytes) : bytes_(std::move(bytes)) {}
  void read(std::uint64_t offset, unsigned char* out, std::size_t count) const override {
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), count, out);
  }

 private:
  Bytes bytes_;
};

const HexRgb kWhite{255, 255, 255}, kBlack{0, 0, 0}, kBlue{0, 0, 255}, kNavy{0, 0, 128};
const HexRgb kMaroon{128, 0, 0}, kPaleYellow{255, 255, 168};

// A model, a caret and a screen input wired together, for tests to adjust before asking for the
// description. The input points at this object's own model and caret, so a copy would still refer
// to the members of the object it was copied from.
struct Shown {
  ByteModel model;
  HexCaret caret;
  HexScreenInput in;
  HexScreen screen;

  // 40 bytes: a row of 16 with every kind of character, then 24 more.
  Shown() {
    Bytes bytes = {'A', 'z', ' ', '~', 0x7F, 0x00, 0x1F, 0x80, 0xFF, '0', 0xA1, 0x0A, 'q', 0x20, 0x7E, 0x41};
    for (int i = 0; i < 24; ++i) bytes.push_back(static_cast<unsigned char>(i));
    // Taken before the vector is moved from in the call below, where its size could no longer be
    // relied on.
    const std::uint64_t size = bytes.size();
    model.resetToBase(std::make_shared<MemoryBase>(std::move(bytes)), size);
    in.model = &model;
    in.caret = &caret;
    // 40 bytes at 16 a row fill two rows and half of a third. The screen has room for 21, so the
    // content sets the limit unless a test lowers the room.
    in.rowCount = 3;
    in.rowsOnScreen = 21;
    in.offsetDigits = 2;
  }
  // Describes into the same screen on each call, which lets a test check what a second description
  // leaves of the first. A reference into the earlier result must not be relied on after calling
  // again.
  const HexScreen& describe() {
    describeScreen(in, screen);
    return screen;
  }
};

TEST(HexScreen, DigitsAndCharactersOfEachByte) {
  Shown s;
  const HexScreen& screen = s.describe();
  ASSERT_EQ(screen.rows.size(), 3u);
  std::string digits, characters;
  for (const HexShownByte& b : screen.rows[0].bytes) {
    digits += {b.high, b.low, ' '};
    // A zero character stands for a blank cell and is written as an underscore here, to tell it
    // from a real space. The bytes 0x00, 0x1F, 0x80, 0xFF, 0xA1 and 0x0A are expected as dots.
    characters += b.shown ? b.shown : '_';
  }
  EXPECT_EQ(digits, "41 7A 20 7E 7F 00 1F 80 FF 30 A1 0A 71 20 7E 41 ");
  // 0x7F has no glyph of its own: a blank cell.
  EXPECT_EQ(characters, "Az ~_....0..q ~A");
  EXPECT_EQ(screen.rows[1].bytes.size(), 16u);
  EXPECT_EQ(screen.rows[2].bytes.size(), 8u);
  EXPECT_EQ(screen.rows[2].offsetText, "0x20");
  EXPECT_EQ(screen.rows[2].rowOnScreen, 2);
  EXPECT_TRUE(screen.rows[0].caretRow);
  EXPECT_FALSE(screen.rows[1].caretRow);
}

TEST(HexScreen, OnlyTheRowsThereAreFromTheTopRow) {
  Shown s;
  s.in.topRow = 1;
  s.in.rowsOnScreen = 1;
  const HexScreen& screen = s.describe();
  ASSERT_EQ(screen.rows.size(), 1u);
  // Row numbers on the screen count from the top row, while the offset text counts from the start
  // of the content: content row 1 is screen row 0 with offset 16, or 0x10.
  EXPECT_EQ(screen.rows[0].offsetText, "0x10");
  EXPECT_EQ(screen.rows[0].rowOnScreen, 0);
  s.in.rowsOnScreen = 21;
  EXPECT_EQ(s.describe().rows.size(), 2u);  // the room of the row before is given back
}

// Text colours alternate by pairs of columns: 0 and 1 blue, 2 and 3 navy, 4 and 5 blue. A changed
// byte takes its own colours in both panes, and selection inverts whichever colours apply. Of the
// selected bytes 1 to 3, just byte 1 has a pair gap after it with a selected byte beyond; byte 3
// also ends a pair, but byte 4 is not selected.
TEST(HexScreen, ColoursByColumnChangeAndSelection) {
  Shown s;
  const unsigned char written = 0x55;
  s.model.overwrite(2, &written, 1);
  s.caret.selecting = true;
  s.caret.anchor = 1;
  s.caret.active = 4;  // bytes 1, 2 and 3
  const std::vector<HexShownByte>& row = s.describe().rows[0].bytes;
  struct Case {
    int column;
    HexByteLook look;
  };
  const Case cases[] = {
      {0, {{kBlue, kWhite}, {kBlack, kWhite}}},                              // first pair
      {1, {{inverted(kBlue), inverted(kWhite)}, {kWhite, kBlack}}},          // selected
      {2, {{inverted(kMaroon), inverted(kPaleYellow)}, {inverted(kMaroon), inverted(kPaleYellow)}}},  // changed, selected
      {4, {{kBlue, kWhite}, {kBlack, kWhite}}},                              // third pair
      {6, {{kNavy, kWhite}, {kBlack, kWhite}}},                              // fourth pair
  };
  for (const Case& c : cases) {
    EXPECT_EQ(row[c.column].look.hex.text, c.look.hex.text) << c.column;
    EXPECT_EQ(row[c.column].look.hex.background, c.look.hex.background) << c.column;
    EXPECT_EQ(row[c.column].look.chars.text, c.look.chars.text) << c.column;
    EXPECT_EQ(row[c.column].look.chars.background, c.look.chars.background) << c.column;
  }
  // The selection's background runs through the gap after a pair to the next
  // selected byte only.
  for (int c = 0; c < 16; ++c) EXPECT_EQ(row[c].fillRunsOn, c == 1) << c;
  // The caret is still at offset 0, outside the selected bytes, yet it is underlined because a
  // selection is active.
  EXPECT_EQ(s.describe().caret.shape, HexCaretShape::Underline);
  // Changed marks are not shown in insert mode.
  s.caret.selecting = false;
  s.in.insertMode = true;
  // Byte 2 is still changed in the model, but falls back to the navy of the second pair,
  // uninverted now that nothing is selected.
  EXPECT_EQ(s.describe().rows[0].bytes[2].look.hex.text, kNavy);
}

struct CaretCase {
  const char* name;
  bool insertMode, selecting, focused;
  std::uint64_t caret, topRow;
  HexCaretShape shape;
};

void PrintTo(const CaretCase& c, std::ostream* os) { *os << c.name; }

class HexCaretMarkTest : public ::testing::TestWithParam<CaretCase> {};

// With a selection active, bytes 0 to 2 are selected, so a caret at 2 is inside and one at 3 just
// beside. Offset 17 must land on row 1, column 1. Offset 40 is one past the last byte and still
// has a place, row 2, column 8, where it is a block even while selecting.
TEST_P(HexCaretMarkTest, ShapeAndPlace) {
  const CaretCase& c = GetParam();
  Shown s;
  s.in.insertMode = c.insertMode;
  s.in.focused = c.focused;
  s.in.topRow = c.topRow;
  s.caret.offset = c.caret;
  s.caret.pane = Pane::Char;
  s.caret.selecting = c.selecting;
  s.caret.anchor = 0;
  s.caret.active = c.selecting ? 3 : 0;
  const HexScreen& screen = s.describe();
  EXPECT_EQ(screen.caret.shape, c.shape);
  // Checked before the hidden case returns, because the column is still given when the caret's row
  // is scrolled out of view: offset 5 gives column 5 with top row 1.
  EXPECT_EQ(screen.caretColumn, static_cast<int>(c.caret % 16));
  if (c.shape == HexCaretShape::Hidden) return;
  EXPECT_EQ(screen.caret.rowOnScreen, static_cast<std::int64_t>(c.caret / 16 - c.topRow));
  EXPECT_EQ(screen.caret.column, static_cast<int>(c.caret % 16));
  EXPECT_EQ(screen.caret.pane, Pane::Char);
  EXPECT_EQ(screen.caret.frameOtherPane, c.focused);
}

INSTANTIATE_TEST_SUITE_P(
    Carets, HexCaretMarkTest,
    ::testing::Values(CaretCase{"Overwrite", false, false, true, 17, 0, HexCaretShape::Block},
                      CaretCase{"Insert", true, false, false, 17, 0, HexCaretShape::Bar},
                      CaretCase{"InsideTheSelection", false, true, true, 2, 0, HexCaretShape::Underline},
                      // Beside the selection the cell is not inverted either: it
                      // would look selected.
                      CaretCase{"BesideTheSelection", false, true, true, 3, 0, HexCaretShape::Underline},
                      CaretCase{"AfterTheLastByte", false, true, false, 40, 0, HexCaretShape::Block},
                      CaretCase{"AboveTheRowsShown", false, false, true, 5, 1, HexCaretShape::Hidden}),
    [](const ::testing::TestParamInfo<CaretCase>& info) { return std::string(info.param.name); });

TEST(HexScreen, RulerTexts) {
  EXPECT_EQ(rulerHexText(0), "00");
  EXPECT_EQ(rulerHexText(0x1F), "1F");
  EXPECT_EQ(rulerHexText(0xAB), "AB");
  // The character pane's ruler has one place per column, so just the last hex digit is expected.
  EXPECT_EQ(rulerCharText(0x1F), 'F');
}

}  // namespace
}  // namespace qh::hex
