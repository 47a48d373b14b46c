// Saving from the hex view where permissions refuse it: a read-only file and a
// folder the user may not write. Runs without root (see the CMake file).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "tests/window/hex_panel/hex_panel_fixture.h"

namespace qh::test {
namespace {

TEST_F(HexPanelTest, AReadOnlyFileLoadsButTheViewRefusesToSaveIt) {
  ASSERT_TRUE(permissionBitsBind());
  const std::string original = counting(1000);
  const std::string path = fixture("locked.mrp", original);
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);

  showInView(path);
  EXPECT_TRUE(dialogs.errors.empty());
  EXPECT_EQ(viewBytes(), original);
  EXPECT_TRUE(form.HexView->isReadOnlyFile());

  typeAt(0x20, "41");
  chooseN7();
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0], std::string("Cannot save readonly file " + path + "."));
  EXPECT_EQ(readFile(path), original);
  EXPECT_TRUE(form.HexView->isModified());
}

// Made read-only by another hand after the load, in a folder that takes no new
// file: the save cannot write anywhere and leaves the file as it was.
TEST_F(HexPanelTest, AFileThatCannotBeWrittenInAFolderThatCannotBeWrittenIsLeftAsItWas) {
  ASSERT_TRUE(permissionBitsBind());
  const std::string original = counting(1000);
  const std::string path = fixture("game.mrp", original);
  showInView(path);
  ASSERT_FALSE(form.HexView->isReadOnlyFile());
  typeAt(0x20, "41");

  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  chooseN7();
  ::chmod(dir.path().c_str(), 0755);

  // The chmod moved the file's change time on, as a write does: the save asks
  // about the changed file first, and with the answer "取消" nothing is written.
  // Were the question passed, the save itself would refuse the file.
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_TRUE(dialogs.errors.empty());
  EXPECT_EQ(readFile(path), original);
}

}  // namespace
}  // namespace qh::test
