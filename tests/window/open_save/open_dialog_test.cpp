#include "tests/window/open_save/open_save_fixture.h"

namespace qh::test {
namespace {

TEST_F(OpenSaveTest, DialogAsksForOneMrpFileAndCancelChangesNothing) {
  form.openmrp->click();
  ASSERT_EQ(dialogs.openRequests.size(), 1u);
  const qh::ui::OpenFileRequest& request = dialogs.openRequests[0];
  EXPECT_EQ(request.title, "打开mrp");
  EXPECT_EQ(request.filterText, "mrp文件");
  EXPECT_EQ(request.filterPattern, "*.mrp");
  EXPECT_EQ(request.startFolder, "");
  EXPECT_EQ(request.startName, "");
  expectNothingOpened();
  EXPECT_TRUE(dialogs.errors.empty());
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(OpenSaveTest, ChosenFileOpensAndTheNextDialogStartsThere) {
  const std::string first = fixture("snake.mrp", mrpFile(kSnake));
  openThroughDialog(first);
  expectBoxes(kSnake);
  EXPECT_EQ(form.currentPath(), first);

  form.N2->trigger();  // the menu item asks the same dialog; cancelled
  form.openmrp->click();  // a cancel does not forget the file chosen before it
  ASSERT_EQ(dialogs.openRequests.size(), 3u);
  for (std::size_t i : {1u, 2u}) {
    EXPECT_EQ(dialogs.openRequests[i].startFolder, std::string(dir.path() + "/"));
    EXPECT_EQ(dialogs.openRequests[i].startName, std::string("snake.mrp"));
    EXPECT_EQ(dialogs.openRequests[i].title, std::string("打开mrp"));
  }
  EXPECT_EQ(form.currentPath(), first);
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(OpenSaveTest, ChosenFileThatVanishedGivesOneErrorAndIsNotCreated) {
  const std::string gone = dir.file("gone.mrp");
  form.Edit1->setText("kept");
  dialogs.clear();
  dialogs.askAnswers.push_back(0);  // the typed box value may go
  openThroughDialog(gone);
  EXPECT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(dialogs.errors.size(), 1u);
  EXPECT_FALSE(fileExists(gone));
  // No box keeps a value that is not the new file's.
  EXPECT_EQ(form.Edit1->text(), "");
  // What the open had done before the failure stays done.
  EXPECT_EQ(form.currentPath(), gone);
  EXPECT_TRUE(form.HexCheck->isEnabled());
  // The next dialog starts at the typed name all the same.
  form.openmrp->click();
  EXPECT_EQ(dialogs.openRequests.back().startName, std::string("gone.mrp"));
}

}  // namespace
}  // namespace qh::test
