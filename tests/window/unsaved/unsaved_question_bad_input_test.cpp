// What happens while the question is on screen: more clicks on commands, the
// window being closed, the file vanishing. No second question, no crash, and
// nothing written that the user did not agree to.
#include <QCoreApplication>

#include <cstdio>

#include "tests/window/unsaved/unsaved_fixture.h"

namespace qh::test {
namespace {

// Answers are given by their position in the question's answer list: 0 is "继续" (the action goes
// ahead and the unsaved work is dropped), 1 is "取消" (nothing changes).
constexpr int kGoOn = 0;
constexpr int kCancel = 1;

// Adds to the open package and hex view of UnsavedTest a way to act during the question. The hook
// runs nested inside the click that raised the question, so whatever it does reaches a window
// whose first command has not finished.
struct BadInputTest : UnsavedTest {
  // The answer to the one question, and what the user does before giving it.
  void answerAfter(int answer, std::function<void()> meanwhile) {
    // Cleared first, so that the later counts of questions and errors cover only what follows; a
    // test may therefore call this twice and expect one question each time.
    dialogs.clear();
    // One answer only: each test expects a single question, however many commands the hook sends.
    dialogs.askAnswers.push_back(answer);
    dialogs.whileAsking = std::move(meanwhile);
  }
};

TEST_F(BadInputTest, RepeatedClicksOnExitWhileAskingCloseNothingMore) {
  ASSERT_NO_FATAL_FAILURE(leave(Unsaved::Bytes));
  // Starts as true so that the check below also fails if the hook never ran.
  bool closedMeanwhile = true;
  answerAfter(kCancel, [&] {
    for (int i = 0; i < 5; ++i) QTest::mouseClick(form.backBtn, Qt::LeftButton);
    form.N3->trigger();
    closedMeanwhile = form.isHidden();
  });
  QTest::mouseClick(form.backBtn, Qt::LeftButton);
  EXPECT_FALSE(closedMeanwhile);
  EXPECT_EQ(dialogs.questions.size(), 1u);
  EXPECT_FALSE(form.isHidden());
  EXPECT_TRUE(form.HexView->isModified());
  // The mark that a question is up must be gone after the answer, or the next exit would be
  // refused without asking.
  EXPECT_FALSE(form.isAskingAboutUnsavedWork());

  // Asked again later, the question comes again.
  answerAfter(kGoOn, nullptr);
  QTest::mouseClick(form.backBtn, Qt::LeftButton);
  EXPECT_EQ(dialogs.questions.size(), 1u);
  EXPECT_TRUE(form.isHidden());
}

// A header save asks here because it reloads the hex view, which would drop the typed bytes. The
// saves tried during the question must neither write nor queue up behind it.
TEST_F(BadInputTest, RepeatedHeaderSavesWhileAskingWriteNothing) {
  ASSERT_NO_FATAL_FAILURE(leave(Unsaved::Bytes));
  // Starts empty, so a hook that never ran cannot pass for an unchanged file.
  std::string fileMeanwhile;
  answerAfter(kCancel, [&] {
    for (int i = 0; i < 5; ++i) QTest::mouseClick(form.InfoSaveBtn, Qt::LeftButton);
    form.N8->trigger();
    fileMeanwhile = readFile(path);
  });
  QTest::mouseClick(form.InfoSaveBtn, Qt::LeftButton);
  EXPECT_EQ(fileMeanwhile, original);
  EXPECT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(readFile(path), original);
  EXPECT_TRUE(form.HexView->isModified());
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(BadInputTest, RepeatedOpensWhileAskingOpenOnlyOnceTheAnswerIsGiven) {
  ASSERT_NO_FATAL_FAILURE(leave(Unsaved::Boxes));
  std::string pathMeanwhile;
  dialogs.openAnswers.push_back(other);
  answerAfter(kGoOn, [&] {
    for (int i = 0; i < 3; ++i) {
      // Each extra click has a file ready to choose, so an open that was wrongly let through would
      // show up as a changed path.
      dialogs.openAnswers.push_back(other);
      QTest::mouseClick(form.openmrp, Qt::LeftButton);
    }
    dropFiles(&form, {other});
    pathMeanwhile = form.currentPath();
  });
  dialogs.openAnswers.push_front(other);
  QTest::mouseClick(form.openmrp, Qt::LeftButton);
  EXPECT_EQ(pathMeanwhile, path);
  EXPECT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(form.currentPath(), other);
  EXPECT_EQ(form.Edit1->text(), "Other");
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(BadInputTest, ClosingTheWindowWhileAskingIsRefused) {
  ASSERT_NO_FATAL_FAILURE(leave(Unsaved::Bytes));
  bool closedMeanwhile = true;
  // The answer "继续" belongs to the rename alone. It must not be taken as leave for the closes
  // tried meanwhile, which come by three ways: the native window, the widget and the application's
  // quit event.
  answerAfter(kGoOn, [&] {
    form.windowHandle()->close();
    form.close();
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    closedMeanwhile = form.isHidden();
  });
  QTest::mouseClick(form.ReName1, Qt::LeftButton);  // asks: the view's bytes would go
  EXPECT_FALSE(closedMeanwhile);
  EXPECT_EQ(dialogs.questions.size(), 1u);
  // The rename the user agreed to went on; the window stays.
  EXPECT_EQ(form.currentPath(), dir.file("Snake.mrp"));
  EXPECT_FALSE(form.isHidden());
  EXPECT_FALSE(form.HexView->isModified());
}

TEST_F(BadInputTest, ASessionEndWhileAskingIsRefused) {
  ASSERT_NO_FATAL_FAILURE(leave(Unsaved::Boxes));
  // Starts as true, the opposite of the refusal expected from the nested call.
  bool sessionMayEndMeanwhile = true;
  answerAfter(kCancel, [&] { sessionMayEndMeanwhile = form.mayEndSession(true); });
  QTest::mouseClick(form.backBtn, Qt::LeftButton);
  EXPECT_FALSE(sessionMayEndMeanwhile);
  EXPECT_FALSE(form.isHidden());
}

TEST_F(BadInputTest, ASessionEndTheUserAgreedToIsNotAskedAgainAtTheClose) {
  ASSERT_NO_FATAL_FAILURE(leave(Unsaved::Boxes));
  answerAfter(kGoOn, nullptr);
  EXPECT_TRUE(form.mayEndSession(true));
  QEvent quit(QEvent::Quit);
  QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
  // Nothing is cleared between the two steps, so the one question covers both: the agreement given
  // to the session end also serves the close that follows.
  EXPECT_EQ(dialogs.questions.size(), 1u);
  EXPECT_TRUE(form.isHidden());
}

// An agreement covers only the work that was unsaved when it was given. The "Y" typed afterwards
// is new work, so the close has to ask once more.
TEST_F(BadInputTest, WorkDoneAfterASessionEndWasAgreedToIsAskedAboutAgain) {
  ASSERT_NO_FATAL_FAILURE(leave(Unsaved::Boxes));
  answerAfter(kGoOn, nullptr);
  ASSERT_TRUE(form.mayEndSession(true));
  QTest::keyClicks(form.Edit1, QStringLiteral("Y"));  // the session end was cancelled elsewhere; typing goes on
  dialogs.clear();
  form.close();
  EXPECT_EQ(dialogs.questions.size(), 1u);
  EXPECT_FALSE(form.isHidden());
}

// The argument tells whether the user may be asked. With false the session may end at once; the
// typed bytes are given up and the file keeps its original content.
TEST_F(BadInputTest, WithoutLeaveToInteractTheSessionEndsWithoutAQuestionOrAWrite) {
  ASSERT_NO_FATAL_FAILURE(leave(Unsaved::Bytes));
  dialogs.clear();
  EXPECT_TRUE(form.mayEndSession(false));
  EXPECT_TRUE(dialogs.questions.empty());
  EXPECT_EQ(readFile(path), original);
}

// The file goes while the question is on screen; the user then says "继续".
struct VanishCase {
  // Also used as the last part of the test's name, so it must be unique and hold only letters,
  // digits or underscores.
  const char* name;
  Unsaved unsaved;
  // Starts the action and then checks what is particular to it; the checks shared by all cases
  // follow in the test body.
  std::function<void(BadInputTest&)> act;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const VanishCase& c, std::ostream* os) { *os << c.name; }

class FileVanished : public BadInputTest, public ::testing::WithParamInterface<VanishCase> {};

TEST_P(FileVanished, NothingIsWrittenAndTheWorkStaysWhereTheActionFails) {
  const VanishCase& vc = GetParam();
  ASSERT_NO_FATAL_FAILURE(leave(vc.unsaved));
  // The files go after the action has decided to ask but before it goes on, so a check made before
  // the question cannot help it.
  answerAfter(kGoOn, [&] {
    std::remove(path.c_str());
    std::remove(other.c_str());
  });
  vc.act(*this);
  EXPECT_EQ(dialogs.questions.size(), 1u);
  // Nothing was created in place of the vanished files.
  EXPECT_FALSE(fileExists(path));
  EXPECT_FALSE(fileExists(other));
  // The targets of the two renames: a failed rename must not leave a new file under either name.
  EXPECT_FALSE(fileExists(dir.file("Snake.mrp")));
  EXPECT_FALSE(fileExists(dir.file("snake.mrp")));
}

// Each case pairs its action with work that action would drop. A header save with only box values
// unsaved would ask nothing, the hook would not run, and the files would still be there.
INSTANTIATE_TEST_SUITE_P(
    BadInput, FileVanished,
    ::testing::Values(
        VanishCase{"HeaderSave", Unsaved::Bytes,
                   [](BadInputTest& t) {
                     QTest::mouseClick(t.form.InfoSaveBtn, Qt::LeftButton);
                     EXPECT_EQ(t.dialogs.errors.size(), 1u);
                     // The save failed before the view was loaded again, so the typed bytes are
                     // still held there.
                     EXPECT_TRUE(t.form.HexView->isModified());
                   }},
        VanishCase{"RenameToTheDisplayName", Unsaved::Bytes,
                   [](BadInputTest& t) {
                     QTest::mouseClick(t.form.ReName1, Qt::LeftButton);
                     EXPECT_EQ(t.dialogs.errors.size(), 1u);
                     // The window goes on naming the old path, although the file is gone, since
                     // the rename did not happen.
                     EXPECT_EQ(t.form.currentPath(), t.path);
                     EXPECT_TRUE(t.form.HexView->isModified());
                   }},
        VanishCase{"RenameToTheInternalName", Unsaved::Bytes,
                   [](BadInputTest& t) {
                     QTest::mouseClick(t.form.ReName2, Qt::LeftButton);
                     EXPECT_EQ(t.dialogs.errors.size(), 1u);
                     EXPECT_TRUE(t.form.HexView->isModified());
                   }},
        VanishCase{"UntickHexView", Unsaved::Bytes,
                   [](BadInputTest& t) {
                     t.clickHexCheck();  // off: asks, then the reload finds no file
                     EXPECT_EQ(t.dialogs.errors.size(), 1u);
                     EXPECT_TRUE(t.form.HexView->isModified());
                     // The changes it could not drop stay in sight.
                     EXPECT_TRUE(t.form.HexCheck->isChecked());
                     EXPECT_FALSE(t.form.HexView->isHidden());
                   }},
        VanishCase{"OpenThroughTheDialog", Unsaved::Boxes,
                   [](BadInputTest& t) {
                     t.dialogs.openAnswers.push_back(t.other);
                     QTest::mouseClick(t.form.openmrp, Qt::LeftButton);
                     EXPECT_EQ(t.dialogs.errors.size(), 1u);
                     EXPECT_EQ(t.form.Edit1->text(), "");  // emptied: the user let the typed value go
                   }},
        VanishCase{"Drop", Unsaved::Boxes,
                   [](BadInputTest& t) {
                     t.dropFiles(&t.form, {t.other});
                     EXPECT_EQ(t.dialogs.errors.size(), 1u);
                     EXPECT_EQ(t.form.Edit1->text(), "");  // emptied: the user let the typed value go
                   }},
        VanishCase{"Exit", Unsaved::Bytes,
                   [](BadInputTest& t) {
                     // Leaving needs neither file, so the agreed exit closes the window all the
                     // same.
                     QTest::mouseClick(t.form.backBtn, Qt::LeftButton);
                     EXPECT_TRUE(t.form.isHidden());
                   }}),
    [](const ::testing::TestParamInfo<VanishCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qh::test
