// The main window's ways into the folder window: 文件 → 打开文件夹... and its
// key, a folder dropped on the window or named on the command line; a double
// click on a row opens the package in the main window under its own rules.
#include <gtest/gtest.h>

#include "faces/fake/fake_form1.h"
#include "tests/window/folder/folder_fixture.h"
#include "window/form1_design.h"
#include "window/form1_shortcuts.h"

namespace qh::test {
namespace {

struct FolderWayIn : FakeForm1, ::testing::Test {
  TempDir dir;

  void SetUp() override {
    form.FormCreate();
    writeFile(dir.file("game.bin"), packageWith("Game", "Ann", 5));
  }
  void TearDown() override { form.FormDestroy(); }

  // The folder window the main window built, once every value is in.
  FakeFolderWindow& shownFolder() {
    EXPECT_NE(fake.folderWindow, nullptr);
    EXPECT_TRUE(fake.folderWindow->isShown());
    EXPECT_TRUE(fake.desktop.runPostedTasksUntil([this] { return form.folderForm()->checksDone(); }));
    return *fake.folderWindow;
  }
};

TEST_F(FolderWayIn, TheMenuItemShowsItsKeyAndAsksForTheFolder) {
  const qh::ui::MenuDesign& file = form1Design().mainMenu.front();
  const auto item = std::find_if(file.items.begin(), file.items.end(),
                                 [](const qh::ui::MenuItemDesign& i) { return i.name == "OpenFolderItem"; });
  ASSERT_NE(item, file.items.end());
  EXPECT_EQ(item->caption, "打开文件夹...\tCtrl+Shift+O");

  dialogs.folderAnswers = {dir.path()};
  qh::ui::KeyStroke key;
  key.letter = 'O';
  key.ctrl = key.shift = true;
  EXPECT_TRUE(fake.window.press(key));
  ASSERT_EQ(dialogs.folderTitles.size(), 1u);
  FakeFolderWindow& folder = shownFolder();
  EXPECT_EQ(folder.window.caption, "文件夹 - " + dir.path());
  EXPECT_EQ(folder.PackageTable.text(0, kName), "game.bin");
  // Cancelled: nothing else happens, and the window is built once.
  fake.OpenFolderItem.click();
  EXPECT_EQ(&shownFolder(), &folder);
}

TEST_F(FolderWayIn, AFolderDroppedOrOnTheCommandLineOpensTheFolderWindow) {
  fake.window.drop({dir.path()});
  EXPECT_EQ(shownFolder().PackageTable.rowCount(), 1u);
  EXPECT_TRUE(form.currentPath().empty());  // no file opened for it

  TempDir other;
  writeFile(other.file("x.mrp"), packageWith("X", "X", 1));
  writeFile(other.file("y.mrp"), packageWith("Y", "Y", 2));
  form.OpenCommandLineFiles({other.path()});
  EXPECT_EQ(shownFolder().PackageTable.rowCount(), 2u);
  EXPECT_EQ(fake.folderWindow->window.caption, "文件夹 - " + other.path());
}

TEST_F(FolderWayIn, ADoubleClickOpensThePackageUnderTheMainWindowsOwnRules) {
  fake.window.drop({dir.path()});
  FakeFolderWindow& folder = shownFolder();
  folder.PackageTable.doubleClick(0, kName);
  EXPECT_EQ(form.currentPath(), dir.file("game.bin"));
  EXPECT_EQ(fake.Edit1.text(), "Game");
  // With a box changed, the main window asks first; 取消 keeps its file.
  writeFile(dir.file("other.mrp"), packageWith("Other", "O", 2));
  folder.ReloadButton.click();
  ASSERT_TRUE(fake.desktop.runPostedTasksUntil([this] { return form.folderForm()->valuesRead(); }));
  fake.Edit6.typeText("x");
  folder.PackageTable.doubleClick(folder.PackageTable.findRow(kName, "other.mrp"), kName);
  EXPECT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(form.currentPath(), dir.file("game.bin"));
}

TEST_F(FolderWayIn, ClosingTheMainWindowAsksAboutTheFolderWindowsEdits) {
  fake.window.drop({dir.path()});
  FakeFolderWindow& folder = shownFolder();
  ASSERT_TRUE(folder.PackageTable.typeInto(0, kAuthor, "New"));
  fake.window.close();
  EXPECT_FALSE(fake.window.closed);
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_NE(dialogs.questions[0].text.find("修改尚未保存"), std::string::npos);
  dialogs.askAnswers = {0};
  fake.window.close();
  EXPECT_TRUE(fake.window.closed);
}

// The end of the session asks about them as the main window's own work: 取消
// keeps the session and the edits; 放弃修改 lets it end, and the close that
// follows asks nothing again.
TEST_F(FolderWayIn, TheEndOfTheSessionAsksAboutTheFolderWindowsEditsOnce) {
  fake.window.drop({dir.path()});
  FakeFolderWindow& folder = shownFolder();
  ASSERT_TRUE(folder.PackageTable.typeInto(0, kAuthor, "New"));
  dialogs.clear();
  EXPECT_FALSE(fake.window.endSession(true));
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_NE(dialogs.questions[0].text.find("修改尚未保存"), std::string::npos);
  EXPECT_TRUE(form.folderForm()->hasUnsavedEdits());

  dialogs.clear();
  dialogs.askAnswers = {0};
  EXPECT_TRUE(fake.window.endSession(true));
  fake.window.close();
  EXPECT_TRUE(fake.window.closed);
  EXPECT_EQ(dialogs.questions.size(), 1u);
}

}  // namespace
}  // namespace qh::test
