// The editing rules of the hex view without any toolkit, driven by neutral key
// and mouse events on a plain view: typing at the end of the content, the undo
// steps a run of typing makes, and the modified state against the save point.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "tests/ui/hex/hex_rig.h"

namespace {

using qh::hex::HexKey;
using qh::hex::Pane;
using qh::hex::test::countingBytes;
using qh::hex::test::ctrl;
using qh::hex::test::ctrlShift;
using qh::hex::test::HexRig;

// ---------------------------------------------------------------------------
// Typing at the end of the content and into an empty file.

struct TypingCase {
  const char* name;
  std::string content;
  std::function<void(HexRig&)> placeCaret;
  // A typed character is one hex digit in the hex pane but a whole byte in the character pane, so
  // "AABBCC" and "abc" both make three bytes.
  const char* typed;
  std::string expected;
  std::uint64_t caretAfter;  // where the next typed byte goes
};

void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }

class TypingAtTheEnd : public ::testing::TestWithParam<TypingCase> {};

// The content is compared after the typing and again after one undo: bytes overwritten and bytes
// appended must go back together, down to the unmodified state.
TEST_P(TypingAtTheEnd, AppendsAndTheCaretMovesOn) {
  const TypingCase& tc = GetParam();
  HexRig c;
  c.loadBytes(tc.content);
  tc.placeCaret(c);
  c.type(tc.typed);
  EXPECT_EQ(c.content(), tc.expected);
  EXPECT_EQ(c.editor.caret().offset, tc.caretAfter);
  // The whole run goes with one undo.
  c.key(HexKey::Z, ctrl());
  EXPECT_EQ(c.content(), tc.content);
  EXPECT_FALSE(c.document.isModified());
}

void nothing(HexRig&) {}
// A fresh rig overwrites, so one press of Insert turns inserting on.
void insertMode(HexRig& c) { c.key(HexKey::Insert); }

// A high digit typed past the end makes a new byte whose low digit is 0, and the caret stays on
// that byte until the low digit comes. From the low digit of 0x20, "1234" gives 0x21, 0x23 and
// 0x40, with the caret at offset 3, not 4.
INSTANTIATE_TEST_SUITE_P(
    HexTyping, TypingAtTheEnd,
    ::testing::Values(
        TypingCase{"OverwriteHexOnTheLastByte", std::string("\x10\x20", 2),
                   [](HexRig& c) { c.click(1); }, "AABBCC", "\x10\xAA\xBB\xCC", 4},
        TypingCase{"OverwriteHexOddDigitCountLeavesAHalfByte", "\x10",
                   [](HexRig& c) { c.click(0); }, "AAB", "\xAA\xB0", 1},
        TypingCase{"OverwriteHexFromTheLowDigitOfTheLastByte", std::string("\x10\x20", 2),
                   [](HexRig& c) { c.click(1, Pane::Hex, {}, 1); },
                   "1234", "\x10\x21\x23\x40", 3},
        TypingCase{"InsertHexAfterTheLastByte", "AB",
                   [](HexRig& c) {
                     insertMode(c);
                     // Typed on B instead, the bytes would go in before it and give ACDB.
                     c.key(HexKey::End, ctrl());
                   },
                   "4344", "ABCD", 4},
        TypingCase{"OverwriteCharactersOnTheLastByte", "xy",
                   [](HexRig& c) { c.click(1, Pane::Char); }, "abc", "xabc", 4},
        TypingCase{"InsertCharactersAfterTheLastByte", "xy",
                   [](HexRig& c) {
                     insertMode(c);
                     c.click(1, Pane::Char);
                     // Steps from y to the place after it; without this the result would be xaby.
                     c.key(HexKey::Right);
                   },
                   "ab", "xyab", 4},
        TypingCase{"EmptyFileHexOverwrite", "", nothing, "4142", "AB", 2},
        TypingCase{"EmptyFileHexInsert", "", insertMode, "4142", "AB", 2},
        TypingCase{"EmptyFileOddDigitCount", "", nothing, "414", "A@", 1},
        TypingCase{"EmptyFileCharacters", "", [](HexRig& c) { c.key(HexKey::Tab); }, "hi!", "hi!", 3},
        TypingCase{"EmptyFileCharactersInsert", "",
                   [](HexRig& c) {
                     insertMode(c);
                     // The caret starts in the hex pane, where h and i are not digits.
                     c.key(HexKey::Tab);
                   },
                   "hi", "hi", 2}),
    [](const ::testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

TEST(HexTyping, TheCaretAfterTheEndShowsNoValueAndComesBackOntoTheLastByte) {
  HexRig c;
  c.loadBytes(countingBytes(16));  // a full row: the place after it starts a new row
  c.click(15);
  // The two digits overwrite byte 15, the last one, and carry the caret to offset 16, where there
  // is no byte yet.
  c.type("AB");
  EXPECT_EQ(c.editor.caret().offset, 16u);
  EXPECT_EQ(c.editor.currentValue(), -1);
  // The two offsets part here: the caret is where the next byte goes, while cursorOffset stays on
  // the last byte that exists.
  EXPECT_EQ(c.editor.cursorOffset(), 15);
  // Offset 16 is the first place of a second row of 16, and that row lasts only while the caret
  // stands there.
  EXPECT_EQ(c.editor.rowCount(), 2u);
  c.key(HexKey::Right);  // nowhere further to go
  EXPECT_EQ(c.editor.caret().offset, 16u);
  c.key(HexKey::Left);
  EXPECT_EQ(c.editor.caret().offset, 15u);
  EXPECT_EQ(c.editor.rowCount(), 1u);
  c.key(HexKey::Right);  // in overwrite mode only typing goes past the last byte
  EXPECT_EQ(c.editor.caret().offset, 15u);
  EXPECT_EQ(c.document.size(), 16u);
}

// ---------------------------------------------------------------------------
// Undo steps a user recognises, and the modified state against the save point.

struct UndoCase {
  const char* name;
  std::function<void(HexRig&)> edit;
  std::string afterOneUndo;
};

void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.name; }

class UndoSteps : public ::testing::TestWithParam<UndoCase> {};

TEST_P(UndoSteps, OneUndoTakesBackTheLastStep) {
  const UndoCase& uc = GetParam();
  HexRig c;
  c.loadBytes("ABCDEFGH");
  uc.edit(c);
  const std::string edited = c.content();
  c.key(HexKey::Z, ctrl());
  EXPECT_EQ(c.content(), uc.afterOneUndo);
  c.key(HexKey::Z, ctrlShift());
  EXPECT_EQ(c.content(), edited);
}

// Typing joins into one run until something else comes between: an arrow key, a click, a pane
// switch, a delete or an undo.
INSTANTIATE_TEST_SUITE_P(
    HexUndo, UndoSteps,
    ::testing::Values(
        UndoCase{"BothDigitsOfAByte", [](HexRig& c) { c.click(2); c.type("31"); }, "ABCDEFGH"},
        UndoCase{"OneDigit", [](HexRig& c) { c.click(2); c.type("3"); }, "ABCDEFGH"},
        UndoCase{"ARunOfTyping", [](HexRig& c) { c.click(2); c.type("313233"); }, "ABCDEFGH"},
        UndoCase{"ARunOfCharacters",
                 [](HexRig& c) {
                   c.click(2, Pane::Char);
                   c.type("xyz");
                 },
                 "ABCDEFGH"},
        UndoCase{"ARunOfInsertedBytes",
                 [](HexRig& c) {
                   insertMode(c);
                   c.click(2);
                   c.type("3132");
                 },
                 "ABCDEFGH"},
        UndoCase{"ARunThatAppends",
                 [](HexRig& c) {
                   // Two of the four bytes overwrite G and H and two are appended; one undo
                   // restores the former and removes the latter.
                   c.click(6);
                   c.type("31323334");
                 },
                 "ABCDEFGH"},
        UndoCase{"AnArrowKeyEndsTheRun",
                 [](HexRig& c) {
                   c.click(2);
                   c.type("31");
                   c.key(HexKey::Right);
                   c.type("32");
                 },
                 "AB1DEFGH"},
        UndoCase{"AClickOnTheSameByteEndsTheRun",
                 [](HexRig& c) {
                   c.click(2);
                   c.type("3");
                   // The caret was on the low digit, and this click puts it back on the high one.
                   // C is 0x43, so the 3 makes 0x33 and the 4 makes 0x43 again; the undo must
                   // still stop at the 3.
                   c.click(2);
                   c.type("4");
                 },
                 "AB3DEFGH"},
        UndoCase{"APaneSwitchEndsTheRun",
                 [](HexRig& c) {
                   c.click(2);
                   c.type("31");
                   c.key(HexKey::Tab);
                   c.type("z");
                 },
                 "AB1DEFGH"},
        UndoCase{"ADeleteBetweenRunsIsAStepOfItsOwn",
                 [](HexRig& c) {
                   insertMode(c);
                   c.click(2);
                   c.type("31");
                   // Removes the inserted 1, so the undo brings the 1 back and leaves the
                   // insertion standing.
                   c.key(HexKey::Backspace);
                 },
                 "AB1CDEFGH"},
        UndoCase{"TypingAfterAnUndoStartsANewStep",
                 [](HexRig& c) {
                   c.click(2);
                   c.type("31");
                   // A second call of type does not end the run, as nothing comes between the two.
                   c.type("32");
                   c.key(HexKey::Z, ctrl());  // both bytes go: one run
                   c.type("33");
                 },
                 "ABCDEFGH"}),
    [](const ::testing::TestParamInfo<UndoCase>& info) { return std::string(info.param.name); });

TEST(HexUndo, ModifiedFollowsTheLoadedAndTheSavedContent) {
  HexRig c;
  const std::string path = c.loadBytes("ABCD");
  c.click(0);
  c.type("31");
  // Ends the first run, so that the two bytes are two undo steps.
  c.key(HexKey::Right);
  c.type("32");
  EXPECT_TRUE(c.document.isModified());
  c.key(HexKey::Z, ctrl());
  EXPECT_TRUE(c.document.isModified());
  c.key(HexKey::Z, ctrl());
  EXPECT_FALSE(c.document.isModified());  // back at the loaded content
  EXPECT_FALSE(c.document.isByteChanged(0));
  c.key(HexKey::Z, ctrlShift());
  EXPECT_TRUE(c.document.isModified());

  // Saved with one run in force, so from here the unmodified content is "1BCD", and an undo back
  // to it clears the flag.
  c.document.save(path);
  EXPECT_FALSE(c.document.isModified());
  c.click(3);
  c.type("39");
  EXPECT_TRUE(c.document.isModified());
  c.key(HexKey::Z, ctrl());
  EXPECT_FALSE(c.document.isModified());  // back at the saved content
  EXPECT_EQ(c.content(), "1BCD");
  c.key(HexKey::Z, ctrlShift());
  EXPECT_TRUE(c.document.isModified());
}

TEST(HexUndo, TheHistoryCapStillHoldsForTypedRuns) {
  HexRig c;
  c.loadBytes(std::string(64, 'a'));
  c.editor.moveCaret(0, Pane::Char, 0, false);
  // The limit is in bytes and each step here costs one, so only the last 16 of the 40 steps
  // survive.
  c.document.model().history().setLimit(16);
  c.type(std::string(40, 'z'));  // one run of 40 one-byte steps
  EXPECT_LE(c.document.model().history().undoBytes(), 16u);
  c.key(HexKey::Z, ctrl());
  // The oldest part of the run is gone; what is left goes back in one step,
  // and the content still differs from the file.
  EXPECT_FALSE(c.document.model().canUndo());
  // Undoing 16 of the 40 leaves 24 z; the 16 restored bytes and the 24 never typed over make 40 a.
  EXPECT_EQ(c.content(), std::string(24, 'z') + std::string(40, 'a'));
  // With the oldest steps dropped, undo can no longer reach the loaded content, so an empty
  // history must not read as unmodified.
  EXPECT_TRUE(c.document.isModified());
}

}  // namespace
