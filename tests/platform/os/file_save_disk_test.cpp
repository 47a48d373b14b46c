// The save on a disk that is full or nearly so, produced for real: a private
// 64 KiB tmpfs in a child process (where the machine allows mounting one), and a
// file size limit (RLIMIT_FSIZE, with SIGXFSZ ignored so writes fail with EFBIG).
// The copy a save in place makes goes to a temporary folder outside the small
// file system, as the user's temporary folder would be.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/os/file_save.h"
#include "tests/platform/os/save_test_files.h"
#include "tests/support/child_process.h"
#include "tests/support/small_file_system.h"
#include "tests/support/test_files.h"

namespace {

using qh::test::basePiece;
using qh::test::bytesPiece;
using qh::test::kNoSmallFileSystem;
using qh::test::namesIn;
using qh::test::patternOf;
using qh::test::Piece;
using qh::test::readFile;
using qh::test::writeFile;

// The save as text, so that a child can hand it back.
std::string saveOutcome(const qh::os::SaveRequest& request) {
  try {
    qh::os::saveFile(request);
    return "saved";
  } catch (const qh::os::FileSaveError& e) {
    return "failed " + std::to_string(e.code()) + (e.keptCopy().empty() ? "" : " with a copy");
  }
}

std::string listing(const std::string& folder) {
  std::string out;
  for (const std::string& name : namesIn(folder)) out += (out.empty() ? "" : " ") + name;
  return out.empty() ? "nothing" : out;
}

class SmallDisk : public ::testing::Test {
 protected:
  qh::test::TempDir dir;     // the small file system is mounted here
  qh::test::TempDir copies;  // the state folder, on the ordinary disk
  qh::test::TemporaryFolderForCopies useCopies{copies.path()};
  std::string path = dir.file("game.mrp");
};

TEST_F(SmallDisk, AFileThatMustGrowOnAFullDiskIsRefusedWhole) {
  const std::string oldContent = patternOf(8192, 1);
  const auto outcome = qh::test::runInChild([&]() -> std::string {
    if (!qh::test::mountSmallFileSystem(dir.path())) return kNoSmallFileSystem;
    writeFile(path, oldContent);
    qh::test::fillUp(dir.path());
    std::string result = saveOutcome(qh::test::requestFor(path, patternOf(32768, 2)));
    result += readFile(path) == oldContent ? " | old file whole" : " | old file changed";
    return result + " | " + listing(dir.path());
  });
  ASSERT_TRUE(outcome.exited);
  if (outcome.report == kNoSmallFileSystem) GTEST_SKIP() << "cannot mount a 64 KiB tmpfs here (needs mount rights)";
  EXPECT_EQ(outcome.report, "failed " + std::to_string(ENOSPC) + " | old file whole | filler game.mrp");
  EXPECT_EQ(listing(qh::test::TemporaryFolderForCopies::copiesFolder()), "nothing");
}

TEST_F(SmallDisk, RoomForTheFileButNotForACopyIsWrittenInPlace) {
  const std::string oldContent = patternOf(24 * 1024, 3);
  const std::vector<Piece> pieces = {basePiece(0, 100), bytesPiece("X"), basePiece(101, oldContent.size() - 101)};
  const auto outcome = qh::test::runInChild([&]() -> std::string {
    if (!qh::test::mountSmallFileSystem(dir.path())) return kNoSmallFileSystem;
    writeFile(path, oldContent);
    qh::test::fillUp(dir.path());
    // 8 KiB free: less than the file, so no second copy fits beside it.
    struct stat filler;
    if (::stat(dir.file("filler").c_str(), &filler) != 0 || ::truncate(dir.file("filler").c_str(), filler.st_size - 8192) != 0) {
      return "cannot make room";
    }
    struct stat st;
    ::stat(path.c_str(), &st);
    std::string result;
    {
      qh::test::OpenForReading base(path);
      result = saveOutcome(qh::test::requestFor(path, base.fd(), pieces));
    }
    result += readFile(path) == qh::test::contentOf(pieces, oldContent) ? " | new content" : " | wrong content";
    struct stat now;
    ::stat(path.c_str(), &now);
    result += now.st_ino == st.st_ino ? " | same file" : " | another file";
    return result + " | " + listing(dir.path());
  });
  ASSERT_TRUE(outcome.exited);
  if (outcome.report == kNoSmallFileSystem) GTEST_SKIP() << "cannot mount a 64 KiB tmpfs here (needs mount rights)";
  EXPECT_EQ(outcome.report, "saved | new content | same file | filler game.mrp");
  EXPECT_EQ(listing(qh::test::TemporaryFolderForCopies::copiesFolder()), "nothing");
}

// A file with a hole: it needs no room to grow, but writing its hole does. The
// write in place fails part-way; the whole new content is in the copy, which the
// error names.
TEST_F(SmallDisk, AWriteInPlaceThatFailsPartWayLeavesTheWholeNewContentInTheCopy) {
  const std::string newContent = patternOf(24 * 1024, 4);
  const auto outcome = qh::test::runInChild([&]() -> std::string {
    if (!qh::test::mountSmallFileSystem(dir.path())) return kNoSmallFileSystem;
    {
      // 4 KiB of bytes, a 16 KiB hole, 4 KiB of bytes.
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const std::string block(4096, 'o');
      if (::pwrite(fd, block.data(), block.size(), 0) != 4096 || ::pwrite(fd, block.data(), block.size(), 20480) != 4096) {
        return "cannot make the file";
      }
      ::close(fd);
    }
    qh::test::fillUp(dir.path());
    try {
      qh::os::saveFile(qh::test::requestFor(path, newContent));
      return "saved";
    } catch (const qh::os::FileSaveError& e) {
      return "failed " + std::to_string(e.code()) + " | copy " + e.keptCopy();
    }
  });
  ASSERT_TRUE(outcome.exited);
  if (outcome.report == kNoSmallFileSystem) GTEST_SKIP() << "cannot mount a 64 KiB tmpfs here (needs mount rights)";
  const std::string prefix = "failed " + std::to_string(ENOSPC) + " | copy ";
  ASSERT_EQ(outcome.report.substr(0, prefix.size()), prefix) << outcome.report;
  const std::string copy = outcome.report.substr(prefix.size());
  const std::string stateFolder = qh::test::TemporaryFolderForCopies::copiesFolder();
  EXPECT_EQ(copy.substr(0, stateFolder.size()), stateFolder) << "the copy is in the state folder";
  EXPECT_EQ(readFile(copy), newContent);
  EXPECT_EQ(namesIn(stateFolder).size(), 2u) << "the copy and the journal that names it";
}

TEST_F(SmallDisk, OverTheSizeLimitTheOldFileStaysAndNoTemporaryFileIsLeft) {
  const std::string oldContent = patternOf(4096, 3);
  writeFile(path, oldContent);
  const auto outcome = qh::test::runInChild([&]() -> std::string {
    rlimit limit{16384, 16384};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "no limit";
    ::signal(SIGXFSZ, SIG_IGN);
    return saveOutcome(qh::test::requestFor(path, patternOf(65536, 4)));
  });
  ASSERT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.report, "failed " + std::to_string(EFBIG));
  EXPECT_EQ(readFile(path), oldContent);
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"game.mrp"});
  EXPECT_EQ(listing(qh::test::TemporaryFolderForCopies::copiesFolder()), "nothing");
}

// A file mounted over the name (as containers do with single files) cannot be
// renamed over: the finished new file then serves as the copy for a write in place.
TEST(MountedFile, ANameAFileIsMountedOnIsWrittenInPlace) {
  qh::test::TempDir dir;
  qh::test::TempDir copies;
  qh::test::TemporaryFolderForCopies useCopies(copies.path());
  const std::string path = dir.file("game.mrp");
  const std::string mounted = dir.file("mounted.bin");
  writeFile(path, "what lies under the mount");
  const std::string oldContent = patternOf(300 * 1024, 5);
  writeFile(mounted, oldContent);
  const std::vector<Piece> pieces = {basePiece(1000, 200 * 1024), bytesPiece("new"), basePiece(0, 1000)};
  const auto outcome = qh::test::runInChild([&]() -> std::string {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(mounted.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      return "no mount";
    }
    qh::test::OpenForReading base(path);
    return saveOutcome(qh::test::requestFor(path, base.fd(), pieces));
  });
  ASSERT_TRUE(outcome.exited);
  if (outcome.report == "no mount") GTEST_SKIP() << "cannot mount here (needs mount rights)";
  EXPECT_EQ(outcome.report, "saved");
  EXPECT_EQ(readFile(mounted), qh::test::contentOf(pieces, oldContent));
  EXPECT_EQ(readFile(path), "what lies under the mount");
  EXPECT_EQ(listing(dir.path()), "game.mrp mounted.bin") << "no temporary file is left";
  EXPECT_EQ(listing(qh::test::TemporaryFolderForCopies::copiesFolder()), "nothing");
}

}  // namespace
