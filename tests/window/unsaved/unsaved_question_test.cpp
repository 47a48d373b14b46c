// Every action that would drop unsaved work, against each kind of unsaved work
// and each answer: the question comes exactly when that action would drop what
// is unsaved, names it, and "取消" leaves everything as it was.
#include <QCoreApplication>
#include <QEvent>

#include <functional>
#include <tuple>

#include "tests/window/unsaved/unsaved_fixture.h"

namespace qh::test {
namespace {

struct Action {
  const char* name;
  unsigned drops;  // TForm1::UnsavedWork kinds the action would drop
  std::function<void(UnsavedTest&)> run;
  std::function<bool(UnsavedTest&)> happened;
  // A save of one kind of work reloads the other kind: it offers no 保存 itself.
  bool offersSave = true;
};

bool closed(UnsavedTest& t) { return t.form.isHidden(); }
bool viewReloaded(UnsavedTest& t) { return t.form.HexView->HexCursorOffset() == 0 && !t.form.HexView->isModified(); }

const Action kActions[] = {
    {"OpenThroughTheDialog", TForm1::kAllUnsavedWork,
     [](UnsavedTest& t) {
       t.dialogs.openAnswers.push_back(t.other);
       QTest::mouseClick(t.form.openmrp, Qt::LeftButton);
     },
     [](UnsavedTest& t) { return t.form.currentPath() == t.other && t.form.Edit1->text() == "Other"; }},
    {"OpenFromTheMenu", TForm1::kAllUnsavedWork,
     [](UnsavedTest& t) {
       t.dialogs.openAnswers.push_back(t.other);
       t.form.N2->trigger();
     },
     [](UnsavedTest& t) { return t.form.currentPath() == t.other; }},
    {"Drop", TForm1::kAllUnsavedWork, [](UnsavedTest& t) { t.dropFiles(&t.form, {t.other}); },
     [](UnsavedTest& t) { return t.form.currentPath() == t.other && t.form.Edit1->text() == "Other"; }},
    {"HeaderSaveReloadsTheView", TForm1::kUnsavedBytes,
     [](UnsavedTest& t) { QTest::mouseClick(t.form.InfoSaveBtn, Qt::LeftButton); },
     // The view is loaded again (its byte changes gone) and stays where the user was.
     [](UnsavedTest& t) { return !t.form.HexView->isModified(); }, false},
    {"HexSaveReloadsTheBoxes", TForm1::kUnsavedBoxes, [](UnsavedTest& t) { t.form.N7->trigger(); },
     // The view stays where the user was; the status bar says the save was made.
     [](UnsavedTest& t) {
       return !t.form.HexView->isModified() && t.form.Edit1->text() == "Snake" &&
              t.form.StatusBar1->panelText(1).contains(QString::fromUtf8("已保存"));
     },
     false},
    {"RenameToTheDisplayName", TForm1::kUnsavedBytes,
     [](UnsavedTest& t) { QTest::mouseClick(t.form.ReName1, Qt::LeftButton); },
     [](UnsavedTest& t) { return t.form.currentPath() != t.path && viewReloaded(t); }},
    {"RenameToTheInternalName", TForm1::kUnsavedBytes,
     [](UnsavedTest& t) { QTest::mouseClick(t.form.ReName2, Qt::LeftButton); },
     [](UnsavedTest& t) { return t.form.currentPath() == t.dir.file("snake.mrp") && viewReloaded(t); }},
    {"UntickHexView", TForm1::kUnsavedBytes, [](UnsavedTest& t) { t.clickHexCheck(); },
     [](UnsavedTest& t) {
       return !t.form.HexCheck->isChecked() && t.form.HexView->isHidden() && t.form.outerWidth() == 400 &&
              !t.form.HexView->isModified();
     }},
    {"ExitButton", TForm1::kAllUnsavedWork, [](UnsavedTest& t) { QTest::mouseClick(t.form.backBtn, Qt::LeftButton); },
     closed},
    {"ExitMenu", TForm1::kAllUnsavedWork, [](UnsavedTest& t) { t.form.N3->trigger(); }, closed},
    {"CloseBox", TForm1::kAllUnsavedWork, [](UnsavedTest& t) { t.form.windowHandle()->close(); }, closed},
    {"ProgramQuit", TForm1::kAllUnsavedWork,
     [](UnsavedTest& t) {
       QEvent quit(QEvent::Quit);
       QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
       (void)t;
     },
     closed},
    {"SessionEnd", TForm1::kAllUnsavedWork, [](UnsavedTest& t) { t.sessionMayEnd = t.form.mayEndSession(true); },
     [](UnsavedTest& t) { return t.sessionMayEnd; }},
};

using Case = std::tuple<Action, Unsaved, bool>;

void PrintTo(const Action& a, std::ostream* os) { *os << a.name; }

class UnsavedQuestion : public UnsavedTest, public ::testing::WithParamInterface<Case> {};

unsigned kindOf(Unsaved u) {
  return u == Unsaved::Bytes ? TForm1::kUnsavedBytes : u == Unsaved::Boxes ? TForm1::kUnsavedBoxes : 0u;
}

TEST_P(UnsavedQuestion, AsksOnlyWhenWorkWouldBeLostAndCancelChangesNothing) {
  const auto& [action, unsaved, goOn] = GetParam();
  ASSERT_NO_FATAL_FAILURE(leave(unsaved));
  const std::string bytesBefore = form.HexView->contentBytes(0, 1000).toStdString();
  const std::string displayNameBefore = form.Edit1->text();
  dialogs.clear();
  dialogs.askAnswers.push_back(goOn ? 0 : 1);

  ASSERT_NO_FATAL_FAILURE(action.run(*this));

  const bool asked = (action.drops & kindOf(unsaved)) != 0;
  ASSERT_EQ(dialogs.questions.size(), asked ? 1u : 0u);
  EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();
  if (asked) {
    const qh::ui::Question& q = dialogs.questions.front();
    // One kind of work alone: its own save keeps it, so 保存 is offered beside them.
    const std::vector<std::string> answers =
        action.offersSave ? std::vector<std::string>{"继续", "取消", "保存"} : std::vector<std::string>{"继续", "取消"};
    EXPECT_EQ(q.answers, answers);
    EXPECT_EQ(q.cancelAnswer, 1);
    EXPECT_EQ(q.defaultAnswer, 1) << "Return and Space keep the work";
    const std::string last = action.offersSave ? "保存：先保存它们再继续。继续：不保存。取消：留下它们。" : "是否继续？";
    if (unsaved == Unsaved::Bytes) {
      EXPECT_EQ(q.text, "继续将丢失Hex 查看中未保存的字节修改。\n" + last);
    } else {
      EXPECT_EQ(q.text, "继续将丢失输入框中未保存的修改（显示名）。\n" + last);
    }
  }
  if (asked && !goOn) {
    EXPECT_FALSE(action.happened(*this));
    EXPECT_EQ(form.currentPath(), path);
    EXPECT_EQ(readFile(path), original);
    EXPECT_FALSE(form.isHidden());
    EXPECT_EQ(form.HexView->contentBytes(0, 1000).toStdString(), bytesBefore);
    EXPECT_EQ(form.Edit1->text(), displayNameBefore);
    EXPECT_EQ(form.unsavedWork(TForm1::kAllUnsavedWork), kindOf(unsaved));
  } else {
    EXPECT_TRUE(action.happened(*this));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Actions, UnsavedQuestion,
    ::testing::Combine(::testing::ValuesIn(kActions),
                       ::testing::Values(Unsaved::Nothing, Unsaved::Bytes, Unsaved::Boxes), ::testing::Bool()),
    [](const ::testing::TestParamInfo<Case>& info) {
      return std::string(std::get<0>(info.param).name) + "_" + unsavedName(std::get<1>(info.param)) + "_" +
             (std::get<2>(info.param) ? "GoOn" : "Cancel");
    });


// Box values count as unsaved while they differ from what the last load or save put there.
TEST_F(UnsavedTest, BoxValuesAreUnsavedWhileTheyDifferFromTheLastLoadOrSave) {
  const unsigned boxes = TForm1::kUnsavedBoxes;
  EXPECT_EQ(form.unsavedWork(boxes), 0u);
  form.Edit6->setFocus();
  QTest::keyClick(form.Edit6, Qt::Key_End);
  QTest::keyClicks(form.Edit6, QStringLiteral("Z"));
  EXPECT_EQ(form.unsavedWork(boxes), boxes);
  QTest::keyClick(form.Edit6, Qt::Key_Backspace);  // typed back to what the file holds
  EXPECT_EQ(form.unsavedWork(boxes), 0u);

  // The preset fills four boxes: unsaved until a save.
  form.QQ1->trigger();
  EXPECT_EQ(form.unsavedWork(boxes), boxes);
  dialogs.clear();
  QTest::mouseClick(form.InfoSaveBtn, Qt::LeftButton);
  ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();
  EXPECT_TRUE(dialogs.questions.empty());
  EXPECT_EQ(form.unsavedWork(boxes), 0u);
  EXPECT_EQ(form.savedBoxValue(qh::header::Member::internalName), form.Edit2->text());
}

TEST_F(UnsavedTest, ASaveThatFailsPartWayCountsOnlyTheWrittenValuesAsSaved) {
  form.Edit1->setText("Renamed");
  form.Edit4->setText("");  // the App ID cannot be converted: the save stops there
  dialogs.clear();
  QTest::mouseClick(form.InfoSaveBtn, Qt::LeftButton);
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(form.savedBoxValue(qh::header::Member::displayName), "Renamed");  // written before the App ID
  EXPECT_EQ(form.savedBoxValue(qh::header::Member::appId), "203103");
  // Only the App ID would be lost now.
  dialogs.clear();
  form.close();
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(dialogs.questions.front().text,
            std::string("继续将丢失输入框中未保存的修改（App ID）。\n保存：先保存它们再继续。继续：不保存。取消：留下它们。"));
  EXPECT_FALSE(form.isHidden());
}

TEST_F(UnsavedTest, ALoadThatFailsPartWayEmptiesTheBoxesItDidNotFill) {
  // 100 bytes: the author read fails, so the author and description boxes are
  // emptied; the typed value went with the user's "继续".
  QTest::keyClicks(form.Edit7, QStringLiteral("!"));
  const std::string shortFile = fixture("short.mrp", mrpFile(kOther, 100));
  dialogs.clear();
  dialogs.askAnswers.push_back(0);
  dropFiles(&form, {shortFile});
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(form.Edit1->text(), "Other");
  EXPECT_EQ(form.savedBoxValue(qh::header::Member::displayName), "Other");
  EXPECT_EQ(form.Edit6->text(), "");
  EXPECT_EQ(form.Edit7->text(), "");
  // The emptied boxes hold what the load left there: nothing to ask about.
  EXPECT_EQ(form.unsavedWork(TForm1::kUnsavedBoxes), 0u);
  dialogs.clear();
  form.close();
  EXPECT_TRUE(dialogs.questions.empty());
}

TEST_F(UnsavedTest, BothKindsAreNamedInOneQuestion) {
  ASSERT_NO_FATAL_FAILURE(leave(Unsaved::Bytes));
  QTest::keyClicks(form.Edit2, QStringLiteral("x"));
  QTest::keyClicks(form.Edit1, QStringLiteral("x"));
  dialogs.clear();
  QTest::mouseClick(form.backBtn, Qt::LeftButton);
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(dialogs.questions.front().text,
            std::string("继续将丢失Hex 查看中未保存的字节修改和输入框中未保存的修改（显示名、内部名）。\n是否继续？"));
  EXPECT_FALSE(form.isHidden());
}

TEST_F(UnsavedTest, UndoingTheByteChangesLeavesNothingToAskAbout) {
  ASSERT_NO_FATAL_FAILURE(leave(Unsaved::Bytes));
  QTest::keyClick(form.HexView, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(form.unsavedWork(TForm1::kAllUnsavedWork), 0u);
  dialogs.clear();
  QTest::mouseClick(form.backBtn, Qt::LeftButton);
  EXPECT_TRUE(dialogs.questions.empty());
  EXPECT_TRUE(form.isHidden());
}

}  // namespace
}  // namespace qh::test
