// Renames on Windows: MoveFileExW that never replaces, names that would leave
// the folder refused before any system call.
#include "platform/os/rename.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qh::os::RenameError;
using qh::test::readFile;
using qh::test::TempDir;
using qh::test::writeFile;

// renameInFolder takes the full old path but only a bare new name, and returns the full new path.
// The folder listing at the end shows that the old name is gone, which the content check alone
// would not.
TEST(WindowsRename, GivesTheFileItsNewChineseName) {
  TempDir dir;
  writeFile(dir.file("a.mrp"), "bytes");
  const std::string to = qh::os::renameInFolder(dir.file("a.mrp"), u8"贪吃蛇.mrp");
  EXPECT_EQ(to, dir.file(u8"贪吃蛇.mrp"));
  EXPECT_EQ(readFile(to), "bytes");
  EXPECT_EQ(qh::test::namesIn(dir.path()), std::vector<std::string>{u8"贪吃蛇.mrp"});
}

TEST(WindowsRename, AnExistingFileIsNeverReplaced) {
  TempDir dir;
  writeFile(dir.file("a.mrp"), "mine");
  writeFile(dir.file("b.mrp"), "theirs");
  try {
    qh::os::renameNoReplace(dir.file("a.mrp"), dir.file("b.mrp"));
    // FAIL returns from the test, so the content checks below run only after a RenameError was
    // caught.
    FAIL() << "no error";
  } catch (const RenameError& e) {
    EXPECT_EQ(e.code(), 183);  // ERROR_ALREADY_EXISTS
    EXPECT_NE(std::string(e.what()).find("无法将 "), std::string::npos);
  }
  // The two contents differ, so a replacement in either direction would show here.
  EXPECT_EQ(readFile(dir.file("a.mrp")), "mine");
  EXPECT_EQ(readFile(dir.file("b.mrp")), "theirs");
}

// The refused call must leave a.mrp in place, because the second call renames that same file to
// c.mrp. The final listing of b.mrp and c.mrp shows that a successful rename by linking also
// removes the old name.
TEST(WindowsRename, ByLinkingRefusesAnExistingNameToo) {
  TempDir dir;
  writeFile(dir.file("a.mrp"), "mine");
  writeFile(dir.file("b.mrp"), "theirs");
  EXPECT_THROW(qh::os::renameByLinking(dir.file("a.mrp"), dir.file("b.mrp")), RenameError);
  EXPECT_EQ(readFile(dir.file("b.mrp")), "theirs");
  qh::os::renameByLinking(dir.file("a.mrp"), dir.file("c.mrp"));
  EXPECT_EQ(qh::test::namesIn(dir.path()), (std::vector<std::string>{"b.mrp", "c.mrp"}));
}

TEST(WindowsRename, AMissingFileIsReportedWithItsCode) {
  TempDir dir;
  try {
    qh::os::renameNoReplace(dir.file("gone.mrp"), dir.file("new.mrp"));
    FAIL() << "no error";
  } catch (const RenameError& e) {
    EXPECT_EQ(e.code(), 2);  // ERROR_FILE_NOT_FOUND
  }
}

TEST(WindowsRename, NamesThatWouldLeaveTheFolderAreRefused) {
  TempDir dir;
  writeFile(dir.file("a.mrp"), "bytes");
  // "/" is in the list because Win32 calls take it as a separator too. "C:x.mrp" names a drive,
  // and the last three give no new file name.
  for (const char* name : {"sub\\x.mrp", "sub/x.mrp", "C:x.mrp", "..", ".", ""}) {
    try {
      qh::os::renameInFolder(dir.file("a.mrp"), name);
      ADD_FAILURE() << name << ": no error";
    } catch (const RenameError& e) {
      // Code 0 marks a refusal that carries no Windows error number, unlike the 183 and 2 expected
      // above.
      EXPECT_EQ(e.code(), 0) << name;
    }
  }
  EXPECT_EQ(qh::test::namesIn(dir.path()), std::vector<std::string>{"a.mrp"});
}

}  // namespace
