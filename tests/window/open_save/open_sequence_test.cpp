/*
 * Exercises opening a package file by a direct LoadMrpFile call, through the dialog and by a drop.
 * The fixture files are built by mrpFile, and the outcome is read from the path, the caption, the
 * boxes and the lists in the recording dialogs. Comparing the file's bytes before and after shows
 * that an open leaves the disk alone, and the last test goes on to a save.
 */
#include "tests/window/open_save/open_save_fixture.h"

namespace qh::test {
namespace {

TEST_F(OpenSaveTest, OpenShowsPathCaptionAndValuesAndWritesNothing) {
  const std::string bytes = mrpFile(kSnake);
  const std::string path = fixture("snake.mrp", bytes);
  form.LoadMrpFile(path);
  EXPECT_EQ(form.currentPath(), path);
  EXPECT_EQ(form.Label9->text(), QString::fromStdString(path));
  EXPECT_EQ(form.windowTitle(), u("Quillhaven[支持拖放打开]   分析文件→") + QString::fromStdString(path));
  EXPECT_TRUE(form.HexCheck->isEnabled());
  EXPECT_TRUE(form.InfoSaveBtn->isEnabled());
  expectBoxes(kSnake);
  EXPECT_EQ(form.Edit7->text(), "eat\r\nand grow");  // the lone line feed arrives as CR LF
  EXPECT_EQ(readFile(path), bytes);
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(OpenSaveTest, ShortFileAfterAFullOneEmptiesTheBoxesItDidNotReach) {
  openThroughDialog(fixture("snake.mrp", mrpFile(kSnake)));
  // An app id of -1 shows that the value is read as signed; an unsigned reading would put a large
  // positive number into Edit4.
  const HeaderValues shortValues{"Tiny", "tiny.mrp", "FF", -1, 7, "", ""};
  const std::string shortBytes = mrpFile(shortValues, 100);
  const std::string shortPath = fixture("tiny.mrp", shortBytes);
  // Clearing comes before openThroughDialog queues its answer, so the errors compared below are
  // those of the second open alone.
  dialogs.clear();
  openThroughDialog(shortPath);

  EXPECT_EQ(dialogs.errors,
            std::vector<std::string>{std::string("Read beyond end of file\n未读到的值（输入框已清空）：制作人、应用说明")});
  EXPECT_EQ(form.Edit1->text(), "Tiny");
  EXPECT_EQ(form.Edit2->text(), "tiny.mrp");
  EXPECT_EQ(form.Edit3->text(), "FF");
  EXPECT_EQ(form.Edit4->text(), "-1");
  EXPECT_EQ(form.Edit5->text(), "7");
  EXPECT_EQ(form.Edit6->text(), "");  // never read: none of the previous file's values stays
  EXPECT_EQ(form.Edit7->text(), "");
  EXPECT_EQ(form.currentPath(), shortPath);
  EXPECT_EQ(form.windowTitle(), u("Quillhaven[支持拖放打开]   分析文件→") + QString::fromStdString(shortPath));
  EXPECT_TRUE(form.HexCheck->isEnabled());
  EXPECT_EQ(readFile(shortPath), shortBytes);
}

TEST_F(OpenSaveTest, EmptyPathIsRefusedWithAMessageAndNothingElse) {
  form.LoadMrpFile("");
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{std::string("无效路径！")});
  EXPECT_TRUE(dialogs.errors.empty());
  expectNothingOpened();
}

TEST_F(OpenSaveTest, ValueThatIsNoNumberShowsItsErrorAndTheOpenGoesOn) {
  // 12 bytes without a zero: the internal name arrives whole and raises its notice.
  std::string bytes = mrpFile(kSnake);
  // The field covers offsets 16 to 27. "qq2008.mrp" takes 10 of them and "AB" the last two, so
  // only the field's width ends the name; a read up to the next zero would run on into the display
  // name at 28.
  putText(bytes, 16, 12, "qq2008.mrpAB");
  const std::string path = fixture("full.mrp", bytes);
  form.LoadMrpFile(path);
  EXPECT_EQ(form.Edit2->text(), "qq2008.mrpAB");
  EXPECT_TRUE(noticeShown());
  EXPECT_EQ(form.Label10->text(), u("内部已达到最大输入长度！"));
  // The description is read after the internal name, so finding it here shows that the notice did
  // not stop the open.
  EXPECT_EQ(form.Edit7->text(), "eat\r\nand grow");
}

TEST_F(OpenSaveTest, PathThatIsNotUtf8OpensAndSavesByItsBytes) {
  const std::string name = std::string("\xC6\xAF\xFF game.mrp");  // GBK and a stray byte
  const std::string bytes = mrpFile(kSnake);
  const std::string path = fixture(name, bytes);

  openThroughDialog(path);
  EXPECT_EQ(form.currentPath(), path);
  expectBoxes(kSnake);
  EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();

  // The path and one box are emptied so that the checks after the drop cannot pass on what the
  // dialog's open left behind.
  form.setCurrentPath("");
  form.Edit1->setText("");
  dialogs.askAnswers.push_back(0);  // the emptied box: go on
  // fileUrl encodes the raw bytes, so 0xFF travels as %FF and the space as %20. Decoding the path
  // through UTF-8 text would lose the stray byte and miss the file.
  dropFiles(form.Edit2, {path});
  EXPECT_EQ(form.currentPath(), path);
  expectBoxes(kSnake);

  form.Edit1->setText("Renamed");
  form.InfoSaveBtn->click();
  EXPECT_TRUE(dialogs.errors.empty());
  HeaderValues saved = kSnake;
  saved.displayName = "Renamed";
  // Only the changed value is written: the description keeps its lone line feed.
  EXPECT_EQ(readFile(path), savedFile(bytes, saved));
}

}  // namespace
}  // namespace qh::test
