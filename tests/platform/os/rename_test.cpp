// Renaming within a folder without ever replacing another file.
#include "platform/os/rename.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/test_files.h"

namespace {

using qh::os::RenameError;
using qh::test::fileExists;
using qh::test::readFile;
using qh::test::TempDir;
using qh::test::writeFile;

// Both ways of renaming must keep the same promises.
struct Way {
  // Also the test name suffix, so it must stay unique and free of spaces and punctuation.
  const char* name;
  // Called with the full old path and the full new path; failure is reported by throwing
  // RenameError.
  std::function<void(const std::string&, const std::string&)> rename;
};

void PrintTo(const Way& w, std::ostream* os) { *os << w.name; }

class RenameWay : public ::testing::TestWithParam<Way> {
 protected:
  // gtest builds a new fixture for each test and each way, so every run starts in a folder of its
  // own.
  TempDir dir;
};

TEST_P(RenameWay, GivesTheFileItsNewNameWithItsBytes) {
  writeFile(dir.file("x.mrp"), "MRPGabc");
  GetParam().rename(dir.file("x.mrp"), dir.file("Chess.mrp"));
  EXPECT_FALSE(fileExists(dir.file("x.mrp")));
  EXPECT_EQ(readFile(dir.file("Chess.mrp")), "MRPGabc");
}

// The two files hold different bytes, so reading both back shows a replaced target as well as a
// lost source. The message is compared whole: old path, new path, then the reason.
TEST_P(RenameWay, AnExistingFileOfTheNewNameIsNeverReplaced) {
  writeFile(dir.file("x.mrp"), "first");
  writeFile(dir.file("Chess.mrp"), "second");
  try {
    GetParam().rename(dir.file("x.mrp"), dir.file("Chess.mrp"));
    FAIL() << "the clash was not refused";
  } catch (const RenameError& e) {
    EXPECT_EQ(e.code(), EEXIST);
    EXPECT_STREQ(e.what(),
                 ("无法将 " + dir.file("x.mrp") + " 重命名为 " + dir.file("Chess.mrp") + "：已有同名文件").c_str());
  }
  EXPECT_EQ(readFile(dir.file("x.mrp")), "first");
  EXPECT_EQ(readFile(dir.file("Chess.mrp")), "second");
}

// The error code is left open here; what counts is that the rename throws and the source keeps its
// bytes.
TEST_P(RenameWay, AFolderOfTheNewNameIsAClashToo) {
  writeFile(dir.file("x.mrp"), "first");
  ASSERT_EQ(::mkdir(dir.file("Chess.mrp").c_str(), 0700), 0);
  EXPECT_THROW(GetParam().rename(dir.file("x.mrp"), dir.file("Chess.mrp")), RenameError);
  EXPECT_EQ(readFile(dir.file("x.mrp")), "first");
}

// The target is checked too, so a failed attempt may not leave an empty Chess.mrp behind.
TEST_P(RenameWay, AMissingFileIsReported) {
  try {
    GetParam().rename(dir.file("gone.mrp"), dir.file("Chess.mrp"));
    FAIL() << "renaming a missing file succeeded";
  } catch (const RenameError& e) {
    EXPECT_EQ(e.code(), ENOENT);
    EXPECT_NE(std::string(e.what()).find("：文件不存在"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(fileExists(dir.file("Chess.mrp")));
}

INSTANTIATE_TEST_SUITE_P(Ways, RenameWay,
                         ::testing::Values(Way{"renameNoReplace", qh::os::renameNoReplace},
                                           Way{"renameByLinking", qh::os::renameByLinking}),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain no-replace check would find the target present and report a clash with the file itself.
// The second half keeps the shortcut honest: equal paths alone are not enough, since a missing
// file renamed to itself must still throw.
TEST(RenameNoReplace, ToItsOwnPathChangesNothingAndSucceeds) {
  TempDir dir;
  writeFile(dir.file("Chess.mrp"), "bytes");
  EXPECT_NO_THROW(qh::os::renameNoReplace(dir.file("Chess.mrp"), dir.file("Chess.mrp")));
  EXPECT_EQ(readFile(dir.file("Chess.mrp")), "bytes");
  EXPECT_THROW(qh::os::renameNoReplace(dir.file("gone.mrp"), dir.file("gone.mrp")), RenameError);
}

TEST(RenameNoReplace, ANameTheFileSystemCannotTakeIsReported) {
  TempDir dir;
  writeFile(dir.file("x.mrp"), "bytes");
  // One byte more than NAME_MAX allows for a single name, so the error is about this component and
  // not the length of the whole path.
  const std::string tooLong(NAME_MAX + 1, 'a');
  try {
    qh::os::renameNoReplace(dir.file("x.mrp"), dir.file(tooLong));
    FAIL() << "an over-long name was taken";
  } catch (const RenameError& e) {
    EXPECT_EQ(e.code(), ENAMETOOLONG);
  }
  EXPECT_EQ(readFile(dir.file("x.mrp")), "bytes");
}

// The new name is given without a folder, so a version that handed it straight to the system would
// put the file in the current directory, here elsewhere.
TEST(RenameInFolder, StaysInTheFileFolderWhateverTheCurrentDirectory) {
  TempDir dir;
  TempDir elsewhere;
  writeFile(dir.file("x.mrp"), "bytes");
  char before[PATH_MAX];
  ASSERT_NE(::getcwd(before, sizeof before), nullptr);
  ASSERT_EQ(::chdir(elsewhere.path().c_str()), 0);
  std::string newPath;
  // The current directory belongs to the whole process. An exception caught here lets the chdir
  // back run, so later tests do not start inside a folder that has been removed.
  EXPECT_NO_THROW(newPath = qh::os::renameInFolder(dir.file("x.mrp"), "qq2008.mrp"));
  ASSERT_EQ(::chdir(before), 0);
  EXPECT_EQ(newPath, dir.file("qq2008.mrp"));
  EXPECT_EQ(readFile(dir.file("qq2008.mrp")), "bytes");
  EXPECT_FALSE(fileExists(elsewhere.file("qq2008.mrp")));
}

// The file sits one level down, in sub, so names with .. lead to folders that exist inside the
// test's own folder. A refusal then cannot be mistaken for a missing target.
TEST(RenameInFolder, NamesThatWouldLeaveTheFolderOrAreNoNamesAreRefusedBeforeAnySystemCall) {
  TempDir dir;
  ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0700), 0);
  writeFile(dir.file("sub/x.mrp"), "bytes");
  // A name that reaches the parent folder, or a sibling folder, must not be used
  // even though the folder exists and the rename would succeed there.
  ASSERT_EQ(::mkdir(dir.file("other").c_str(), 0700), 0);
  // The last name needs its length of 7: built from the literal alone it would end at the NUL and
  // become "a", a perfectly good name.
  for (const std::string& name : {std::string(), std::string("."), std::string(".."), std::string("../x.mrp"),
                                  std::string("../other/x.mrp"), std::string("a/b.mrp"), std::string("/tmp/x.mrp"),
                                  std::string("a\0b.mrp", 7)}) {
    try {
      qh::os::renameInFolder(dir.file("sub/x.mrp"), name);
      ADD_FAILURE() << "name '" << name << "' was taken";
    } catch (const RenameError& e) {
      // Zero instead of an errno value marks a refusal made by the name check, before the system
      // was asked.
      EXPECT_EQ(e.code(), 0) << name;
    }
    EXPECT_EQ(readFile(dir.file("sub/x.mrp")), "bytes") << name;
  }
  // Where ../x.mrp and ../other/x.mrp would have landed, seen from sub.
  EXPECT_FALSE(fileExists(dir.file("x.mrp")));
  EXPECT_FALSE(fileExists(dir.file("other/x.mrp")));
}

TEST(IsPlainFileName, OnlyNamesWithinAFolder) {
  EXPECT_TRUE(qh::os::isPlainFileName("Chess.mrp"));
  // Refusal is for exactly one or two dots; a longer name that merely starts with them is
  // ordinary.
  EXPECT_TRUE(qh::os::isPlainFileName("...mrp"));
  EXPECT_TRUE(qh::os::isPlainFileName("a\\b.mrp"));  // a backslash is an ordinary byte on Linux
  EXPECT_FALSE(qh::os::isPlainFileName(""));
  EXPECT_FALSE(qh::os::isPlainFileName("."));
  EXPECT_FALSE(qh::os::isPlainFileName(".."));
  EXPECT_FALSE(qh::os::isPlainFileName("a/b"));
  // The explicit length 3 carries the NUL into the view; without it the check would see just "a"
  // and accept it.
  EXPECT_FALSE(qh::os::isPlainFileName(std::string_view("a\0b", 3)));
}

}  // namespace
