// The control on the offscreen platform: its look, the click notification,
// editing with undo, selection, clipboard, bookmarks, wheel and context menu.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "faces/qt/hex/hex_clipboard.h"
#include "tests/faces/qt/hex/hex_test_app.h"

namespace {

using qh::hex::HexEditorControl;
using qh::hex::Pane;
using qh::hex::test::counting;
using qh::hex::test::ShownControl;

// Mouse events go to the viewport, because byteRect, gutterRect and rulerRect give their
// rectangles in its coordinates. Keys go to the control itself.
void click(HexEditorControl& c, QPoint at, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QTest::mouseClick(c.viewport(), button, mods, at);
}

// Qt counts wheel angles in eighths of a degree, so 120 is one notch of a common mouse; a negative
// delta scrolls down. The pixel delta stays null, which leaves the angle as the sole measure of
// the movement. sendEvent delivers at once, so a test can check the result on the next line.
void wheel(HexEditorControl& c, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  const QPoint at = c.viewport()->rect().center();
  QWheelEvent e(at, c.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                Qt::NoScrollPhase, false);
  QApplication::sendEvent(c.viewport(), &e);
}

void key(HexEditorControl& c, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QTest::keyClick(&c, k, mods);
}

void type(HexEditorControl& c, const char* text) { QTest::keyClicks(&c, QString::fromLatin1(text)); }

// grab() renders the viewport anew on each call, so no pending repaint has to be waited for. Point
// and image pixel agree as long as the device pixel ratio is 1.
QColor pixelAt(HexEditorControl& c, QPoint p) { return c.viewport()->grab().toImage().pixelColor(p); }

// ---------------------------------------------------------------------------
// Look

struct OffsetCase {
  std::size_t fileSize;
  const char* first;
  const char* atRow1A0;  // nullptr when the file has no such row
  const char* last;
};

// The digit count comes from the offset of the last row, not from the file size. 256 bytes end in
// row 0xF0 and need two digits; one byte more starts row 0x100 and needs three. Likewise 4096
// bytes end at 0xFF0, while 4097 reach 0x1000. Row 0 is padded to the same width.
TEST(HexLook, OffsetDigitsFollowTheLastRow) {
  const OffsetCase cases[] = {
      {16, "0x0", nullptr, "0x0"},
      {256, "0x00", nullptr, "0xF0"},
      {257, "0x000", nullptr, "0x100"},
      {4096, "0x000", "0x1A0", "0xFF0"},
      {4097, "0x0000", "0x01A0", "0x1000"},
      {65536, "0x0000", "0x01A0", "0xFFF0"},
  };
  ShownControl c;
  for (const OffsetCase& oc : cases) {
    SCOPED_TRACE(oc.fileSize);
    c.loadBytes(counting(oc.fileSize));
    EXPECT_EQ(c->rowOffsetText(0).toStdString(), oc.first);
    if (oc.atRow1A0) {
      EXPECT_EQ(c->rowOffsetText(0x1A0).toStdString(), oc.atRow1A0);
    }
    // Integer division rounds down to the start of the last row: for 257 bytes, 256 / 16 * 16 =
    // 256, which is 0x100. Without the - 1 a size of 256 would name a row that holds no byte.
    EXPECT_EQ(c->rowOffsetText((oc.fileSize - 1) / 16 * 16).toStdString(), oc.last);
  }
}

TEST(HexLook, SixteenBytesPerRowWithAGapAfterEveryTwo) {
  ShownControl c;
  c.loadBytes(counting(64));
  EXPECT_EQ(c->bytesPerRow(), 16);
  const QRect b0 = c->byteRect(0, Pane::Hex);
  const QRect b1 = c->byteRect(1, Pane::Hex);
  const QRect b2 = c->byteRect(2, Pane::Hex);
  const qreal cw = c->layout().charWidth();
  // The character width can be a fraction while rectangles have whole pixels, hence the tolerance
  // of one pixel.
  EXPECT_NEAR(b1.left() - b0.left(), 2 * cw, 1.0);  // two digits, no gap
  EXPECT_NEAR(b2.left() - b1.left(), 3 * cw, 1.0);  // two digits and the gap
  EXPECT_EQ(c->byteRect(16, Pane::Hex).left(), b0.left());
  EXPECT_GT(c->byteRect(16, Pane::Hex).top(), b0.top());
  // Everything fits the window's 641 pixels without a horizontal scroll bar.
  EXPECT_EQ(c->horizontalScrollBar()->maximum(), 0);
  EXPECT_TRUE(c->font().fixedPitch());
  EXPECT_EQ(c->font().pixelSize(), 15);
  EXPECT_EQ(c->viewport()->cursor().shape(), Qt::IBeamCursor);
  EXPECT_FALSE(c->acceptDrops());
  EXPECT_FALSE(c->viewport()->acceptDrops());
}

TEST(HexLook, Colours) {
  ShownControl c;
  c.loadBytes(counting(64));
  // Change byte 20 (overwrite), select bytes 40..42, caret ends on 42.
  c->moveCaret(20, Pane::Hex, 0, false);
  // Both digits go into byte 20, one nibble each, so it becomes 0xAB and counts as changed. The
  // selection has to come after this, since typing needs the caret on byte 20.
  type(*c, "AB");
  c->selectRange(40, 42);
  const QPoint inset(1, 1);
  // One pixel in from the cell's corner lies beside the digits, so the sample is the background.
  auto bg = [&](std::uint64_t offset, Pane pane) { return pixelAt(*c, c->byteRect(offset, pane).topLeft() + inset); };
  EXPECT_EQ(bg(0, Pane::Hex), QColor(255, 255, 255));
  EXPECT_EQ(bg(20, Pane::Hex), QColor(255, 255, 168));
  EXPECT_EQ(bg(20, Pane::Char), QColor(255, 255, 168));
  EXPECT_EQ(bg(40, Pane::Hex), QColor(0, 0, 0));       // white inverted
  EXPECT_EQ(bg(41, Pane::Char), QColor(0, 0, 0));
  // Gutter: button face, the caret's row in button shadow.
  EXPECT_EQ(pixelAt(*c, c->gutterRect(0).topLeft() + inset), QColor(240, 240, 240));
  EXPECT_EQ(pixelAt(*c, c->gutterRect(32).topLeft() + inset), QColor(160, 160, 160));
  // Ruler: button face, the caret's column (42 % 16 = 10) in button shadow.
  const QRect rulerCell(c->byteRect(10, Pane::Hex).left(), 0, 2, 2);
  EXPECT_EQ(pixelAt(*c, rulerCell.topLeft() + inset), QColor(160, 160, 160));
  const QRect otherRulerCell(c->byteRect(0, Pane::Hex).left(), 0, 2, 2);
  EXPECT_EQ(pixelAt(*c, otherRulerCell.topLeft() + inset), QColor(240, 240, 240));

  // The digits of the first pair are blue, of the second navy.
  auto hasColour = [&](QRect r, QColor want) {
    // A single exact match is enough, as smoothed edges may blend the digit colour with the
    // background. The bounds use <= because right() and bottom() of a QRect still belong to it.
    const QImage img = c->viewport()->grab().toImage();
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (img.pixelColor(x, y) == want) return true;
    return false;
  };
  // The second row holds neither the caret nor the selection, so its colours are not inverted.
  // Bytes 16 and 18 begin its first and second pair. The negative checks matter too: they catch a
  // cell drawn in both blues.
  EXPECT_TRUE(hasColour(c->byteRect(16 + 0, Pane::Hex), QColor(0, 0, 255)));
  EXPECT_FALSE(hasColour(c->byteRect(16 + 0, Pane::Hex), QColor(0, 0, 128)));
  EXPECT_TRUE(hasColour(c->byteRect(16 + 2, Pane::Hex), QColor(0, 0, 128)));
  EXPECT_FALSE(hasColour(c->byteRect(16 + 2, Pane::Hex), QColor(0, 0, 255)));
  EXPECT_TRUE(hasColour(c->byteRect(20, Pane::Hex), QColor(128, 0, 0)));  // maroon digits

  // In insert mode changed bytes look like the others.
  key(*c, Qt::Key_Insert);
  EXPECT_EQ(bg(20, Pane::Hex), QColor(255, 255, 255));
}

// ---------------------------------------------------------------------------
// The click notification

TEST(HexClick, AClickOnAByteReportsItsOffsetAndValue) {
  ShownControl c;
  std::string bytes = counting(100);
  // The value must differ from the offset, so that 65 and 32 cannot be mixed up in the checks
  // below.
  bytes[0x20] = 0x41;
  c.loadBytes(bytes);
  QSignalSpy spy(c.get(), &HexEditorControl::clicked);
  click(*c, c->byteRect(0x20, Pane::Hex).center());
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(c->HexCursorOffset(), 32);
  EXPECT_EQ(c->HexCurrentValue(), 65);
  // The character pane counts as well.
  click(*c, c->byteRect(0x31, Pane::Char).center());
  EXPECT_EQ(spy.count(), 2);
  EXPECT_EQ(c->HexCursorOffset(), 0x31);
  EXPECT_EQ(c->caret().pane, Pane::Char);
}

// The first cell of an empty file still reports, though no byte is there: the offset is 0 and the
// value -1. In a file with content, a click past the last byte reports nothing, as the next test
// shows.
TEST(HexClick, AnEmptyFileGivesZeroAndMinusOne) {
  ShownControl c;
  c.loadBytes("");
  QSignalSpy spy(c.get(), &HexEditorControl::clicked);
  click(*c, c->byteRect(0, Pane::Hex).center());
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(c->HexCursorOffset(), 0);
  EXPECT_EQ(c->HexCurrentValue(), -1);
}

TEST(HexClick, NoNotificationOutsideTheDataCells) {
  ShownControl c;
  c.loadBytes(counting(100));
  c->moveCaret(5, Pane::Hex, 0, false);
  // The order of the places matters. The clicks on gutter and ruler must leave this selection
  // standing, or the third click, on byte 32, would be an ordinary click on a byte and would
  // report. Offset 105 is an empty cell in the last row, which starts at 96 and has bytes up to
  // 99.
  c->selectRange(16, 47);
  QSignalSpy spy(c.get(), &HexEditorControl::clicked);
  const struct {
    const char* where;
    QPoint at;
  } places[] = {
      {"offset gutter", c->gutterRect(0x20).center()},
      {"ruler", QPoint(c->byteRect(3, Pane::Hex).center().x(), c->rulerRect().center().y())},
      {"inside the selection", c->byteRect(32, Pane::Hex).center()},
      {"past the last byte", c->byteRect(100 + 5, Pane::Hex).center()},
  };
  for (const auto& p : places) {
    click(*c, p.at);
    EXPECT_EQ(spy.count(), 0) << p.where;
  }
  // Right clicks, keys and loads do not report either.
  click(*c, c->byteRect(3, Pane::Hex).center(), Qt::RightButton);
  for (Qt::Key k : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_PageUp,
                    Qt::Key_Home, Qt::Key_End})
    key(*c, k);
  type(*c, "1f");
  key(*c, Qt::Key_C, Qt::ControlModifier);
  key(*c, Qt::Key_V, Qt::ControlModifier);
  c.loadBytes(counting(10));
  EXPECT_EQ(spy.count(), 0);
}

// The report comes with the release, not the press, and names the byte under the pointer then.
// Both ends of the drag are selected: 9 - 3 + 1 = 7 bytes.
TEST(HexClick, TheByteUnderThePointerAtReleaseIsReported) {
  ShownControl c;
  c.loadBytes(counting(100));
  QSignalSpy spy(c.get(), &HexEditorControl::clicked);
  QTest::mousePress(c->viewport(), Qt::LeftButton, Qt::NoModifier, c->byteRect(3, Pane::Hex).center());
  QTest::mouseMove(c->viewport(), c->byteRect(9, Pane::Hex).center());
  QTest::mouseRelease(c->viewport(), Qt::LeftButton, Qt::NoModifier, c->byteRect(9, Pane::Hex).center());
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(c->HexCursorOffset(), 9);
  EXPECT_EQ(c->HexCurrentValue(), 9);
  EXPECT_EQ(c->selectionStart(), 3u);  // dragging selected on the way
  EXPECT_EQ(c->selectionLength(), 7u);
}

TEST(HexClick, EachWheelStepMovesARowAndReports) {
  ShownControl c;
  c.loadBytes(counting(1000));
  QSignalSpy spy(c.get(), &HexEditorControl::clicked);
  wheel(*c, -120);
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(c->HexCursorOffset(), 16);
  // A delta of two steps gives two reports, not one, and moves two rows: 16 + 2 * 16 = 48.
  wheel(*c, -240);
  EXPECT_EQ(spy.count(), 3);
  EXPECT_EQ(c->HexCursorOffset(), 48);
  wheel(*c, 120);
  EXPECT_EQ(spy.count(), 4);
  EXPECT_EQ(c->HexCursorOffset(), 32);
  wheel(*c, -60);  // half a step: nothing yet
  EXPECT_EQ(spy.count(), 4);
  // The control keeps the remainder of the earlier event: -60 and -60 add up to one full step.
  wheel(*c, -60);
  EXPECT_EQ(spy.count(), 5);
}

TEST(HexClick, TabShiftTabAndCtrlTSwitchPaneAndReport) {
  ShownControl c;
  c.loadBytes(counting(100));
  c->moveCaret(7, Pane::Hex, 1, false);
  QSignalSpy spy(c.get(), &HexEditorControl::clicked);
  key(*c, Qt::Key_Tab);
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(c->caret().pane, Pane::Char);
  // Qt delivers Shift+Tab as Key_Backtab, so the test sends that key rather than Key_Tab with
  // Shift.
  key(*c, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(spy.count(), 2);
  EXPECT_EQ(c->caret().pane, Pane::Hex);
  key(*c, Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(spy.count(), 3);
  EXPECT_EQ(c->caret().pane, Pane::Char);
  EXPECT_EQ(c->HexCursorOffset(), 7);  // same byte, other pane
  EXPECT_TRUE(c->hasFocus());          // Tab did not move the focus away
}

// ---------------------------------------------------------------------------
// Wheel with Ctrl, context menu

TEST(HexWheel, CtrlChangesBytesPerRowAndCtrlShiftTheFontNeitherResetByALoad) {
  ShownControl c;
  c.loadBytes(counting(1000));
  QSignalSpy spy(c.get(), &HexEditorControl::clicked);
  wheel(*c, 120, Qt::ControlModifier);
  EXPECT_EQ(c->bytesPerRow(), 17);
  // Each step changes the row by one byte, up for more and down for fewer: 17 - 2 = 15.
  wheel(*c, -240, Qt::ControlModifier);
  EXPECT_EQ(c->bytesPerRow(), 15);
  c->setBytesPerRow(1);
  wheel(*c, -120, Qt::ControlModifier);
  // The row length stays within 1 to 256: at either end a further step changes nothing.
  EXPECT_EQ(c->bytesPerRow(), 1);
  c->setBytesPerRow(256);
  wheel(*c, 120, Qt::ControlModifier);
  EXPECT_EQ(c->bytesPerRow(), 256);
  wheel(*c, 120, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(c->fontPixelSize(), 16);
  EXPECT_EQ(spy.count(), 0);
  // Row length and font size belong to the view, not to the file, so they outlive a load, unlike
  // the caret and the selection.
  c.loadBytes(counting(10));
  EXPECT_EQ(c->bytesPerRow(), 256);
  EXPECT_EQ(c->fontPixelSize(), 16);
}

TEST(HexMenu, RightClickOpensTheGivenMenuAtTheMouse) {
  ShownControl c;
  c.loadBytes(counting(10));
  QMenu menu;
  menu.addAction(QStringLiteral("x"));
  c->setPopupMenu(&menu);
  const QPoint at = c->byteRect(2, Pane::Hex).center();
  QContextMenuEvent e(QContextMenuEvent::Mouse, at, c->viewport()->mapToGlobal(at));
  QApplication::sendEvent(c->viewport(), &e);
  // This runs as soon as sendEvent returns, so the control has to open the menu without blocking.
  // A menu run in its own event loop would hold the test here until someone closed it.
  EXPECT_TRUE(menu.isVisible());
  EXPECT_LE((menu.pos() - c->viewport()->mapToGlobal(at)).manhattanLength(), 2);
  menu.hide();
  EXPECT_TRUE(c->toolTip().isEmpty());
}

// ---------------------------------------------------------------------------
// Editing

TEST(HexEdit, OverwriteReplacesNibblesAndCharactersWithUndoAndRedo) {
  ShownControl c;
  c.loadBytes("ABCD");
  EXPECT_FALSE(c->isInsertMode());
  // A hex digit replaces just the nibble at the caret: the high half of 0x41 becomes 3 and the low
  // half keeps its 1. The caret then waits on the low nibble, which the next digit fills to make
  // 0x3F, the question mark.
  type(*c, "3");
  EXPECT_EQ(c->contentBytes(0, 4), QByteArray("1BCD"));  // 0x41 -> 0x31
  EXPECT_EQ(c->caret().nibble, 1);
  type(*c, "fz");  // 'z' is no hex digit: ignored
  EXPECT_EQ(c->contentBytes(0, 4), QByteArray("?BCD"));
  EXPECT_EQ(c->HexCursorOffset(), 1);
  EXPECT_TRUE(c->isByteChanged(0));
  EXPECT_FALSE(c->isByteChanged(1));
  key(*c, Qt::Key_Tab);
  type(*c, "xy");
  EXPECT_EQ(c->contentBytes(0, 4), QByteArray("?xyD"));
  // Past the last byte typing goes on: the content grows.
  type(*c, "pq");
  // p replaces D, the last byte, and q is appended, so overwrite mode lets the size grow from 4 to
  // 5. Asking for 10 bytes returns the 5 there are.
  EXPECT_EQ(c->contentBytes(0, 10), QByteArray("?xypq"));
  for (QChar ch : {QChar(0x4E2D), QChar(0xE9), QChar(0x1F)}) {  // not printable ASCII: ignored
    // The event carries its text with an unknown key code, so the text alone can decide whether
    // something is typed. The three characters lie outside ASCII or, for 0x1F, below the printable
    // range.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(c.get(), &press);
  }
  EXPECT_EQ(c->contentSize(), 5u);
  EXPECT_TRUE(c->isModified());

  // One step per run of typing: "3f" before the pane switch, "xypq" after it.
  key(*c, Qt::Key_Z, Qt::ControlModifier);
  // Undo takes back growth as well: the run had replaced B, C and D and appended q, so the size
  // falls from 5 to 4.
  EXPECT_EQ(c->contentBytes(0, 10), QByteArray("?BCD"));
  key(*c, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(c->contentBytes(0, 10), QByteArray("ABCD"));
  EXPECT_FALSE(c->isByteChanged(0));
  // With the history walked back to the loaded state, neither the byte nor the content counts as
  // changed. Redo below brings the mark back.
  EXPECT_FALSE(c->isModified());
  key(*c, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(c->contentBytes(0, 10), QByteArray("?BCD"));
  EXPECT_TRUE(c->isByteChanged(0));
  key(*c, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(c->contentBytes(0, 10), QByteArray("?xypq"));
  // Backspace and Delete change nothing in overwrite mode; Ctrl+Delete deletes.
  c->moveCaret(1, Pane::Hex, 0, false);
  key(*c, Qt::Key_Backspace);
  key(*c, Qt::Key_Delete);
  EXPECT_EQ(c->contentSize(), 5u);
  key(*c, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(c->contentBytes(0, 10), QByteArray("?ypq"));
}

TEST(HexEdit, InsertModeInsertsAndDeletes) {
  ShownControl c;
  c.loadBytes("ABCD");
  key(*c, Qt::Key_Insert);
  ASSERT_TRUE(c->isInsertMode());
  type(*c, "7f");
  // Two digits make one inserted byte, not two. The literal is split because a hex escape takes in
  // every hex digit that follows, and A to D are hex digits.
  EXPECT_EQ(c->contentBytes(0, 10), QByteArray("\x7f" "ABCD"));
  EXPECT_EQ(c->HexCursorOffset(), 1);
  key(*c, Qt::Key_Tab);
  type(*c, "xy");
  EXPECT_EQ(c->contentBytes(0, 10), QByteArray("\x7fxyABCD"));
  // Backspace removes the byte before the caret, here y, and the caret steps back with it.
  key(*c, Qt::Key_Backspace);
  EXPECT_EQ(c->contentBytes(0, 10), QByteArray("\x7fxABCD"));
  key(*c, Qt::Key_Delete);  // the byte at the caret: 'A'
  EXPECT_EQ(c->contentBytes(0, 10), QByteArray("\x7fxBCD"));
  // The caret can stand after the last byte, where there is no value.
  key(*c, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(c->HexCurrentValue(), -1);
  // Offset and value differ at the end: the caret stands after five bytes, so there is no value,
  // yet the reported offset stays on the last byte, 4. To detect this position, callers have to
  // look at the value of -1.
  EXPECT_EQ(c->HexCursorOffset(), 4);
  type(*c, "!");
  EXPECT_EQ(c->contentBytes(0, 10), QByteArray("\x7fxBCD!"));
  // A selection goes with Delete.
  c->selectRange(1, 3);
  key(*c, Qt::Key_Delete);
  EXPECT_EQ(c->contentBytes(0, 10), QByteArray("\x7f" "D!"));
  // Undo walks it all back.
  for (int i = 0; i < 8; ++i) key(*c, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(c->contentBytes(0, 10), QByteArray("ABCD"));
  key(*c, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(c->contentBytes(0, 10), QByteArray("\x7f" "ABCD"));  // both digits typed: one step
  // Back to overwrite mode: the caret comes back onto a byte.
  key(*c, Qt::Key_End, Qt::ControlModifier);
  key(*c, Qt::Key_Insert);
  EXPECT_FALSE(c->isInsertMode());
  EXPECT_EQ(c->HexCurrentValue(), 'D');
}

TEST(HexEdit, TypingIntoEmptyContentAddsBytes) {
  ShownControl c;
  c.loadBytes("");
  // The first digit adds a whole byte with a low nibble of 0, giving 0x40; the second digit fills
  // that nibble instead of adding another byte. No insert mode is needed, as there is nothing to
  // overwrite.
  type(*c, "4");
  EXPECT_EQ(c->contentBytes(0, 4), QByteArray("\x40"));
  type(*c, "1");
  EXPECT_EQ(c->contentBytes(0, 4), QByteArray("A"));
  // The caret moves on after the new byte, ready for the next one.
  EXPECT_EQ(c->HexCurrentValue(), -1);
  // The caret is after the one byte, and the offset is held back to that byte, 0.
  EXPECT_EQ(c->HexCursorOffset(), 0);
}

TEST(HexEdit, SelectionByMouseShiftArrowsCtrlAAndDoubleClick) {
  ShownControl c;
  c.loadBytes(counting(100));
  click(*c, c->byteRect(10, Pane::Hex).center());
  // Shift keeps the first click as the fixed end. Bytes 10 to 20 are selected with both ends
  // included, 11 in all, and Shift+Right takes in byte 21.
  click(*c, c->byteRect(20, Pane::Hex).center(), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(c->selectionStart(), 10u);
  EXPECT_EQ(c->selectionLength(), 11u);
  key(*c, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(c->selectionLength(), 12u);
  key(*c, Qt::Key_Right);
  EXPECT_FALSE(c->hasSelection());
  key(*c, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(c->selectionStart(), 0u);
  EXPECT_EQ(c->selectionLength(), 100u);
  click(*c, c->byteRect(50, Pane::Char).center());  // inside: drops the selection
  EXPECT_FALSE(c->hasSelection());
  QTest::mouseDClick(c->viewport(), Qt::LeftButton, Qt::NoModifier, c->byteRect(60, Pane::Hex).center());
  EXPECT_TRUE(c->hasSelection());
  EXPECT_EQ(c->selectionStart(), 60u);
  EXPECT_EQ(c->selectionLength(), 1u);
}

TEST(HexEdit, ShiftClickInsideTheSelectionMovesItsEndWithoutAReport) {
  ShownControl c;
  c.loadBytes(counting(100));
  click(*c, c->byteRect(10, Pane::Hex).center());
  click(*c, c->byteRect(30, Pane::Hex).center(), Qt::LeftButton, Qt::ShiftModifier);
  // The spy starts after the two clicks that build the selection, so it counts the last click
  // alone. Byte 10 stays the fixed end while the other end goes from 30 back to 20. Without Shift,
  // a click inside would drop the selection.
  QSignalSpy spy(c.get(), &HexEditorControl::clicked);
  click(*c, c->byteRect(20, Pane::Hex).center(), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(spy.count(), 0);
  EXPECT_EQ(c->selectionStart(), 10u);
  EXPECT_EQ(c->selectionLength(), 11u);
}

TEST(HexEdit, EditingKeysBeatTheWindowsShortcuts) {
  ShownControl c;
  QWidget window;
  c->setParent(&window);
  // The window claims Ctrl+Z for its own action. If that action won, it would fire and the typed
  // digit would stay in the content.
  QAction undoCommand(&window);
  undoCommand.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  window.addAction(&undoCommand);
  QSignalSpy fired(&undoCommand, &QAction::triggered);
  window.show();
  // Giving a widget a new parent hides it, so it has to be shown again.
  c->show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  c->setFocus();
  c.loadBytes("AB");
  type(*c, "0");
  // The focus is what puts the control in competition with the shortcut. Without it the key would
  // never concern the control, and the checks below would say nothing about which of the two wins.
  ASSERT_EQ(QApplication::focusWidget(), c.get());
  // Through the window system, where shortcuts are looked up first.
  QTest::keyClick(window.windowHandle(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(c->contentBytes(0, 2), QByteArray("AB"));
  EXPECT_EQ(fired.count(), 0);
  // The window is destroyed before c and would delete the control as its child, although c still
  // refers to it. Taking the control out first prevents that.
  c->setParent(nullptr);
}

TEST(HexEdit, CopyCutAndPasteThroughTheClipboard) {
  ShownControl c;
  c.loadBytes("0123456789");
  c->selectRange(2, 4);
  key(*c, Qt::Key_C, Qt::ControlModifier);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  // A copy offers the same three bytes in two forms: raw under the control's own MIME type, and as
  // hex pairs for programs that read text.
  EXPECT_EQ(data->data(QString::fromLatin1(qh::hex::kBytesMimeType)), QByteArray("234"));
  EXPECT_EQ(data->text(), QStringLiteral("32 33 34"));
  // Paste inserts at the caret even in overwrite mode, as one undo step.
  c->moveCaret(0, Pane::Hex, 0, false);
  key(*c, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(c->contentBytes(0, 20), QByteArray("2340123456789"));
  EXPECT_FALSE(c->isInsertMode());
  key(*c, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(c->contentBytes(0, 20), QByteArray("0123456789"));
  // Cut takes the selection out.
  c->selectRange(7, 9);
  key(*c, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(c->contentBytes(0, 20), QByteArray("0123456"));
  // Text from elsewhere: hex pairs become bytes, other text its own bytes.
  QGuiApplication::clipboard()->setText(QStringLiteral("4D 52\n50"));
  c->moveCaret(0, Pane::Hex, 0, false);
  key(*c, Qt::Key_V, Qt::ControlModifier);
  // The space and the line break only separate the pairs: 4D, 52 and 50 become M, R and P. In the
  // next paste h is no hex digit, so the text goes in as its own bytes.
  EXPECT_EQ(c->contentBytes(0, 20), QByteArray("MRP0123456"));
  QGuiApplication::clipboard()->setText(QStringLiteral("hi!"));
  c->moveCaret(0, Pane::Hex, 0, false);
  key(*c, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(c->contentBytes(0, 20), QByteArray("hi!MRP0123456"));
}

// Text goes in as GBK, as find reads text; text GBK cannot hold pastes nothing, and says so.
TEST(HexEdit, PastedTextGoesInAsGbk) {
  ShownControl c;
  c.loadBytes("01");
  QSignalSpy refused(c.get(), &HexEditorControl::pasteRefused);
  QGuiApplication::clipboard()->setText(QString::fromUtf8("杭州"));
  key(*c, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(c->contentBytes(0, 20), QByteArray("\xBA\xBC\xD6\xDD" "01"));
  EXPECT_EQ(refused.count(), 0);
  QGuiApplication::clipboard()->setText(QString::fromUtf8("a😀"));
  key(*c, Qt::Key_V, Qt::ControlModifier);
  // The refusal covers the whole text: even the a, which GBK has, is not inserted. One signal is
  // sent for the paste.
  EXPECT_EQ(c->contentBytes(0, 20), QByteArray("\xBA\xBC\xD6\xDD" "01"));
  EXPECT_EQ(refused.count(), 1);
}

// The same key sets, moves and clears a slot, depending on where the caret is: at another byte the
// bookmark moves there, at its own byte it goes away. A value of -1 means the slot is empty, and a
// jump to it leaves the caret where it was.
TEST(HexEdit, BookmarksSetJumpAndClear) {
  ShownControl c;
  c.loadBytes(counting(300));
  c->moveCaret(37, Pane::Hex, 0, false);
  key(*c, Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(c->bookmark(3), 37);
  c->moveCaret(250, Pane::Hex, 0, false);
  key(*c, Qt::Key_NumberSign, Qt::ControlModifier | Qt::ShiftModifier);  // Shift+3 as a US keyboard sends it
  EXPECT_EQ(c->bookmark(3), 250);
  key(*c, Qt::Key_Home, Qt::ControlModifier);
  key(*c, Qt::Key_3, Qt::ControlModifier);
  EXPECT_EQ(c->HexCursorOffset(), 250);
  key(*c, Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);  // again at the same byte: cleared
  EXPECT_EQ(c->bookmark(3), -1);
  c->moveCaret(5, Pane::Hex, 0, false);
  key(*c, Qt::Key_3, Qt::ControlModifier);  // nothing to jump to
  EXPECT_EQ(c->HexCursorOffset(), 5);
  key(*c, Qt::Key_0, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(c->bookmark(0), 5);
  EXPECT_EQ(c->contentSize(), 300u);  // digits with Ctrl are no typing
}

TEST(HexEdit, CaretKeysMoveWithinTheContent) {
  ShownControl c;
  c.loadBytes(counting(1000));
  key(*c, Qt::Key_Down);
  EXPECT_EQ(c->HexCursorOffset(), 16);
  key(*c, Qt::Key_End);
  EXPECT_EQ(c->HexCursorOffset(), 31);
  key(*c, Qt::Key_Home);
  EXPECT_EQ(c->HexCursorOffset(), 16);
  key(*c, Qt::Key_PageDown);
  const qint64 paged = c->HexCursorOffset();
  // A page is one row less than the view shows, so one row stays in sight as context. The caret
  // keeps its column, here the first.
  EXPECT_EQ(paged, 16 + 16 * (c->visibleRowCount() - 1));
  key(*c, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(c->HexCursorOffset(), 999);
  EXPECT_GT(c->topRow(), 0u);  // scrolled to show it
  key(*c, Qt::Key_Right);
  // In overwrite mode the caret stops on the last byte, 999; the place after it opens up in insert
  // mode.
  EXPECT_EQ(c->HexCursorOffset(), 999);
  key(*c, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(c->HexCursorOffset(), 0);
  EXPECT_EQ(c->topRow(), 0u);
  key(*c, Qt::Key_Up);
  EXPECT_EQ(c->HexCursorOffset(), 0);
}

// The scroll bar's last position shows the last row and its first the first,
// also with more rows than the bar has positions (2 GiB a byte a row, sparse).
TEST(HexScrollBar, ItsEndsShowTheFirstAndTheLastRow) {
  ShownControl c;
  const std::string path = c.loadBytes("x");
  // Growing the one-byte file leaves a hole that takes hardly any disk space. The count is 64 bits
  // wide because 2 << 30 does not fit a 32-bit int.
  ASSERT_EQ(::truncate(path.c_str(), (std::int64_t{2} << 30) + 7), 0);
  // The file has to be loaded again, as it grew after the first load. With one byte a row it has
  // about 2147483655 rows, more than the 2147483647 an int can hold, and a QScrollBar counts its
  // positions in int. Positions therefore cannot equal row numbers and have to be scaled.
  c->LoadHexFile(path);
  c->setBytesPerRow(1);
  // The topmost row when the last row stands at the bottom of the view, and so the furthest the
  // view may scroll.
  const std::uint64_t lastTop = c->rowCount() - static_cast<std::uint64_t>(c->visibleRowCount());
  ASSERT_GT(lastTop, std::uint64_t{1} << 30);
  QScrollBar* bar = c->verticalScrollBar();
  bar->setValue(bar->maximum());
  EXPECT_EQ(c->topRow(), lastTop);
  bar->setValue(bar->maximum() / 2);
  // Halving the maximum and scaling it back to rows both round, so the middle may be a few rows
  // off. The two ends have to be exact.
  EXPECT_NEAR(static_cast<double>(c->topRow()), static_cast<double>(lastTop) / 2, 4.0);
  bar->setValue(0);
  EXPECT_EQ(c->topRow(), 0u);
  c->scrollToRow(lastTop + 100);
  EXPECT_EQ(c->topRow(), lastTop);
  // Scrolling by row has to carry the bar along, and rounding must not leave it one position short
  // of its end.
  EXPECT_EQ(bar->value(), bar->maximum());
}

TEST(HexLoad, ALoadResetsCaretSelectionHistoryAndScroll) {
  ShownControl c;
  // Every state that a load should reset is first moved off its starting value: caret, pane,
  // history, selection, bookmark and scroll position.
  c.loadBytes(counting(5000));
  key(*c, Qt::Key_End, Qt::ControlModifier);
  key(*c, Qt::Key_Tab);
  type(*c, "Q");
  c->selectRange(100, 200);
  key(*c, Qt::Key_5, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_GT(c->topRow(), 0u);
  // The second file has the same size as the first, so the old positions would still be valid in
  // it. A zero below therefore comes from a real reset, not from fitting old values to shorter
  // content.
  c.loadBytes(counting(5000), "other.bin");
  EXPECT_EQ(c->HexCursorOffset(), 0);
  EXPECT_EQ(c->caret().pane, Pane::Hex);
  EXPECT_FALSE(c->hasSelection());
  EXPECT_FALSE(c->model().canUndo());
  EXPECT_FALSE(c->isModified());
  EXPECT_EQ(c->topRow(), 0u);
  EXPECT_EQ(c->verticalScrollBar()->value(), 0);
  EXPECT_EQ(c->bookmark(5), -1);
  EXPECT_EQ(c->fileName(), c.dir().file("other.bin"));
}

}  // namespace
