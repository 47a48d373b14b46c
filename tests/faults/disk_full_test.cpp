// Disk full in the middle of a header save, produced for real: on a 64 KiB file
// system of its own (a private tmpfs, where the machine allows mounting one) and
// by a file size limit (RLIMIT_FSIZE, with SIGXFSZ ignored so the write fails
// with EFBIG). Both run in a child process so the test process keeps its limits
// and mounts. The hex save's faults are with its tests in tests/os.
#include "platform/os/errors.h"
#include "header/header_access.h"
#include "tests/faults/fault_files.h"
#include "tests/support/child_process.h"
#include "tests/support/small_file_system.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

using qh::test::fillUp;
using qh::test::kNoSmallFileSystem;
using qh::test::mountSmallFileSystem;
using qh::test::readFile;
using qh::test::runInChild;
using qh::test::sampleFields;
using qh::test::writeFile;

// The result of a header save as text, so a child can hand it back.
std::string headerSaveOutcome(const std::string& path) {
  try {
    qh::header::WriteHeaderFields(path, sampleFields());
    return "saved";
  } catch (const qh::os::OpenError& e) {
    return "open failed " + std::to_string(e.code()) + " " + e.what();
  } catch (const qh::os::IoError& e) {
    return "failed " + std::to_string(e.code()) + " " + e.what();
  }
}

TEST(DiskFull, HeaderSaveOnAFullFileSystemFailsWithDiskFull) {
  qh::test::TempDir dir;
  const auto outcome = runInChild([&]() -> std::string {
    if (!mountSmallFileSystem(dir.path())) return kNoSmallFileSystem;
    // An empty file holds no block yet, so the first write of the save needs one.
    const std::string path = dir.file("game.mrp");
    writeFile(path, "");
    fillUp(dir.path());
    std::string result = headerSaveOutcome(path);
    return result + " | size " + std::to_string(readFile(path).size());
  });
  ASSERT_TRUE(outcome.exited);
  if (outcome.report == kNoSmallFileSystem) GTEST_SKIP() << "cannot mount a 64 KiB tmpfs here (needs mount rights)";
  // Not an open failure: the file was opened, the first write found no room.
  EXPECT_EQ(outcome.report, "failed 101 Disk full | size 0");
}

// With a size limit the failure can be put at any write of the header save.
struct LimitCase {
  const char* what;
  rlim_t limit;
  std::size_t writtenUpTo;  // the places before this offset in the write order are written
};

class HeaderSaveOverSizeLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(HeaderSaveOverSizeLimit, FailsWithDiskFullAndKeepsTheEarlierWrites) {
  const LimitCase& c = GetParam();
  qh::test::TempDir dir;
  const std::string path = dir.file("game.mrp");
  writeFile(path, std::string(60, '\0'));
  const auto outcome = runInChild([&]() -> std::string {
    rlimit limit{c.limit, c.limit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "no limit";
    ::signal(SIGXFSZ, SIG_IGN);
    return headerSaveOutcome(path);
  });
  ASSERT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.report, "failed 101 Disk full");

  const std::string after = readFile(path);
  ASSERT_GE(after.size(), 60u);
  EXPECT_LE(after.size(), c.limit);
  // Write order: display name (28), internal name (16), code (52), App ID (68),
  // its mirror (192), version (72), ...
  EXPECT_EQ(after.substr(28, 7), "Display");
  EXPECT_EQ(after.substr(16, 9), "inner.mrp");
  if (c.writtenUpTo > 68) {
    EXPECT_EQ(after.substr(52, 4), "CODE");
    EXPECT_EQ(after.substr(68, 4), std::string("\x5F\x19\x03\x00", 4));  // 203103
  } else {
    // Only part of the code field fit: it stops at the limit.
    EXPECT_EQ(after.size(), c.limit);
  }
  EXPECT_LT(after.size(), 196u) << "the mirror at 192 is not reached";
}

INSTANTIATE_TEST_SUITE_P(
    DiskFull, HeaderSaveOverSizeLimit,
    ::testing::Values(LimitCase{"mirror write beyond the limit", 150, 192},
                      LimitCase{"code write cut by the limit", 60 + 2, 52}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return info.param.limit == 150 ? "AtMirror" : "InCode"; });

}  // namespace
