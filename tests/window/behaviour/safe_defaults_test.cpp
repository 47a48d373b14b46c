// Questions that would drop work keep it on Return and Space: 取消 is their
// default button. Unticking the hex view with byte changes asks first; a hex
// save over a file another program replaced may go on with 仍然保存.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/test_files.h"
#include "faces/fake/fake_form1.h"
#include "tests/window/open_save/mrp_fixture.h"

namespace qh::test {
namespace {

using qh::os::FileChange;
using ui::RecordingDialogs;

struct Form1SafeDefaults : FakeForm1, ::testing::Test {
  TempDir dir;
  std::string path = dir.file("snake.mrp");

  Form1SafeDefaults() {
    writeFile(path, mrpFile(kSnake));
    form.FormCreate();
    form.LoadMrpFile(path);
    fake.HexCheck.click();  // the view on
    dialogs.clear();
  }
};

// Another program writes `text` at `offset` of the file itself.
void otherProgramWrites(const std::string& path, std::size_t offset, const std::string& text) {
  std::string image = readFile(path);
  image.replace(offset, text.size(), text);
  writeFile(path, image);
}

struct DroppingQuestion {
  const char* name;
  std::function<void(Form1SafeDefaults&)> arrange;  // the state the question comes from
  std::function<void(Form1SafeDefaults&)> act;
  std::vector<std::string> answers;
};

class EveryDroppingQuestion : public Form1SafeDefaults, public ::testing::WithParamInterface<DroppingQuestion> {};

// Return gives the default answer: the question's 取消, and everything stays.
TEST_P(EveryDroppingQuestion, ReturnKeepsTheWork) {
  const DroppingQuestion& q = GetParam();
  fake.HexView.edit();
  fake.Edit1.typeText("X");
  q.arrange(*this);
  const std::string fileBefore = readFile(path);
  const std::size_t loadsBefore = fake.HexView.loads.size();
  dialogs.askAnswers.push_back(RecordingDialogs::kPressReturn);
  q.act(*this);
  ASSERT_EQ(dialogs.questions.size(), 1u);
  const ui::Question& asked = dialogs.questions[0];
  EXPECT_EQ(asked.answers, q.answers);
  ASSERT_LT(static_cast<std::size_t>(asked.defaultAnswer), asked.answers.size());
  EXPECT_EQ(asked.answers[static_cast<std::size_t>(asked.defaultAnswer)], "取消");
  EXPECT_EQ(asked.defaultAnswer, asked.cancelAnswer) << "Return and Escape agree";
  EXPECT_EQ(readFile(path), fileBefore);
  EXPECT_TRUE(fake.HexView.saves.empty());
  EXPECT_EQ(fake.HexView.loads.size(), loadsBefore) << "no reload dropped the byte changes";
  EXPECT_EQ(form.unsavedWork(TForm1::kAllUnsavedWork), unsigned{TForm1::kAllUnsavedWork});
  EXPECT_EQ(form.currentPath(), path);
}

void nothing(Form1SafeDefaults&) {}

INSTANTIATE_TEST_SUITE_P(
    Form1, EveryDroppingQuestion,
    ::testing::Values(
        DroppingQuestion{"UnsavedWorkBeforeTheHeaderSave", nothing,
                         [](Form1SafeDefaults& t) { t.fake.InfoSaveBtn.click(); }, {"继续", "取消"}},
        DroppingQuestion{"UnsavedWorkBeforeTheHexViewGoes", nothing,
                         [](Form1SafeDefaults& t) { t.fake.HexCheck.click(); }, {"继续", "取消", "保存"}},
        // Another program wrote a place the user did not change (the author).
        DroppingQuestion{"HeaderSaveOverAChangedFile",
                         [](Form1SafeDefaults& t) { otherProgramWrites(t.path, 88, "Other"); },
                         [](Form1SafeDefaults& t) { t.fake.N8.click(); }, {"重新载入", "仍然保存", "取消"}},
        // ... or the very place the user changed (the display name).
        DroppingQuestion{"HeaderSaveOverChangedHeaderPlaces",
                         [](Form1SafeDefaults& t) { otherProgramWrites(t.path, 28, "Other"); },
                         [](Form1SafeDefaults& t) { t.fake.N8.click(); }, {"重新载入", "取消"}},
        DroppingQuestion{"HexSaveOverAReplacedFile",
                         [](Form1SafeDefaults& t) { t.fake.HexView.fileChange = FileChange::Replaced; },
                         [](Form1SafeDefaults& t) { t.fake.N7.click(); }, {"重新载入", "仍然保存", "取消"}},
        DroppingQuestion{"HexSaveOverAFileWrittenInPlace",
                         [](Form1SafeDefaults& t) {
                           t.fake.HexView.fileChange = FileChange::Changed;
                           t.fake.HexView.readable = false;
                         },
                         [](Form1SafeDefaults& t) { t.fake.N7.click(); }, {"重新载入", "取消"}},
        DroppingQuestion{"HexSaveOverARemovedFile",
                         [](Form1SafeDefaults& t) { t.fake.HexView.fileChange = FileChange::Removed; },
                         [](Form1SafeDefaults& t) { t.fake.N7.click(); }, {"仍然保存", "取消"}},
        DroppingQuestion{"TheViewCannotReadOn",
                         [](Form1SafeDefaults& t) {
                           t.fake.HexView.fileChange = FileChange::Shortened;
                           t.fake.HexView.readable = false;
                         },
                         [](Form1SafeDefaults& t) { t.fake.HexView.reportFileChanged(); }, {"重新载入", "取消"}}),
    [](const ::testing::TestParamInfo<DroppingQuestion>& info) { return std::string(info.param.name); });

struct UntickCase {
  const char* name;
  int answer;
  bool viewStays;
};

class UntickWithByteChanges : public Form1SafeDefaults, public ::testing::WithParamInterface<UntickCase> {};

TEST_P(UntickWithByteChanges, AsksAndKeepsTheViewUnlessTheUserGoesOn) {
  const UntickCase& c = GetParam();
  fake.HexView.edit();
  dialogs.askAnswers.push_back(c.answer);
  fake.HexCheck.click();
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(dialogs.questions[0].text, "继续将丢失Hex 查看中未保存的字节修改。\n保存：先保存它们再继续。继续：不保存。取消：留下它们。");
  EXPECT_EQ(fake.HexCheck.isChecked(), c.viewStays);
  EXPECT_EQ(fake.HexView.isVisible(), c.viewStays);
  EXPECT_EQ(fake.window.outerWidth(), c.viewStays ? 1035 : 400);
  // Going on drops the changes for good: nothing hidden is left to be lost later.
  EXPECT_EQ(fake.HexView.isModified(), c.viewStays);
  if (!c.viewStays) {
    dialogs.clear();
    fake.HexCheck.click();  // on again: nothing left to ask about
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_TRUE(fake.HexView.isVisible());
  }
}

INSTANTIATE_TEST_SUITE_P(Form1, UntickWithByteChanges,
                         ::testing::Values(UntickCase{"Cancel", 1, true},
                                           UntickCase{"Return", RecordingDialogs::kPressReturn, true},
                                           UntickCase{"GoOn", 0, false}),
                         [](const ::testing::TestParamInfo<UntickCase>& info) { return std::string(info.param.name); });

TEST_F(Form1SafeDefaults, ChangesThatCannotBeDroppedStayInSight) {
  fake.HexView.edit();
  fake.HexView.loadError = "Cannot open snake.mrp.\r\n(No such file or directory.)";
  dialogs.askAnswers.push_back(0);  // 继续, but the file is gone
  fake.HexCheck.click();
  EXPECT_EQ(dialogs.errors.size(), 1u);
  EXPECT_TRUE(fake.HexCheck.isChecked());
  EXPECT_TRUE(fake.HexView.isVisible());
}

TEST_F(Form1SafeDefaults, UntickingWithoutByteChangesAsksNothing) {
  fake.Edit1.typeText("X");  // box changes stay with the boxes
  fake.HexCheck.click();
  EXPECT_TRUE(dialogs.questions.empty());
  EXPECT_FALSE(fake.HexView.isVisible());
}

// 仍然保存 before a hex save writes the view over the file another program
// put under the name; the view is told it may, for that file alone.
TEST_F(Form1SafeDefaults, SaveAnywayWritesTheViewOverAReplacedFile) {
  fake.HexView.edit();
  fake.HexView.fileChange = FileChange::Replaced;
  dialogs.askAnswers.push_back(1);  // 仍然保存
  fake.N7.click();
  EXPECT_EQ(fake.HexView.accepted, std::vector<std::string>{path});
  EXPECT_EQ(fake.HexView.saves, std::vector<std::string>{path});
  EXPECT_FALSE(fake.HexView.isModified());
}

}  // namespace
}  // namespace qh::test
