// A settings folder the process may not write: start-up reports the refused
// write and the preset works from what the file holds or from the defaults.
#include <sys/stat.h>

#include "model/settings/profile_file.h"
#include "tests/window/preset/preset_fixture.h"

namespace qh::test {
namespace {

// A failed assertion in SetUp skips the test body, which under root would find every write
// allowed. TearDown runs before the fixture's members are destroyed, so the folders are writable
// again by the time TempDir removes them; where Morwenfeld was never made, that chmod just fails.
struct RefusedSettingsTest : PresetWindowTest {
  void SetUp() override { ASSERT_TRUE(permissionBitsBind()) << "the test entry did not give up root"; }
  void TearDown() override {
    ::chmod(config.path().c_str(), 0700);
    ::chmod(config.file("Morwenfeld").c_str(), 0700);
  }
};

TEST_F(RefusedSettingsTest, AFolderThatCannotBeMadeGivesUnableToWriteAndTheDefaults) {
  ASSERT_EQ(::chmod(config.path().c_str(), 0555), 0);
  // Caught by hand because the message is compared too, path included.
  try {
    form.FormCreate();
    FAIL() << "start-up did not report the refused write";
  } catch (const qh::profile::ProfileWriteError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + settingsPath());
  }
  // The earlier start-up steps took place.
  EXPECT_EQ(form.outerWidth(), 400);
  EXPECT_FALSE(form.StatusBar1->panelText(4).isEmpty());
  // The settings object is in place although its first write failed, so the preset command can
  // still use it.
  ASSERT_NE(form.SettingsFile, nullptr);
  EXPECT_FALSE(fileExists(settingsPath()));

  form.QQ1->trigger();
  EXPECT_TRUE(dialogs.errors.empty());
  EXPECT_EQ(form.Edit2->text(), "qq2008.mrp");
  EXPECT_EQ(form.Edit4->text(), "203103");
  EXPECT_EQ(form.Edit6->text(), "Morwenfeld");
  EXPECT_EQ(form.Edit7->text(), gbk(presetDescriptionUtf8()));
}

TEST_F(RefusedSettingsTest, AReadOnlyFileKeepsItsValuesAndThePresetReadsThem) {
  ASSERT_EQ(::mkdir(config.file("Morwenfeld").c_str(), 0700), 0);
  const std::string held = gbk(u8"[自带QQ参数]\r\n内部名=mine.mrp\r\n") + "APPID=12345\r\n";
  writeFile(settingsPath(), held);
  ASSERT_EQ(::chmod(settingsPath().c_str(), 0444), 0);
  // The folder is closed as well as the file, because a writable folder would still let a new file
  // be renamed over a read-only one.
  ASSERT_EQ(::chmod(config.file("Morwenfeld").c_str(), 0555), 0);

  EXPECT_THROW(form.FormCreate(), qh::profile::ProfileWriteError);
  EXPECT_EQ(readFile(settingsPath()), held);

  form.QQ1->trigger();
  EXPECT_EQ(form.Edit2->text(), "mine.mrp");
  EXPECT_EQ(form.Edit4->text(), "12345");
  // The held file has no author key, so the default fills that one value while the others come
  // from the file.
  EXPECT_EQ(form.Edit6->text(), "Morwenfeld");
}

}  // namespace
}  // namespace qh::test
