// Every action that would drop unsaved work, against each kind of unsaved work
// and each answer: the question comes exactly when that action would drop what
// is unsaved, names it, and "取消" leaves everything as it was.
#include <QCoreApplication>
#include <QEvent>

#include <functional>
#include <tuple>

#include "tests/window_unsaved/unsaved_fixture.h"

namespace qh::test {
namespace {

// Runs every action in a table against no unsaved work, changed bytes or changed boxes, once
// answering to go on and once to cancel. Each row pairs a mask of the work the action would drop
// with a function that performs it and a predicate that tells whether it took effect. The test
// puts the form in the unsaved state, queues the answer, runs the action, then works out from the
// mask whether one question or none was due. A cancelled question must leave file, view and boxes
// alone; otherwise the predicate must hold.
struct Action {
  const char* name;
  unsigned drops;  // TForm1::UnsavedWork kinds the action would drop
  std::function<void(UnsavedTest&)> run;
  std::function<bool(UnsavedTest&)> happened;
};

bool closed(UnsavedTest& t) { return t.form.isHidden(); }
// Cursor at 0 alone or an unmodified view alone is not enough: both must hold to count as a
// reload.
bool viewReloaded(UnsavedTest& t) { return t.form.HexView->HexCursorOffset() == 0 && !t.form.HexView->isModified(); }

// A new row needs a predicate that is false before the action runs, or the cancel cases fail. The
// two saves drop only the other side's work: the header save loses view bytes, the hex save loses
// box text.
const Action kActions[] = {
    {"OpenThroughTheDialog", TForm1::kAllUnsavedWork,
     [](UnsavedTest& t) {
       // Queued before the click, because mouseClick delivers its events before it returns.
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
     [](UnsavedTest& t) { return readFile(t.path) != t.original && viewReloaded(t); }},
    {"HexSaveReloadsTheBoxes", TForm1::kUnsavedBoxes, [](UnsavedTest& t) { t.form.N7->trigger(); },
     [](UnsavedTest& t) { return viewReloaded(t) && t.form.Edit1->text() == "Snake"; }},
    {"RenameToTheDisplayName", TForm1::kUnsavedBytes,
     [](UnsavedTest& t) { QTest::mouseClick(t.form.ReName1, Qt::LeftButton); },
     [](UnsavedTest& t) { return t.form.currentPath() != t.path && viewReloaded(t); }},
    {"RenameToTheInternalName", TForm1::kUnsavedBytes,
     [](UnsavedTest& t) { QTest::mouseClick(t.form.ReName2, Qt::LeftButton); },
     [](UnsavedTest& t) { return t.form.currentPath() == t.dir.file("snake.mrp") && viewReloaded(t); }},
    {"TickHexView", TForm1::kUnsavedBytes,
     [](UnsavedTest& t) {
       t.clickHexCheck();  // off: nothing is dropped, nothing asked
       // A failure here leaves only this lambda; the ASSERT_NO_FATAL_FAILURE around run ends the
       // test.
       ASSERT_TRUE(t.dialogs.questions.empty());
       t.clickHexCheck();
     },
     [](UnsavedTest& t) {
       return t.form.HexCheck->isChecked() && !t.form.HexView->isHidden() && t.form.outerWidth() == 1035 &&
              viewReloaded(t);
     }},
    {"ExitButton", TForm1::kAllUnsavedWork, [](UnsavedTest& t) { QTest::mouseClick(t.form.backBtn, Qt::LeftButton); },
     closed},
    {"ExitMenu", TForm1::kAllUnsavedWork, [](UnsavedTest& t) { t.form.N3->trigger(); }, closed},
    {"CloseBox", TForm1::kAllUnsavedWork, [](UnsavedTest& t) { t.form.windowHandle()->close(); }, closed},
    {"ProgramQuit", TForm1::kAllUnsavedWork,
     [](UnsavedTest& t) {
       QEvent quit(QEvent::Quit);
       // sendEvent handles the event before returning and takes no ownership, so it can live on
       // the stack.
       QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
       (void)t;
     },
     closed},
    {"SessionEnd", TForm1::kAllUnsavedWork, [](UnsavedTest& t) { t.sessionMayEnd = t.form.mayEndSession(true); },
     [](UnsavedTest& t) { return t.sessionMayEnd; }},
};

using Case = std::tuple<Action, Unsaved, bool>;

// gtest finds this by argument-dependent lookup, so it must stay in Action's namespace.
void PrintTo(const Action& a, std::ostream* os) { *os << a.name; }

class UnsavedQuestion : public UnsavedTest, public ::testing::WithParamInterface<Case> {};

// Nothing maps to 0, which no mask can match, so those cases expect no question.
unsigned kindOf(Unsaved u) {
  return u == Unsaved::Bytes ? TForm1::kUnsavedBytes : u == Unsaved::Boxes ? TForm1::kUnsavedBoxes : 0u;
}

TEST_P(UnsavedQuestion, AsksOnlyWhenWorkWouldBeLostAndCancelChangesNothing) {
  const auto& [action, unsaved, goOn] = GetParam();
  ASSERT_NO_FATAL_FAILURE(leave(unsaved));
  const std::string bytesBefore = form.HexView->contentBytes(0, 1000).toStdString();
  const std::string displayNameBefore = form.Edit1->text();
  // Clearing comes after leave() and before the push, or it would wipe the queued answer.
  dialogs.clear();
  dialogs.askAnswers.push_back(goOn ? 0 : 1);

  ASSERT_NO_FATAL_FAILURE(action.run(*this));

  // HeaderSaveReloadsTheView drops only bytes, so with changed boxes the AND is 0 and no question
  // may come.
  const bool asked = (action.drops & kindOf(unsaved)) != 0;
  ASSERT_EQ(dialogs.questions.size(), asked ? 1u : 0u);
  EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u("|")).toStdString();
  if (asked) {
    const qh::ui::Question& q = dialogs.questions.front();
    EXPECT_EQ(q.answers, (std::vector<QString>{u("继续"), u("取消")}));
    // Index 1 is "取消", the same index the test queues when goOn is false.
    EXPECT_EQ(q.cancelAnswer, 1);
    if (unsaved == Unsaved::Bytes) {
      EXPECT_EQ(q.text, u("继续将丢失Hex 查看中未保存的字节修改。\n是否继续？"));
    } else {
      EXPECT_EQ(q.text, u("继续将丢失输入框中未保存的修改（显示名）。\n是否继续？"));
    }
  }
  // With no question the queued answer has no effect, so GoOn and Cancel both expect the action to
  // happen.
  if (asked && !goOn) {
    EXPECT_FALSE(action.happened(*this));
    EXPECT_EQ(form.currentPath(), path);
    EXPECT_EQ(readFile(path), original);
    EXPECT_FALSE(form.isHidden());
    EXPECT_EQ(form.HexView->contentBytes(0, 1000).toStdString(), bytesBefore);
    EXPECT_EQ(form.Edit1->text(), displayNameBefore);
    // Equality, not a bit test: cancelling must neither clear the unsaved kind nor mark another.
    EXPECT_EQ(form.unsavedWork(TForm1::kAllUnsavedWork), kindOf(unsaved));
  } else {
    EXPECT_TRUE(action.happened(*this));
  }
}

// 13 actions by 3 states by 2 answers gives 78 cases.
INSTANTIATE_TEST_SUITE_P(
    Actions, UnsavedQuestion,
    ::testing::Combine(::testing::ValuesIn(kActions),
                       ::testing::Values(Unsaved::Nothing, Unsaved::Bytes, Unsaved::Boxes), ::testing::Bool()),
    [](const ::testing::TestParamInfo<Case>& info) {
      // Names must be unique and hold only letters, digits and underscores, such as
      // "Drop_..._Cancel".
      return std::string(std::get<0>(info.param).name) + "_" + unsavedName(std::get<1>(info.param)) + "_" +
             (std::get<2>(info.param) ? "GoOn" : "Cancel");
    });

}  // namespace
}  // namespace qh::test
