// Selecting with Shift and the movement keys, on neutral events without any
// toolkit: the selection holds the bytes the caret passed over, so n presses
// of Shift+Right select n bytes, and every other shifted move counts alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "tests/ui/hex/hex_rig.h"

namespace {

using qh::hex::HexKey;
using qh::hex::Pane;
using qh::hex::test::countingBytes;
using qh::hex::test::ctrlShift;
using qh::hex::test::HexRig;
using qh::hex::test::shift;

// Sends the same key several times through the rig. The answer of each press is ignored, so a
// press that cannot move the caret any further is allowed, as the cases at both ends of the data
// need.
void press(HexRig& c, HexKey key, int times, qh::hex::HexModifiers mods = shift()) {
  for (int i = 0; i < times; ++i) c.key(key, mods);
}

// One run of shifted keys from a plain click, with the selection and caret expected afterwards.
// The caret is listed apart from the selection because it may stand just after the last selected
// byte, on the first one, or on the last one.
struct SelectionMove {
  const char* name;
  std::uint64_t caretAtStart;
  std::function<void(HexRig&)> keys;
  std::uint64_t first;   // the selection's first byte
  std::uint64_t length;  // 0: nothing selected
  std::uint64_t caret;   // where the caret ends
};

void PrintTo(const SelectionMove& m, std::ostream* os) { *os << m.name; }

class ShiftedMoves : public ::testing::TestWithParam<SelectionMove> {};

// 100 bytes, 16 per row: rows start at 0, 16, 32 ... 96.
TEST_P(ShiftedMoves, SelectTheBytesPassedOver) {
  const SelectionMove& m = GetParam();
  HexRig c;
  c.loadBytes(countingBytes(100));
  // A click without modifiers sets the starting point. All 7 rows fit in the 20 shown, so the
  // clicked cell needs no scrolling.
  c.click(m.caretAtStart);
  m.keys(c);
  EXPECT_EQ(c.editor.caret().offset, m.caret);
  EXPECT_EQ(c.editor.hasSelection(), m.length > 0);
  EXPECT_EQ(c.editor.selectionLength(), m.length);
  // An empty selection has no first byte worth comparing, so the 0 in those cases is a filler.
  if (m.length > 0) {
    EXPECT_EQ(c.editor.selectionStart(), m.first);
  }
}

// Moving right or down leaves the caret just after the selection: Down from 10 ends on 26 and
// takes 10 to 25, 16 bytes. End differs, since the caret rests on the row's last byte and that
// byte is taken too: from 20 it ends on 31 with 12 bytes. Right on byte 99 takes it while the
// caret stays there, and more presses add nothing.
INSTANTIATE_TEST_SUITE_P(
    HexSelectionKeys, ShiftedMoves,
    ::testing::Values(
        SelectionMove{"RightOnce", 10, [](HexRig& c) { press(c, HexKey::Right, 1); }, 10, 1, 11},
        SelectionMove{"RightFourTimes", 10, [](HexRig& c) { press(c, HexKey::Right, 4); }, 10, 4, 14},
        SelectionMove{"LeftOnce", 14, [](HexRig& c) { press(c, HexKey::Left, 1); }, 13, 1, 13},
        SelectionMove{"LeftFourTimes", 14, [](HexRig& c) { press(c, HexKey::Left, 4); }, 10, 4, 10},
        SelectionMove{"RightThenBackToTheStart", 10,
                      [](HexRig& c) {
                        press(c, HexKey::Right, 3);
                        // Three steps back meet the starting boundary at 10, which must leave no
                        // selection rather than one of a single byte.
                        press(c, HexKey::Left, 3);
                      },
                      0, 0, 10},
        SelectionMove{"RightThenPastTheStartToTheLeft", 10,
                      [](HexRig& c) {
                        press(c, HexKey::Right, 2);
                        // The caret goes from 10 to 12 and back to 8, crossing the start. Bytes 10
                        // and 11 are given up and 8 and 9 taken; byte 10 is not kept as an anchor.
                        press(c, HexKey::Left, 4);
                      },
                      8, 2, 8},
        SelectionMove{"DownOneRow", 10, [](HexRig& c) { press(c, HexKey::Down, 1); }, 10, 16, 26},
        SelectionMove{"UpOneRow", 26, [](HexRig& c) { press(c, HexKey::Up, 1); }, 10, 16, 10},
        SelectionMove{"HomeFromMidRow", 20, [](HexRig& c) { press(c, HexKey::Home, 1); }, 16, 4, 16},
        SelectionMove{"EndFromMidRow", 20, [](HexRig& c) { press(c, HexKey::End, 1); }, 20, 12, 31},
        SelectionMove{"EndOnTheShortLastRow", 97, [](HexRig& c) { press(c, HexKey::End, 1); }, 97, 3, 99},
        SelectionMove{"CtrlEndTakesTheLastByte", 97, [](HexRig& c) { press(c, HexKey::End, 1, ctrlShift()); },
                      97, 3, 99},
        SelectionMove{"CtrlHomeToTheFirstByte", 5, [](HexRig& c) { press(c, HexKey::Home, 1, ctrlShift()); }, 0,
                      5, 0},
        SelectionMove{"RightOnTheLastByteTakesItOnce", 99, [](HexRig& c) { press(c, HexKey::Right, 3); }, 99, 1,
                      99},
        SelectionMove{"LeftOnTheFirstByteSelectsNothing", 0, [](HexRig& c) { press(c, HexKey::Left, 2); }, 0, 0,
                      0}),
    [](const ::testing::TestParamInfo<SelectionMove>& info) { return std::string(info.param.name); });

// The pointer selects the byte under it too; keys then go on from the
// selection's far boundary, one byte a press, in either direction.
struct MixedCase {
  const char* name;
  std::uint64_t click;
  std::uint64_t shiftClick;
  HexKey key;
  std::uint64_t first;
  std::uint64_t length;
};

void PrintTo(const MixedCase& m, std::ostream* os) { *os << m.name; }

class PointerThenKeys : public ::testing::TestWithParam<MixedCase> {};

// A click and a Shift+click select both end bytes, so 10 and 20 give 11 bytes in either order. The
// following key moves the end that was clicked last, and the other end stays.
TEST_P(PointerThenKeys, GrowOrShrinkByOneByte) {
  const MixedCase& m = GetParam();
  HexRig c;
  c.loadBytes(countingBytes(100));
  c.click(m.click);
  c.click(m.shiftClick, Pane::Hex, shift());
  c.key(m.key, shift());
  EXPECT_EQ(c.editor.selectionStart(), m.first);
  EXPECT_EQ(c.editor.selectionLength(), m.length);
}

// Clicking 10 then 20 selects 10 to 20; Right extends it to 21 for 12 bytes, Left cuts it to 19
// for 10. Clicking 20 then 10 moves the lower end instead: Left starts it at 9, Right at 11.
INSTANTIATE_TEST_SUITE_P(HexSelectionKeys, PointerThenKeys,
                         ::testing::Values(MixedCase{"ForwardsGrows", 10, 20, HexKey::Right, 10, 12},
                                           MixedCase{"ForwardsShrinks", 10, 20, HexKey::Left, 10, 10},
                                           MixedCase{"BackwardsGrows", 20, 10, HexKey::Left, 9, 12},
                                           MixedCase{"BackwardsShrinks", 20, 10, HexKey::Right, 11, 10}),
                         [](const ::testing::TestParamInfo<MixedCase>& info) { return std::string(info.param.name); });

// A key selection then a Shift+click keeps the byte the keys started from.
TEST(HexSelectionKeys, ShiftClickAfterKeysRunsFromTheFirstByteTheKeysTook) {
  HexRig c;
  c.loadBytes(countingBytes(100));
  c.click(14);
  press(c, HexKey::Left, 2);  // byte 12 and 13
  c.click(30, Pane::Hex, shift());
  EXPECT_EQ(c.editor.selectionStart(), 13u);
  // The keys started from the boundary before byte 14, so 13 is the first byte they took. Running
  // from there to the clicked byte 30, both included, gives 18; starting at 14 would give 17 and
  // drop a byte already selected.
  EXPECT_EQ(c.editor.selectionLength(), 18u);
}

}  // namespace
