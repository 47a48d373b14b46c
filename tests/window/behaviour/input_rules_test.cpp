// The input rules of the seven boxes on the fake face: typing limits and the
// notices at them, the key filters, refused pastes, and the number check.
#include <gtest/gtest.h>

#include <string>

#include "faces/fake/fake_form1.h"

namespace qh::test {
namespace {

struct Form1Rules : FakeForm1, ::testing::Test {};

struct LimitCase {
  const char* box;
  ui::testing::FakeTextBox FakeForm1Controls::*edit;
  std::size_t limit;
  const char* notice;
};

class TypingLimit : public Form1Rules, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(TypingLimit, StopsAtTheLimitAndTellsWhenItIsReached) {
  const LimitCase& c = GetParam();
  ui::testing::FakeTextBox& box = fake.*c.edit;
  EXPECT_EQ(box.maxBytes(), c.limit);
  for (std::size_t i = 0; i + 1 < c.limit; ++i) box.type(U'a');
  EXPECT_FALSE(fake.Label10.isVisible()) << "no notice below the limit";
  EXPECT_TRUE(fake.InfoSaveBtn.isEnabled()) << "any change enables the save";
  box.type(U'b');
  EXPECT_EQ(box.byteLength(), c.limit);
  EXPECT_TRUE(fake.Label10.isVisible());
  EXPECT_EQ(fake.Label10.text(), c.notice);
  EXPECT_TRUE(fake.Timer1.isEnabled());
  box.type(U'c');
  EXPECT_EQ(box.byteLength(), c.limit) << "nothing is typed past the limit";
  // A two-byte character never lands half inside the limit.
  box.setText(std::string(c.limit - 1, 'a'));
  box.typeText("中");
  EXPECT_EQ(box.text(), std::string(c.limit - 1, 'a'));
}

INSTANTIATE_TEST_SUITE_P(
    Form1, TypingLimit,
    ::testing::Values(LimitCase{"Edit1", &FakeForm1Controls::Edit1, 22, "显示名已达到最大输入长度！"},
                      LimitCase{"Edit2", &FakeForm1Controls::Edit2, 12, "内部已达到最大输入长度！"},
                      LimitCase{"Edit3", &FakeForm1Controls::Edit3, 16, "序列号已达到最大输入长度！"},
                      LimitCase{"Edit6", &FakeForm1Controls::Edit6, 38, "制作人已达最大输入长度！"},
                      LimitCase{"Edit7", &FakeForm1Controls::Edit7, 62, "应用说明已达最大输入长度！"}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.box); });

TEST_F(Form1Rules, KeyFiltersLetOnlyTheirCharactersThrough) {
  const struct {
    ui::testing::FakeTextBox FakeForm1Controls::*edit;
    const char* typed;
    const char* kept;
    const char* notice;
  } cases[] = {
      {&FakeForm1Controls::Edit3, "0aF9g-z", "0aF9", "只能输入英文或数字！"},
      {&FakeForm1Controls::Edit4, "12a3 ", "123", "只能输入数字！"},
      {&FakeForm1Controls::Edit5, "x7-8", "78", "只能输入数字！"},
  };
  for (const auto& c : cases) {
    ui::testing::FakeTextBox& box = fake.*c.edit;
    form.Timer1Timer();
    box.typeText(c.typed);
    EXPECT_EQ(box.text(), c.kept) << c.typed;
    EXPECT_EQ(fake.Label10.text(), c.notice) << c.typed;
    box.type(8);  // Backspace passes every filter
    EXPECT_EQ(box.text(), std::string(c.kept).substr(0, std::string(c.kept).size() - 1)) << c.typed;
  }
  // The other boxes take any character GBK holds.
  fake.Edit1.typeText("a-中");
  EXPECT_EQ(fake.Edit1.text(), "a-\xD6\xD0");
}

// Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z type no character: the filtered
// boxes let them through without a notice, and what Ctrl+V brings in is held to
// the box's byte limit as any paste is.
TEST_F(Form1Rules, KeyFiltersLetTheEditingShortcutsThrough) {
  constexpr char32_t kCtrlA = 1, kCtrlC = 3, kCtrlV = 22, kCtrlX = 24, kCtrlZ = 26;
  const struct {
    ui::testing::FakeTextBox FakeForm1Controls::*edit;
    const char* pasted;  // on the clipboard before Ctrl+A, Ctrl+V
    const char* afterPaste;
  } cases[] = {
      {&FakeForm1Controls::Edit3, "0123456789ABCDEF01", "0123456789ABCDEF"},  // 16 bytes fit
      {&FakeForm1Controls::Edit4, "123456789012", "1234567890"},              // 10
      {&FakeForm1Controls::Edit5, "77", "77"},
  };
  for (const auto& c : cases) {
    ui::testing::FakeTextBox& box = fake.*c.edit;
    box.setText("12");
    form.Timer1Timer();
    box.type(kCtrlA);
    box.type(kCtrlC);
    EXPECT_EQ(box.clipboard, "12") << "Ctrl+C copied";
    box.type(kCtrlX);
    EXPECT_EQ(box.text(), "") << "Ctrl+X cut";
    box.type(kCtrlZ);
    EXPECT_EQ(box.text(), "12") << "Ctrl+Z undid the cut";
    box.clipboard = c.pasted;
    box.type(kCtrlA);
    box.type(kCtrlV);
    EXPECT_EQ(box.text(), c.afterPaste) << "Ctrl+V pasted, cut to the box's limit";
    // A paste that fills the box may bring the box's limit notice; the key
    // rules' refusal ("只能输入…") never comes.
    EXPECT_EQ(fake.Label10.text().find("只能输入"), std::string::npos) << "no shortcut is refused with a notice";
  }
  // Enter and Escape are still characters the filters drop.
  for (const char32_t key : {char32_t{13}, char32_t{27}}) {
    form.Timer1Timer();
    fake.Edit4.type(key);
    EXPECT_EQ(fake.Label10.text(), "只能输入数字！");
    EXPECT_TRUE(fake.Label10.isVisible());
  }
}

TEST_F(Form1Rules, APasteGbkCannotHoldPastesNothingAndSaysWhy) {
  fake.Edit6.paste("ok 😀");
  EXPECT_EQ(fake.Edit6.text(), "");
  EXPECT_TRUE(fake.Label10.isVisible());
  EXPECT_EQ(fake.Label10.text(), "粘贴的文字含有无法保存的字符！");
  form.Timer1Timer();
  fake.HexView.refusePaste();  // the hex view's paste says so in the same words
  EXPECT_TRUE(fake.Label10.isVisible());
  EXPECT_EQ(fake.Label10.text(), "粘贴的文字含有无法保存的字符！");
}

TEST_F(Form1Rules, ANumberBoxThatHoldsNoNumberReportsItAndTheSequenceGoesOn) {
  fake.Edit4.setText("x1z");
  EXPECT_EQ(dialogs.errors, std::vector<std::string>{"'x1z' is not a valid integer value"});
  EXPECT_EQ(fake.Edit4.text(), "x1z") << "the box keeps what was set";
  EXPECT_TRUE(fake.InfoSaveBtn.isEnabled());
  dialogs.clear();
  fake.Edit5.setText("4294967295");  // no signed 32-bit number: refused, no "maximum" notice
  EXPECT_EQ(dialogs.errors, std::vector<std::string>{"'4294967295' is not a valid integer value"});
  EXPECT_FALSE(fake.Label10.isVisible());
}

TEST_F(Form1Rules, TheNoticeGoesAtTheTimersTick) {
  fake.Edit3.typeText("g");
  ASSERT_TRUE(fake.Label10.isVisible());
  fake.Timer1.tick();
  EXPECT_FALSE(fake.Label10.isVisible());
  EXPECT_FALSE(fake.Timer1.isEnabled());
  fake.Timer1.tick();  // a stopped timer does not tick
  EXPECT_FALSE(fake.Label10.isVisible());
}

}  // namespace
}  // namespace qh::test
