// The status bar shows the focused box's use in bytes as stored (GBK, a line
// break two bytes), from the moment the box takes the focus and after every change.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_files.h"
#include "faces/fake/fake_form1.h"
#include "tests/window/open_save/mrp_fixture.h"

namespace qh::test {
namespace {

struct Form1BoxUse : FakeForm1, ::testing::Test {
  std::string panel() const { return fake.StatusBar1.panelText(1); }
  const std::string website = fake.StatusBar1.panelText(1);
};

struct UseCase {
  const char* name;
  ui::testing::FakeTextBox FakeForm1Controls::*box;
  const char* typed;  // UTF-8; "\r\n" is the description box's line break
  const char* shown;  // panel 1 after typing; empty: the website line
};

class EachBox : public Form1BoxUse, public ::testing::WithParamInterface<UseCase> {};

TEST_P(EachBox, ShowsItsUseWhileFocused) {
  const UseCase& c = GetParam();
  ui::testing::FakeTextBox& box = fake.*c.box;
  box.setFocus();
  box.typeText(c.typed);
  EXPECT_EQ(panel(), *c.shown ? std::string(c.shown) : website);
  box.loseFocus();
  EXPECT_EQ(panel(), website);
}

INSTANTIATE_TEST_SUITE_P(
    Form1, EachBox,
    ::testing::Values(
        // Chinese characters count two bytes each.
        UseCase{"AuthorInChinese", &FakeForm1Controls::Edit6, "九个汉字的制作人名", "制作人 18/38 字节"},
        UseCase{"AuthorAtItsLimit", &FakeForm1Controls::Edit6, "二十个汉字二十个汉字二十个汉字二十个汉字",
                "制作人 38/38 字节"},
        UseCase{"DescriptionWithALineBreak", &FakeForm1Controls::Edit7, "第一行\r\nab", "应用说明 10/62 字节"},
        UseCase{"DisplayName", &FakeForm1Controls::Edit1, "Snake", "显示名 5/22 字节"},
        UseCase{"InternalName", &FakeForm1Controls::Edit2, "qq2008.mrp", "内部名 10/12 字节"},
        UseCase{"Code", &FakeForm1Controls::Edit3, "00AB", "序列号 4/16 字节"},
        // A number takes four bytes whatever its digits: nothing to count.
        UseCase{"AppId", &FakeForm1Controls::Edit4, "203103", ""},
        UseCase{"Version", &FakeForm1Controls::Edit5, "258", ""}),
    [](const ::testing::TestParamInfo<UseCase>& info) { return std::string(info.param.name); });

TEST_F(Form1BoxUse, FollowsTheFocusFromBoxToBoxAndEveryChange) {
  fake.Edit6.setFocus();
  EXPECT_EQ(panel(), "制作人 0/38 字节") << "shown on focus, before any change";
  fake.Edit6.typeText("ab");
  EXPECT_EQ(panel(), "制作人 2/38 字节");
  fake.Edit6.type(8);  // Backspace
  EXPECT_EQ(panel(), "制作人 1/38 字节");
  // The focus moves on: the box it left reports first.
  fake.Edit6.loseFocus();
  fake.Edit7.setFocus();
  EXPECT_EQ(panel(), "应用说明 0/62 字节");
  fake.Edit6.setText("abc");  // a box without the focus changes nothing here
  EXPECT_EQ(panel(), "应用说明 0/62 字节");
}

TEST_F(Form1BoxUse, ALoadIntoTheFocusedBoxShowsTheNewValue) {
  TempDir dir;
  const std::string path = dir.file("snake.mrp");
  HeaderValues v = kSnake;
  v.author = "Morwen";
  writeFile(path, mrpFile(v));
  fake.Edit6.setFocus();
  form.LoadMrpFile(path);
  EXPECT_EQ(panel().find("制作人 6/38 字节"), 0u) << panel();
}

TEST_F(Form1BoxUse, SharesThePanelWithTheOtherParts) {
  form.fileState().checksum = "CRC 正确";
  fake.Edit1.setFocus();
  EXPECT_EQ(panel(), "CRC 正确  显示名 0/22 字节");
  fake.Edit1.loseFocus();
  EXPECT_EQ(panel(), "CRC 正确");
}

}  // namespace
}  // namespace qh::test
