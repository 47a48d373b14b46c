// The question before unsaved work goes, on the fake face: which actions ask,
// what the question names, what "取消" leaves, and that nothing gets in while
// any question is open.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/test_files.h"
#include "faces/fake/fake_form1.h"
#include "tests/window/open_save/mrp_fixture.h"

namespace qh::test {
namespace {

constexpr int kGoOn = 0;

struct Form1Unsaved : FakeForm1, ::testing::Test {
  TempDir dir;
  std::string path = dir.file("snake.mrp");
  std::string other = dir.file("other.mrp");

  Form1Unsaved() {
    writeFile(path, mrpFile(kSnake));
    HeaderValues o = kSnake;
    o.displayName = "Other";
    std::string otherBytes = mrpFile(o);
    otherBytes.replace(0, 4, "MRPG");  // the package before snake.mrp in the folder
    writeFile(other, otherBytes);
    form.FormCreate();
    form.LoadMrpFile(path);
    fake.HexCheck.click();  // the view on
    dialogs.clear();
  }
};

struct Action {
  const char* name;
  unsigned drops;  // the kinds of work it would drop
  std::function<void(Form1Unsaved&)> act;
  // A save of one kind of work reloads the other kind: it offers no 保存 itself.
  bool offersSave = true;
};

class EveryAction : public Form1Unsaved, public ::testing::WithParamInterface<Action> {};

TEST_P(EveryAction, AsksOnlyAboutWhatItWouldDropAndCancelChangesNothing) {
  const Action& action = GetParam();
  for (unsigned kind : {unsigned{TForm1::kUnsavedBytes}, unsigned{TForm1::kUnsavedBoxes}}) {
    SCOPED_TRACE(kind == TForm1::kUnsavedBytes ? "bytes" : "boxes");
    if (kind == TForm1::kUnsavedBytes) fake.HexView.edit();
    if (kind == TForm1::kUnsavedBoxes) fake.Edit1.typeText("X");
    dialogs.clear();
    dialogs.openAnswers.push_back(other);
    const std::string fileBefore = readFile(path);
    action.act(*this);
    const bool asked = (action.drops & kind) != 0;
    ASSERT_EQ(dialogs.questions.size(), asked ? 1u : 0u);
    if (asked) {
      // One kind of work alone: its own save keeps it, so 保存 is offered too.
      const std::vector<std::string> answers =
          action.offersSave ? std::vector<std::string>{"继续", "取消", "保存"} : std::vector<std::string>{"继续", "取消"};
      EXPECT_EQ(dialogs.questions[0].answers, answers);
      EXPECT_EQ(dialogs.questions[0].cancelAnswer, 1);
      EXPECT_EQ(dialogs.questions[0].defaultAnswer, 1) << "Return and Space keep the work";
      EXPECT_EQ(dialogs.questions[0].text,
                std::string(kind == TForm1::kUnsavedBytes ? "继续将丢失Hex 查看中未保存的字节修改。\n"
                                                          : "继续将丢失输入框中未保存的修改（显示名）。\n") +
                    (action.offersSave ? "保存：先保存它们再继续。继续：不保存。取消：留下它们。" : "是否继续？"));
      EXPECT_EQ(form.currentPath(), path);
      EXPECT_EQ(readFile(path), fileBefore);
      EXPECT_FALSE(fake.window.closed);
      EXPECT_EQ(form.unsavedWork(TForm1::kAllUnsavedWork), kind);
    }
    // Back to nothing unsaved for the next kind.
    form.LoadMrpFile(path);
    fake.HexView.modified = false;
    fake.window.closed = false;
    if (!fake.HexCheck.isChecked()) fake.HexCheck.click();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Form1, EveryAction,
    ::testing::Values(
        Action{"OpenThroughTheDialog", TForm1::kAllUnsavedWork, [](Form1Unsaved& t) { t.fake.openmrp.click(); }},
        Action{"Drop", TForm1::kAllUnsavedWork, [](Form1Unsaved& t) { t.fake.window.drop({t.other}); }},
        Action{"HeaderSave", TForm1::kUnsavedBytes, [](Form1Unsaved& t) { t.fake.InfoSaveBtn.click(); }, false},
        Action{"HexSave", TForm1::kUnsavedBoxes, [](Form1Unsaved& t) { t.fake.N7.click(); }, false},
        Action{"Rename", TForm1::kUnsavedBytes, [](Form1Unsaved& t) { t.fake.ReName2.click(); }},
        Action{"UntickHexView", TForm1::kUnsavedBytes, [](Form1Unsaved& t) { t.fake.HexCheck.click(); }},
        Action{"Exit", TForm1::kAllUnsavedWork, [](Form1Unsaved& t) { t.fake.backBtn.click(); }},
        Action{"ExitMenu", TForm1::kAllUnsavedWork, [](Form1Unsaved& t) { t.fake.N3.click(); }},
        // "other.mrp" sorts before "snake.mrp": the previous package of the folder.
        Action{"PreviousPackage", TForm1::kAllUnsavedWork, [](Form1Unsaved& t) { t.fake.PreviousPackageItem.click(); }},
        Action{"PreviousPackageKey", TForm1::kAllUnsavedWork,
               [](Form1Unsaved& t) { EXPECT_TRUE(t.fake.window.press({0, 7, false, false, false})); }},
        // The newest recent file is the open one: opening it again drops the work too.
        Action{"RecentFile", TForm1::kAllUnsavedWork, [](Form1Unsaved& t) { t.fake.RecentFilesList.choose(0); }},
        Action{"SessionEnd", TForm1::kAllUnsavedWork,
               [](Form1Unsaved& t) { EXPECT_FALSE(t.fake.window.endSession(true)); }}),
    [](const ::testing::TestParamInfo<Action>& info) { return std::string(info.param.name); });

TEST_F(Form1Unsaved, GoingOnDropsTheWorkAndDoesTheAction) {
  fake.Edit1.typeText("X");
  dialogs.askAnswers.push_back(kGoOn);
  fake.window.drop({other});
  EXPECT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(form.currentPath(), other);
  EXPECT_EQ(fake.Edit1.text(), "Other");
}

TEST_F(Form1Unsaved, TheTickGoesBackWhenTheQuestionIsCancelled) {
  fake.HexCheck.click();  // off: nothing unsaved, nothing asked
  fake.HexView.edit();    // changes the hidden view holds
  fake.HexCheck.click();  // on again: asks, cancelled
  EXPECT_FALSE(fake.HexCheck.isChecked());
  EXPECT_FALSE(fake.HexView.isVisible());
}

TEST_F(Form1Unsaved, BothKindsAreNamedInOneQuestion) {
  fake.HexView.edit();
  fake.Edit2.typeText("x");
  fake.Edit1.typeText("x");
  fake.backBtn.click();
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(dialogs.questions[0].text,
            "继续将丢失Hex 查看中未保存的字节修改和输入框中未保存的修改（显示名、内部名）。\n是否继续？");
}

TEST_F(Form1Unsaved, NothingGetsInWhileAQuestionIsOpen) {
  fake.HexView.edit();
  bool sessionMayEnd = true;
  dialogs.whileAsking = [&] {
    dialogs.openAnswers.push_back(other);
    fake.openmrp.click();
    fake.QQ1.click();
    fake.HexCheck.click();
    fake.window.drop({other});
    fake.InfoSaveBtn.click();
    fake.N7.click();
    fake.PreviousPackageItem.click();
    fake.RecentFilesList.choose(0);
    fake.window.close();
    sessionMayEnd = fake.window.endSession(true);
    fake.HexView.reportFileChanged();
  };
  dialogs.askAnswers.push_back(kGoOn);
  fake.ReName1.click();  // asks: the view's bytes would go
  EXPECT_FALSE(sessionMayEnd);
  EXPECT_EQ(dialogs.questions.size(), 1u);
  EXPECT_TRUE(dialogs.openRequests.empty()) << "no open dialog over the question";
  EXPECT_EQ(fake.Edit2.text(), kSnake.internalName) << "no preset over the question";
  EXPECT_TRUE(fake.HexCheck.isChecked());
  EXPECT_TRUE(fake.HexView.isVisible());
  EXPECT_FALSE(fake.window.closed);
  EXPECT_TRUE(fake.HexView.saves.empty());
  EXPECT_EQ(form.currentPath(), dir.file("Snake.mrp")) << "the rename the user agreed to went on";
  EXPECT_FALSE(dialogs.questionOpen());
}

TEST_F(Form1Unsaved, TheFileChangedQuestionGuardsLikeAnyOther) {
  fake.HexView.edit();
  fake.HexView.fileChange = qh::os::FileChange::Changed;
  fake.HexView.headerAsLoaded = false;
  fake.HexView.readable = false;  // written in place: the view cannot read all it showed
  bool sessionMayEnd = true;
  dialogs.whileAsking = [&] {
    sessionMayEnd = fake.window.endSession(true);
    fake.window.close();
    fake.N8.click();
  };
  fake.N7.click();  // the file changed: closed without an answer, nothing saved
  EXPECT_FALSE(sessionMayEnd);
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(dialogs.questions[0].answers, (std::vector<std::string>{"重新载入", "取消"}));
  EXPECT_FALSE(fake.window.closed);
  EXPECT_TRUE(fake.HexView.saves.empty());
}

TEST_F(Form1Unsaved, ASessionEndTheUserAgreedToIsNotAskedAgainAtTheClose) {
  fake.Edit1.typeText("X");
  dialogs.askAnswers.push_back(kGoOn);
  EXPECT_TRUE(fake.window.endSession(true));
  fake.window.close();
  EXPECT_EQ(dialogs.questions.size(), 1u);
  EXPECT_TRUE(fake.window.closed);
}

TEST_F(Form1Unsaved, WithoutLeaveToInteractTheSessionEndsWithoutAQuestion) {
  fake.HexView.edit();
  EXPECT_TRUE(fake.window.endSession(false));
  EXPECT_TRUE(dialogs.questions.empty());
}

}  // namespace
}  // namespace qh::test
