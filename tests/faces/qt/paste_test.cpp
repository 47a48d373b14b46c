// Pastes into both kinds of box: line breaks of every kind count as what they
// become, no paste takes a box past its limit, and a paste GBK cannot hold
// pastes nothing but is reported.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include "faces/qt/gbk_line_edit.h"
#include "faces/qt/gbk_memo.h"
#include "faces/qt/gbk_text.h"

namespace qh::ui {
namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

enum class Box { Line, Memo };

struct PasteCase {
  const char* label;
  Box box;
  std::size_t limit;
  // Also what the box must still hold when the paste is refused or nothing fits.
  std::string before;  // GBK bytes in the box, cursor at the end
  QString clipboard;
  std::string after;  // GBK bytes
  // True when pasteRefused must be emitted. A paste that is merely cut short, even to nothing, is
  // not a refusal.
  bool refused;
};

void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.label; }

// Gives the expected bytes in GBK, where each Chinese character used here takes two.
std::string gbk(const char* utf8) { return toGbk(u(utf8)).value(); }

class Paste : public ::testing::TestWithParam<PasteCase> {};

TEST_P(Paste, KeepsTheLimitAndReportsWhatCannotBeHeld) {
  const PasteCase& c = GetParam();
  GbkLineEdit line;
  GbkMemo memo;
  QWidget* box = c.box == Box::Line ? static_cast<QWidget*>(&line) : static_cast<QWidget*>(&memo);
  // The string form of the signal is looked up at run time, which lets one spy serve both classes
  // through a QWidget pointer. Both must therefore declare pasteRefused() with exactly this
  // signature.
  QSignalSpy refused(box, SIGNAL(pasteRefused()));
  if (c.box == Box::Line) {
    line.setMaxBytes(c.limit);
    line.setText(c.before);
    // The paste goes in at the cursor, so it is moved to the end, as the expected texts assume.
    line.end(false);
  } else {
    memo.setMaxBytes(c.limit);
    memo.setText(c.before);
    memo.moveCursor(QTextCursor::End);
  }
  QGuiApplication::clipboard()->setText(c.clipboard);
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  const std::string text = c.box == Box::Line ? line.text() : memo.text();
  EXPECT_EQ(text, c.after);
  // The limit is in GBK bytes. The larger of the two is taken so that a text already over the
  // limit would not fail, as long as the paste does not make it grow.
  EXPECT_LE(text.size(), std::max(c.limit, c.before.size()));
  EXPECT_EQ(refused.count(), c.refused ? 1 : 0);
}

const QChar kLineSeparator(0x2028);
const QChar kParagraphSeparator(0x2029);

// In a memo each separator counts as the two bytes of CR LF: after 60 letters only two of the ten
// fit into 64. Cutting stops at the first thing that does not fit, so after 63 letters neither the
// break nor the one-byte b behind it goes in. With a limit of 5, "a" and two Chinese characters
// fill the box. In a line box, only what stands before the first break matters, so an emoji after
// it is no refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, Paste,
    ::testing::Values(
        PasteCase{"MemoLineSeparatorsCountAsCrLf", Box::Memo, 64, "",
                  QString(60, QLatin1Char('A')) + QString(10, kLineSeparator) + QLatin1Char('B'),
                  std::string(60, 'A') + "\r\n\r\n", false},
        PasteCase{"MemoParagraphSeparatorsCountAsCrLf", Box::Memo, 64, "",
                  QString(60, QLatin1Char('A')) + QString(10, kParagraphSeparator) + QLatin1Char('B'),
                  std::string(60, 'A') + "\r\n\r\n", false},
        PasteCase{"MemoSeparatorBecomesCrLf", Box::Memo, 64, "x", u("ab") + kLineSeparator + u("cd"), "xab\r\ncd", false},
        PasteCase{"MemoLoneCrBecomesCrLf", Box::Memo, 64, "", u("a\rb"), "a\r\nb", false},
        PasteCase{"MemoBreakThatDoesNotFitIsLeftOut", Box::Memo, 64, std::string(63, 'a'), u("\r\nb"),
                  std::string(63, 'a'), false},
        PasteCase{"MemoCutOnACharacterBoundary", Box::Memo, 5, "a", u("中文字"), gbk("a中文"), false},
        PasteCase{"MemoEmojiPastesNothing", Box::Memo, 64, "ab", u("x😀y"), "ab", true},
        PasteCase{"MemoFullBoxTakesNothing", Box::Memo, 4, "abcd", u("e"), "abcd", false},
        PasteCase{"LineEndsAtLineSeparator", Box::Line, 22, "", u("ab") + kLineSeparator + u("cd"), "ab", false},
        PasteCase{"LineEndsAtParagraphSeparator", Box::Line, 22, "", u("ab") + kParagraphSeparator + u("cd"), "ab",
                  false},
        PasteCase{"LineCutOnACharacterBoundary", Box::Line, 5, "a", u("中文字"), gbk("a中文"), false},
        PasteCase{"LineEmojiPastesNothing", Box::Line, 22, "ab", u("😀"), "ab", true},
        PasteCase{"LineThaiPastesNothing", Box::Line, 22, "", u("aกb"), "", true},
        PasteCase{"LineEmojiAfterTheBreakIsNotPasted", Box::Line, 22, "", u("ab\n😀"), "ab", false}),
    [](const ::testing::TestParamInfo<PasteCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace qh::ui
