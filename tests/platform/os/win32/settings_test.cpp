// The settings file on Windows: where it lives, carrying over the one earlier
// versions kept under "C:\Program Files", and what may be read or written there.
#include "platform/os/settings_file_access.h"
#include "platform/os/settings_location.h"
#include "platform/os/win32/settings_location_win32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/os/win32/win32_test_files.h"
#include "tests/support/test_files.h"

namespace {

using qh::os::SettingsLocation;
using qh::test::namesIn;
using qh::test::readFile;
using qh::test::TempDir;
using qh::test::wide;
using qh::test::writeFile;

// The rows cover a plain profile, a folder that ends in "\" and a network share. The trailing "\"
// of the second row must not be doubled in the result. An empty local folder drops the
// VirtualStore entry and leaves only the fixed path under Program Files.
TEST(WindowsSettingsLocation, IsUnderTheApplicationDataFolder) {
  const struct {
    std::string appData, localAppData, file;
    // The order matters: the redirected copy comes before the fixed place, and the carry-over
    // takes the first usable entry.
    std::vector<std::string> earlier;
  } cases[] = {
      {"C:\\users\\me\\AppData\\Roaming", "C:\\users\\me\\AppData\\Local",
       "C:\\users\\me\\AppData\\Roaming\\Morwenfeld\\Quillhaven.ini",
       {"C:\\users\\me\\AppData\\Local\\VirtualStore\\Program Files\\Morwenfeld\\Quillhaven.ini",
        "C:\\Program Files\\Morwenfeld\\Quillhaven.ini"}},
      {u8"D:\\用户\\Roaming\\", "", u8"D:\\用户\\Roaming\\Morwenfeld\\Quillhaven.ini",
       {"C:\\Program Files\\Morwenfeld\\Quillhaven.ini"}},
      {"\\\\server\\share\\me", "", "\\\\server\\share\\me\\Morwenfeld\\Quillhaven.ini",
       {"C:\\Program Files\\Morwenfeld\\Quillhaven.ini"}},
  };
  for (const auto& c : cases) {
    const SettingsLocation where = qh::os::settingsLocationForWindows(c.appData, c.localAppData);
    EXPECT_EQ(where.file, c.file) << c.appData;
    // The folder is given without a trailing "\", so that joining it to the file name with one "\"
    // gives exactly the file path.
    EXPECT_EQ(where.folder + "\\Quillhaven.ini", c.file);
    EXPECT_EQ(where.earlierFiles, c.earlier) << c.appData;
  }
}

// The variable is changed twice within one process, and the second result must differ from the
// first. settingsLocation therefore has to look at APPDATA on each of these calls and cannot keep
// its first answer.
TEST(WindowsSettingsLocation, ForThisProcessFollowsAppData) {
  TempDir dir;
  ASSERT_TRUE(::SetEnvironmentVariableW(L"APPDATA", wide(dir.path()).c_str()));
  EXPECT_EQ(qh::os::settingsLocation().file, dir.file("Morwenfeld\\Quillhaven.ini"));
  // A relative value is not used: the system's folder instead.
  ASSERT_TRUE(::SetEnvironmentVariableW(L"APPDATA", L"relative\\folder"));
  const std::string file = qh::os::settingsLocation().file;
  EXPECT_EQ(file.find("relative"), std::string::npos) << file;
  // Only the tail is compared, since the system's own folder depends on the account that runs the
  // test.
  EXPECT_NE(file.find("\\Morwenfeld\\Quillhaven.ini"), std::string::npos) << file;
}

// One row of the carry-over table: which files exist before the call, and what the new file must
// hold after it. The three sources have different contents, so the expected text also tells which
// of them was used.
struct CarryCase {
  const char* name;
  bool redirected;   // a file where Windows redirected an earlier version's writes
  bool fixed;        // a file at the earlier fixed place
  bool alreadyThere; // a file at the new place
  std::string expected;  // the new file afterwards ("" : none)
};

TEST(WindowsSettingsCarryOver, ReadsTheEarlierFileOnceWhileTheNewOneIsMissing) {
  const std::string redirectedBytes = "[a]\r\nfrom=virtual store\r\n";
  const std::string fixedBytes = "[a]\r\nfrom=program files\r\n";
  const std::string ownBytes = "[a]\r\nfrom=app data\r\n";
  const CarryCase cases[] = {
      {"fixed place only", false, true, false, fixedBytes},
      {"redirected copy first", true, true, false, redirectedBytes},
      {"new file wins", true, true, true, ownBytes},
      {"nothing earlier", false, false, false, ""},
  };
  for (const CarryCase& c : cases) {
    TempDir dir;
    // The real location supplies the file and folder below the temporary directory. Its list of
    // earlier files is then replaced, so that the test reads its own two files and not those under
    // Program Files.
    SettingsLocation where = qh::os::settingsLocationForWindows(dir.file("Roaming"), "");
    where.earlierFiles = {dir.file("redirected.ini"), dir.file("fixed.ini")};
    if (c.redirected) writeFile(dir.file("redirected.ini"), redirectedBytes);
    if (c.fixed) writeFile(dir.file("fixed.ini"), fixedBytes);
    if (c.alreadyThere) {
      // CreateDirectoryW makes one level at a time, so Roaming has to exist before the folder
      // inside it. In the other rows neither level is there, and createSettingsFolder has to make
      // both before it can carry a file over.
      ASSERT_TRUE(::CreateDirectoryW(wide(dir.file("Roaming")).c_str(), nullptr));
      ASSERT_TRUE(::CreateDirectoryW(wide(where.folder).c_str(), nullptr));
      writeFile(where.file, ownBytes);
    }
    qh::os::createSettingsFolder(where);
    // With nothing to carry over, no file may appear, not even an empty one.
    EXPECT_EQ(qh::test::fileExists(where.file), !c.expected.empty()) << c.name;
    if (!c.expected.empty()) {
      EXPECT_EQ(readFile(where.file), c.expected) << c.name;
    }
    // The earlier files stay as they were.
    if (c.fixed) {
      EXPECT_EQ(readFile(dir.file("fixed.ini")), fixedBytes) << c.name;
    }
    // Once: a later change of the earlier file is not carried over again.
    if (!c.expected.empty()) {
      // The new file exists by now, so the second call must leave it alone. In the first row,
      // "changed" would otherwise replace the text carried over from fixed.ini.
      writeFile(dir.file("fixed.ini"), "changed");
      qh::os::createSettingsFolder(where);
      EXPECT_EQ(readFile(where.file), c.expected) << c.name;
    }
  }
}

// NUL is a device and folder.ini is a directory, although both have names that could stand in the
// list. Neither may end the search or produce an empty settings file: the third entry is still
// reached and copied.
TEST(WindowsSettingsCarryOver, AnEarlierPlaceThatIsNoFileIsPassedOver) {
  TempDir dir;
  SettingsLocation where = qh::os::settingsLocationForWindows(dir.file("Roaming"), "");
  ASSERT_TRUE(::CreateDirectoryW(wide(dir.file("folder.ini")).c_str(), nullptr));
  writeFile(dir.file("fixed.ini"), "[a]\r\nb=c\r\n");
  where.earlierFiles = {"NUL", dir.file("folder.ini"), dir.file("fixed.ini")};
  qh::os::createSettingsFolder(where);
  EXPECT_EQ(readFile(where.file), "[a]\r\nb=c\r\n");
}

// The large file is one byte over the limit. A missing file, an oversized one, a folder and a
// device all give the same nullopt, so a caller cannot tell from the result why nothing was read.
TEST(WindowsSettingsFile, OnlyARegularFileOfAtMostOneMebibyteIsRead) {
  TempDir dir;
  writeFile(dir.file("small.ini"), "[a]\r\n");
  writeFile(dir.file("large.ini"), std::string(qh::os::kMaxSettingsFileBytes + 1, 'x'));
  EXPECT_EQ(qh::os::readSettingsFile(dir.file("small.ini")), std::optional<std::string>("[a]\r\n"));
  for (const std::string& refused : {dir.file("missing.ini"), dir.file("large.ini"), dir.path(), std::string("NUL")}) {
    EXPECT_EQ(qh::os::readSettingsFile(refused), std::nullopt) << refused;
  }
}

// The refusal comes from the constructor, before rewrite can be called. Each error has two texts:
// reason() explains the cause, while what() begins with a fixed English sentence and the path.
TEST(WindowsSettingsFile, TheWriterRefusesWhatIsNoFileWithAReasonTheUserCanActOn) {
  TempDir dir;
  writeFile(dir.file("large.ini"), std::string(qh::os::kMaxSettingsFileBytes + 1, 'x'));
  const struct {
    std::string path;
    const char* reasonPart;
  } cases[] = {
      {dir.file("large.ini"), "大于 1 MiB"},
      {dir.path(), "不是普通文件"},
      {"NUL", "不是普通文件"},
      {dir.file("no-folder\\s.ini"), ""},
  };
  for (const auto& c : cases) {
    try {
      qh::os::SettingsFileWriter writer(c.path);
      ADD_FAILURE() << c.path << ": opened";
    } catch (const qh::os::SettingsFileError& e) {
      EXPECT_NE(e.reason().find(c.reasonPart), std::string::npos) << c.path << ": " << e.reason();
      // rfind with start position 0 can match only at the beginning, so the result is 0 exactly
      // when the message starts with this text.
      EXPECT_EQ(std::string(e.what()).rfind("Unable to write to " + c.path, 0), 0u) << e.what();
    }
  }
  // The refused file keeps its full size, so a failed open must not have truncated it.
  EXPECT_EQ(readFile(dir.file("large.ini")).size(), qh::os::kMaxSettingsFileBytes + 1);
}

// bytes() gives the content found on opening, which is empty for a file just made. Each writer
// lives in its own block, so the first is closed and destroyed before the second opens the same
// path.
TEST(WindowsSettingsFile, TheWriterMakesAMissingFileAndRewritesFromTheFirstChange) {
  TempDir dir;
  const std::string path = dir.file(u8"设置.ini");
  {
    qh::os::SettingsFileWriter writer(path);
    EXPECT_EQ(writer.bytes(), "");
    writer.rewrite("[a]\r\nkey=long value\r\n");
    writer.close();
  }
  EXPECT_EQ(readFile(path), "[a]\r\nkey=long value\r\n");
  {
    qh::os::SettingsFileWriter writer(path);
    EXPECT_EQ(writer.bytes(), "[a]\r\nkey=long value\r\n");
    // The old text has 21 bytes and the new one 12. They agree on the first 9, "[a]", the line
    // break and "key=", so writing starts at the "v" and the file must then end at byte 12.
    writer.rewrite("[a]\r\nkey=v\r\n");  // shorter: the rest is cut off
    writer.close();
  }
  EXPECT_EQ(readFile(path), "[a]\r\nkey=v\r\n");
  // The listing shows that no temporary file or copy is left beside the settings file.
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{u8"设置.ini"});
}

TEST(WindowsSettingsFile, AReadOnlyFileIsNotWritten) {
  ASSERT_TRUE(qh::test::permissionBitsBind());
  TempDir dir;
  const std::string path = dir.file("s.ini");
  writeFile(path, "[a]\r\n");
  // The attribute is set back to normal after the attempt, because Windows does not delete a
  // read-only file and the temporary folder has to be cleared.
  ASSERT_TRUE(::SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_READONLY));
  // The writer is declared inside the macro, so it is the opening itself that must throw.
  EXPECT_THROW(qh::os::SettingsFileWriter writer(path), qh::os::SettingsFileError);
  ::SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(readFile(path), "[a]\r\n");
}

}  // namespace
