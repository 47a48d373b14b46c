// Writes the system refuses, under a user that permission bits bind.
#include "model/settings/profile_file.h"
#include "model/settings/qq_preset.h"
#include "model/settings/settings_file.h"

#include "tests/model/settings/gbk_text.h"
#include "tests/support/test_files.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace qh::profile {
namespace {

using qh::test::gbk;
using qh::test::readFile;
using qh::test::writeFile;

TEST(RefusedWrite, FolderWithoutWriteRightStopsTheStartAtTheFirstWrite) {
  // Permission bits do not stop a user such as root. The writes below would then succeed, and the
  // test would fail for a reason unrelated to the code it checks.
  ASSERT_TRUE(qh::test::permissionBitsBind());
  qh::test::TempDir dir;
  os::SettingsLocation where = os::settingsLocationFor(dir.file("config").c_str(), nullptr);
  ASSERT_EQ(::mkdir(where.configRoot.c_str(), 0555), 0);  // the settings folder cannot be made in it

  std::unique_ptr<ProfileFile> settings;
  try {
    prepareSettingsFile(settings, where);
    FAIL() << "preparation in a read-only folder succeeded";
  } catch (const ProfileWriteError& e) {
    // The message names the settings file, although the step that could not work was making the
    // folder above it.
    EXPECT_STREQ(e.what(), ("Unable to write to " + where.file).c_str());
  }
  // The settings object exists all the same, and the preset reads the defaults.
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(qh::test::fileExists(where.folder));
  EXPECT_EQ(readQqPreset(*settings).appIdText, "203103");
  EXPECT_EQ(readQqPreset(*settings).internalName, "qq2008.mrp");
}

TEST(RefusedWrite, ReadOnlyFileKeepsItsBytesAndTheLaterWritesAreSkipped) {
  ASSERT_TRUE(qh::test::permissionBitsBind());
  qh::test::TempDir dir;
  os::SettingsLocation where = os::settingsLocationFor(dir.file("config").c_str(), nullptr);
  // The folder is made beforehand so that the refusal comes from the file's own mode and not from
  // a missing folder.
  os::createSettingsFolder(where);
  const std::string userFile = gbk(u8"[自带QQ参数]\nAPPID=12345\n");
  writeFile(where.file, userFile);
  ASSERT_EQ(::chmod(where.file.c_str(), 0444), 0);

  std::unique_ptr<ProfileFile> settings;
  EXPECT_THROW(prepareSettingsFile(settings, where), ProfileWriteError);
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(readFile(where.file), userFile);
  // The user's number survives because the write that would have reset it to 203103 was refused,
  // while reading is still allowed.
  EXPECT_EQ(readQqPreset(*settings).appIdText, "12345");
}

TEST(RefusedWrite, EarlierWritesStayWhenALaterOneIsRefused) {
  ASSERT_TRUE(qh::test::permissionBitsBind());
  qh::test::TempDir dir;
  ProfileFile file(dir.file("s.ini"));
  file.writeString("s", "a", "1");
  // The right to write is taken away only after the first write, which has already reached the
  // disk. The refused second write must leave those bytes whole, with no emptied file and no part
  // of "b=2".
  ASSERT_EQ(::chmod(file.path().c_str(), 0444), 0);
  EXPECT_THROW(file.writeString("s", "b", "2"), ProfileWriteError);
  EXPECT_EQ(readFile(file.path()), "[s]\r\na=1\r\n");
}

}  // namespace
}  // namespace qh::profile
