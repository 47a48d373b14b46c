/*
 * Saves edited boxes into an opened package and compares the whole file with an expected image, so
 * that a byte written outside the header places shows up too. A typical test opens a file, edits
 * boxes, calls Timer1Timer so that a notice seen later comes from the save, and then saves by
 * InfoSaveBtn or N8. Success is read from the notice in Label10, a refusal from the recorded
 * errors.
 */
#include <sys/stat.h>

#include "tests/window/open_save/open_save_fixture.h"

namespace qh::test {
namespace {

TEST_F(OpenSaveTest, SaveWritesExactlyTheNinePlacesAndSaysSo) {
  const std::string bytes = mrpFile(kSnake);
  const std::string path = fixture("snake.mrp", bytes);
  openThroughDialog(path);
  form.Timer1Timer();

  form.Edit1->setText(gbk("贪吃蛇大作战"));
  form.Edit2->setText("dragon.mrp");
  form.Edit3->setText("FF00");
  form.Edit4->setText("-1");
  form.Edit5->setText("7");
  form.Edit6->setText(gbk("作者"));
  form.Edit7->setText("two\nlines");
  form.Timer1Timer();
  form.InfoSaveBtn->click();

  // The description was typed with a lone line feed but is expected with CR LF, because an edited
  // memo is written with CR LF line ends.
  const HeaderValues expected{gbk("贪吃蛇大作战"), "dragon.mrp", "FF00", -1, 7, gbk("作者"), "two\r\nlines"};
  EXPECT_EQ(readFile(path), savedFile(bytes, expected));
  EXPECT_TRUE(dialogs.errors.empty());
  EXPECT_TRUE(noticeShown());
  EXPECT_EQ(form.Label10->text(), u("修改成功！"));
  EXPECT_TRUE(form.InfoSaveBtn->isEnabled());
  EXPECT_EQ(form.Edit7->text(), "two\r\nlines");  // the boxes are not read back

  // The window's menu item saves the same way; a second save changes nothing.
  form.Timer1Timer();
  form.N8->trigger();
  EXPECT_EQ(readFile(path), savedFile(bytes, expected));
  EXPECT_TRUE(noticeShown());
}

TEST_F(OpenSaveTest, EmptyAppIdStopsTheSaveAfterTheThreeTexts) {
  const std::string bytes = mrpFile(kSnake);
  const std::string path = fixture("snake.mrp", bytes);
  openThroughDialog(path);
  form.Edit1->setText("Viper");
  form.Edit2->setText("viper.mrp");
  form.Edit3->setText("C0DE");
  form.Edit4->setText("");
  form.Edit6->setText("someone else");
  form.Timer1Timer();
  dialogs.clear();

  form.InfoSaveBtn->click();

  // The save writes value by value, and the empty app id fails to convert only after three texts
  // are in the file. The expected image therefore takes those three at offsets 28, 16 and 52,
  // while the author typed into Edit6 must not appear.
  std::string expected = bytes;
  putText(expected, 28, 22, "Viper");
  putText(expected, 16, 12, "viper.mrp");
  putText(expected, 52, 16, "C0DE");
  EXPECT_EQ(readFile(path), expected);
  EXPECT_EQ(dialogs.errors, std::vector<std::string>{std::string("'' is not a valid integer value")});
  EXPECT_FALSE(noticeShown());
}

TEST_F(OpenSaveTest, ReadOnlyFileRefusesTheSaveAndKeepsItsBytes) {
  // Root may write to a file whatever its mode, so under root the save would succeed and the test
  // would prove nothing.
  ASSERT_TRUE(permissionBitsBind()) << "runs only where permission bits bind";
  const std::string bytes = mrpFile(kSnake);
  const std::string path = fixture("snake.mrp", bytes);
  openThroughDialog(path);
  // The write permission goes only after the open, so the refusal can come only from the save.
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  form.Edit1->setText("Viper");
  form.Timer1Timer();
  dialogs.clear();
  // The chmod moved the file's change time on, as a write does: the save asks
  // first; saving all the same meets the refusal.
  dialogs.askAnswers.assign(1, 1);

  form.InfoSaveBtn->click();

  EXPECT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(dialogs.errors, std::vector<std::string>{std::string("File access denied")});
  EXPECT_EQ(readFile(path), bytes);
  EXPECT_FALSE(noticeShown());
}

TEST_F(OpenSaveTest, SaveWithNoFileOpenSaysSoAsEveryCommandDoes) {
  form.Edit1->setText("Viper");
  // Typing alone enables the button, even with no file open, so the save command itself has to
  // check for a path.
  ASSERT_TRUE(form.InfoSaveBtn->isEnabled());
  form.Timer1Timer();
  form.N8->trigger();
  EXPECT_EQ(dialogs.errors, std::vector<std::string>{std::string(kNoFileOpen)});
  EXPECT_TRUE(dialogs.messages.empty());  // "无效路径！" belongs to the open only
  EXPECT_FALSE(noticeShown());
  EXPECT_EQ(form.currentPath(), "");
}

TEST_F(OpenSaveTest, SaveToAFileThatVanishedCreatesNothing) {
  const std::string path = fixture("snake.mrp", mrpFile(kSnake));
  openThroughDialog(path);
  // The window still holds the path. A save that opened it in a creating mode would leave a new
  // file holding little more than the header values.
  ASSERT_EQ(::unlink(path.c_str()), 0);
  form.Timer1Timer();
  form.InfoSaveBtn->click();
  EXPECT_EQ(dialogs.errors, std::vector<std::string>{std::string("File not found")});
  EXPECT_FALSE(fileExists(path));
  EXPECT_FALSE(noticeShown());
}

}  // namespace
}  // namespace qh::test
