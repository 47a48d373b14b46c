// Windows: the first start after an earlier version carries its settings file
// over from "C:\Program Files" to the application data folder, then writes the
// preset into the carried-over file as into any other.
#include "platform/os/win32/settings_location_win32.h"
#include "model/settings/qq_preset.h"
#include "model/settings/settings_file.h"

#include "tests/model/settings/gbk_text.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

namespace qh::profile {
namespace {

using qh::test::gbk;
using qh::test::readFile;
using qh::test::writeFile;

TEST(SettingsCarryOver, TheEarlierFilesOwnLinesStayAndThePresetIsWrittenAgain) {
  qh::test::TempDir dir;
  os::SettingsLocation where = os::settingsLocationForWindows(dir.file("Roaming"), "");
  where.earlierFiles = {dir.file("earlier.ini")};
  const std::string earlier = gbk(u8"[我的]\r\n备注=保留\r\n[自带QQ参数]\r\nAPPID=12345\r\n");
  writeFile(dir.file("earlier.ini"), earlier);

  std::unique_ptr<ProfileFile> settings;
  prepareSettingsFile(settings, where);
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->path(), dir.file("Roaming\\Morwenfeld\\Quillhaven.ini"));
  EXPECT_EQ(settings->readString(gbk(u8"我的"), gbk(u8"备注"), ""), gbk(u8"保留"));
  EXPECT_EQ(readQqPreset(*settings).appIdText, "203103");  // written afresh at every start
  EXPECT_EQ(readFile(dir.file("earlier.ini")), earlier);   // the earlier file is only read
}

}  // namespace
}  // namespace qh::profile
