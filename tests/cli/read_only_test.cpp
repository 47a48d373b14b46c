// quillhaven-cli on a file the user may not write. Runs without root.
#include "tests/cli/cli_fixture.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using qh::test::mrpImage;
using qh::test::runCli;
using qh::test::TempDir;

// Both writing commands, set and fix-crc, must end with status 1, name the file and leave its
// bytes as they were.
TEST(CliReadOnly, SetFailsAtTheOpenAndShowReportsIt) {
  // Root passes over mode bits, so the 0444 below would stop nothing and both refusals would go
  // missing. The assertion ends the test at once in such a case.
  ASSERT_TRUE(qh::test::permissionBitsBind());
  TempDir dir;
  qh::test::writeFile(dir.file("ro.mrp"), mrpImage());
  ASSERT_EQ(::chmod(dir.file("ro.mrp").c_str(), 0444), 0);

  auto set = runCli({"set", "ro.mrp", "--app-id", "1"}, dir.path());
  EXPECT_EQ(set.exitStatus, 1);
  EXPECT_NE(set.err.find("ro.mrp: File access denied"), std::string::npos) << set.err;
  EXPECT_EQ(qh::test::readFile(dir.file("ro.mrp")), mrpImage());

  // The reading commands open read-only, so they read what they may not write.
  auto show = runCli({"show", "ro.mrp"}, dir.path());
  EXPECT_EQ(show.exitStatus, 0) << show.err;
  EXPECT_NE(show.out.find("game.mrp"), std::string::npos) << show.out;
  // Only the missing access message and some output are asked for here, so what these two commands
  // think of the image does not matter to this test.
  for (const char* command : {"check", "list"}) {
    auto r = runCli({command, "--json", "ro.mrp"}, dir.path());
    EXPECT_EQ(r.err.find("File access denied"), std::string::npos) << command << ": " << r.err;
    EXPECT_FALSE(r.out.empty()) << command;
  }
  auto fix = runCli({"fix-crc", "ro.mrp"}, dir.path());
  EXPECT_EQ(fix.exitStatus, 1);
  EXPECT_NE(fix.err.find("ro.mrp: File access denied"), std::string::npos) << fix.err;
  EXPECT_EQ(qh::test::readFile(dir.file("ro.mrp")), mrpImage());
}

}  // namespace
