// The window's commands on the fake face, with real files: open through the
// dialog and by drop, the header save, the renames, the preset, the hex view's
// panel and status bar, the help menu and the About window's link.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "about/form2.h"
#include "about/web_addresses.h"
#include "tests/support/test_files.h"
#include "faces/fake/fake_form1.h"
#include "tests/window/open_save/mrp_fixture.h"

namespace qh::test {
namespace {

// Runs the form on fake controls with real files in a temporary folder, and checks what each
// command leaves in the boxes, on disk and in the records the fakes keep. FakeForm1 supplies the
// form, its controls and its dialogs; a test clicks a control or calls the form directly, then
// reads those records. Answers to the open dialog are queued before the click that asks for them.
// FormCreate is not run by the fixture, so a test that relies on start-up work, such as the drops,
// calls it first.
struct Form1Flows : FakeForm1, ::testing::Test {
  TempDir dir;

  std::string fixture(const std::string& name, const HeaderValues& values) {
    const std::string path = dir.file(name);
    writeFile(path, mrpFile(values));
    return path;
  }

  // The two numbers are compared as plain decimal text. EXPECT rather than ASSERT lets one run
  // report every box that differs.
  void expectBoxes(const HeaderValues& v) {
    EXPECT_EQ(fake.Edit1.text(), v.displayName);
    EXPECT_EQ(fake.Edit2.text(), v.internalName);
    EXPECT_EQ(fake.Edit3.text(), v.code);
    EXPECT_EQ(fake.Edit4.text(), std::to_string(v.appId));
    EXPECT_EQ(fake.Edit5.text(), std::to_string(v.version));
    EXPECT_EQ(fake.Edit6.text(), v.author);
    EXPECT_EQ(fake.Edit7.text(), v.description);
  }
};

TEST_F(Form1Flows, StartUpWidthDropsStatusBarAndSettings) {
  form.FormCreate();
  EXPECT_EQ(fake.window.outerWidth(), 400);
  EXPECT_TRUE(fake.window.acceptsDrops);
  // The whole text is compared, time included, so this holds only while the form's clock stands
  // still under test.
  EXPECT_EQ(fake.StatusBar1.panelText(4), "当前时间系统：2026-12-16 09:07:05");
  EXPECT_NE(form.SettingsFile, nullptr);
  form.FormDestroy();
  EXPECT_EQ(form.SettingsFile, nullptr);
}

TEST_F(Form1Flows, StatusPanelOneShowsTheFilesStateWhileAnyPartIsSet) {
  // Taken from the panel instead of written out, so the test does not depend on the start text's
  // wording.
  const std::string website = fake.StatusBar1.panelText(1);
  form.ShowFileState();
  EXPECT_EQ(fake.StatusBar1.panelText(1), website);
  form.fileState().boxUse = "制作人 18/38 字节";
  form.ShowFileState();
  EXPECT_EQ(fake.StatusBar1.panelText(1), "制作人 18/38 字节");
  form.fileState().checksum = "CRC 正确";
  form.fileState().event = "已保存";
  form.ShowFileState();
  // The order is checksum, box use, event, joined by two spaces, although the box use was set
  // first. Parts that are empty leave no gap, as the single part above shows.
  EXPECT_EQ(fake.StatusBar1.panelText(1), "CRC 正确  制作人 18/38 字节  已保存");
  // With every part empty again the panel goes back to its start text instead of turning blank.
  form.fileState() = {};
  form.ShowFileState();
  EXPECT_EQ(fake.StatusBar1.panelText(1), website);
}

TEST_F(Form1Flows, OpenThroughTheDialogFillsEverythingAndTheNextDialogStartsThere) {
  const std::string path = fixture("snake.mrp", kSnake);
  // Queued before the click, because the dialog is answered while the click is being handled.
  dialogs.openAnswers.push_back(path);
  fake.openmrp.click();
  ASSERT_EQ(dialogs.openRequests.size(), 1u);
  EXPECT_EQ(dialogs.openRequests[0].title, "打开mrp");
  EXPECT_EQ(dialogs.openRequests[0].filterPattern, "*.mrp");
  EXPECT_EQ(form.currentPath(), path);
  EXPECT_EQ(fake.Label9.text(), path);
  EXPECT_EQ(fake.window.caption, "Quillhaven[支持拖放打开]   分析文件→" + path);
  EXPECT_TRUE(fake.HexCheck.isEnabled());
  EXPECT_EQ(fake.HexView.loads, std::vector<std::string>{path});
  expectBoxes(kSnake);
  // Loading fills the boxes from code, and that must not count as the user's unsaved work.
  EXPECT_EQ(form.unsavedWork(TForm1::kAllUnsavedWork), TForm1::kNothingUnsaved);

  // No answer is queued this time, which the fake dialog treats as a cancel. The request is still
  // recorded, and the open file has to stay open.
  fake.N2.click();  // cancelled
  ASSERT_EQ(dialogs.openRequests.size(), 2u);
  // The folder with its separator, whichever the system's is.
  EXPECT_EQ(dialogs.openRequests[1].startFolder, path.substr(0, path.size() - std::string("snake.mrp").size()));
  EXPECT_EQ(dialogs.openRequests[1].startName, "snake.mrp");
  EXPECT_EQ(form.currentPath(), path);
  EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();
}

TEST_F(Form1Flows, ADropOpensMrpFilesAndNamesTheOthers) {
  form.FormCreate();
  const std::string path = fixture("snake.mrp", kSnake);
  writeFile(dir.file("notes.txt"), "x");
  // The text file comes first, so this also shows that a refused file does not stop the package
  // after it from opening.
  fake.window.drop({dir.file("notes.txt"), path});
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"notes.txt不是mrp文件(.txt)"});
  EXPECT_EQ(form.currentPath(), path);
  expectBoxes(kSnake);
}

// Phones write upper-case names on FAT cards: the extension counts in any case.
TEST_F(Form1Flows, ADropTakesTheMrpExtensionInAnyCase) {
  form.FormCreate();
  for (const char* name : {"GAME.MRP", "Game.Mrp", "game.mRp"}) {
    // The dialogs keep their records from one pass to the next; without this a message from an
    // earlier name would be blamed on a later one.
    dialogs.clear();
    const std::string path = fixture(name, kSnake);
    fake.window.drop({path});
    EXPECT_TRUE(dialogs.messages.empty()) << name;
    EXPECT_EQ(form.currentPath(), path) << name;
  }
  expectBoxes(kSnake);
}

TEST_F(Form1Flows, AnEmptyPathIsRefusedWithAMessage) {
  form.LoadMrpFile("");
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"无效路径！"});
  EXPECT_EQ(form.currentPath(), "");
}

TEST_F(Form1Flows, TheHeaderSaveWritesTheBoxesAndReloadsTheView) {
  const std::string path = fixture("snake.mrp", kSnake);
  form.LoadMrpFile(path);
  fake.Edit1.setText("Worm");
  fake.Edit4.setText("42");
  // Exactly the boxes flag is expected: edited boxes must not report other kinds of unsaved work.
  EXPECT_EQ(form.unsavedWork(TForm1::kAllUnsavedWork), TForm1::kUnsavedBoxes);
  fake.N8.click();
  HeaderValues saved = kSnake;
  saved.displayName = "Worm";
  saved.appId = 42;
  // The whole file is compared, so a stray change outside the two edited values fails as well.
  EXPECT_EQ(readFile(path), savedFile(mrpFile(kSnake), saved));
  EXPECT_EQ(fake.Label10.text(), "修改成功！");
  EXPECT_EQ(fake.HexView.loads.size(), 2u) << "loaded, then reloaded after the save";
  EXPECT_EQ(form.unsavedWork(TForm1::kAllUnsavedWork), TForm1::kNothingUnsaved);
  EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();
}

TEST_F(Form1Flows, RenamesFollowTheBoxesAndKeepTheFolder) {
  const std::string path = fixture("snake.mrp", kSnake);
  form.LoadMrpFile(path);
  // The old and new names differ only in case. On a file system that ignores case the target
  // already seems to exist, and the rename must still go through.
  fake.ReName1.click();
  EXPECT_EQ(form.currentPath(), dir.file("Snake.mrp"));
  EXPECT_TRUE(fileExists(dir.file("Snake.mrp")));
  EXPECT_EQ(fake.HexView.loads.back(), dir.file("Snake.mrp"));
  EXPECT_EQ(fake.window.repaints, 1);
  fake.Edit2.setText("other.mrp");
  fake.ReName2.click();
  EXPECT_EQ(form.currentPath(), dir.file("other.mrp"));
  // One name left in the folder shows that both renames moved the file and left no copy behind.
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"other.mrp"}));
  EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();
  // Nothing open: the error box, nothing renamed.
  FakeForm1 fresh;
  // A second form with dialogs of its own, so the error list holds nothing from the renames above.
  fresh.fake.ReName2.click();
  EXPECT_EQ(fresh.dialogs.errors, std::vector<std::string>{kNoFileOpen});
}

TEST_F(Form1Flows, ThePresetFillsFourBoxesFromTheSettings) {
  form.FormCreate();
  fake.QQ1.click();
  EXPECT_EQ(fake.Edit2.text(), "qq2008.mrp");
  EXPECT_EQ(fake.Edit4.text(), "203103");
  // Author and description are checked only for having some text, so their wording can change
  // without breaking this test.
  EXPECT_FALSE(fake.Edit6.text().empty());
  EXPECT_FALSE(fake.Edit7.text().empty());
  EXPECT_EQ(fake.Edit1.text(), "") << "the other boxes stay";
  // No file was opened here, and the save button is enabled all the same.
  EXPECT_TRUE(fake.InfoSaveBtn.isEnabled());
}

TEST_F(Form1Flows, TheHexViewPanelWidensTheWindowAndItsClicksFillTheStatusBar) {
  const std::string path = fixture("snake.mrp", kSnake);
  form.LoadMrpFile(path);
  fake.HexCheck.click();
  EXPECT_TRUE(fake.HexView.isVisible());
  EXPECT_EQ(fake.window.outerWidth(), 1035);
  // The test sets the offset and value by hand; the click is what makes the form read them and
  // fill panels 2 and 3.
  fake.HexView.cursorOffset = 68;
  fake.HexView.currentValue = 95;
  fake.HexView.click();
  EXPECT_EQ(fake.StatusBar1.panelText(2), "偏移：68");
  EXPECT_EQ(fake.StatusBar1.panelText(3), "数值：95");
  fake.HexCheck.click();
  EXPECT_FALSE(fake.HexView.isVisible());
  // Hiding the panel gives back the full 635 it added: 1035 down to 400.
  EXPECT_EQ(fake.window.outerWidth(), 400);
}

TEST_F(Form1Flows, TheHexSaveRefusesAFileTheViewDoesNotHold) {
  const std::string path = fixture("snake.mrp", kSnake);
  // Sets the path without loading, so the form has a current file while the hex view holds none. A
  // save now could only write the wrong content, so it must stop with an error naming the file.
  form.setCurrentPath(path);
  fake.N7.click();
  EXPECT_EQ(dialogs.errors, std::vector<std::string>{"Hex 查看中没有文件，而当前文件是 " + path + "，未保存任何内容"});
  EXPECT_TRUE(fake.HexView.saves.empty());
  form.LoadMrpFile(path);
  fake.N7.click();
  EXPECT_EQ(fake.HexView.saves, std::vector<std::string>{path});
}

TEST_F(Form1Flows, HelpMenuAndAboutLinks) {
  fake.N6.click();
  EXPECT_EQ(fake.desktop.opened, std::vector<std::string>{qh::about::kUpdatePageAddress});
  // Form2 is not set yet, so the handler has to cope with there being no window to show.
  fake.N5.click();  // no About window yet: nothing happens

  ui::testing::FakeModalWindow aboutWindow;
  ui::testing::FakeLabel address;
  // The About window gets its own desktop, so its link is not mixed with the update page opened
  // through the main window.
  ui::testing::FakeDesktop aboutDesktop;
  TForm2 about({&aboutWindow, &address}, aboutDesktop);
  form.Form2 = &about;
  fake.N5.click();
  EXPECT_EQ(aboutWindow.shown, 1);
  address.doubleClick();
  EXPECT_EQ(aboutDesktop.opened, std::vector<std::string>{qh::about::kWebsiteAddress});
}

}  // namespace
}  // namespace qh::test
