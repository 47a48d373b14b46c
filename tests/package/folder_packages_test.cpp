// The packages of a folder and the one before or after a file among them: the
// order by name bytes, files that are no package (now) passed over.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "package/folder_packages.h"
#include "platform/os/paths.h"
#include "tests/support/test_files.h"

namespace qh::test {
namespace {

struct FolderOfPackages : ::testing::Test {
  TempDir dir;
  std::string folder = std::string(qh::os::folderPart(dir.file("x")));  // with this system's separator

  FolderOfPackages() {
    for (const char* name : {"a.mrp", "c.bin", "D.MRP", "g.mrp", "\xE6\xB8\xB8.mrp"}) {
      writeFile(folder + name, std::string("MRPG") + std::string(60, '\0'));
    }
    writeFile(folder + "b.txt", "hello, not a package");
    writeFile(folder + "f.mrp", "MR");  // too short to start as one
    std::filesystem::create_directory(folder + "e.mrp");
  }

  std::optional<std::string> step(const std::string& name, bool forward) {
    const std::optional<std::string> found = package::neighbourPackage(folder + name, forward);
    if (!found) return std::nullopt;
    EXPECT_EQ(found->rfind(folder, 0), 0u) << "in the same folder";
    return found->substr(folder.size());
  }
};

TEST_F(FolderOfPackages, NamesAreOrderedByTheirBytes) {
  const std::vector<std::string> expected = {"D.MRP", "a.mrp", "b.txt", "c.bin",
                                             "e.mrp", "f.mrp", "g.mrp", "\xE6\xB8\xB8.mrp"};
  EXPECT_EQ(package::folderNamesInOrder(folder), expected);
}

TEST_F(FolderOfPackages, StepsGoToTheNextPackageEitherWayAndStopAtTheEnds) {
  struct Case {
    const char* from;
    bool forward;
    std::optional<std::string> to;
  };
  const std::vector<Case> cases = {
      {"D.MRP", false, std::nullopt},
      {"D.MRP", true, "a.mrp"},
      {"a.mrp", true, "c.bin"},          // past a text file
      {"c.bin", true, "g.mrp"},          // past a folder and a short file
      {"g.mrp", false, "c.bin"},
      {"g.mrp", true, "\xE6\xB8\xB8.mrp"},
      {"\xE6\xB8\xB8.mrp", true, std::nullopt},
      {"b.txt", false, "a.mrp"},         // from a file that is no package itself
      {"b.txt", true, "c.bin"},
      {"bb-gone.mrp", true, "c.bin"},    // from a name no longer there
      {"bb-gone.mrp", false, "a.mrp"},
  };
  for (const Case& c : cases) EXPECT_EQ(step(c.from, c.forward), c.to) << c.from << (c.forward ? " next" : " previous");
}

TEST_F(FolderOfPackages, ANeighbourThatVanishedOrCannotBeReadIsPassedOver) {
  ASSERT_EQ(std::remove((folder + "c.bin").c_str()), 0);
  EXPECT_EQ(step("a.mrp", true), "g.mrp");
  EXPECT_EQ(step("g.mrp", false), "a.mrp");
  writeFile(folder + "g.mrp", "");  // emptied by another program
  EXPECT_EQ(step("a.mrp", true), "\xE6\xB8\xB8.mrp");
}

TEST(FolderPackages, AFolderThatCannotBeReadSaysWhy) {
  TempDir dir;
  const std::string separator(1, qh::os::folderPart(dir.file("x")).back());
  EXPECT_THROW(package::neighbourPackage(dir.file("gone") + separator + "a.mrp", true), std::exception);
}

}  // namespace
}  // namespace qh::test
