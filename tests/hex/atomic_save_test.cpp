// The safe whole-file save: the old file stays whole on every failure, no
// temporary file is left behind, and a replaced file keeps its permission bits.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/os/atomic_save.h"
#include "tests/support/test_files.h"

namespace {

using qh::os::AtomicSaveError;
using qh::os::ByteRange;
using qh::os::saveFileAtomically;
using qh::test::modeOf;
using qh::test::namesIn;
using qh::test::readFile;
using qh::test::TempDir;
using qh::test::writeFile;

// Hands out the given strings one after another.
qh::os::ByteRangeSource sourceOf(std::vector<std::string> parts) {
  // The strings and the position sit behind shared pointers, so copies of the returned source
  // continue one sequence. The ranges handed out point straight into these strings, which stay
  // alive as long as a copy of the source does.
  auto held = std::make_shared<std::vector<std::string>>(std::move(parts));
  auto next = std::make_shared<std::size_t>(0);
  return [held, next]() -> ByteRange {
    // Once the strings run out, each further call gives an empty range, the same end mark that an
    // empty string in the list produces.
    if (*next >= held->size()) return {};
    const std::string& s = (*held)[(*next)++];
    return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
  };
}

TEST(AtomicSave, ReplacesTheContentAndKeepsThePermissionBits) {
  TempDir dir;
  const std::string path = dir.file("game.mrp");
  // The old text is longer than both replacements, so bytes left over from it would show up in the
  // comparisons below.
  writeFile(path, "old content that is longer");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  saveFileAtomically(path, sourceOf({"new ", "", "bytes"}));  // an empty range ends the content
  EXPECT_EQ(readFile(path), "new ");
  saveFileAtomically(path, sourceOf({"new ", "bytes"}));
  EXPECT_EQ(readFile(path), "new bytes");
  EXPECT_EQ(modeOf(path), 0640u);
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"game.mrp"});
}

TEST(AtomicSave, ANewFileGetsTheUsualModeForNewFiles) {
  TempDir dir;
  const std::string path = dir.file("fresh.bin");
  // Pinning the mask makes the expected mode independent of the environment: 0666 without the bits
  // in 022 is 0644. The earlier mask is put back before the checks.
  const mode_t mask = ::umask(022);
  saveFileAtomically(path, sourceOf({"abc"}));
  ::umask(mask);
  EXPECT_EQ(readFile(path), "abc");
  EXPECT_EQ(modeOf(path), 0644u);
}

TEST(AtomicSave, EmptyContentMakesAnEmptyFile) {
  TempDir dir;
  const std::string path = dir.file("x.bin");
  writeFile(path, "something");
  // With no strings at all, the very first call already returns the end mark.
  saveFileAtomically(path, sourceOf({}));
  EXPECT_EQ(readFile(path), "");
}

TEST(AtomicSave, AFailingSourceLeavesTheOldFileWholeAndNoTemporaryFile) {
  TempDir dir;
  const std::string path = dir.file("game.mrp");
  writeFile(path, "original");
  int calls = 0;
  // The first two calls deliver 23 bytes each and the third throws, so the save breaks off with
  // part of the content already handed over. The array is static because the returned range still
  // points at it after the call, and the size leaves out the closing zero.
  auto failing = [&calls]() -> ByteRange {
    static const unsigned char part[] = "half of the new content";
    if (++calls == 3) throw std::runtime_error("source broke");
    return {part, sizeof part - 1};
  };
  EXPECT_THROW(saveFileAtomically(path, failing), std::runtime_error);
  EXPECT_EQ(readFile(path), "original");
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"game.mrp"});
}

TEST(AtomicSave, AnUnwritableFolderFailsBeforeTouchingTheFile) {
  // A user such as root passes permission checks regardless of the mode bits, and the refusal
  // expected below would not happen.
  if (!qh::test::permissionBitsBind()) GTEST_SKIP() << "permission bits do not bind for this user";
  TempDir dir;
  const std::string folder = dir.file("sub");
  std::filesystem::create_directory(folder);
  const std::string path = folder + "/game.mrp";
  writeFile(path, "original");
  // Without write permission on the folder no entry can be created or renamed in it, although
  // game.mrp itself stays writable. The permission is given back after the attempt so that the
  // entries can be removed again.
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  try {
    saveFileAtomically(path, sourceOf({"new"}));
    FAIL() << "saved into a folder without write access";
  } catch (const AtomicSaveError& e) {
    EXPECT_EQ(e.code(), EACCES);
  }
  ::chmod(folder.c_str(), 0755);
  EXPECT_EQ(readFile(path), "original");
  EXPECT_EQ(namesIn(folder), std::vector<std::string>{"game.mrp"});
}

TEST(AtomicSave, AReadOnlyFileIsRefusedThoughTheFolderIsWritable) {
  if (!qh::test::permissionBitsBind()) GTEST_SKIP() << "permission bits do not bind for this user";
  TempDir dir;
  const std::string path = dir.file("ro.mrp");
  writeFile(path, "keep me");
  // Renaming a new file over an old one needs write permission on the folder alone, so the file's
  // own mode has to be honoured separately for this save to be refused.
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  try {
    saveFileAtomically(path, sourceOf({"new"}));
    FAIL() << "wrote over a read-only file";
  } catch (const AtomicSaveError& e) {
    EXPECT_EQ(e.code(), EACCES);
  }
  EXPECT_EQ(readFile(path), "keep me");
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"ro.mrp"});
}

TEST(AtomicSave, AFolderAsTargetAndAMissingFolderFail) {
  TempDir dir;
  try {
    saveFileAtomically(dir.path(), sourceOf({"x"}));
    FAIL();
  } catch (const AtomicSaveError& e) {
    EXPECT_EQ(e.code(), EISDIR);
  }
  try {
    // The folder "missing" is never created, so the error is ENOENT for the parent and not for the
    // file, which may well be new.
    saveFileAtomically(dir.file("missing/x.bin"), sourceOf({"x"}));
    FAIL();
  } catch (const AtomicSaveError& e) {
    EXPECT_EQ(e.code(), ENOENT);
  }
}

TEST(AtomicSave, ALinkIsFollowedAndStaysALink) {
  TempDir dir;
  const std::string real = dir.file("real.bin");
  const std::string link = dir.file("link.bin");
  writeFile(real, "old");
  std::filesystem::create_symlink(real, link);
  // A rename onto the link's own name would put a regular file in its place and leave real.bin
  // with the old bytes; the two checks below rule out both.
  saveFileAtomically(link, sourceOf({"through the link"}));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(readFile(real), "through the link");
}

TEST(AtomicSave, ErrorTextIsTheSystemsText) {
  AtomicSaveError e(ENOENT);
  EXPECT_STREQ(e.what(), "No such file or directory");
}

}  // namespace
