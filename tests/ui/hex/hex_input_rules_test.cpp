// The key, mouse and wheel rules of the hex view on neutral events, without any
// toolkit: which keys the view keeps from the window, bookmarks, the wheel's
// steps, where a press counts as a click on data, and the clipboard.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/ui/hex/hex_rig.h"

namespace {

using qh::hex::HexKey;
using qh::hex::HexKeyController;
using qh::hex::HexKeyEvent;
using qh::hex::HexModifiers;
using qh::hex::HexMouseButton;
using qh::hex::HexMouseEvent;
using qh::hex::Pane;
using qh::hex::test::countingBytes;
using qh::hex::test::ctrl;
using qh::hex::test::ctrlShift;
using qh::hex::test::HexRig;
using qh::hex::test::noMods;
using qh::hex::test::shift;

struct ShortcutCase {
  const char* name;
  HexKey key;
  HexModifiers mods;
  bool own;
};

void PrintTo(const ShortcutCase& c, std::ostream* os) { *os << c.name; }

class OwnShortcuts : public ::testing::TestWithParam<ShortcutCase> {};

TEST_P(OwnShortcuts, AreTheEditingKeysWithCtrl) {
  HexKeyEvent event;
  event.key = GetParam().key;
  event.digit = event.key == HexKey::Digit ? 3 : -1;
  event.mods = GetParam().mods;
  EXPECT_EQ(HexKeyController::isOwnShortcut(event), GetParam().own);
}

INSTANTIATE_TEST_SUITE_P(
    HexKeys, OwnShortcuts,
    ::testing::Values(ShortcutCase{"CtrlA", HexKey::A, ctrl(), true}, ShortcutCase{"CtrlC", HexKey::C, ctrl(), true},
                      ShortcutCase{"CtrlX", HexKey::X, ctrl(), true}, ShortcutCase{"CtrlV", HexKey::V, ctrl(), true},
                      ShortcutCase{"CtrlShiftZ", HexKey::Z, ctrlShift(), true},
                      ShortcutCase{"CtrlT", HexKey::T, ctrl(), true},
                      ShortcutCase{"CtrlDelete", HexKey::Delete, ctrl(), true},
                      ShortcutCase{"CtrlHome", HexKey::Home, ctrl(), true},
                      ShortcutCase{"CtrlEnd", HexKey::End, ctrl(), true},
                      ShortcutCase{"CtrlShiftDigit", HexKey::Digit, ctrlShift(), true},
                      ShortcutCase{"CtrlOtherKey", HexKey::Other, ctrl(), false},
                      ShortcutCase{"CtrlLeft", HexKey::Left, ctrl(), false},
                      ShortcutCase{"PlainA", HexKey::A, noMods(), false},
                      ShortcutCase{"ShiftDelete", HexKey::Delete, shift(), false}),
    [](const ::testing::TestParamInfo<ShortcutCase>& info) { return std::string(info.param.name); });

TEST(HexKeys, BookmarksSetWithCtrlShiftJumpWithCtrlAndIgnoreAlt) {
  HexRig c;
  c.loadBytes(countingBytes(200));
  c.click(37);
  EXPECT_TRUE(c.digitKey(4, ctrlShift()));
  EXPECT_EQ(c.editor.bookmark(4), 37);
  c.click(150);
  EXPECT_TRUE(c.digitKey(4, ctrl()));
  EXPECT_EQ(c.editor.caret().offset, 37u);
  // With Alt the key is not a bookmark key, and types nothing either.
  c.click(150);
  EXPECT_FALSE(c.digitKey(4, HexModifiers{false, true, true}));
  EXPECT_EQ(c.editor.caret().offset, 150u);
  // Without Ctrl a digit is typed.
  c.digitKey(7, noMods());
  EXPECT_EQ(c.content()[150], '\x76');
  // Setting it again where it stands clears it.
  c.click(37);
  c.digitKey(4, ctrlShift());
  EXPECT_EQ(c.editor.bookmark(4), -1);
}

TEST(HexKeys, KeysWithCtrlOrAltTypeNothing) {
  HexRig c;
  c.loadBytes("ABCD");
  HexKeyEvent event;
  event.text = "7";
  event.mods = HexModifiers{false, false, true};
  EXPECT_FALSE(c.keys.handleKey(event));
  event.mods = ctrl();
  EXPECT_FALSE(c.keys.handleKey(event));
  // Nor does a text of more than one character, or one outside ASCII.
  event.mods = noMods();
  event.text = "77";
  EXPECT_FALSE(c.keys.handleKey(event));
  event.text = "\xC3\xA9";
  EXPECT_FALSE(c.keys.handleKey(event));
  EXPECT_EQ(c.content(), "ABCD");
  EXPECT_FALSE(c.document.isModified());
}

TEST(HexWheel, WholeStepsMoveARowAndReportFineStepsAddUp) {
  HexRig c;
  c.loadBytes(countingBytes(16 * 10));
  c.click(16 * 5 + 3);
  const int clicksBefore = c.view.clicks;
  c.wheel(-120);  // towards the user: down a row
  EXPECT_EQ(c.editor.caret().offset, 16u * 6 + 3);
  c.wheel(60);
  EXPECT_EQ(c.editor.caret().offset, 16u * 6 + 3);
  c.wheel(60);  // together a whole step up
  EXPECT_EQ(c.editor.caret().offset, 16u * 5 + 3);
  c.wheel(240);
  EXPECT_EQ(c.editor.caret().offset, 16u * 3 + 3);
  EXPECT_EQ(c.view.clicks - clicksBefore, 4);
}

TEST(HexWheel, CtrlChangesBytesPerRowAndCtrlShiftTheFontWithoutAReport) {
  HexRig c;
  c.loadBytes(countingBytes(100));
  const int clicksBefore = c.view.clicks;
  c.wheel(240, ctrl());
  EXPECT_EQ(c.view.perRow, 18);
  c.wheel(-120, ctrlShift());
  EXPECT_EQ(c.view.fontPixels, 14);
  EXPECT_EQ(c.view.clicks, clicksBefore);
  EXPECT_EQ(c.editor.caret().offset, 0u);
}

TEST(HexMouse, APressOffTheCellsOrPastTheDataIsNoClick) {
  HexRig c;
  c.loadBytes(countingBytes(20));
  c.click(5);
  const int clicks = c.view.clicks;
  // On the ruler, the gutter or a gap: no cell.
  HexMouseEvent off = c.at(3, Pane::Hex, HexMouseButton::Left, true);
  off.exact.onCell = false;
  c.mouse.press(off);
  c.mouse.release(c.at(3, Pane::Hex, HexMouseButton::Left, false));
  // A cell with no byte behind it.
  c.mouse.press(c.at(25, Pane::Hex, HexMouseButton::Left, true));
  c.mouse.release(c.at(25, Pane::Hex, HexMouseButton::Left, false));
  // Another button.
  c.mouse.press(c.at(3, Pane::Hex, HexMouseButton::Other, false));
  c.mouse.release(c.at(3, Pane::Hex, HexMouseButton::Other, false));
  EXPECT_EQ(c.view.clicks, clicks);
  EXPECT_EQ(c.editor.caret().offset, 5u);
}

TEST(HexMouse, ADragPastTheEndStopsAtTheLastByteAndReportsOnce) {
  HexRig c;
  c.loadBytes(countingBytes(20));
  const int clicks = c.view.clicks;
  c.drag(4, 30, Pane::Char);
  EXPECT_TRUE(c.editor.hasSelection());
  EXPECT_EQ(c.editor.selectionStart(), 4u);
  EXPECT_EQ(c.editor.selectionLength(), 16u);
  EXPECT_EQ(c.editor.caret().pane, Pane::Char);
  EXPECT_EQ(c.view.clicks, clicks + 1);
}

TEST(HexClipboard, CopyCutAndPasteGoThroughTheView) {
  HexRig c;
  c.loadBytes("0123456789");
  c.editor.selectRange(2, 5);
  c.key(HexKey::C, ctrl());
  EXPECT_EQ(c.view.clipboard, "2345");
  EXPECT_TRUE(c.view.clipboardHasText);
  c.key(HexKey::X, ctrl());
  EXPECT_EQ(c.content(), "016789");
  c.key(HexKey::End, ctrl());
  c.key(HexKey::V, ctrl());  // in overwrite mode too, a paste inserts
  EXPECT_EQ(c.content(), "0167823459");
  c.key(HexKey::Z, ctrl());
  EXPECT_EQ(c.content(), "016789");
  EXPECT_TRUE(c.view.longWork.empty());  // small copies report no progress
}

}  // namespace
