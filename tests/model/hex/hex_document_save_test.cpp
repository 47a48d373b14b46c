// The hex document's save against other writers and against its own write in
// place: a writer that held the lock first is seen once the save has the lock,
// and a save in place is reported as what it was, a success.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "tests/ui/hex/hex_rig.h"

namespace {

using qh::hex::HexFileError;
using qh::hex::HexKey;
using qh::hex::Pane;
using qh::hex::test::countingBytes;
using qh::hex::test::HexRig;
using qh::test::namesIn;
using qh::test::readFile;
using qh::test::writeFile;

// Another writer (the command line's set, the window's header save) that holds
// the file's lock when the hex save starts and changes the file before it lets go.
enum class OtherWrite { InPlace, ReplacesTheFile };

struct LockHolderCase {
  const char* name;
  OtherWrite write;
};

void PrintTo(const LockHolderCase& c, std::ostream* os) { *os << c.name; }

class ASaveThatWaitsForTheLock : public ::testing::TestWithParam<LockHolderCase> {};

TEST_P(ASaveThatWaitsForTheLock, SeesTheOtherWritersChangeAndWritesNothing) {
  HexRig c;
  const std::string path = c.dir.file("game.mrp");
  const std::string original = "MRPG" + countingBytes(300);
  writeFile(path, original);
  c.load(path);
  c.editor.moveCaret(100, Pane::Char, 0, false);
  c.type("view");

  int holder = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  std::string afterOtherWriter = original;
  afterOtherWriter.replace(20, 3, "set");
  // The save is waiting for the lock when it first reports progress: the
  // other writer does its work now and lets go.
  bool otherWriterDone = false;
  auto otherWriter = [&](std::uint64_t, std::uint64_t) {
    if (otherWriterDone) return true;
    otherWriterDone = true;
    if (GetParam().write == OtherWrite::InPlace) {
      EXPECT_EQ(::pwrite(holder, "set", 3, 20), 3);
      // A distinct modification time, however coarse the file system's clock.
      const struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
      EXPECT_EQ(::futimens(holder, times), 0);
    } else {
      const std::string replacement = c.dir.file("replacement.tmp");
      writeFile(replacement, afterOtherWriter);
      EXPECT_EQ(::rename(replacement.c_str(), path.c_str()), 0);
    }
    ::flock(holder, LOCK_UN);
    return true;
  };
  std::string error = "(saved)";
  try {
    c.document.save(path, otherWriter);
  } catch (const HexFileError& e) {
    error = e.what();
  }
  ::close(holder);
  ASSERT_TRUE(otherWriterDone) << "the save never waited for the lock";
  EXPECT_EQ(error, "Cannot create file \"" + path + "\". Stale file handle");
  // The other writer's change stands, and nothing of the view's went anywhere.
  EXPECT_EQ(readFile(path), afterOtherWriter);
  EXPECT_EQ(namesIn(c.dir.path()), std::vector<std::string>{"game.mrp"});
  EXPECT_TRUE(c.document.isModified());
}

INSTANTIATE_TEST_SUITE_P(HexSave, ASaveThatWaitsForTheLock,
                         ::testing::Values(LockHolderCase{"WritesInPlace", OtherWrite::InPlace},
                                           LockHolderCase{"ReplacesTheFile", OtherWrite::ReplacesTheFile}),
                         [](const ::testing::TestParamInfo<LockHolderCase>& info) {
                           return std::string(info.param.name);
                         });

struct HeadCase {
  const char* name;
  bool secondName;  // a hard link: the save writes the loaded file itself, in place
};

void PrintTo(const HeadCase& c, std::ostream* os) { *os << c.name; }

class ASaveAfterALargeDeletion : public ::testing::TestWithParam<HeadCase> {};

// About a MiB deleted near the start: the new content's first bytes come from a
// part of the old file no paint has read. After a save in place that part of
// the old file is gone.
TEST_P(ASaveAfterALargeDeletion, SucceedsAndKeepsTheNewHeadAsLoaded) {
  HexRig c;
  const std::string path = c.dir.file("game.mrp");
  const std::string original = countingBytes(3 << 20);
  writeFile(path, original);
  if (GetParam().secondName) {
    ASSERT_EQ(::link(path.c_str(), c.dir.file("second.mrp").c_str()), 0);
  }
  c.load(path);
  c.editor.selectRange(1000, 1000 + (1 << 20) - 1);
  c.key(HexKey::Delete, qh::hex::test::ctrl());
  std::string expected = original;
  expected.erase(1000, 1 << 20);
  ASSERT_EQ(c.document.size(), expected.size());

  std::string error = "(saved)";
  try {
    EXPECT_TRUE(c.document.save(path));
  } catch (const HexFileError& e) {
    error = e.what();
  }
  EXPECT_EQ(error, "(saved)");
  EXPECT_EQ(readFile(path), expected);
  if (GetParam().secondName) {
    EXPECT_EQ(readFile(c.dir.file("second.mrp")), expected);
  }
  EXPECT_FALSE(c.document.isModified());
  EXPECT_EQ(c.content(), expected);
  // The head remembered for the header save's check is the saved one.
  EXPECT_TRUE(c.document.fileBytesAsLoaded(path, 0, qh::hex::HexDocument::kLoadedHead));
}

INSTANTIATE_TEST_SUITE_P(HexSave, ASaveAfterALargeDeletion,
                         ::testing::Values(HeadCase{"InPlace", true}, HeadCase{"ThroughANewFile", false}),
                         [](const ::testing::TestParamInfo<HeadCase>& info) { return std::string(info.param.name); });

// Another program put a new file under the name while the view held its
// changes. Without the user's word the save refuses it; once the user chose to
// save anyway, the view's content goes over that file, and over no later one.
struct ReplacedCase {
  const char* name;
  bool accepted;          // the user chose 仍然保存
  bool replacedAgain;     // yet another file came after that choice
  bool saved;
};

void PrintTo(const ReplacedCase& c, std::ostream* os) { *os << c.name; }

class ASaveOverAReplacedFile : public ::testing::TestWithParam<ReplacedCase> {};

TEST_P(ASaveOverAReplacedFile, GoesOverOnlyTheFileTheUserAccepted) {
  const ReplacedCase& p = GetParam();
  HexRig c;
  const std::string path = c.dir.file("game.mrp");
  const std::string original = "MRPG" + countingBytes(300);
  writeFile(path, original);
  c.load(path);
  c.editor.moveCaret(100, Pane::Char, 0, false);
  c.type("view");
  std::string expected = original;
  expected.replace(100, 4, "view");

  const auto replace = [&](const std::string& bytes) {
    const std::string replacement = c.dir.file("replacement.tmp");
    writeFile(replacement, bytes);
    ASSERT_EQ(::rename(replacement.c_str(), path.c_str()), 0);
  };
  replace("the other program's file");
  if (p.accepted) c.document.acceptFileNowAt(path);
  if (p.replacedAgain) replace("a third file");
  const std::string onDisk = readFile(path);

  std::string error = "(saved)";
  try {
    EXPECT_TRUE(c.document.save(path));
  } catch (const HexFileError& e) {
    error = e.what();
  }
  if (p.saved) {
    EXPECT_EQ(error, "(saved)");
    EXPECT_EQ(readFile(path), expected);
    EXPECT_FALSE(c.document.isModified());
  } else {
    EXPECT_EQ(error, "Cannot create file \"" + path + "\". Stale file handle");
    EXPECT_EQ(readFile(path), onDisk);
    EXPECT_TRUE(c.document.isModified());
  }
  EXPECT_EQ(namesIn(c.dir.path()), std::vector<std::string>{"game.mrp"});
}

INSTANTIATE_TEST_SUITE_P(HexSave, ASaveOverAReplacedFile,
                         ::testing::Values(ReplacedCase{"NotAccepted", false, false, false},
                                           ReplacedCase{"Accepted", true, false, true},
                                           ReplacedCase{"ReplacedAgainAfterTheChoice", true, true, false}),
                         [](const ::testing::TestParamInfo<ReplacedCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
