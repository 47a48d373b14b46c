// The hex view panel: switching it, the status panels, saving from the view and
// the refusals that keep its bytes off a file they did not come from.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/os/file_save.h"
#include "tests/platform/os/save_test_files.h"
#include "tests/window/hex_panel/hex_panel_fixture.h"

namespace qh::test {
namespace {

using qh::hex::Pane;

// Saves from the view with the save's temporary files in sight: the new file it
// makes beside the target, and the journal and copy it makes in the state
// folder before a write in place, here a folder of the test's own.
struct HexPanelSaveTest : HexPanelTest {
  TempDir copies;
  TemporaryFolderForCopies copiesGoToTheTestsFolder{copies.path()};

  std::vector<std::string> leftovers() const {
    std::vector<std::string> found;
    for (const std::string& name : namesIn(dir.path())) {
      if (name.find(qh::os::kSaveTempMarker) != std::string::npos) found.push_back(name);
    }
    for (const std::string& name : namesIn(qh::test::TemporaryFolderForCopies::copiesFolder())) {
      if (name.find(qh::os::kSaveCopyMarker) != std::string::npos) found.push_back(name);
    }
    return found;
  }
};

// The two ways a save goes: a new file beside the target renamed over it, or
// (for a file with a second hard link) a copy in the state folder, then a write
// in place. Saves of the same length write in place on both.
struct SaveRoute {
  const char* name;
  bool hardLinked;
};

class HexPanelSaveRoute : public HexPanelSaveTest, public ::testing::WithParamInterface<SaveRoute> {
 protected:
  // The file to save. On the in-place route it has a second name, secondName(path),
  // which must then see the new bytes too.
  std::string routeFixture(const std::string& name, const std::string& bytes) {
    const std::string path = fixture(name, bytes);
    if (GetParam().hardLinked) {
      EXPECT_EQ(::link(path.c_str(), secondName(path).c_str()), 0);
    }
    return path;
  }
  static std::string secondName(const std::string& path) { return path + ".link"; }
};

// ---------------------------------------------------------------------------
// The view in the window

TEST_F(HexPanelTest, TheViewIsPlacedHiddenWithItsOwnMenuAndComesLastInTabOrder) {
  EXPECT_EQ(form.HexView->geometry(), QRect(384, 0, 641, 409));
  EXPECT_TRUE(form.HexView->isHidden());
  EXPECT_EQ(form.HexView->popupMenu(), form.PopupMenu1);
  // 保存修改, a line, 复制, 粘贴, 全选, a line, 查找..., 查找下一个, 转到偏移...
  ASSERT_EQ(form.PopupMenu1->actions().size(), 9);
  EXPECT_EQ(form.PopupMenu1->actions().back(), form.HexGoToItem);
  EXPECT_EQ(form.PopupMenu1->actions().front(), form.N7);
  EXPECT_EQ(form.N7->text(), u("保存修改\tCtrl+S"));  // the key after a tab, as in the 文件 menu
  EXPECT_EQ(form.HexView->bytesPerRow(), 16);
  EXPECT_EQ(form.HexCheck->nextInFocusChain(), form.HexView);
}

// Rows and cells are measured in the test font set (tests/support/test_fonts.cpp),
// whatever fonts this machine has: there "Courier New" is DejaVu Sans Mono, a
// fixed-pitch face, so every character cell of a row is as wide as the next.
TEST_F(HexPanelTest, TheViewDrawsInTheTestFontSetsFixedPitchFace) {
  if (qEnvironmentVariableIntValue("QH_TEST_SYSTEM_FONTS") != 0) GTEST_SKIP() << "the machine's fonts asked for";
  const QFontInfo face(form.HexView->font());
  EXPECT_EQ(face.family().toStdString(), "DejaVu Sans Mono");
  EXPECT_TRUE(face.fixedPitch());
  const QFontMetrics metrics(form.HexView->font());
  EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char('i')), metrics.horizontalAdvance(QLatin1Char('W')));
}

TEST_F(HexPanelTest, TickingWidensAndShowsTheFileFromItsFirstByteClearingNarrowsAndHides) {
  const std::string path = fixture("game.mrp", counting(3000));
  showInView(path);
  EXPECT_TRUE(form.HexCheck->isChecked());
  EXPECT_EQ(form.outerWidth(), 1035);
  EXPECT_TRUE(form.HexView->isVisible());
  EXPECT_EQ(form.HexView->fileName(), path);
  EXPECT_EQ(viewBytes(), counting(3000));
  EXPECT_EQ(form.HexView->topRow(), 0u);
  EXPECT_EQ(form.HexView->HexCursorOffset(), 0);
  EXPECT_EQ(form.HexView->rowOffsetText(0), u("0x000"));
  EXPECT_TRUE(form.HexView->byteRect(0, Pane::Hex).isValid());  // the first row is on screen

  clickHexCheck();
  EXPECT_FALSE(form.HexCheck->isChecked());
  EXPECT_EQ(form.outerWidth(), 400);
  EXPECT_TRUE(form.HexView->isHidden());
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(HexPanelTest, SwitchingOnAgainReloadsTheFileAndDropsUnsavedChanges) {
  const std::string path = fixture("game.mrp", counting(3000));
  showInView(path);
  typeAt(0x10, "ff");
  form.HexView->moveCaret(2900, Pane::Hex, 0, false);  // scrolled far down
  ASSERT_GT(form.HexView->topRow(), 0u);
  ASSERT_TRUE(form.HexView->isModified());

  dialogs.askAnswers.push_back(0);  // "继续": the byte changes go
  clickHexCheck();                  // off: asks first
  writeFile(path, "changed on disk");
  clickHexCheck();  // on: the file as it is now

  EXPECT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(viewBytes(), "changed on disk");
  EXPECT_FALSE(form.HexView->isModified());
  EXPECT_EQ(form.HexView->topRow(), 0u);
  EXPECT_EQ(form.HexView->HexCursorOffset(), 0);
  EXPECT_EQ(readFile(path), "changed on disk");
}

TEST_F(HexPanelTest, ReloadFollowsTheCurrentFileWhileTheViewIsHidden) {
  const std::string first = fixture("first.mrp", "first file");
  const std::string second = fixture("second.mrp", "second file");
  makeCurrent(first);
  form.ReloadHexView();
  EXPECT_EQ(viewBytes(), "first file");
  makeCurrent(second);
  form.ReloadHexView();
  EXPECT_TRUE(form.HexView->isHidden());
  EXPECT_EQ(viewBytes(), "second file");
  EXPECT_EQ(form.HexView->fileName(), second);
}

TEST_F(HexPanelTest, SwitchingOnWithAMissingFileShowsTheErrorAndTheViewAllTheSame) {
  const std::string missing = dir.file("gone.mrp");
  showInView(missing);
  EXPECT_EQ(form.outerWidth(), 1035);
  EXPECT_TRUE(form.HexView->isVisible());
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0].rfind("Cannot open " + missing + ".\r\n(", 0), 0u)
      << dialogs.errors[0];
}

// ---------------------------------------------------------------------------
// The status panels

struct ClickCase {
  const char* name;
  std::string bytes;
  std::uint64_t clickOffset;
  const char* offsetPanel;
  const char* valuePanel;
};

TEST_F(HexPanelTest, AClickOnADataCellShowsOffsetAndValueInDecimal) {
  std::string withA = counting(300);
  withA[0x20] = 0x41;
  const std::vector<ClickCase> cases = {
      {"byte 0x20 holding 0x41", withA, 0x20, "偏移：32", "数值：65"},
      {"the last byte, 0xFF", std::string(299, '\0') + "\xFF", 299, "偏移：299", "数值：255"},
      {"a high byte", std::string(20, '\xC8'), 17, "偏移：17", "数值：200"},
      {"an empty file", "", 0, "偏移：0", "数值：-1"},
  };
  int n = 0;
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    showInView(fixture("case" + std::to_string(n++) + ".mrp", c.bytes));
    clickByte(c.clickOffset);
    EXPECT_EQ(panel(2), u(c.offsetPanel));
    EXPECT_EQ(panel(3), u(c.valuePanel));
  }
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(HexPanelTest, TheGutterTheRulerAndArrowKeysLeaveThePanelsAsTheyWere) {
  std::string bytes = counting(300);
  bytes[0x20] = 0x41;
  showInView(fixture("game.mrp", bytes));
  clickByte(0x20);
  ASSERT_EQ(panel(2), u("偏移：32"));

  clickAt(form.HexView->gutterRect(0x40).center());
  clickAt(QPoint(form.HexView->byteRect(5, Pane::Hex).center().x(), form.HexView->rulerRect().center().y()));
  QTest::keyClick(form.HexView, Qt::Key_Down);
  EXPECT_NE(form.HexView->HexCursorOffset(), 0x20);  // the cursor did move
  EXPECT_EQ(panel(2), u("偏移：32"));
  EXPECT_EQ(panel(3), u("数值：65"));
}

TEST_F(HexPanelTest, TabToTheOtherPaneRefreshesThePanels) {
  showInView(fixture("game.mrp", counting(300)));
  form.HexView->moveCaret(0x33, Pane::Hex, 0, false);
  QTest::keyClick(form.HexView, Qt::Key_Tab);
  EXPECT_EQ(panel(2), u("偏移：51"));
  EXPECT_EQ(panel(3), u("数值：51"));
}

// ---------------------------------------------------------------------------
// Saving from the view

struct EditCase {
  const char* name;
  bool insert;
  std::string expected;
};

TEST_P(HexPanelSaveRoute, SaveFromTheMenuWritesTheWholeChangedContent) {
  const std::string original = counting(5000);
  std::string overwritten = original;
  overwritten[0x1234] = 0x41;
  std::string inserted = original;
  inserted.insert(0x1234, 1, '\x41');
  const std::vector<EditCase> cases = {{"overwrite", false, overwritten}, {"insert", true, inserted}};
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = routeFixture(std::string(c.name) + ".mrp", original);
    showInView(path);
    if (c.insert) QTest::keyClick(form.HexView, Qt::Key_Insert);
    typeAt(0x1234, "41");
    if (c.insert) QTest::keyClick(form.HexView, Qt::Key_Insert);
    ASSERT_EQ(viewBytes(), c.expected);

    chooseN7();
    EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();
    EXPECT_EQ(readFile(path), c.expected);
    if (GetParam().hardLinked) {
      EXPECT_EQ(readFile(secondName(path)), c.expected);
    }
    EXPECT_FALSE(form.HexView->isModified());
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
  }
}

// What the label names when the view's bytes came from somewhere else.
struct RefusalCase {
  const char* name;
  const char* labelFile;  // nullptr: no file open
  bool loadBeforeFirst;   // the view held "first.mrp" before the failed load
  const char* message;    // with %H the held file, %L the label's file
};

TEST_F(HexPanelSaveTest, AfterAFailedLoadTheViewRefusesToSaveOverTheLabelsFile) {
  const std::string firstBytes = counting(700);
  const std::string first = fixture("first.mrp", firstBytes);
  makeCurrent(first);
  form.ReloadHexView();
  typeAt(3, "aa");

  // The open sequence names the new file before the view loads it; the load fails.
  const std::string second = dir.file("second.mrp");
  form.setCurrentPath(second);
  form.runCommand([&] { form.ReloadHexView(); });
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0].rfind("Cannot open " + second, 0), 0u);
  EXPECT_EQ(form.HexView->fileName(), first);  // old content, old file
  EXPECT_EQ(viewBytes().substr(0, 3), firstBytes.substr(0, 3));

  // The file appears (the user restores it) before "保存修改" in the view.
  const std::string secondBytes = "the second file's own bytes";
  writeFile(second, secondBytes);
  dialogs.clear();
  chooseN7();
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0], "Hex 查看中是 " + first + "，而当前文件是 " + second + "，未保存任何内容");
  EXPECT_EQ(readFile(second), secondBytes);
  EXPECT_EQ(readFile(first), firstBytes);
  EXPECT_TRUE(form.HexView->isModified());  // the change is still there to look at
  EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

// The save reloads the view from the saved file, yet the user is left where
// they were: the caret's byte and pane, and the rows shown.
TEST_F(HexPanelSaveTest, ASaveFromTheViewSaysSavedAndStaysWhereTheUserWas) {
  const std::string path = fixture("game.mrp", counting(64 * 1024));
  showInView(path);
  typeAt(0x9000, "41");
  form.HexView->switchPane();
  const std::uint64_t caret = form.HexView->caret().offset;
  const std::uint64_t top = form.HexView->topRow();
  ASSERT_GT(top, 0u);
  chooseN7();
  ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();
  EXPECT_EQ(readFile(path)[0x9000], '\x41');
  EXPECT_FALSE(form.HexView->isModified());
  EXPECT_EQ(form.HexView->caret().offset, caret);
  EXPECT_EQ(form.HexView->caret().pane, Pane::Char);
  EXPECT_EQ(form.HexView->topRow(), top);
  EXPECT_TRUE(panel(1).contains(u("已保存"))) << panel(1).toStdString();
}

TEST_F(HexPanelSaveTest, WithNothingLoadedOrNoFileOpenTheViewSavesNothing) {
  // No file open at all.
  chooseN7();
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0], std::string(kNoFileOpen));

  // The first load of the run failed, so the view holds nothing from any file.
  const std::string labelled = dir.file("late.mrp");
  makeCurrent(labelled);
  form.runCommand([&] { form.ReloadHexView(); });
  writeFile(labelled, "late bytes");
  dialogs.clear();
  chooseN7();
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0], "Hex 查看中没有文件，而当前文件是 " + labelled + "，未保存任何内容");
  EXPECT_EQ(readFile(labelled), "late bytes");
  EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

// A write the file size limit refuses (a byte typed past it: the save of the
// same length writes only that byte, in place) leaves the old file whole and
// nothing behind, on either route.
TEST_P(HexPanelSaveRoute, ASaveThatFailsHalfWayLeavesTheOldFileWhole) {
  const std::string original = counting(64 * 1024);
  const std::string path = routeFixture("big.mrp", original);
  showInView(path);
  typeAt(0x8000, "41");

  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction previousAction {};
  ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previousAction), 0);
  rlimit previousLimit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previousLimit), 0);
  rlimit small = previousLimit;
  small.rlim_cur = 16 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  chooseN7();
  ::setrlimit(RLIMIT_FSIZE, &previousLimit);
  ::sigaction(SIGXFSZ, &previousAction, nullptr);

  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0].rfind("Cannot create file \"" + path + "\". ", 0), 0u)
      << dialogs.errors[0];
  EXPECT_EQ(readFile(path), original);
  EXPECT_EQ(leftovers(), std::vector<std::string>{});
  EXPECT_TRUE(namesIn(qh::test::TemporaryFolderForCopies::copiesFolder()).empty()) << "no journal: nothing was written";
  EXPECT_TRUE(form.HexView->isModified());  // the change can still be saved elsewhere or again
}

INSTANTIATE_TEST_SUITE_P(Routes, HexPanelSaveRoute,
                         ::testing::Values(SaveRoute{"RenamedOver", false}, SaveRoute{"WrittenInPlace", true}),
                         [](const ::testing::TestParamInfo<SaveRoute>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qh::test
