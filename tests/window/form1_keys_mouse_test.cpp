// What a user of the original notices with their hands: Enter on buttons,
// hints that keep out of the way, the description's selection, right clicks on
// the menu bar and the boxes' edit menus. Real key and mouse events throughout.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include "form1_fixture.h"
#include "faces/qt/hex/hex_clipboard.h"
#include "faces/qt/hover_hint.h"
#include "tests/support/test_files.h"
#include "tests/window/open_save/mrp_fixture.h"

namespace qh::test {
namespace {

struct Form1Hands : Form1Test {
  Form1Hands() {
    form.show();
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
  }
  ~Form1Hands() override {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    QToolTip::hideText();
  }
  void rightClick(QWidget* target, QPoint at = QPoint(3, 3)) {
    QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, target->mapTo(&form, at));
  }
};

TEST_F(Form1Hands, EnterAndKeypadEnterPressAFocusedButtonAsSpaceDoes) {
  form.Edit1->setText("Chess");  // enables the save button
  for (QPushButton* button : {form.openmrp, form.InfoSaveBtn, form.ReName1}) {
    QSignalSpy clicks(button, &QPushButton::clicked);
    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 3) << button->objectName().toStdString();
  }
  // The save button really saves: with no file open that is the error box.
  EXPECT_FALSE(dialogs.errors.empty());
}

// The boxes report focus in and out, so the status bar follows the focus as
// the keyboard moves it; a line break typed into the description counts two bytes.
TEST_F(Form1Hands, TheStatusBarFollowsTheFocusedBoxsUse) {
  form.Edit6->setFocus();
  QTest::keyClicks(form.Edit6, QStringLiteral("ab"));
  EXPECT_EQ(form.StatusBar1->panelText(1), u("制作人 2/38 字节"));
  QTest::keyClick(form.Edit6, Qt::Key_Tab);  // to a button: no box has the focus
  EXPECT_EQ(form.StatusBar1->panelText(1), u("更多精彩请访问 example.com"));
  form.Edit7->setFocus();
  QTest::keyClicks(form.Edit7, QStringLiteral("a"));
  QTest::keyClick(form.Edit7, Qt::Key_Return);
  EXPECT_EQ(form.StatusBar1->panelText(1), u("应用说明 3/62 字节"));
}

// The window's shortcut keys come through Qt's own key handling to the form,
// from a box as from the hex view, and the view's context menu works on it.
TEST_F(Form1Hands, ShortcutKeysAndTheHexViewsContextMenuReachTheirCommands) {
  TempDir dir;
  const std::string path = dir.file("snake.mrp");
  writeFile(path, mrpFile(kSnake, 600));
  form.Edit1->setFocus();
  QTest::keyClick(form.Edit1, Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(dialogs.openRequests.size(), 1u);  // cancelled

  form.LoadMrpFile(path);
  QTest::mouseClick(form.HexCheck, Qt::LeftButton);
  form.HexView->setFocus();
  dialogs.textAnswers.push_back(qh::ui::TextAnswer{"0x20", 0});
  QTest::keyClick(form.HexView, Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(form.HexView->HexCursorOffset(), 0x20);
  EXPECT_EQ(form.StatusBar1->panelText(2), u("偏移：32"));
  dialogs.textAnswers.push_back(qh::ui::TextAnswer{"Morwen", 1});
  QTest::keyClick(form.HexView, Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(form.HexView->hasSelection());
  const std::uint64_t found = form.HexView->selectionStart();
  EXPECT_EQ(form.HexView->contentBytes(found, 6), QByteArray("Morwen"));
  QTest::keyClick(form.HexView, Qt::Key_F3);  // only one: found again from the start, and said so
  EXPECT_EQ(form.HexView->selectionStart(), found);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(form.Label10->text(), QString::fromUtf8("已到文件末尾，从开头继续查找"));
  EXPECT_EQ(dialogs.textQuestions.size(), 2u);

  form.HexSelectAllItem->trigger();
  EXPECT_EQ(form.HexView->selectionLength(), 600u);
  QGuiApplication::clipboard()->clear();
  form.HexCopyItem->trigger();
  const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->data(QString::fromLatin1(qh::hex::kBytesMimeType)), form.HexView->contentBytes(0, 600));
}

TEST_F(Form1Hands, EnterOnTheExitButtonEndsTheWindowLikeAClick) {
  form.Edit6->setFocus();
  QTest::keyClick(form.Edit6, Qt::Key_Tab);  // past the greyed save button
  ASSERT_EQ(QApplication::focusWidget(), form.backBtn);
  QTest::keyClick(form.backBtn, Qt::Key_Return);
  EXPECT_FALSE(form.isVisible());
}

TEST_F(Form1Hands, HintShowsAfterTheRestAndAClickKeepsItAwayUntilTheMouseComesBack) {
  auto* hint = form.Edit2->findChild<qh::ui::HoverHint*>();
  ASSERT_NE(hint, nullptr);
  QTest::mouseMove(form.Edit2, QPoint(5, 5));
  QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 5000);
  EXPECT_EQ(QToolTip::text(), form.Edit2->hint());

  QTest::mouseClick(form.Edit2, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(QToolTip::isVisible());
  EXPECT_TRUE(hint->isSuppressed());
  // Moving on in the box does not bring it back.
  QTest::mouseMove(form.Edit2, QPoint(40, 5));
  EXPECT_TRUE(hint->isSuppressed());
  EXPECT_FALSE(hint->isPending());
  QTest::qWait(qh::ui::HoverHint::kPauseMs + 200);
  EXPECT_FALSE(QToolTip::isVisible());

  // Out and back in: the hint is offered again.
  QTest::mouseMove(form.Label1, QPoint(3, 3));
  QTest::mouseMove(form.Edit2, QPoint(5, 5));
  EXPECT_FALSE(hint->isSuppressed());
  QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 5000);
}

TEST_F(Form1Hands, OpeningTheEditMenuHidesTheHintAndKeepsItAway) {
  auto* hint = form.Edit4->findChild<qh::ui::HoverHint*>();
  ASSERT_NE(hint, nullptr);
  QTest::mouseMove(form.Edit4, QPoint(5, 5));
  QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 5000);
  rightClick(form.Edit4);
  ASSERT_NE(QApplication::activePopupWidget(), nullptr);
  EXPECT_FALSE(QToolTip::isVisible());
  EXPECT_FALSE(hint->isPending());
  // A hint whose rest ended while a menu was open stays away too.
  QApplication::activePopupWidget()->close();
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(form.Edit2, &enter);
  form.PopupMenu2->popup(form.mapToGlobal(QPoint(10, 10)));
  QTest::qWait(qh::ui::HoverHint::kPauseMs + 200);
  EXPECT_FALSE(QToolTip::isVisible());
}

int highlightPixels(QWidget* widget, const QColor& highlight) {
  const QImage image = widget->grab().toImage();
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == highlight ? 1 : 0;
  }
  return count;
}

TEST_F(Form1Hands, DescriptionSelectionIsDrawnOnlyWithTheFocus) {
  form.Edit7->setText("selected words in the description");
  form.Edit7->setFocus();
  form.Edit7->selectAll();
  const QColor highlight = form.Edit7->palette().color(QPalette::Active, QPalette::Highlight);
  EXPECT_GT(highlightPixels(form.Edit7, highlight), 50);

  QTest::keyClick(form.Edit7, Qt::Key_Tab);
  ASSERT_FALSE(form.Edit7->hasFocus());
  EXPECT_EQ(highlightPixels(form.Edit7, highlight), 0);
  EXPECT_TRUE(form.Edit7->textCursor().hasSelection());  // kept, only not drawn

  form.Edit7->setFocus();
  EXPECT_GT(highlightPixels(form.Edit7, highlight), 50);
}

TEST_F(Form1Hands, RightClickOnTheMenuBarOpensNothing) {
  rightClick(form.MainMenu1, QPoint(10, 5));
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  rightClick(form.MainMenu1, QPoint(form.MainMenu1->width() - 10, 5));  // beyond the menus
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  // The window's own menu still opens on the window.
  rightClick(form.Label1);
  EXPECT_EQ(QApplication::activePopupWidget(), form.PopupMenu2);
}

TEST_F(Form1Hands, EditMenusShowNoShortcutColumn) {
  for (QWidget* box : {static_cast<QWidget*>(form.Edit1), static_cast<QWidget*>(form.Edit3),
                       static_cast<QWidget*>(form.Edit4), static_cast<QWidget*>(form.Edit5),
                       static_cast<QWidget*>(form.Edit7)}) {
    rightClick(box);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << box->objectName().toStdString();
    EXPECT_EQ(menu->objectName(), QStringLiteral("editMenu"));
    int entries = 0;
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      ++entries;
      EXPECT_TRUE(action->shortcut().isEmpty()) << action->objectName().toStdString();
      EXPECT_FALSE(action->text().contains(QLatin1Char('\t'))) << action->objectName().toStdString();
    }
    EXPECT_EQ(entries, 6);
    menu->close();
  }
}

}  // namespace
}  // namespace qh::test
