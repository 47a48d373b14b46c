// The settings file at start-up and the preset read back from it.
#include "model/settings/qq_preset.h"
#include "model/settings/settings_file.h"

#include "tests/model/settings/gbk_text.h"
#include "tests/support/test_files.h"

#ifdef _WIN32
#include "platform/os/win32/settings_location_win32.h"
#endif

#include <gtest/gtest.h>

namespace qh::profile {
namespace {

using qh::test::gbk;
using qh::test::readFile;
using qh::test::writeFile;

// Kept in UTF-8 here; the tests pass it through gbk() wherever it is compared with file bytes or
// preset fields.
const std::string kDescriptionUtf8 = u8"Quillhaven 助你一键把应用变成手机自带QQ，简单快捷好用";

// The exact bytes expected after a first start, so the order of the lines and the "\r\n" breaks
// count as much as the values. The APPID line is plain ASCII and needs no conversion.
std::string firstStartFile() {
  return gbk(u8"[自带QQ参数]\r\n"
             u8"内部名=qq2008.mrp\r\n"
             u8"制作人=Morwenfeld\r\n") +
         gbk(u8"应用说明=") + gbk(kDescriptionUtf8.c_str()) + "\r\n" + "APPID=203103\r\n";
}

#ifdef _WIN32
// Compared as text with the path the settings object reports, so the separators must be the
// system's own.
const char* const kConfigFile = "config\\Morwenfeld\\Quillhaven.ini";
#else
const char* const kConfigFile = "config/Morwenfeld/Quillhaven.ini";
#endif

// The settings place under the test's own folder "config", by this system's rule.
os::SettingsLocation locationIn(const qh::test::TempDir& dir) {
#ifdef _WIN32
  os::SettingsLocation where = os::settingsLocationForWindows(dir.file("config"), "");
  where.earlierFiles.clear();  // the machine's own earlier file has no place in these tests
  return where;
#else
  return os::settingsLocationFor(dir.file("config").c_str(), nullptr);
#endif
}

// The location is worked out from the temporary folder, so it is declared after it. The settings
// pointer starts empty, and a test that needs it must call prepareSettingsFile before using it.
class SettingsFileTest : public ::testing::Test {
 protected:
  qh::test::TempDir dir;
  os::SettingsLocation where = locationIn(dir);
  std::unique_ptr<ProfileFile> settings;
};

TEST(QqPresetDefaults, AreTheQqClientValuesInGbk) {
  const QqPreset& d = qqPresetDefaults();
  EXPECT_EQ(d.internalName, "qq2008.mrp");
  EXPECT_EQ(d.appIdText, "203103");
  EXPECT_EQ(d.author, "Morwenfeld");
  EXPECT_EQ(d.description, gbk(kDescriptionUtf8.c_str()));
  // One line that fits the header's 62-byte description field.
  EXPECT_EQ(d.description.size(), 53u);
  // The text has 13 ASCII bytes and 20 double-byte characters, the full-width comma included: 13 +
  // 40 = 53. A longer text must stay within 62 bytes counted in GBK, not in UTF-8.
  EXPECT_LE(d.description.size(), 62u);
  EXPECT_EQ(d.description.find_first_of("\r\n"), std::string::npos);
}

TEST_F(SettingsFileTest, FirstStartMakesConfigRootFolderAndTheFiveLines) {
  prepareSettingsFile(settings, where);
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->path(), dir.file(kConfigFile));
  EXPECT_EQ(readFile(settings->path()), firstStartFile());
}

// Two of the four values are changed after the preparation. The preset must show these two as
// changed and the other two as the first start wrote them.
TEST_F(SettingsFileTest, PresetReadsWhatTheFileHoldsNow) {
  prepareSettingsFile(settings, where);
  const std::string section = gbk(u8"自带QQ参数");
  settings->writeString(section, "APPID", "12345");
  settings->writeString(section, gbk(u8"制作人"), gbk(u8"某人"));
  QqPreset preset = readQqPreset(*settings);
  EXPECT_EQ(preset.appIdText, "12345");
  EXPECT_EQ(preset.author, gbk(u8"某人"));
  EXPECT_EQ(preset.internalName, "qq2008.mrp");
  EXPECT_EQ(preset.description, gbk(kDescriptionUtf8.c_str()));
}

TEST_F(SettingsFileTest, AppIdThatIsNoNumberGivesTheQqAppId) {
  prepareSettingsFile(settings, where);
  settings->writeString(gbk(u8"自带QQ参数"), "APPID", "abc");
  EXPECT_EQ(readQqPreset(*settings).appIdText, "203103");
  settings->writeString(gbk(u8"自带QQ参数"), "APPID", "$1F");
  // The preset holds the number in decimal and not the text of the file: "$1F" is read as 31 and
  // comes back as "31".
  EXPECT_EQ(readQqPreset(*settings).appIdText, "31");
}

TEST_F(SettingsFileTest, NextStartRestoresThePresetAndKeepsTheUserLines) {
  prepareSettingsFile(settings, where);
  const std::string userFile = gbk(u8"; 我的设置\r\n"
                                   u8"[自带qq参数]\r\n"
                                   u8"内部名=mine.mrp\r\n"
                                   u8"appid = 12345\r\n"
                                   u8"我的键=保留\r\n"
                                   u8"\r\n"
                                   u8"[其他]\r\n"
                                   u8"x=1\r\n");
  writeFile(settings->path(), userFile);
  // The user's own number is in force until the next preparation, which puts the preset back.
  EXPECT_EQ(readQqPreset(*settings).appIdText, "12345");

  std::unique_ptr<ProfileFile> restarted;
  prepareSettingsFile(restarted, where);
  // Keys already present are replaced where they stand and keep the file's spelling, so "appid =
  // 12345" becomes "appid=203103" under the header with the small "qq". The two missing keys go
  // after the last non-blank line of the section, which puts them before the empty line and
  // "[其他]". The comment, the user's key and the other section keep their bytes.
  EXPECT_EQ(readFile(restarted->path()),
            gbk(u8"; 我的设置\r\n"
                u8"[自带qq参数]\r\n"
                u8"内部名=qq2008.mrp\r\n"
                u8"appid=203103\r\n"
                u8"我的键=保留\r\n"
                u8"制作人=Morwenfeld\r\n") +
                gbk(u8"应用说明=") + gbk(kDescriptionUtf8.c_str()) + "\r\n" +
                gbk(u8"\r\n"
                    u8"[其他]\r\n"
                    u8"x=1\r\n"));
  EXPECT_EQ(readQqPreset(*restarted).appIdText, "203103");
}

// No preparation runs here, so each field has to come from its own default and not from a file
// written earlier.
TEST_F(SettingsFileTest, WithoutAFileThePresetIsTheDefaults) {
  ProfileFile missing(dir.file("nothing-here.ini"));
  QqPreset preset = readQqPreset(missing);
  const QqPreset& d = qqPresetDefaults();
  EXPECT_EQ(preset.internalName, d.internalName);
  EXPECT_EQ(preset.appIdText, d.appIdText);
  EXPECT_EQ(preset.author, d.author);
  EXPECT_EQ(preset.description, d.description);
}

TEST_F(SettingsFileTest, MissingKeysFallBackOneByOne) {
  prepareSettingsFile(settings, where);
  // This replaces the whole prepared file with a single key. That key is read without its quotes,
  // and the absent ones get their defaults without affecting it.
  writeFile(settings->path(), gbk(u8"[自带QQ参数]\n内部名=\"other.mrp\"\n"));
  QqPreset preset = readQqPreset(*settings);
  EXPECT_EQ(preset.internalName, "other.mrp");
  EXPECT_EQ(preset.appIdText, "203103");
  EXPECT_EQ(preset.author, "Morwenfeld");
}

}  // namespace
}  // namespace qh::profile
