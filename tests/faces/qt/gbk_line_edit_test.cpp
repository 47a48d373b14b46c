/*
 * Drives GbkLineEdit with simulated keys, input-method commits, pastes and menu entries, and
 * compares the GBK bytes it then holds. The byte limit holds for what the user enters, while
 * setText may go past it. Keys pass a hook that can drop them before they act, and each real
 * change emits one signal, during the call that made it. The Box fixture records those signals;
 * the paste table builds its own boxes. The clipboard is shared by all tests in the process, so a
 * test must fill it before it pastes.
 */
#include "tests/support/test_names.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <stdexcept>
#include <vector>

#include "faces/qt/gbk_line_edit.h"
#include "faces/qt/gbk_text.h"
#include "faces/qt/hover_hint.h"
#include "typing.h"

namespace qh::ui {
namespace {

using qh::test::commitInput;
using qh::test::typeText;

QString u(const char* utf8) { return QString::fromUtf8(utf8); }
// Expected texts are written in UTF-8 and converted here, so they must have a GBK form. Characters
// without one go in through u() alone.
std::string gbk(const char* utf8) { return toGbk(u(utf8)).value(); }

void setClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard); }

// Looks entries up by object name, so the tests do not depend on the wording or language of the
// menu.
QAction* menuEntry(QMenu* menu, const char* name) {
  for (QAction* a : menu->actions()) {
    if (a->objectName() == QLatin1String(name)) return a;
  }
  return nullptr;
}

struct Box : ::testing::Test {
  GbkLineEdit edit;
  int changes = 0;
  // The text as the box reports it during the signal, which shows whether the new text is already
  // in place when handlers run.
  std::vector<std::string> seenInHandler;
  Box() {
    QObject::connect(&edit, &GbkLineEdit::changed, [this] {
      ++changes;
      seenInHandler.push_back(edit.text());
    });
  }
};

TEST_F(Box, TypingStopsAtTheByteLimit) {
  edit.setMaxBytes(5);
  QTest::keyClicks(&edit, "abcdefg");
  EXPECT_EQ(edit.text(), "abcde");
  // The refused f and g emit no signal.
  EXPECT_EQ(changes, 5);
}

TEST_F(Box, ChineseCountsTwoBytesWhenTyped) {
  edit.setMaxBytes(5);
  typeText(&edit, u("中文字"));
  EXPECT_EQ(edit.text(), gbk("中文"));
  // 中文 uses four of the five bytes and 字 would need two more, so it was refused; a one-byte letter
  // still fits.
  typeText(&edit, u("a"));
  EXPECT_EQ(edit.text(), gbk("中文a"));
  EXPECT_EQ(edit.byteLength(), 5u);
}

TEST_F(Box, InputMethodTextCountsAsTyped) {
  edit.setMaxBytes(5);
  commitInput(&edit, u("中文字"));
  EXPECT_EQ(edit.text(), gbk("中文"));
  // One commit of three characters signals twice: they enter one by one, and the third no longer
  // fits.
  EXPECT_EQ(changes, 2);
}

TEST_F(Box, TypingOverASelectionCountsTheReplacedBytes) {
  edit.setMaxBytes(4);
  edit.setText(gbk("中文"));
  // Positions count characters, not bytes. The box is full at four bytes, and replacing 文 frees
  // the two that 字 needs.
  edit.setSelection(1, 1);  // 文
  typeText(&edit, u("字"));
  EXPECT_EQ(edit.text(), gbk("中字"));
}

struct PasteCase {
  const char* before;
  std::size_t limit;
  const char* clipboard;
  const char* after;
};

class BoxPaste : public ::testing::TestWithParam<PasteCase> {};

TEST_P(BoxPaste, PasteIsCutToFitOnACharacterBoundary) {
  const PasteCase& c = GetParam();
  // Ctrl+V, Shift+Insert and the menu must all cut alike. Each round takes a new box, since a
  // paste changes the text it starts from.
  for (int road = 0; road < 3; ++road) {
    GbkLineEdit edit;
    edit.setMaxBytes(c.limit);
    edit.setText(gbk(c.before));
    edit.end(false);
    setClipboard(u(c.clipboard));
    if (road == 0) QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    if (road == 1) QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
    if (road == 2) {
      QMenu* menu = edit.createEditMenu();
      menuEntry(menu, "edit-paste")->trigger();
      // The menu from createEditMenu is the caller's to delete.
      delete menu;
    }
    EXPECT_EQ(edit.text(), gbk(c.after)) << "road " << road << " clipboard " << c.clipboard;
  }
}

// "ab" with limit 5 has three bytes left: 中 takes two, and the one left over is never filled with
// half of 文. A paste ends at the first line break. One character without a GBK form, as in "xกy",
// drops the whole paste, and a text already past the limit is not shortened.
INSTANTIATE_TEST_SUITE_P(Cases, BoxPaste,
                         ::testing::Values(PasteCase{"", 5, "abcdefg", "abcde"},
                                           PasteCase{"ab", 5, "中文", "ab中"},
                                           PasteCase{"abcd", 5, "中", "abcd"},
                                           PasteCase{"", 5, "a中文字", "a中文"},
                                           PasteCase{"", 10, "first\r\nsecond", "first"},
                                           PasteCase{"ab", 10, "xกy", "ab"},
                                           PasteCase{"toolongalready", 5, "x", "toolongalready"}),
                         [](const auto& info) {
                           // gtest needs unique names of plain letters and digits, so the Chinese
                           // texts and line breaks go through testName.
                           return "Into" + qh::test::testName(info.param.before) + "Max" +
                                  std::to_string(info.param.limit) + "Paste" + qh::test::testName(info.param.clipboard);
                         });

TEST_F(Box, PasteOverASelectionReplacesIt) {
  edit.setMaxBytes(5);
  edit.setText("abcde");
  // The selection covers all five bytes, so the paste has the full limit to fill: 中文 fits and 字
  // does not.
  edit.selectAll();
  setClipboard(u("中文字"));
  QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit.text(), gbk("中文"));
}

TEST_F(Box, KeyHookSeesControlCharactersButNotTab) {
  std::vector<char32_t> seen;
  edit.setKeyHook([&](char32_t& key) { seen.push_back(key); });
  QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
  QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(&edit, Qt::Key_Return);
  QTest::keyClick(&edit, Qt::Key_Escape);
  QTest::keyClick(&edit, Qt::Key_Backspace);
  QTest::keyClick(&edit, Qt::Key_Tab);
  QTest::keyClick(&edit, Qt::Key_Left);
  QTest::keyClick(&edit, Qt::Key_Delete);
  QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
  typeText(&edit, u("g中"));
  // Ctrl with a letter arrives as the letter's place in the alphabet: C is 3, V 22, X 24 and Z 26.
  // Return is 13, Escape 27 and Backspace 8. Left, Delete and Shift+Insert bypass the hook as Tab
  // does.
  EXPECT_EQ(seen, (std::vector<char32_t>{3, 22, 24, 26, 13, 27, 8, U'g', U'中'}));
}

TEST_F(Box, DroppedKeysLeaveTheBoxAlone) {
  edit.setText("12");
  edit.setKeyHook([](char32_t& key) { key = 0; });
  // setText has already signalled once, so the count starts afresh here.
  changes = 0;
  setClipboard(QStringLiteral("x"));
  QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(&edit, Qt::Key_Backspace);
  QTest::keyClick(&edit, Qt::Key_A);
  edit.selectAll();
  QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(edit.text(), "12");
  EXPECT_EQ(changes, 0);
  // Shift+Insert pastes without passing the key hook.
  edit.end(false);
  // The paste appends "x" and not "12", so the dropped Ctrl+X did not touch the clipboard either.
  // end(false) has cleared the selection, which the paste would otherwise replace.
  QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(edit.text(), "12x");
  EXPECT_EQ(changes, 1);
}

TEST_F(Box, PassedShortcutsDoTheirWork) {
  edit.setText("abc");
  edit.selectAll();
  QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(edit.text(), "");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("abc"));
  QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit.text(), "abcabc");
  // Each paste is an undo step of its own, so one Ctrl+Z takes back the second alone.
  QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(edit.text(), "abc");
  edit.end(false);
  QTest::keyClick(&edit, Qt::Key_Backspace);
  EXPECT_EQ(edit.text(), "ab");
}

TEST_F(Box, EachChangeSignalsOnceAndAnEqualTextNotAtAll) {
  edit.setText("x");
  EXPECT_EQ(changes, 1);
  edit.setText("x");
  EXPECT_EQ(changes, 1);
  QTest::keyClicks(&edit, "ab");
  EXPECT_EQ(changes, 3);
  // Typing has already made the text "xab", so this sets an equal text and gives no signal.
  edit.setText("xab");
  EXPECT_EQ(changes, 3);
  edit.setText("");
  EXPECT_EQ(changes, 4);
}

TEST_F(Box, ChangeHandlerRunsBeforeSetTextReturns) {
  edit.setText("first");
  // No events are processed in between, so the signal must have come from within setText.
  ASSERT_EQ(seenInHandler.size(), 1u);
  EXPECT_EQ(seenInHandler.back(), "first");
}

TEST_F(Box, ProgramTextIsKeptWholePastTheLimit) {
  edit.setMaxBytes(3);
  edit.setText("abcdef");
  EXPECT_EQ(edit.text(), "abcdef");
  edit.end(false);
  QTest::keyClicks(&edit, "g");
  EXPECT_EQ(edit.text(), "abcdef");
  // Deleting works even though the five bytes left are still over the limit of three.
  QTest::keyClick(&edit, Qt::Key_Backspace);
  EXPECT_EQ(edit.text(), "abcde");
}

TEST_F(Box, InvalidBytesRoundTripUnlessEdited) {
  // 0xFF starts no GBK character, and 0x81 stands alone because 0x30 is below 0x40, where second
  // bytes begin.
  const std::string bytes = "\xFF" + gbk("中") + "\x81\x30\x80";
  edit.setText(bytes);
  EXPECT_EQ(edit.text(), bytes);
  edit.home(false);
  QTest::keyClicks(&edit, "A");
  EXPECT_EQ(edit.text(), "A" + bytes);
}

TEST_F(Box, CharacterWithoutGbkFormCannotEnter) {
  edit.setText("ab");
  changes = 0;
  edit.end(false);
  typeText(&edit, u("ก"));
  // Lies outside the 16-bit range, so QString holds it as two units; neither half may enter.
  typeText(&edit, u("😀"));
  commitInput(&edit, u("ก"));
  EXPECT_EQ(edit.text(), "ab");
  EXPECT_EQ(changes, 0);
}

TEST_F(Box, FailingChangeRuleGoesToTheSinkAndSetTextReturns) {
  std::vector<std::string> reported;
  QObject::connect(&edit, &GbkLineEdit::changed, [] { throw std::runtime_error("rule failed"); });
  edit.setErrorSink([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      reported.push_back(x.what());
    }
  });
  edit.setText("1");
  // The second call shows that a failed handler does not stop later changes from being signalled.
  // The text stays as set; nothing is rolled back.
  edit.setText("2");
  EXPECT_EQ(reported, (std::vector<std::string>{"rule failed", "rule failed"}));
  EXPECT_EQ(edit.text(), "2");
}

TEST_F(Box, WithoutASinkTheFailureReachesTheCaller) {
  QObject::connect(&edit, &GbkLineEdit::changed, [] { throw std::runtime_error("rule failed"); });
  EXPECT_THROW(edit.setText("1"), std::runtime_error);
}

TEST_F(Box, RefusesDropsSoTheWindowGetsThem) { EXPECT_FALSE(edit.acceptDrops()); }

TEST_F(Box, EditMenuOffersTheStandardEntries) {
  edit.setText("abc");
  // edit-delete below acts on this selection, the "a".
  edit.setSelection(0, 1);
  setClipboard(QStringLiteral("z"));
  QMenu* menu = edit.createEditMenu();
  QStringList names;
  for (QAction* a : menu->actions()) {
    if (!a->isSeparator()) names << a->objectName();
  }
  EXPECT_EQ(names, (QStringList{"edit-undo", "edit-cut", "edit-copy", "edit-paste", "edit-delete", "select-all"}));
  menuEntry(menu, "edit-delete")->trigger();
  EXPECT_EQ(edit.text(), "bc");
  delete menu;
}

TEST_F(Box, RightClickFocusesAndOpensTheEditMenu) {
  QWidget window;
  QLineEdit other(&window);
  auto* box = new GbkLineEdit(&window);
  box->move(0, 40);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Puts the focus elsewhere first, so that the right click has to move it.
  other.setFocus();
  QTest::mouseClick(box, Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_TRUE(box->hasFocus());
  // The context-menu event is sent by hand, as the platform would send it after a right click.
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(box, &event);
  // The menu must open without blocking: sendEvent has returned and the popup is still up.
  auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->objectName(), QStringLiteral("editMenu"));
  popup->close();
}

TEST_F(Box, HintWaitsForTheMouseAndQtTooltipsAreSwallowed) {
  edit.setHint(u("提示"));
  EXPECT_EQ(edit.hint(), u("提示"));
  // The hint object is a child of the box and filters its events. Enter makes it pending, and
  // Leave cancels it.
  auto* hint = edit.findChild<HoverHint*>();
  ASSERT_NE(hint, nullptr);
  EXPECT_FALSE(hint->isPending());
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(&edit, &enter);
  EXPECT_TRUE(hint->isPending());
  QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
  EXPECT_TRUE(hint->eventFilter(&edit, &help));  // Qt's own tooltip never shows
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&edit, &leave);
  EXPECT_FALSE(hint->isPending());
}

}  // namespace
}  // namespace qh::ui
