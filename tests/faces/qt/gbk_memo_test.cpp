/*
 * Drives GbkMemo with key clicks, clipboard pastes and setText, and compares the bytes that text()
 * returns. Each test starts from a fresh fixture whose counter goes up once per changed signal.
 * The tests pin down two rules: a line break is held as the two bytes CR LF, and typed or pasted
 * input stops at the byte limit.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <vector>

#include "faces/qt/gbk_memo.h"
#include "faces/qt/gbk_text.h"
#include "typing.h"

namespace qh::ui {
namespace {

using qh::test::typeText;

QString u(const char* utf8) { return QString::fromUtf8(utf8); }
std::string gbk(const char* utf8) { return toGbk(u(utf8)).value(); }

struct Memo : ::testing::Test {
  GbkMemo memo;
  int changes = 0;
  Memo() {
    QObject::connect(&memo, &GbkMemo::changed, [this] { ++changes; });
  }
};

TEST_F(Memo, EnterTypesCrLf) {
  QTest::keyClicks(&memo, "ab");
  QTest::keyClick(&memo, Qt::Key_Return);
  QTest::keyClicks(&memo, "c");
  EXPECT_EQ(memo.text(), "ab\r\nc");
  EXPECT_EQ(memo.byteLength(), 5u);
  // One signal per key: a, b, the break and c. The break adds two bytes but reports once.
  EXPECT_EQ(changes, 4);
}

TEST_F(Memo, LineBreakCountsTwoAgainstTheLimit) {
  memo.setMaxBytes(3);
  QTest::keyClicks(&memo, "ab");
  // Two bytes on top of ab would make 4, over the limit of 3, so the break is refused whole.
  QTest::keyClick(&memo, Qt::Key_Return);
  EXPECT_EQ(memo.text(), "ab");
  QTest::keyClicks(&memo, "c");
  EXPECT_EQ(memo.text(), "abc");
  QTest::keyClick(&memo, Qt::Key_Backspace);
  QTest::keyClick(&memo, Qt::Key_Backspace);
  QTest::keyClick(&memo, Qt::Key_Return);
  EXPECT_EQ(memo.text(), "a\r\n");
}

TEST_F(Memo, ProgramTextGetsCrLfForEveryLoneBreak) {
  memo.setText("a\nb\rc\r\nd");
  EXPECT_EQ(memo.text(), "a\r\nb\r\nc\r\nd");
  EXPECT_EQ(changes, 1);
  // The same text with its breaks already paired is no change.
  memo.setText("a\r\nb\r\nc\nd");
  EXPECT_EQ(changes, 1);
}

TEST_F(Memo, LoneLineFeedsCanTakeTheLengthPastTheField) {
  memo.setMaxBytes(64);
  std::string field(59, 'x');
  field += "\n\n\n";  // 62 bytes
  // setText is not cut at the limit: 59 + 3 * 2 = 65 bytes stay, though the limit is 64.
  memo.setText(field);
  EXPECT_EQ(memo.byteLength(), 65u);
}

TEST_F(Memo, PasteTurnsBreaksIntoCrLfAndIsCutToFit) {
  memo.setMaxBytes(6);
  QGuiApplication::clipboard()->setText(QStringLiteral("ab\ncd\r\nef"));
  QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
  // With its breaks paired the clipboard text has 10 bytes; the first 6 fit.
  EXPECT_EQ(memo.text(), "ab\r\ncd");
}

TEST_F(Memo, PasteThroughTheMenuAndShiftInsertObeysTheLimit) {
  memo.setMaxBytes(5);
  memo.setText("ab");
  memo.moveCursor(QTextCursor::End);
  QGuiApplication::clipboard()->setText(u("中文"));
  QTest::keyClick(&memo, Qt::Key_Insert, Qt::ShiftModifier);
  // Each character takes two bytes: ab plus one makes 4, a second would make 6, over 5.
  EXPECT_EQ(memo.text(), gbk("ab中"));
  memo.setText("ab");
  memo.moveCursor(QTextCursor::End);
  QMenu* menu = memo.createEditMenu();
  for (QAction* a : menu->actions()) {
    if (a->objectName() == QLatin1String("edit-paste")) a->trigger();
  }
  delete menu;
  EXPECT_EQ(memo.text(), gbk("ab中"));
}

TEST_F(Memo, InvalidBytesAndBreaksRoundTrip) {
  const std::string bytes = "\xFF\r\n" + gbk("中") + "\x81\x30\r\n\x80";
  memo.setText(bytes);
  EXPECT_EQ(memo.text(), bytes);
}

TEST_F(Memo, CharacterWithoutGbkFormCannotEnter) {
  typeText(&memo, u("aกb"));
  EXPECT_EQ(memo.text(), "ab");
  QGuiApplication::clipboard()->setText(u("xกy"));
  QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
  // The paste is refused whole, x and y included, whereas typing loses just the one character.
  EXPECT_EQ(memo.text(), "ab");
}

TEST_F(Memo, KeyHookSeesEnterAndCanDropIt) {
  std::vector<char32_t> seen;
  memo.setKeyHook([&](char32_t& key) {
    seen.push_back(key);
    // The hook gets the key by reference, and zero drops it.
    if (key == 13) key = 0;
  });
  QTest::keyClicks(&memo, "a");
  QTest::keyClick(&memo, Qt::Key_Return);
  QTest::keyClick(&memo, Qt::Key_Tab);
  EXPECT_EQ(seen, (std::vector<char32_t>{U'a', 13}));
  EXPECT_EQ(memo.text(), "a");
}

TEST_F(Memo, WrapsWithoutScrollBarsAndRefusesDrops) {
  EXPECT_EQ(memo.lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_TRUE(memo.tabChangesFocus());
  EXPECT_FALSE(memo.acceptDrops());
}

}  // namespace
}  // namespace qh::ui
