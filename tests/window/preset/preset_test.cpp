// The settings file written at start-up and the "替换自带QQ配置" command.
#include <QStringList>
#include <memory>

#include "model/settings/profile_file.h"
#include "tests/window/preset/preset_fixture.h"

namespace qh::test {
namespace {

// The settings file is kept in GBK, so section and key names must be passed as GBK bytes to match
// what start-up wrote; "APPID" is ASCII and needs no conversion.
const std::string kSection = gbk(u8"自带QQ参数");

// Adds the start-up step. The base's members are built first, so XDG_CONFIG_HOME already points at
// the temporary folder when FormCreate writes the settings. Tests that need a window before
// start-up use PresetWindowTest directly.
struct PresetTest : PresetWindowTest {
  PresetTest() { form.FormCreate(); }
};

TEST_F(PresetTest, StartUpWritesExactlyTheFiveLines) {
  ASSERT_NE(form.SettingsFile, nullptr);
  EXPECT_EQ(form.SettingsFile->path(), settingsPath());
  EXPECT_EQ(readFile(settingsPath()), firstStartSettings());
}

TEST_F(PresetTest, FillsTheFourBoxesInOrderAndLeavesTheOthers) {
  form.Edit1->setText("Chess");
  form.Edit3->setText("CODE");
  form.Edit5->setText("7");
  // Each connected box adds its name when it changes, so comparing the whole list checks the order
  // and also that each of the four changes exactly once.
  QStringList changed;
  QObject::connect(form.Edit2, &qh::ui::GbkLineEdit::changed, [&] { changed << "Edit2"; });
  QObject::connect(form.Edit4, &qh::ui::GbkLineEdit::changed, [&] { changed << "Edit4"; });
  QObject::connect(form.Edit6, &qh::ui::GbkLineEdit::changed, [&] { changed << "Edit6"; });
  QObject::connect(form.Edit7, &qh::ui::GbkMemo::changed, [&] { changed << "Edit7"; });

  form.QQ1->trigger();

  EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errorsJoined();
  EXPECT_EQ(changed, (QStringList{"Edit2", "Edit4", "Edit6", "Edit7"}));
  EXPECT_EQ(form.Edit2->text(), "qq2008.mrp");
  EXPECT_EQ(form.Edit4->text(), "203103");
  EXPECT_EQ(form.Edit6->text(), "Morwenfeld");
  EXPECT_EQ(form.Edit7->text(), gbk(presetDescriptionUtf8()));
  EXPECT_EQ(form.Edit1->text(), "Chess");
  EXPECT_EQ(form.Edit3->text(), "CODE");
  EXPECT_EQ(form.Edit5->text(), "7");
}

TEST_F(PresetTest, WorksWithNoFileOpenAndEnablesTheSaveButton) {
  ASSERT_EQ(form.currentPath(), "");
  // The button is still disabled here, so its state after the command comes from the boxes being
  // filled.
  ASSERT_FALSE(form.InfoSaveBtn->isEnabled());
  form.QQ1->trigger();
  EXPECT_TRUE(dialogs.errors.empty());
  EXPECT_TRUE(form.InfoSaveBtn->isEnabled());
  EXPECT_EQ(form.Edit2->text(), "qq2008.mrp");
  EXPECT_EQ(form.currentPath(), "");
}

TEST_F(PresetTest, EachBoxRunsItsRulesAsItIsFilled) {
  // A 12-byte internal name reaches that box's typing limit and raises its notice.
  form.SettingsFile->writeString(kSection, gbk(u8"内部名"), "abcdefgh.mrp");
  form.QQ1->trigger();
  EXPECT_EQ(form.Edit2->text(), "abcdefgh.mrp");
  EXPECT_FALSE(form.Label10->isHidden());
  EXPECT_EQ(form.Label10->text(), QString::fromUtf8("内部已达到最大输入长度！"));
}

TEST_F(PresetTest, ChangesToTheFileWhileRunningAreSeenAndTheNextStartRestoresThePreset) {
  // This changes the file after start-up. The command must read the value again when it runs,
  // since one kept from FormCreate would still give 203103.
  form.SettingsFile->writeString(kSection, "APPID", "12345");
  form.QQ1->trigger();
  EXPECT_EQ(form.Edit4->text(), "12345");

  qh::ui::RecordingDialogs nextDialogs;
  // The second window shares the same settings folder. Its FormCreate writes the preset afresh, so
  // 12345 is already gone from the file before QQ1 runs.
  qh::ui::qt::Form1Window nextStart(nextDialogs);
  nextStart.FormCreate();
  EXPECT_EQ(readFile(settingsPath()), firstStartSettings());
  nextStart.QQ1->trigger();
  EXPECT_EQ(nextStart.Edit4->text(), "203103");
}

TEST_F(PresetTest, AnAppIdThatIsNoNumberGivesTheQqAppId) {
  form.SettingsFile->writeString(kSection, "APPID", "abc");
  form.QQ1->trigger();
  EXPECT_EQ(form.Edit4->text(), "203103");
  EXPECT_TRUE(dialogs.errors.empty());
  // The notice line says which key kept its default, and why.
  EXPECT_FALSE(form.Label10->isHidden());
  EXPECT_EQ(form.Label10->text(), QString::fromUtf8("设置文件：APPID不是数字，已用默认值"));
}

// A file saved by an editor in UTF-8, without the mark: the user's values, ASCII
// and Chinese alike; a character GBK lacks is named in the notice line.
TEST_F(PresetTest, AUtf8FileWithoutTheMarkGivesTheUsersValues) {
  // The lines end in a lone line feed and the keys stand in another order than start-up writes
  // them, so values must be found by key. One character outside GBK costs the author its whole
  // value: the default replaces it, and 作者 alone is not kept.
  qh::test::writeFile(settingsPath(), u8"[自带QQ参数]\n内部名=mine.mrp\nAPPID=4242\n制作人=作者😀\n应用说明=说明\n");
  form.QQ1->trigger();
  EXPECT_EQ(form.Edit2->text(), "mine.mrp");
  EXPECT_EQ(form.Edit4->text(), "4242");
  EXPECT_EQ(form.Edit6->text(), "Morwenfeld");
  EXPECT_EQ(form.Edit7->text(), gbk(u8"说明"));
  EXPECT_EQ(form.Label10->text(), QString::fromUtf8("设置文件：制作人含 GBK 没有的字，已用默认值"));
}

TEST_F(PresetTest, AMissingFileGivesTheDefaults) {
  // The file goes after start-up, so SettingsFile still exists but has nothing to read, and the
  // built-in values must step in for each key.
  ASSERT_EQ(std::remove(settingsPath().c_str()), 0);
  form.QQ1->trigger();
  EXPECT_EQ(form.Edit2->text(), "qq2008.mrp");
  EXPECT_EQ(form.Edit4->text(), "203103");
  EXPECT_EQ(form.Edit6->text(), "Morwenfeld");
  EXPECT_EQ(form.Edit7->text(), gbk(presetDescriptionUtf8()));
}

TEST_F(PresetTest, FormDestroyFreesTheSettingsObjectAndThePresetStillWorks) {
  // 12345 is on disk when the settings object is freed. Getting 203103 afterwards shows that the
  // command then uses the built-in values and does not reach the file by another way.
  form.SettingsFile->writeString(kSection, "APPID", "12345");
  form.FormDestroy();
  EXPECT_EQ(form.SettingsFile, nullptr);
  form.QQ1->trigger();
  EXPECT_EQ(form.Edit4->text(), "203103");
}

TEST_F(PresetWindowTest, WithoutStartUpThePresetComesFromTheDefaults) {
  ASSERT_EQ(form.SettingsFile, nullptr);
  form.QQ1->trigger();
  EXPECT_TRUE(dialogs.errors.empty());
  EXPECT_EQ(form.Edit2->text(), "qq2008.mrp");
  EXPECT_EQ(form.Edit4->text(), "203103");
  EXPECT_EQ(form.Edit6->text(), "Morwenfeld");
  EXPECT_EQ(form.Edit7->text(), gbk(presetDescriptionUtf8()));
  // Running the preset only reads; creating the settings file is left to FormCreate.
  EXPECT_FALSE(fileExists(settingsPath()));
}

// FormCreate has not run here, so the icon must already be set when the window is constructed.
TEST_F(PresetWindowTest, TheWindowCarriesTheProgramPicture) { EXPECT_FALSE(form.windowIcon().isNull()); }

}  // namespace
}  // namespace qh::test
