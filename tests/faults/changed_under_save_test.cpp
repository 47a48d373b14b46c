// The file changes between the open and the header save: it is removed, replaced
// by a folder or made read-only (the hex save's cases are in tests/os). Real
// failures: this binary gives up root first.
// Also the settings folder that cannot be written, and the longest names.
#include "platform/os/errors.h"
#include "header/header_access.h"
#include "model/settings/settings_file.h"
#include "tests/faults/fault_files.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using qh::test::fileExists;
using qh::test::namesIn;
using qh::test::readFile;
using qh::test::sampleFields;
using qh::test::writeFile;

enum class Change { Removed, ReplacedByFolder, MadeReadOnly };

struct ChangeCase {
  Change change;
  int headerCode;             // the header save's error code
  const char* headerMessage;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << static_cast<int>(c.change); }

class FileChangedBeforeSave : public ::testing::TestWithParam<ChangeCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qh::test::permissionBitsBind()) << "needs the unprivileged test main";
    writeFile(path, original);
    // What the open saw: a good file. Now the change happens.
    switch (GetParam().change) {
      case Change::Removed: ASSERT_EQ(::unlink(path.c_str()), 0); break;
      case Change::ReplacedByFolder:
        ASSERT_EQ(::unlink(path.c_str()), 0);
        ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
        break;
      case Change::MadeReadOnly: ASSERT_EQ(::chmod(path.c_str(), 0444), 0); break;
    }
  }

  // The file as it is after the change, to compare with after a failed save.
  void expectUnchangedByFailedSave() {
    switch (GetParam().change) {
      case Change::Removed: EXPECT_FALSE(fileExists(path)); break;
      case Change::ReplacedByFolder: {
        struct stat st;
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_TRUE(namesIn(path).empty());
        break;
      }
      case Change::MadeReadOnly: EXPECT_EQ(readFile(path), original); break;
    }
    EXPECT_EQ(namesIn(dir.path()).size(), GetParam().change == Change::Removed ? 0u : 1u)
        << "no temporary file is left";
  }

  qh::test::TempDir dir;
  std::string path = dir.file("game.mrp");
  std::string original = std::string(200, '\0');
};

TEST_P(FileChangedBeforeSave, HeaderSaveFailsAtTheOpenAndWritesNothing) {
  try {
    qh::header::WriteHeaderFields(path, sampleFields());
    FAIL() << "the save went through";
  } catch (const qh::os::OpenError& e) {
    EXPECT_EQ(e.code(), GetParam().headerCode);
    EXPECT_STREQ(e.what(), GetParam().headerMessage);
  }
  expectUnchangedByFailedSave();
}

INSTANTIATE_TEST_SUITE_P(Faults, FileChangedBeforeSave,
                         ::testing::Values(ChangeCase{Change::Removed, 2, "File not found"},
                                           ChangeCase{Change::ReplacedByFolder, 5, "File access denied"},
                                           ChangeCase{Change::MadeReadOnly, 5, "File access denied"}),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) {
                           switch (info.param.change) {
                             case Change::Removed: return "Removed";
                             case Change::ReplacedByFolder: return "ReplacedByFolder";
                             default: return "MadeReadOnly";
                           }
                         });

TEST(SettingsFolderNotWritable, FirstWriteFailsWithItsPathAndTheRestAreSkipped) {
  ASSERT_TRUE(qh::test::permissionBitsBind()) << "needs the unprivileged test main";
  qh::test::TempDir root;
  qh::os::SettingsLocation where{root.path(), root.file("Morwenfeld"), root.file("Morwenfeld") + "/Quillhaven.ini", {}};
  ASSERT_EQ(::mkdir(where.folder.c_str(), 0555), 0);  // there, but not ours to write in

  std::unique_ptr<qh::profile::ProfileFile> settings;
  try {
    qh::profile::prepareSettingsFile(settings, where);
    FAIL() << "the settings file was written";
  } catch (const qh::profile::ProfileWriteError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + where.file);
  }
  // The settings object exists all the same, and reads give the defaults.
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->readString("s", "k", "dflt"), "dflt");
  EXPECT_FALSE(fileExists(where.file));

  // Once the folder can be written the same object writes (nothing was cached as failed).
  ASSERT_EQ(::chmod(where.folder.c_str(), 0755), 0);
  settings->writeString("s", "k", "v");
  EXPECT_EQ(settings->readString("s", "k", "dflt"), "v");
}

// The longest names: a name of NAME_MAX (255) bytes is a file like any other,
// one byte more is an invalid file name; so is a path of PATH_MAX bytes.
TEST(LongestNames, NameOf255BytesWorksAnd256IsAnInvalidFilename) {
  qh::test::TempDir dir;
  const std::string longest = dir.file(std::string(NAME_MAX - 4, 'n') + ".mrp");
  writeFile(longest, std::string(190, '\0'));
  qh::header::WriteHeaderFields(longest, sampleFields());
  EXPECT_EQ(qh::header::ReadHeaderFields(longest).displayName, "Display");

  const std::string tooLong = dir.file(std::string(NAME_MAX - 3, 'n') + ".mrp");
  for (const std::string& path : {tooLong, dir.path() + std::string(PATH_MAX, '/') + "x.mrp"}) {
    try {
      qh::header::ReadHeaderFields(path);
      FAIL() << "read a file of a too long name";
    } catch (const qh::os::OpenError& e) {
      EXPECT_EQ(e.code(), 3);
      EXPECT_STREQ(e.what(), "Invalid filename");
    }
  }
}

}  // namespace
