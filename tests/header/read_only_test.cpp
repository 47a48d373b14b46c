// Files the process may not write: the open fails, nothing is read or written.
// This binary runs without root, so the permission bits really bind.
#include "platform/os/errors.h"
#include "header/header_access.h"
#include "tests/header/header_fixture.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace {

using qh::header::Member;
using qh::test::filler;
using qh::test::readFile;
using qh::test::TempDir;
using qh::test::writeFile;

// Gives each test a fresh 256-byte file with mode 0444 and keeps its image, so a test can show
// that the content did not change.
class ReadOnlyFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Root passes over permission bits, and the opens below would then succeed. A fatal failure in
    // SetUp also keeps the test body from running.
    ASSERT_TRUE(qh::test::permissionBitsBind()) << "runs only without root";
    path_ = dir_.file("ro.mrp");
    image_ = filler(256);
    writeFile(path_, image_);
    ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
  }

  TempDir dir_;
  std::string path_;
  std::string image_;
};

// Mode 0444 does grant reading, and still the read must fail with code 5: a file that cannot be
// written is refused already when its header is read.
TEST_F(ReadOnlyFile, ReadFailsAtTheOpenAndDeliversNothing) {
  qh::test::RecordingReceiver r;
  try {
    qh::header::ReadHeader(path_, r);
    FAIL() << "no error";
  } catch (const qh::os::OpenError& e) {
    EXPECT_EQ(e.code(), 5);
    EXPECT_STREQ(e.what(), "File access denied");
  }
  EXPECT_TRUE(r.values.empty());
}

// Counting the fetches proves that the open comes first: the caller is asked for no value when the
// file cannot be opened.
TEST_F(ReadOnlyFile, WriteFailsAtTheOpenAndWritesNothing) {
  int fetches = 0;
  try {
    qh::header::WriteHeader(path_, [&](Member m) {
      ++fetches;
      return qh::test::sampleFields()[m];
    });
    FAIL() << "no error";
  } catch (const qh::os::OpenError& e) {
    EXPECT_EQ(e.code(), 5);
    EXPECT_STREQ(e.what(), "File access denied");
  }
  EXPECT_EQ(fetches, 0);
  EXPECT_EQ(readFile(path_), image_);
}

#ifndef _WIN32  // Windows folders have no search right to take away
TEST(ReadOnlyFolder, FileInAFolderWithoutSearchRightFailsAtTheOpen) {
  ASSERT_TRUE(qh::test::permissionBitsBind());
  TempDir dir;
  const std::string sub = dir.file("closed");
  ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
  writeFile(sub + "/a.mrp", filler(256));
  // The file keeps its own rights; only the folder loses the search right needed to reach it.
  ASSERT_EQ(::chmod(sub.c_str(), 0), 0);
  try {
    qh::header::ReadHeaderFields(sub + "/a.mrp");
    FAIL() << "no error";
  } catch (const qh::os::OpenError& e) {
    EXPECT_STREQ(e.what(), "File access denied");
  }
  // The right has to come back before readFile can reach the file again.
  ASSERT_EQ(::chmod(sub.c_str(), 0700), 0);
  EXPECT_EQ(readFile(sub + "/a.mrp"), filler(256));
}
#endif

}  // namespace
