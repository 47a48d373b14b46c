/*
 * Feeds the main window's boxes typed keys, pastes and text set by the program, and checks the
 * rules that run when a text changes: a length threshold counted in bytes, a key filter on the
 * code and number boxes, and an integer check on the number boxes. Results are read from the
 * notice label, the recorded errors and the save button. A notice stays up until the timer's tick,
 * so the tests call clearNotice() between steps; without it an old notice would pass for a new
 * one.
 */
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "form1_fixture.h"
#include "tests/faces/qt/typing.h"

namespace qh::test {
namespace {

// The threshold is 22 bytes: 21 letters stay silent and the next one shows the notice. Going back
// to 21 and typing again must show it anew, so the rule may not remember that it has already
// fired.
TEST_F(Form1Test, TypingTheLastAllowedCharacterShowsTheNoticeAgainAndAgain) {
  QTest::keyClicks(form.Edit1, "abcdefghijklmnopqrstu");  // 21
  EXPECT_FALSE(noticeShown());
  EXPECT_TRUE(form.InfoSaveBtn->isEnabled());
  QTest::keyClicks(form.Edit1, "v");
  EXPECT_TRUE(noticeShown());
  EXPECT_EQ(notice(), u("显示名已达到最大输入长度！"));
  clearNotice();
  QTest::keyClick(form.Edit1, Qt::Key_Backspace);
  EXPECT_FALSE(noticeShown());
  QTest::keyClicks(form.Edit1, "v");
  EXPECT_TRUE(noticeShown());
}

TEST_F(Form1Test, ChineseTypingReachesTheLimitInBytes) {
  typeText(form.Edit2, u("中文字母表七"));  // 12 bytes
  EXPECT_EQ(form.Edit2->byteLength(), 12u);
  EXPECT_EQ(notice(), u("内部已达到最大输入长度！"));
  EXPECT_TRUE(noticeShown());
  // Each of these characters takes two bytes in GBK, so a seventh would make 14; it is dropped
  // whole.
  typeText(form.Edit2, u("八"));
  EXPECT_EQ(form.Edit2->byteLength(), 12u);
}

TEST_F(Form1Test, LengthNoticesAtEachBoxThreshold) {
  const struct {
    qh::ui::GbkLineEdit* edit;
    std::size_t threshold;
    const char* notice;
  } cases[] = {{form.Edit1, 22, "显示名已达到最大输入长度！"},
               {form.Edit2, 12, "内部已达到最大输入长度！"},
               {form.Edit3, 16, "序列号已达到最大输入长度！"},
               {form.Edit6, 38, "制作人已达最大输入长度！"}};
  for (const auto& c : cases) {
    c.edit->setText(std::string(c.threshold - 1, 'a'));
    EXPECT_FALSE(noticeShown()) << c.notice;
    // For the first box this is 20 letters and one two-byte character: 22 bytes but only 21
    // characters, so a rule counting characters would stay silent.
    c.edit->setText(std::string(c.threshold - 2, 'a') + gbk("中"));  // counted in bytes
    EXPECT_TRUE(noticeShown()) << c.notice;
    EXPECT_EQ(notice(), u(c.notice));
    clearNotice();
    // Text set by the program is not cut at the threshold; the first box keeps all 27 bytes.
    c.edit->setText(std::string(c.threshold + 5, 'b'));  // beyond the limit: full length counts
    EXPECT_TRUE(noticeShown()) << c.notice;
    EXPECT_EQ(c.edit->byteLength(), c.threshold + 5);
    clearNotice();
  }
}

TEST_F(Form1Test, ProgramSetInternalNameAtTheLimitEnablesSaveAndNotifies) {
  form.Edit2->setText("qq2008.mrpab");
  EXPECT_TRUE(noticeShown());
  EXPECT_EQ(notice(), u("内部已达到最大输入长度！"));
  EXPECT_TRUE(form.InfoSaveBtn->isEnabled());
}

// The boxes start empty, so setting "" changes nothing. If the rules ran anyway, the number box
// would report '' as an invalid integer and the save button would be enabled.
TEST_F(Form1Test, EqualTextRunsNoRule) {
  form.Edit1->setText("");
  EXPECT_FALSE(form.InfoSaveBtn->isEnabled());
  form.Edit4->setText("");
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(Form1Test, DescriptionWithLoneLineFeedsPassesTheThreshold) {
  std::string field(59, 'x');
  field += "\n\n\n";  // 62 bytes in the file
  form.Edit7->setText(field);
  // Each lone line feed counts as two bytes in the box: 59 + 3 * 2 = 65.
  EXPECT_EQ(form.Edit7->byteLength(), 65u);
  EXPECT_TRUE(noticeShown());
  EXPECT_EQ(notice(), u("应用说明已达最大输入长度！"));
}

TEST_F(Form1Test, CodeBoxTakesHexDigitsOnly) {
  QTest::keyClicks(form.Edit3, "g");
  EXPECT_EQ(form.Edit3->text(), "");
  EXPECT_EQ(notice(), u("只能输入英文或数字！"));
  clearNotice();
  QTest::keyClick(form.Edit3, Qt::Key_G, Qt::ShiftModifier, 'G');
  EXPECT_EQ(form.Edit3->text(), "");
  EXPECT_TRUE(noticeShown());
  clearNotice();
  // Digits and hex letters of both cases pass, and so does Backspace below, which the filter must
  // not take for a refused character.
  QTest::keyClicks(form.Edit3, "f0A9aF");
  EXPECT_EQ(form.Edit3->text(), "f0A9aF");
  EXPECT_FALSE(noticeShown());
  QTest::keyClick(form.Edit3, Qt::Key_Backspace);
  EXPECT_EQ(form.Edit3->text(), "f0A9a");
  EXPECT_FALSE(noticeShown());
  typeText(form.Edit3, u("中"));
  EXPECT_EQ(form.Edit3->text(), "f0A9a");
  EXPECT_TRUE(noticeShown());
}

TEST_F(Form1Test, FilteredBoxesDropEnterAndEscapeButLetTheEditingShortcutsThrough) {
  const struct {
    qh::ui::GbkLineEdit* edit;
    const char* notice;
  } boxes[] = {{form.Edit3, "只能输入英文或数字！"}, {form.Edit4, "只能输入数字！"}, {form.Edit5, "只能输入数字！"}};
  for (const auto& box : boxes) {
    const std::string name = box.edit->objectName().toStdString();
    box.edit->setText("12");
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
      // Cleared before each key, so the notice seen belongs to this key.
      clearNotice();
      QTest::keyClick(box.edit, key);
      EXPECT_TRUE(noticeShown()) << name << " key " << key;
      EXPECT_EQ(notice(), u(box.notice));
      EXPECT_EQ(box.edit->text(), "12");
    }
    clearNotice();
    // A different text is put on the clipboard first, so finding "12" there proves that the copy
    // took place.
    QGuiApplication::clipboard()->setText(QStringLiteral("99"));
    QTest::keyClick(box.edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box.edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("12")) << name << ": Ctrl+A, Ctrl+C copied";
    QTest::keyClick(box.edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(box.edit->text(), "") << name << ": Ctrl+X cut";
    QTest::keyClick(box.edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box.edit->text(), "12") << name << ": Ctrl+Z undid the cut";
    // Ctrl+V pastes under the box's limit: eleven digits, ten of them fit the number boxes.
    QGuiApplication::clipboard()->setText(QStringLiteral("12345678901234567"));
    // Selecting everything makes the paste replace the old text, so the box's full limit is free
    // for the new one.
    QTest::keyClick(box.edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box.edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.edit->text(), std::string("12345678901234567").substr(0, box.edit->maxBytes())) << name;
    // No shortcut is refused (the paste may reach the box's limit, which has its own notice).
    EXPECT_TRUE(!noticeShown() || notice() != u(box.notice)) << name << ": no shortcut is refused";
  }
}

TEST_F(Form1Test, NumberBoxesRefuseMinusButShiftInsertPastesUnfiltered) {
  QTest::keyClicks(form.Edit4, "-");
  EXPECT_EQ(form.Edit4->text(), "");
  EXPECT_EQ(notice(), u("只能输入数字！"));
  clearNotice();
  QGuiApplication::clipboard()->setText(QStringLiteral("-5"));
  // Shift+Insert goes round the key filter, so the pasted minus meets only the integer check,
  // which accepts -5.
  QTest::keyClick(form.Edit4, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(form.Edit4->text(), "-5");
  EXPECT_FALSE(noticeShown());
  EXPECT_TRUE(dialogs.errors.empty());

  QGuiApplication::clipboard()->setText(QStringLiteral("x1"));
  QTest::keyClick(form.Edit5, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(form.Edit5->text(), "x1");  // hexadecimal by the number rule
  EXPECT_TRUE(dialogs.errors.empty());
  QGuiApplication::clipboard()->setText(QStringLiteral("z"));
  // The paste lands after the "x1" already there, and the error quotes the whole resulting text,
  // not just the pasted letter.
  QTest::keyClick(form.Edit5, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(dialogs.errors, std::vector<std::string>{std::string("'x1z' is not a valid integer value")});
}

TEST_F(Form1Test, DeletingTheLastDigitReportsTheEmptyText) {
  QTest::keyClicks(form.Edit4, "7");
  EXPECT_TRUE(dialogs.errors.empty());
  // Unlike setting "" in an empty box, this is a real change, so the integer check runs on the
  // empty text.
  QTest::keyClick(form.Edit4, Qt::Key_Backspace);
  EXPECT_EQ(form.Edit4->text(), "");
  EXPECT_EQ(dialogs.errors, std::vector<std::string>{std::string("'' is not a valid integer value")});
  EXPECT_TRUE(form.InfoSaveBtn->isEnabled());
}

TEST_F(Form1Test, TenDigitsBeyondTheIntegerRangeReportTheText) {
  // The value is 2^32, above the signed 32-bit maximum of 2147483647. The check runs at each key,
  // but the first nine digits, 429496729, still fit, so only the tenth adds an error.
  QTest::keyClicks(form.Edit5, "4294967296");
  EXPECT_EQ(form.Edit5->text(), "4294967296");
  EXPECT_EQ(dialogs.errors, std::vector<std::string>{std::string("'4294967296' is not a valid integer value")});
  QTest::keyClicks(form.Edit5, "1");  // the limit holds
  EXPECT_EQ(form.Edit5->text(), "4294967296");
}

TEST_F(Form1Test, NegativeNumberFromTheProgramIsKept) {
  form.Edit4->setText("-1");
  // The lowest signed 32-bit value, still in range. Text from the program does not pass the key
  // filter, so the minus stays.
  form.Edit5->setText("-2147483648");
  EXPECT_EQ(form.Edit4->text(), "-1");
  EXPECT_EQ(form.Edit5->text(), "-2147483648");
  EXPECT_TRUE(dialogs.errors.empty());
  EXPECT_FALSE(noticeShown());  // the maximum-value notices never show
}

TEST_F(Form1Test, FailedNumberCheckEndsOnlyThatRule) {
  // As a file open fills the boxes one after the other.
  form.Edit1->setText("Game");
  form.Edit4->setText("abc");
  form.Edit5->setText(gbk("版本"));
  form.Edit6->setText("Morwenfeld");
  // The exact list shows that each bad number is reported once, in filling order, and that the
  // boxes after it are still filled. The box was given GBK bytes, while the report is expected in
  // UTF-8.
  EXPECT_EQ(dialogs.errors,
            (std::vector<std::string>{std::string("'abc' is not a valid integer value"), std::string("'版本' is not a valid integer value")}));
  EXPECT_EQ(form.Edit4->text(), "abc");
  EXPECT_EQ(form.Edit6->text(), "Morwenfeld");
  EXPECT_TRUE(form.InfoSaveBtn->isEnabled());
}

// Returning to the initial empty text does not disable saving again: the button follows the fact
// of a change, not a comparison with the starting text.
TEST_F(Form1Test, SaveButtonStaysEnabled) {
  form.Edit1->setText("a");
  form.Edit1->setText("");
  EXPECT_TRUE(form.InfoSaveBtn->isEnabled());
}

}  // namespace
}  // namespace qh::test
