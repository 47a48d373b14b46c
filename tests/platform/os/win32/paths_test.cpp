// Windows paths: the folder ends at the last "\" or ":", "/" belongs to the name.
#include "platform/os/paths.h"
#include "tests/support/test_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SplitCase {
  const char* name;
  const char* path;  // UTF-8
  const char* folder;
  const char* extension;
};

class WindowsPathSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(WindowsPathSplit, FolderNameAndExtension) {
  const SplitCase& c = GetParam();
  const std::string path = c.path;
  EXPECT_EQ(qh::os::folderPart(path), c.folder);
  EXPECT_EQ(std::string(qh::os::folderPart(path)) + std::string(qh::os::namePart(path)), path);
  EXPECT_EQ(qh::os::extensionPart(path), c.extension);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, WindowsPathSplit,
    ::testing::Values(SplitCase{"FullPath", "C:\\games\\snake.mrp", "C:\\games\\", ".mrp"},
                      SplitCase{"DriveOnly", "C:snake.mrp", "C:", ".mrp"},
                      SplitCase{"SlashIsNoSeparator", "games/snake.mrp", "", ".mrp"},
                      SplitCase{"DotInFolderOnly", "C:\\v1.2\\snake", "C:\\v1.2\\", ""},
                      SplitCase{"UncShare", "\\\\server\\share\\a.b.mrp", "\\\\server\\share\\", ".mrp"},
                      // 表 is 95 5C in GBK: a "\" as second byte. In UTF-8 (E8 A1 A8) no byte is one.
                      SplitCase{"ChineseNames", "C:\\\xE6\xB8\xB8\xE6\x88\x8F\\\xE8\xA1\xA8.mrp",
                                "C:\\\xE6\xB8\xB8\xE6\x88\x8F\\", ".mrp"},
                      SplitCase{"NoFolder", "snake", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
