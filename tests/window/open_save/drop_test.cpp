/*
 * Drops paths on the main window and checks three outcomes: a package opens and fills the boxes,
 * another name is refused with a message, a failed read gives an error. Files are written to the
 * fixture's folder, dropFiles delivers them to a widget as a drag would, and the recording dialogs
 * keep what was shown. Answers must be queued in dialogs.askAnswers before a drop that raises a
 * question. Paths are handled in the order dropped, and a read failure stops the rest while a
 * refusal by name does not.
 */
#include <sys/stat.h>

#include <QLabel>

#include "tests/window/open_save/open_save_fixture.h"

namespace qh::test {
namespace {

// All four files hold the same valid header, so the name alone decides. The extension runs from
// the last dot to the end, trailing space included: "x.mrp.bak" gives ".bak" and "game.mrp " gives
// ".mrp ", which is not ".mrp".
TEST_F(OpenSaveTest, DroppedNamesWithoutTheMrpExtensionAreRefusedByName) {
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"notes.txt", "notes.txt不是mrp文件(.txt)"},
      {"README", "README不是mrp文件()"},
      {"x.mrp.bak", "x.mrp.bak不是mrp文件(.bak)"},
      {"game.mrp ", "game.mrp 不是mrp文件(.mrp )"},
  };
  for (const auto& c : cases) {
    dialogs.clear();
    const std::string path = fixture(c.name, mrpFile(kSnake));
    // True means the window took the drop; the refusal comes afterwards as a message box.
    EXPECT_TRUE(dropFiles(&form, {path})) << c.name;
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.message});
    EXPECT_TRUE(dialogs.errors.empty());
    expectNothingOpened();
  }
}

// The last dot of the whole path lies in the folder "pack.mrp"; searching there would report
// ".mrp/README" instead of the empty "()".
TEST_F(OpenSaveTest, DotInTheFolderIsNoExtension) {
  ASSERT_EQ(::mkdir(dir.file("pack.mrp").c_str(), 0700), 0);
  const std::string path = fixture("pack.mrp/README", mrpFile(kSnake));
  dropFiles(&form, {path});
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{std::string("README不是mrp文件()")});
  expectNothingOpened();
}

TEST_F(OpenSaveTest, DropOnAnyPartOfTheWindowOpensTheFile) {
  const std::string path = fixture("snake.mrp", mrpFile(kSnake));
  for (QWidget* target : std::initializer_list<QWidget*>{&form, form.Edit1, form.Label3, form.Edit7->viewport(),
                                                         form.openmrp, form.HexView}) {
    SCOPED_TRACE(target->objectName().toStdString());
    // Box and path are reset on each pass, or the values left by the previous target would let a
    // dead one pass.
    form.Edit1->setText("");
    form.setCurrentPath("");
    dialogs.askAnswers.assign(1, 0);  // the emptied box is unsaved work: go on
    EXPECT_TRUE(dropFiles(target, {path}));
    EXPECT_EQ(form.currentPath(), path);
    expectBoxes(kSnake);
  }
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(OpenSaveTest, MrpAndTextInOneDropOpensThenRefusesInOrder) {
  const std::string a = fixture("a.mrp", mrpFile(kSnake));
  const std::string b = fixture("b.txt", "text");
  dropFiles(form.Edit1, {a, b});
  EXPECT_EQ(form.currentPath(), a);
  expectBoxes(kSnake);
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{std::string("b.txt不是mrp文件(.txt)")});
}

TEST_F(OpenSaveTest, SeveralMrpFilesOpenInTurnAndTheLastStays) {
  // The packages differ in display name alone, so that box tells which one was opened last.
  HeaderValues other = kSnake;
  other.displayName = "Tetris";
  const std::string a = fixture("a.mrp", mrpFile(kSnake));
  const std::string b = fixture("b.mrp", mrpFile(other));
  dropFiles(form.Label9, {a, b});
  EXPECT_EQ(form.currentPath(), b);
  expectBoxes(other);
}

TEST_F(OpenSaveTest, FailingDroppedFileEndsTheDrop) {
  const std::string missing = dir.file("missing.mrp");
  const std::string a = fixture("a.mrp", mrpFile(kSnake));
  const std::string c = fixture("c.txt", "text");
  dropFiles(&form, {missing, a, c});
  EXPECT_EQ(dialogs.errors.size(), 1u);
  EXPECT_TRUE(dialogs.messages.empty());  // c.txt is never looked at
  EXPECT_EQ(form.currentPath(), missing);   // a.mrp is never opened
  EXPECT_EQ(form.Edit1->text(), "");
  EXPECT_FALSE(fileExists(missing));
}

// A folder, whatever its name, goes to the folder window: the main window's
// file and typed values stay, and nothing is asked for them.
TEST_F(OpenSaveTest, DroppedFolderNamedLikeAnMrpFileLeavesTheMainWindowAsItWas) {
  // The name would pass the extension rule, so this shows that being a folder is decided first.
  const std::string folder = dir.file("folder.mrp");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  form.Edit1->setText("kept");
  dialogs.clear();
  dropFiles(&form, {folder});
  EXPECT_TRUE(dialogs.questions.empty());
  EXPECT_EQ(form.Edit1->text(), "kept");
  EXPECT_TRUE(form.currentPath().empty());
}

TEST_F(OpenSaveTest, DroppedEmptyFileGivesReadBeyondEndAndStaysEmpty) {
  const std::string empty = fixture("empty.mrp", "");
  form.Edit1->setText("kept");
  dialogs.clear();
  // The typed "kept" counts as unsaved work; answer 0 goes on, so the read is reached and empties
  // the box.
  dialogs.askAnswers.push_back(0);
  dropFiles(&form, {empty});
  EXPECT_EQ(dialogs.errors, std::vector<std::string>{std::string("Read beyond end of file\n未读到的值（输入框已清空）：显示名、内部名、序列号、App ID、版本 ID、制作人、应用说明")});
  EXPECT_EQ(form.Edit1->text(), "");
  EXPECT_EQ(readFile(empty), "");
}

TEST_F(OpenSaveTest, OnlyLocalFilesAreTaken) {
  // A drag of web addresses or plain text is refused at the window.
  QMimeData web;
  web.setUrls({QUrl(QStringLiteral("https://example.com/game.mrp"))});
  EXPECT_FALSE(drop(form.Edit1, web));
  QMimeData text;
  // The text is the path of a real package, so the refusal comes from the drag carrying no URL,
  // not from a bad file.
  text.setText(QString::fromStdString(fixture("t.mrp", mrpFile(kSnake))));
  EXPECT_FALSE(drop(form.Edit1, text));
  expectNothingOpened();
  EXPECT_TRUE(dialogs.messages.empty());

  // Mixed with a local file, only the local file is handled.
  QMimeData mixed;
  // The ftp name also ends in .txt, so handling it would add a second message.
  mixed.setUrls({QUrl(QStringLiteral("https://example.com/game.mrp")), fileUrl(fixture("n.txt", "")),
                 QUrl(QStringLiteral("ftp://example.com/b.txt"))});
  EXPECT_TRUE(drop(&form, mixed));
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{std::string("n.txt不是mrp文件(.txt)")});
  expectNothingOpened();
  EXPECT_TRUE(dialogs.errors.empty());
}

}  // namespace
}  // namespace qh::test
