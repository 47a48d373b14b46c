// What the hex view draws as selected against what a copy takes, typing at the
// end of the content, and the undo steps and modified state that typing leaves.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTest>

#include <functional>
#include <set>
#include <string>

#include "platform/hex/hex_clipboard.h"
#include "platform/hex/hex_colors.h"
#include "tests/hex/hex_test_app.h"

namespace {

using qh::hex::HexEditorControl;
using qh::hex::Pane;
using qh::hex::test::counting;
using qh::hex::test::ShownControl;

// The centre of a hex cell counts as the high digit: a click there followed by "31" replaces the
// whole byte. The point is in viewport coordinates, so mouse events built from it go to the
// viewport and not to the control.
QPoint at(HexEditorControl& c, std::uint64_t offset, Pane pane = Pane::Hex) {
  return c.byteRect(offset, pane).center();
}

void click(HexEditorControl& c, std::uint64_t offset, Pane pane = Pane::Hex,
           Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QTest::mouseClick(c.viewport(), Qt::LeftButton, mods, at(c, offset, pane));
}

// Keys go to the control itself, while the mouse helpers address its viewport.
void key(HexEditorControl& c, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier, int times = 1) {
  for (int i = 0; i < times; ++i) QTest::keyClick(&c, k, mods);
}

void type(HexEditorControl& c, const char* text) { QTest::keyClicks(&c, QString::fromLatin1(text)); }

void undo(HexEditorControl& c) { key(c, Qt::Key_Z, Qt::ControlModifier); }
void redo(HexEditorControl& c) { key(c, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }

// The move passes through a cell halfway before it reaches the target, so the selection has to
// follow a moving pointer. For 40 to 5 the stop is at (40 + 5) / 2 = 22.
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
  // One picture serves the whole loop, so the cells are judged from the same drawn state.
  const QImage image = c.viewport()->grab().toImage();
  std::set<std::uint64_t> selected;
  for (std::uint64_t offset = 0; offset < c.contentSize(); ++offset) {
    // The outermost pixel on each side is left out, so that lines or neighbours touching the
    // cell's edge do not count.
    const QRect cell = c.byteRect(offset, pane).adjusted(1, 1, -1, -1);
    // Cells not wholly inside the viewport are skipped and so never reported as selected. A
    // comparison with an expected range therefore works only while that range is in view.
    if (cell.isEmpty() || !image.rect().contains(cell)) continue;
    int inverted = 0;
    int plain = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
      for (int x = cell.left(); x <= cell.right(); ++x) {
        const QRgb px = image.pixel(x, y);
        // Changed bytes have a background of their own, so a selected cell may carry the inverse
        // of either colour. Pixels matching neither background nor its inverse, such as glyph
        // edges, count for neither side.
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

// Gives first up to first + count - 1, so range(10, 5) holds 10, 11, 12, 13 and 14; a count of 0
// gives an empty set.
std::set<std::uint64_t> range(std::uint64_t first, std::uint64_t count) {
  std::set<std::uint64_t> s;
  for (std::uint64_t i = 0; i < count; ++i) s.insert(first + i);
  return s;
}

// The clipboard is emptied first, so a copy that does nothing yields an empty array and not the
// bytes of an earlier test case. Only the control's own byte format is read, not any text placed
// beside it.
QByteArray copied(HexEditorControl& c) {
  QGuiApplication::clipboard()->clear();
  key(c, Qt::Key_C, Qt::ControlModifier);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data ? data->data(QString::fromLatin1(qh::hex::kBytesMimeType)) : QByteArray();
}

// ---------------------------------------------------------------------------
// Every way of selecting: both panes draw exactly the bytes a copy takes.

struct SelectionCase {
  const char* name;
  // Runs on a freshly loaded control holding 100 bytes and has to leave a selection behind.
  std::function<void(HexEditorControl&)> select;
  // The expected selection as its lowest offset and its length, whichever direction it was made
  // in.
  std::uint64_t first;
  std::uint64_t count;
};

// GoogleTest finds this by argument type and prints the name in failure messages, in place of a
// dump of the struct's bytes.
void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

class DrawnSelection : public ::testing::TestWithParam<SelectionCase> {};

// The selection is looked at in three ways that must agree: the offsets the control reports, the
// pixels of both panes, and the bytes on the clipboard.
TEST_P(DrawnSelection, BothPanesShowWhatACopyTakes) {
  const SelectionCase& sc = GetParam();
  ShownControl c;
  // Each byte's value equals its offset here, so a copy that starts one byte off or is one byte
  // short cannot match by chance.
  c.loadBytes(counting(100));
  sc.select(*c);
  ASSERT_TRUE(c->hasSelection());
  EXPECT_EQ(c->selectionStart(), sc.first);
  EXPECT_EQ(c->selectionLength(), sc.count);
  const std::set<std::uint64_t> expected = range(sc.first, sc.count);
  EXPECT_EQ(drawnSelected(*c, Pane::Hex), expected);
  EXPECT_EQ(drawnSelected(*c, Pane::Char), expected);
  // The expected bytes come from the control's current content, not from the loaded bytes, because
  // one of the cases types before it selects.
  EXPECT_EQ(copied(*c), c->contentBytes(sc.first, sc.count));
}

// Both ends of a selection are included, so a distance of n bytes selects n + 1. The view shows 16
// bytes a row, and one row down from 10 is 26, which makes 17 bytes; the drag from 40 back to 5
// covers 36.
INSTANTIATE_TEST_SUITE_P(
    HexSelection, DrawnSelection,
    ::testing::Values(
        SelectionCase{"ShiftRightFourTimes",
                      [](HexEditorControl& c) {
                        // The clicked byte stays in the selection: four steps from 10 reach 14,
                        // which makes five bytes.
                        click(c, 10);
                        key(c, Qt::Key_Right, Qt::ShiftModifier, 4);
                      },
                      10, 5},
        SelectionCase{"ShiftLeftFourTimes",
                      [](HexEditorControl& c) {
                        // Going backwards, the starting byte 14 is kept as well, so the result
                        // equals that of the forward case.
                        click(c, 14);
                        key(c, Qt::Key_Left, Qt::ShiftModifier, 4);
                      },
                      10, 5},
        SelectionCase{"ShiftRightInTheCharacterPane",
                      [](HexEditorControl& c) {
                        click(c, 10, Pane::Char);
                        key(c, Qt::Key_Right, Qt::ShiftModifier, 4);
                      },
                      10, 5},
        SelectionCase{"ShiftDownARow",
                      [](HexEditorControl& c) {
                        click(c, 10);
                        key(c, Qt::Key_Down, Qt::ShiftModifier);
                      },
                      10, 17},
        SelectionCase{"ShiftUpARow",
                      [](HexEditorControl& c) {
                        // The mirror of the case above: 26 - 16 = 10, with both end bytes
                        // selected.
                        click(c, 26);
                        key(c, Qt::Key_Up, Qt::ShiftModifier);
                      },
                      10, 17},
        SelectionCase{"ShiftClickForwards",
                      [](HexEditorControl& c) {
                        click(c, 10);
                        click(c, 14, Pane::Hex, Qt::ShiftModifier);
                      },
                      10, 5},
        SelectionCase{"ShiftClickBackwards",
                      [](HexEditorControl& c) {
                        // The plain click sets the fixed end and the shifted click moves the other
                        // one, even when it lands before the first.
                        click(c, 14);
                        click(c, 10, Pane::Hex, Qt::ShiftModifier);
                      },
                      10, 5},
        SelectionCase{"ShiftClickInTheCharacterPane",
                      [](HexEditorControl& c) {
                        click(c, 30, Pane::Char);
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
                        // Offset 99 is the last of the 100 bytes, so the selection must stop at
                        // the end of the content.
                        QTest::mouseDClick(c.viewport(), Qt::LeftButton, Qt::NoModifier, at(c, 99, Pane::Char));
                      },
                      99, 1},
        SelectionCase{"CtrlA", [](HexEditorControl& c) { key(c, Qt::Key_A, Qt::ControlModifier); }, 0, 100},
        SelectionCase{"ShiftEndFromTheLastRow",
                      [](HexEditorControl& c) {
                        // From 97 to the last byte, 99, makes three bytes; the place after the end
                        // is not part of the selection.
                        click(c, 97);
                        key(c, Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier);
                      },
                      97, 3},
        SelectionCase{"ShiftArrowsOverChangedBytes",
                      [](HexEditorControl& c) {
                        // Three steps left from 12 reach 9, so the selection 9 to 12 mixes the two
                        // changed bytes with unchanged ones and both inverted backgrounds have to
                        // be drawn.
                        click(c, 10);
                        type(c, "AABB");  // bytes 10 and 11 changed, caret on 12
                        key(c, Qt::Key_Left, Qt::ShiftModifier, 3);
                      },
                      9, 4}),
    [](const ::testing::TestParamInfo<SelectionCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Typing at the end of the content and into an empty file.

struct TypingCase {
  const char* name;
  std::string content;
  // Runs after the load and before the typing; it may also switch the mode or the pane.
  std::function<void(HexEditorControl&)> placeCaret;
  const char* typed;
  std::string expected;
  std::uint64_t caretAfter;  // where the next typed byte goes
};

void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }

class TypingAtTheEnd : public ::testing::TestWithParam<TypingCase> {};

// Each case must form a single run, since one undo has to bring back the loaded content, including
// its old length, and clear the modified state.
TEST_P(TypingAtTheEnd, AppendsAndTheCaretMovesOn) {
  const TypingCase& tc = GetParam();
  ShownControl c;
  c.loadBytes(tc.content);
  tc.placeCaret(*c);
  type(*c, tc.typed);
  // The 100 asked for is more than any of these contents hold, so the comparison covers the whole
  // content and would show extra bytes at the end.
  EXPECT_EQ(c->contentBytes(0, 100).toStdString(), tc.expected);
  EXPECT_EQ(c->caret().offset, tc.caretAfter);
  // The whole run goes with one undo.
  undo(*c);
  EXPECT_EQ(c->contentBytes(0, 100).toStdString(), tc.content);
  EXPECT_FALSE(c->isModified());
}

// Leaves the caret where loading put it, which for an empty file is offset 0 in the hex pane.
void nothing(HexEditorControl&) {}
// The control starts in overwrite mode, so a single press is enough to reach insert mode.
void insertMode(HexEditorControl& c) { key(c, Qt::Key_Insert); }

// In overwrite mode the first byte typed replaces the last one and the rest are appended: 10 20
// with AABBCC typed on offset 1 becomes 10 AA BB CC, caret on 4. An odd digit count leaves a byte
// whose low digit is 0 and keeps the caret on it: "414" in an empty file gives 41 40, which is
// "A@", with the caret on 1.
INSTANTIATE_TEST_SUITE_P(
    HexTyping, TypingAtTheEnd,
    ::testing::Values(
        TypingCase{"OverwriteHexOnTheLastByte", std::string("\x10\x20", 2),
                   [](HexEditorControl& c) { click(c, 1); }, "AABBCC", "\x10\xAA\xBB\xCC", 4},
        TypingCase{"OverwriteHexOddDigitCountLeavesAHalfByte", "\x10",
                   [](HexEditorControl& c) { click(c, 0); }, "AAB", "\xAA\xB0", 1},
        TypingCase{"OverwriteHexFromTheLowDigitOfTheLastByte", std::string("\x10\x20", 2),
                   [](HexEditorControl& c) {
                     // A point near the right edge of the cell hits the low digit. The 1 turns 20
                     // into 21, then 23 is appended, and the 4 starts a new byte 40 on which the
                     // caret stays, at offset 3.
                     const QRect cell = c.byteRect(1, Pane::Hex);
                     QTest::mouseClick(c.viewport(), Qt::LeftButton, Qt::NoModifier,
                                       QPoint(cell.right() - 2, cell.center().y()));
                   },
                   "1234", "\x10\x21\x23\x40", 3},
        TypingCase{"InsertHexAfterTheLastByte", "AB",
                   [](HexEditorControl& c) {
                     // Insert mode lets Ctrl+End put the caret behind the last byte, at 2, so 43
                     // and 44 are added after "AB" and nothing is replaced.
                     insertMode(c);
                     key(c, Qt::Key_End, Qt::ControlModifier);
                   },
                   "4344", "ABCD", 4},
        TypingCase{"OverwriteCharactersOnTheLastByte", "xy",
                   [](HexEditorControl& c) { click(c, 1, Pane::Char); }, "abc", "xabc", 4},
        TypingCase{"InsertCharactersAfterTheLastByte", "xy",
                   [](HexEditorControl& c) {
                     // Insert mode has to come first: in overwrite mode the Right key would stop
                     // on the last byte and the typing would land before "y".
                     insertMode(c);
                     click(c, 1, Pane::Char);
                     key(c, Qt::Key_Right);
                   },
                   "ab", "xyab", 4},
        TypingCase{"EmptyFileHexOverwrite", "", nothing, "4142", "AB", 2},
        TypingCase{"EmptyFileHexInsert", "", insertMode, "4142", "AB", 2},
        TypingCase{"EmptyFileOddDigitCount", "", nothing, "414", "A@", 1},
        TypingCase{"EmptyFileCharacters", "", [](HexEditorControl& c) { key(c, Qt::Key_Tab); }, "hi!", "hi!", 3},
        TypingCase{"EmptyFileCharactersInsert", "",
                   [](HexEditorControl& c) {
                     // Tab moves from the hex pane to the character pane, where "h" and "i" are
                     // taken as characters and not as hex digits.
                     insertMode(c);
                     key(c, Qt::Key_Tab);
                   },
                   "hi", "hi", 2}),
    [](const ::testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

TEST(HexTyping, TheCaretAfterTheEndShowsNoValueAndComesBackOntoTheLastByte) {
  ShownControl c;
  c.loadBytes(counting(16));  // a full row: the place after it starts a new row
  click(*c, 15);
  // The second digit completes byte 15 and moves the caret on to 16, a place that holds no byte
  // yet.
  type(*c, "AB");
  EXPECT_EQ(c->caret().offset, 16u);
  // There is no byte under the caret, so the value is -1, while the cursor offset still reports
  // the last real byte, 15, and differs from caret().offset.
  EXPECT_EQ(c->HexCurrentValue(), -1);
  EXPECT_EQ(c->HexCursorOffset(), 15);
  // Sixteen bytes fill one row exactly; the second row exists just to show the caret and goes
  // again once the caret steps back.
  EXPECT_EQ(c->rowCount(), 2u);
  EXPECT_FALSE(c->byteRect(16, Pane::Hex).isNull());
  key(*c, Qt::Key_Right);  // nowhere further to go
  EXPECT_EQ(c->caret().offset, 16u);
  key(*c, Qt::Key_Left);
  EXPECT_EQ(c->caret().offset, 15u);
  EXPECT_EQ(c->rowCount(), 1u);
  key(*c, Qt::Key_Right);  // in overwrite mode only typing goes past the last byte
  EXPECT_EQ(c->caret().offset, 15u);
  // Visiting the place after the end must not add a byte; the content grows only when something is
  // typed there.
  EXPECT_EQ(c->contentSize(), 16u);
}

// ---------------------------------------------------------------------------
// Undo steps a user recognises, and the modified state against the save point.

struct UndoCase {
  const char* name;
  // May hold several steps; the test then undoes just the last of them.
  std::function<void(HexEditorControl&)> edit;
  std::string afterOneUndo;
};

void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.name; }

class UndoSteps : public ::testing::TestWithParam<UndoCase> {};

// The content before the undo is kept, so the redo is checked against exactly what the edit
// produced.
TEST_P(UndoSteps, OneUndoTakesBackTheLastStep) {
  const UndoCase& uc = GetParam();
  ShownControl c;
  c.loadBytes("ABCDEFGH");
  uc.edit(*c);
  const std::string edited = c->contentBytes(0, 100).toStdString();
  undo(*c);
  EXPECT_EQ(c->contentBytes(0, 100).toStdString(), uc.afterOneUndo);
  redo(*c);
  EXPECT_EQ(c->contentBytes(0, 100).toStdString(), edited);
}

INSTANTIATE_TEST_SUITE_P(
    HexUndo, UndoSteps,
    ::testing::Values(
        UndoCase{"BothDigitsOfAByte", [](HexEditorControl& c) { click(c, 2); type(c, "31"); }, "ABCDEFGH"},
        UndoCase{"OneDigit", [](HexEditorControl& c) { click(c, 2); type(c, "3"); }, "ABCDEFGH"},
        UndoCase{"ARunOfTyping", [](HexEditorControl& c) { click(c, 2); type(c, "313233"); }, "ABCDEFGH"},
        UndoCase{"ARunOfCharacters",
                 [](HexEditorControl& c) {
                   click(c, 2, Pane::Char);
                   type(c, "xyz");
                 },
                 "ABCDEFGH"},
        UndoCase{"ARunOfInsertedBytes",
                 [](HexEditorControl& c) {
                   // The two bytes are inserted before "C", so the undo has to take them out again
                   // and not merely restore old values.
                   insertMode(c);
                   click(c, 2);
                   type(c, "3132");
                 },
                 "ABCDEFGH"},
        UndoCase{"ARunThatAppends",
                 [](HexEditorControl& c) {
                   // Offsets 6 and 7 are overwritten and two more bytes are appended, giving
                   // "ABCDEF1234". One undo must restore "GH" and also shrink the content back to
                   // eight bytes.
                   click(c, 6);
                   type(c, "31323334");
                 },
                 "ABCDEFGH"},
        UndoCase{"AnArrowKeyEndsTheRun",
                 [](HexEditorControl& c) {
                   // After "31" the caret is on 3; the Right key moves it to 4, where "32"
                   // replaces "E". The undo takes back that byte alone and leaves the "1" at
                   // offset 2.
                   click(c, 2);
                   type(c, "31");
                   key(c, Qt::Key_Right);
                   type(c, "32");
                 },
                 "AB1DEFGH"},
        UndoCase{"AClickOnTheSameByteEndsTheRun",
                 [](HexEditorControl& c) {
                   // The second click goes to the byte the caret is already on, yet it must end
                   // the run and return to the high digit. "C" is 43: typing 3 makes it 33, which
                   // is "3", and typing 4 makes it 43 again. The edited content thus equals the
                   // loaded one, and only the undo reveals the two steps.
                   click(c, 2);
                   type(c, "3");
                   click(c, 2);
                   type(c, "4");
                 },
                 "AB3DEFGH"},
        UndoCase{"APaneSwitchEndsTheRun",
                 [](HexEditorControl& c) {
                   // Tab leaves the offset at 3 and changes just the pane, which is enough to
                   // split the typing: "z" replaces "D" as a step of its own.
                   click(c, 2);
                   type(c, "31");
                   key(c, Qt::Key_Tab);
                   type(c, "z");
                 },
                 "AB1DEFGH"},
        UndoCase{"ADeleteBetweenRunsIsAStepOfItsOwn",
                 [](HexEditorControl& c) {
                   // The inserted "1" is removed by Backspace, which brings back the loaded
                   // content. One undo must restore the "1" and not jump to the state before the
                   // typing.
                   insertMode(c);
                   click(c, 2);
                   type(c, "31");
                   key(c, Qt::Key_Backspace);
                 },
                 "AB1CDEFGH"},
        UndoCase{"TypingAfterAnUndoStartsANewStep",
                 [](HexEditorControl& c) {
                   // Two separate calls of the helper still make one run, because nothing but
                   // typing happens between them.
                   click(c, 2);
                   type(c, "31");
                   type(c, "32");
                   undo(c);  // both bytes go: one run
                   // The redo in the test has to bring back this byte and not the run undone
                   // before it.
                   type(c, "33");
                 },
                 "ABCDEFGH"}),
    [](const ::testing::TestParamInfo<UndoCase>& info) { return std::string(info.param.name); });

TEST(HexUndo, ModifiedFollowsTheLoadedAndTheSavedContent) {
  ShownControl c;
  // The path is kept because the control is later saved over the file it was loaded from.
  const std::string path = c.loadBytes("ABCD");
  click(*c, 0);
  type(*c, "31");
  // Splits the typing into two steps, "1" at offset 0 and "2" at offset 2, so that the first undo
  // leaves one change in place and the content still counts as modified.
  key(*c, Qt::Key_Right);
  type(*c, "32");
  EXPECT_TRUE(c->isModified());
  undo(*c);
  EXPECT_TRUE(c->isModified());
  undo(*c);
  EXPECT_FALSE(c->isModified());  // back at the loaded content
  EXPECT_FALSE(c->isByteChanged(0));
  redo(*c);
  EXPECT_TRUE(c->isModified());

  // The content at this moment is "1BCD", since just the first step was redone. The save makes it
  // the new reference, so from here on unmodified means equal to this and no longer to "ABCD".
  c->SaveHexFile(path);
  EXPECT_FALSE(c->isModified());
  click(*c, 3);
  type(*c, "39");
  EXPECT_TRUE(c->isModified());
  undo(*c);
  EXPECT_FALSE(c->isModified());  // back at the saved content
  EXPECT_EQ(c->contentBytes(0, 10), QByteArray("1BCD"));
  redo(*c);
  EXPECT_TRUE(c->isModified());
}

TEST(HexUndo, TheHistoryCapStillHoldsForTypedRuns) {
  ShownControl c;
  c.loadBytes(std::string(64, 'a'));
  // In the character pane one key writes one whole byte, so the 40 keys below make 40 changes of
  // one byte.
  c->moveCaret(0, Pane::Char, 0, false);
  // The limit is set before the typing, so old parts are dropped while the run is still growing.
  c->setHistoryLimit(16);
  type(*c, std::string(40, 'z').c_str());  // one run of 40 one-byte steps
  EXPECT_LE(c->model().history().undoBytes(), 16u);
  undo(*c);
  // The oldest part of the run is gone; what is left goes back in one step,
  // and the content still differs from the file.
  EXPECT_FALSE(c->model().canUndo());
  // Of the 40 typed bytes the newest 16 can be taken back, offsets 24 to 39. The first 24 keep
  // their "z", and 16 + 24 = 40 bytes of "a" follow.
  EXPECT_EQ(c->contentBytes(0, 64).toStdString(), std::string(24, 'z') + std::string(40, 'a'));
  EXPECT_TRUE(c->isModified());
}

}  // namespace
