// Saves that change no length: only the changed ranges are written, in place,
// under a journal of their old and new bytes. Killed at each of its steps, the
// save leaves the file old or new, or a journal that finishes it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/os/file_save.h"
#include "platform/os/save_journal.h"
#include "tests/platform/os/save_test_files.h"
#include "tests/support/test_files.h"

namespace {

using qh::test::basePiece;
using qh::test::bytesPiece;
using qh::test::contentOf;
using qh::test::namesIn;
using qh::test::OpenForReading;
using qh::test::patternOf;
using qh::test::Piece;
using qh::test::readFile;
using qh::test::requestFor;
using qh::test::TempDir;
using qh::test::TemporaryFolderForCopies;
using qh::test::writeFile;

constexpr std::uint64_t kSize = 256 * 1024;

struct Edit {
  const char* name;
  std::vector<Piece> pieces;  // over a base of kSize bytes; the same length
};

// A base stretch at its own offset is unchanged; anything else is written.
const std::vector<Edit> kEdits = {
    {"one byte", {basePiece(0, 1000), bytesPiece("x"), basePiece(1001, kSize - 1001)}},
    {"first and last byte", {bytesPiece("a"), basePiece(1, kSize - 2), bytesPiece("z")}},
    {"three ranges",
     {basePiece(0, 10), bytesPiece("AAAA"), basePiece(14, 70000), bytesPiece(std::string(5000, 'B')),
      basePiece(75014, 100000), bytesPiece("CC"), basePiece(175016, kSize - 175016)}},
    {"a stretch moved", {basePiece(4096, 4096), basePiece(0, 4096), basePiece(8192, kSize - 8192)}},
};

class SameLengthSave : public ::testing::TestWithParam<Edit> {
 protected:
  TempDir dir;
  TempDir state;
  TemporaryFolderForCopies useState{state.path()};
  std::string path = dir.file("game.mrp");
};

TEST_P(SameLengthSave, WritesTheChangesIntoTheSameFileAndLeavesNothing) {
  const std::string old = patternOf(kSize, 7);
  writeFile(path, old);
  ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
  ASSERT_EQ(::link(path.c_str(), dir.file("second-name").c_str()), 0);
  const qh::test::FileFacts before = qh::test::factsOf(path);
  std::vector<std::string> steps;
  {
    OpenForReading base(path);
    qh::os::SaveRequest request = requestFor(path, base.fd(), GetParam().pieces);
    request.onStep = [&](const char* step) { steps.push_back(step); };
    qh::os::saveFile(request);
  }
  const std::string expected = contentOf(GetParam().pieces, old);
  EXPECT_TRUE(readFile(path) == expected);
  EXPECT_TRUE(readFile(dir.file("second-name")) == expected) << "the other name sees the new bytes";
  const qh::test::FileFacts after = qh::test::factsOf(path);
  EXPECT_EQ(after.inode, before.inode);
  EXPECT_EQ(qh::test::describe(after), qh::test::describe(before));
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.front(), std::string("decided"));
  EXPECT_EQ(steps.back(), std::string("finished"));
  EXPECT_TRUE(namesIn(TemporaryFolderForCopies::copiesFolder()).empty());
}

INSTANTIATE_TEST_SUITE_P(Edits, SameLengthSave, ::testing::ValuesIn(kEdits),
                         [](const auto& info) {
                           std::string name;
                           for (const char c : std::string(info.param.name)) name += std::isalnum(c) ? c : '_';
                           return name;
                         });

// A file with holes keeps them: only the block of the changed byte is written.
TEST(SameLengthSaveOfASparseFile, KeepsItsHoles) {
  TempDir dir;
  TempDir state;
  TemporaryFolderForCopies useState{state.path()};
  const std::string path = dir.file("sparse.mrp");
  const std::uint64_t size = 64 * 1024 * 1024;
  writeFile(path, "MRPG");
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0);
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  {
    OpenForReading base(path);
    qh::os::saveFile(requestFor(path, base.fd(), {bytesPiece("X"), basePiece(1, size - 1)}));
  }
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_blocks, before.st_blocks);
  EXPECT_EQ(readFile(path).substr(0, 5), std::string("XRPG\0", 5));
}

// Without a state folder of our own (here: one open to other users) there is
// no journal, so the save goes the whole-file way: beside, then renamed over.
TEST(SameLengthSaveWithoutAStateFolder, GoesTheWholeFileWay) {
  TempDir dir;
  TempDir state;
  TemporaryFolderForCopies useState{state.path()};
  const std::string folder = TemporaryFolderForCopies::copiesFolder();
  ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  const std::string path = dir.file("game.mrp");
  const std::string old = patternOf(kSize, 4);
  writeFile(path, old);
  const ino_t before = qh::test::factsOf(path).inode;
  {
    OpenForReading base(path);
    qh::os::saveFile(requestFor(path, base.fd(), kEdits[2].pieces));
  }
  EXPECT_TRUE(readFile(path) == contentOf(kEdits[2].pieces, old));
  EXPECT_NE(qh::test::factsOf(path).inode, before);
  EXPECT_TRUE(namesIn(folder).empty()) << "nothing goes into a folder others can write";
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"game.mrp"});
}

// Killed at every step the save takes, round after round: at every moment the
// file is wholly old or wholly new, or the next start finds a journal whose 恢复
// makes it wholly new; never a journal once the file is new.
TEST(KilledSameLengthSave, AtEveryStepTheFileIsWholeOrTheJournalFinishesIt) {
  TempDir dir;
  TempDir state;
  TemporaryFolderForCopies useState{state.path()};
  const std::string path = dir.file("game.mrp");
  const std::string old = patternOf(kSize, 3);
  const std::vector<Piece> pieces = kEdits[2].pieces;  // three ranges: a kill can fall between them
  const std::string expected = contentOf(pieces, old);
  struct KillPoint {
    const char* step;
    int nth;
  };
  const KillPoint points[] = {{"decided", 1},       {"recorded", 1}, {"range written", 1}, {"range written", 2},
                              {"range written", 3}, {"flushed", 1},  {"finished", 1}};
  for (const KillPoint& point : points) {
    SCOPED_TRACE(std::string(point.step) + " #" + std::to_string(point.nth));
    writeFile(path, old);
    const bool killed = qh::test::saveKilledAt(
        [&] {
          static std::unique_ptr<OpenForReading> base;
          base = std::make_unique<OpenForReading>(path);
          return requestFor(path, base->fd(), pieces);
        },
        point.step, point.nth);
    ASSERT_TRUE(killed);
    const std::string now = readFile(path);
    const std::vector<qh::os::PendingSave> pending = qh::os::pendingSavesFor(path);
    if (now == expected) {
      EXPECT_TRUE(pending.empty()) << "a file already new asks nothing";
      continue;
    }
    if (now == old && pending.empty()) continue;  // killed before the journal: nothing was written
    ASSERT_EQ(pending.size(), 1u) << "a mix and no journal";
    EXPECT_TRUE(pending[0].problem.empty()) << pending[0].problem;
    EXPECT_EQ(pending[0].ranges.size(), 3u);
    qh::os::restorePendingSave(pending[0]);
    EXPECT_TRUE(readFile(path) == expected);
    EXPECT_TRUE(namesIn(TemporaryFolderForCopies::copiesFolder()).empty());
  }
}

}  // namespace
