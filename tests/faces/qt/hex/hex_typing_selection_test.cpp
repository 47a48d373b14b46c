// What the hex view draws as selected against what a copy takes, for every way
// of selecting through Qt's own events. (The typing and undo rules themselves
// are checked without Qt, in hex_editing_rules_test.)
#include <gtest/gtest.h>

#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTest>

#include <functional>
#include <set>
#include <string>

#include "faces/qt/hex/hex_clipboard.h"
#include "faces/qt/hex/hex_colors.h"
#include "tests/faces/qt/hex/hex_test_app.h"

namespace {

using qh::hex::HexEditorControl;
using qh::hex::Pane;
using qh::hex::test::counting;
using qh::hex::test::ShownControl;

// The middle of a byte's cell in viewport coordinates, which is what the mouse helpers below need.
QPoint at(HexEditorControl& c, std::uint64_t offset, Pane pane = Pane::Hex) {
  return c.byteRect(offset, pane).center();
}

void click(HexEditorControl& c, std::uint64_t offset, Pane pane = Pane::Hex,
           Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QTest::mouseClick(c.viewport(), Qt::LeftButton, mods, at(c, offset, pane));
}

// Keys go to the control itself, whereas mouse events go to its viewport, the child widget that
// receives them in a Qt scroll area.
void key(HexEditorControl& c, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier, int times = 1) {
  for (int i = 0; i < times; ++i) QTest::keyClick(&c, k, mods);
}

void type(HexEditorControl& c, const char* text) { QTest::keyClicks(&c, QString::fromLatin1(text)); }


// Moves through the midpoint before the target, so the control sees a drag in steps: from 40 to 5
// it passes over 22.
void drag(HexEditorControl& c, std::uint64_t from, std::uint64_t to, Pane pane) {
  QTest::mousePress(c.viewport(), Qt::LeftButton, Qt::NoModifier, at(c, from, pane));
  QTest::mouseMove(c.viewport(), at(c, (from + to) / 2, pane));
  QTest::mouseMove(c.viewport(), at(c, to, pane));
  QTest::mouseRelease(c.viewport(), Qt::LeftButton, Qt::NoModifier, at(c, to, pane));
}

// The bytes a pane shows as selected, read from the drawn pixels: a cell counts
// as selected when more of its pixels carry the selection's background (the
// normal one inverted) than the normal background. Glyphs and the caret cover
// only a small part of a cell, so they do not tip the count.
std::set<std::uint64_t> drawnSelected(HexEditorControl& c, Pane pane) {
  namespace colors = qh::hex::colors;
  // One grab serves all the offsets, so every cell is judged from the same painted state.
  const QImage image = c.viewport()->grab().toImage();
  std::set<std::uint64_t> selected;
  for (std::uint64_t offset = 0; offset < c.contentSize(); ++offset) {
    // Trims a pixel from each side, which keeps the edge of a neighbouring cell out of the count.
    const QRect cell = c.byteRect(offset, pane).adjusted(1, 1, -1, -1);
    // A byte that is not wholly visible is left out and so reads as not selected. Contents used
    // with this helper must fit the view without scrolling.
    if (cell.isEmpty() || !image.rect().contains(cell)) continue;
    int inverted = 0;
    int plain = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
      for (int x = cell.left(); x <= cell.right(); ++x) {
        const QRgb px = image.pixel(x, y);
        // Changed bytes have a background of their own, so a pixel is compared with both
        // backgrounds and with the inverse of each. Colours must match exactly; blended glyph
        // edges count for neither side.
        for (const QColor& bg : {colors::window(), colors::changedBackground()}) {
          if (px == bg.rgb()) ++plain;
          if (px == colors::inverted(bg).rgb()) ++inverted;
        }
      }
    }
    // A tie, including a cell where no pixel matched, counts as not selected.
    if (inverted > plain) selected.insert(offset);
  }
  return selected;
}

// Takes a start and a count, not an end: range(10, 4) is 10, 11, 12 and 13.
std::set<std::uint64_t> range(std::uint64_t first, std::uint64_t count) {
  std::set<std::uint64_t> s;
  for (std::uint64_t i = 0; i < count; ++i) s.insert(first + i);
  return s;
}

QByteArray copied(HexEditorControl& c) {
  // Emptied first, so that a Ctrl+C that copies nothing gives an empty result and not the bytes of
  // an earlier case.
  QGuiApplication::clipboard()->clear();
  key(c, Qt::Key_C, Qt::ControlModifier);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data ? data->data(QString::fromLatin1(qh::hex::kBytesMimeType)) : QByteArray();
}

// ---------------------------------------------------------------------------
// Every way of selecting: both panes draw exactly the bytes a copy takes.

struct SelectionCase {
  const char* name;
  // Performs the selection with simulated input on a freshly loaded control; first and count then
  // say which bytes it must cover.
  std::function<void(HexEditorControl&)> select;
  std::uint64_t first;
  std::uint64_t count;
};

void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

class DrawnSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(DrawnSelection, BothPanesShowWhatACopyTakes) {
  const SelectionCase& sc = GetParam();
  ShownControl c;
  // 100 bytes make seven rows of 16 at most, the last holding offsets 96 to 99.
  c.loadBytes(counting(100));
  sc.select(*c);
  ASSERT_TRUE(c->hasSelection());
  EXPECT_EQ(c->selectionStart(), sc.first);
  EXPECT_EQ(c->selectionLength(), sc.count);
  const std::set<std::uint64_t> expected = range(sc.first, sc.count);
  // Both panes must show the same bytes, whichever of them the selection was made in.
  EXPECT_EQ(drawnSelected(*c, Pane::Hex), expected);
  EXPECT_EQ(drawnSelected(*c, Pane::Char), expected);
  EXPECT_EQ(copied(*c), c->contentBytes(sc.first, sc.count));
}

// Keyboard and mouse count differently. Shift with arrows selects the bytes between the old and
// the new caret position, so 10 to 14 gives four bytes. Shift-click and drag include the byte at
// both ends, so the same offsets give five.
INSTANTIATE_TEST_SUITE_P(
    HexSelection, DrawnSelection,
    ::testing::Values(
        SelectionCase{"ShiftRightFourTimes",
                      [](HexEditorControl& c) {
                        click(c, 10);
                        key(c, Qt::Key_Right, Qt::ShiftModifier, 4);
                      },
                      10, 4},
        SelectionCase{"ShiftLeftFourTimes",
                      [](HexEditorControl& c) {
                        // Starts at 14 and ends at 10, yet covers 10 to 13: byte 14, where the
                        // caret began, is not part of it.
                        click(c, 14);
                        key(c, Qt::Key_Left, Qt::ShiftModifier, 4);
                      },
                      10, 4},
        SelectionCase{"ShiftRightInTheCharacterPane",
                      [](HexEditorControl& c) {
                        click(c, 10, Pane::Char);
                        key(c, Qt::Key_Right, Qt::ShiftModifier, 4);
                      },
                      10, 4},
        SelectionCase{"ShiftDownARow",
                      [](HexEditorControl& c) {
                        // A row holds 16 bytes, so the caret goes from 10 to 26 and the selection
                        // ends at 25.
                        click(c, 10);
                        key(c, Qt::Key_Down, Qt::ShiftModifier);
                      },
                      10, 16},
        SelectionCase{"ShiftUpARow",
                      [](HexEditorControl& c) {
                        click(c, 26);
                        key(c, Qt::Key_Up, Qt::ShiftModifier);
                      },
                      10, 16},
        SelectionCase{"ShiftClickForwards",
                      [](HexEditorControl& c) {
                        click(c, 10);
                        click(c, 14, Pane::Hex, Qt::ShiftModifier);
                      },
                      10, 5},
        SelectionCase{"ShiftClickBackwards",
                      [](HexEditorControl& c) {
                        click(c, 14);
                        click(c, 10, Pane::Hex, Qt::ShiftModifier);
                      },
                      10, 5},
        SelectionCase{"ShiftClickInTheCharacterPane",
                      [](HexEditorControl& c) {
                        click(c, 30, Pane::Char);
                        // Backwards from 30 to 20 with both ends included: 30 - 20 + 1 = 11 bytes.
                        click(c, 20, Pane::Char, Qt::ShiftModifier);
                      },
                      20, 11},
        SelectionCase{"DragForwards", [](HexEditorControl& c) { drag(c, 10, 14, Pane::Hex); }, 10, 5},
        SelectionCase{"DragBackwards", [](HexEditorControl& c) { drag(c, 14, 10, Pane::Hex); }, 10, 5},
        SelectionCase{"DragOverRowsInTheCharacterPane", [](HexEditorControl& c) { drag(c, 40, 5, Pane::Char); },
                      5, 36},
        SelectionCase{"DoubleClick",
                      [](HexEditorControl& c) {
                        QTest::mouseDClick(c.viewport(), Qt::LeftButton, Qt::NoModifier, at(c, 12));
                      },
                      12, 1},
        SelectionCase{"DoubleClickInTheCharacterPane",
                      [](HexEditorControl& c) {
                        // Offset 99 is the last byte, so this also covers a selection that touches
                        // the end of the content.
                        QTest::mouseDClick(c.viewport(), Qt::LeftButton, Qt::NoModifier, at(c, 99, Pane::Char));
                      },
                      99, 1},
        SelectionCase{"CtrlA", [](HexEditorControl& c) { key(c, Qt::Key_A, Qt::ControlModifier); }, 0, 100},
        SelectionCase{"ShiftEndFromTheLastRow",
                      [](HexEditorControl& c) {
                        click(c, 97);
                        // Covers 97, 98 and 99. Since the keyboard leaves out the byte at the
                        // caret, the caret has to go to position 100, one past the last byte.
                        key(c, Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier);
                      },
                      97, 3},
        SelectionCase{"ShiftArrowsOverChangedBytes",
                      [](HexEditorControl& c) {
                        click(c, 10);
                        type(c, "AABB");  // bytes 10 and 11 changed, caret on 12
                        // Goes back from 12 to 9, so the selection holds one unchanged byte (9)
                        // and two changed ones, and both backgrounds are seen inverted.
                        key(c, Qt::Key_Left, Qt::ShiftModifier, 3);
                      },
                      9, 3}),
    [](const ::testing::TestParamInfo<SelectionCase>& info) { return std::string(info.param.name); });

}  // namespace
