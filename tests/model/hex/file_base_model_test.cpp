// The byte model over the loaded file read on demand (a tiny block cache, so
// reads cross and evict blocks) against a flat copy of the same content; and
// what the open file does when another program shortens, rewrites, renames or
// removes it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "model/hex/byte_model.h"
#include "model/hex/file_bytes.h"
#include "platform/os/base_file.h"
#include "tests/support/test_files.h"

namespace {

using Bytes = std::vector<unsigned char>;
using qh::hex::ByteModel;
using qh::hex::FileBytes;
using qh::os::BaseFile;
using qh::os::BaseFileError;
using qh::os::FileChange;

// Edits and file sizes are given in terms of the real block size, so they stay on the block edges
// if that size changes.
constexpr std::uint64_t kBlock = FileBytes::kBlockSize;

// Gives the same bytes for the same seed. The shifted term keeps the content from repeating every
// 256 bytes: positions 0 and 256 both hold the seed, but 512 holds the seed plus one. Without it,
// a read that was off by a multiple of 256 would look right.
Bytes pattern(std::size_t n, unsigned seed) {
  Bytes out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<unsigned char>(seed + i * 131 + (i >> 9));
  return out;
}

std::string asString(const Bytes& b) { return std::string(b.begin(), b.end()); }

// One edit applied to both the model and the flat copy.
struct Edit {
  // Undo and Redo take no offset or count, so the cases leave both at 0.
  enum Kind { Insert, Remove, Overwrite, Undo, Redo } kind;
  std::uint64_t offset = 0;
  std::uint64_t count = 0;
};

struct ModelCase {
  const char* name;
  std::uint64_t fileSize;
  // Both the capacity given to the block cache and the limit its block count is checked against
  // after each edit.
  std::size_t cacheBlocks;
  std::vector<Edit> edits;
};

void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.name; }

// The flat copy with its own undo stack of whole contents.
struct Flat {
  Bytes content;
  std::vector<Bytes> undo, redo;
  // Repeats on plain bytes what the model should do with the same edit. The data must hold exactly
  // as many bytes as the edit's count, as the caller sees to.
  void apply(const Edit& e, const Bytes& data) {
    if (e.kind == Edit::Undo) {
      if (undo.empty()) return;
      redo.push_back(content);
      content = undo.back();
      undo.pop_back();
      return;
    }
    if (e.kind == Edit::Redo) {
      if (redo.empty()) return;
      undo.push_back(content);
      content = redo.back();
      redo.pop_back();
      return;
    }
    // A step is pushed for every edit, even one that changes nothing, while the model records no
    // step for a removal past the end. A case with such a removal would put the two undo stacks
    // out of step, so each edit in a case has to change something.
    undo.push_back(content);
    redo.clear();
    // An offset past the end means the end, and a count is cut to what is left after it.
    const std::uint64_t at = std::min<std::uint64_t>(e.offset, content.size());
    const std::uint64_t n = std::min<std::uint64_t>(e.count, content.size() - at);
    if (e.kind == Edit::Insert) content.insert(content.begin() + at, data.begin(), data.end());
    if (e.kind == Edit::Remove) content.erase(content.begin() + at, content.begin() + at + n);
    // Only the bytes that exist are erased, but all the new ones go in, so an overwrite running
    // past the end makes the content longer. With 26 bytes left and 40 written, 26 are replaced
    // and 14 appended.
    if (e.kind == Edit::Overwrite) {
      content.erase(content.begin() + at, content.begin() + at + n);
      content.insert(content.begin() + at, data.begin(), data.end());
    }
  }
};

class FileBaseModel : public ::testing::TestWithParam<ModelCase> {};

// Every byte read back in odd-sized pieces crossing block edges, and the save
// source's stretches read from the descriptor, equal the flat copy.
void expectSame(const ByteModel& model, const BaseFile& file, const Bytes& flat, const std::string& where) {
  // An ASSERT here leaves only this function; the calling test goes on with its next step.
  ASSERT_EQ(model.size(), flat.size()) << where;
  Bytes got(flat.size());
  for (std::uint64_t at = 0; at < flat.size();) {
    // Three such pieces come to slightly more than one block, so block edges fall at a different
    // place in the pieces as the reading moves on.
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kBlock / 3 + 7, flat.size() - at));
    model.read(at, got.data() + at, n);
    at += n;
  }
  EXPECT_TRUE(got == flat) << where << ": read";
  Bytes saved;
  auto source = model.contentSource();
  // A piece of size 0 marks the end of the source.
  for (qh::os::ContentPiece p = source(); p.size != 0; p = source()) {
    if (p.data) {
      saved.insert(saved.end(), p.data, p.data + p.size);
    } else {
      Bytes stretch(static_cast<std::size_t>(p.size));
      // Reads straight from the descriptor, past the block cache, so this checks the offsets in
      // the file that the source hands out and not what the cache holds.
      ASSERT_EQ(::pread(file.descriptor(), stretch.data(), stretch.size(), static_cast<off_t>(p.baseOffset)),
                static_cast<ssize_t>(stretch.size()));
      saved.insert(saved.end(), stretch.begin(), stretch.end());
    }
  }
  EXPECT_TRUE(saved == flat) << where << ": save source";
}

// Each edit goes to the model and to the flat copy, and the whole content is compared after every
// one. An error is therefore reported at the edit that brought it in, not at the end of the list.
TEST_P(FileBaseModel, ReadsAndSaveSourceMatchAFlatCopyAfterEachEdit) {
  const ModelCase& c = GetParam();
  qh::test::TempDir dir;
  const std::string path = dir.file("base.bin");
  const Bytes original = pattern(static_cast<std::size_t>(c.fileSize), 3);
  qh::test::writeFile(path, asString(original));

  auto file = std::make_shared<const BaseFile>(path);
  // The test keeps its own pointer to the reader it gives to the model, so that it can ask for the
  // number of cached blocks while the model is reading through it.
  auto bytes = std::make_shared<FileBytes>(file, c.cacheBlocks);
  ByteModel model;
  model.resetToBase(bytes, file->size());
  Flat flat{original, {}, {}};
  expectSame(model, *file, flat.content, "loaded");
  EXPECT_LE(bytes->cachedBlocks(), c.cacheBlocks);

  unsigned seed = 10;
  for (const Edit& e : c.edits) {
    // A new seed for each edit gives successive edits different data, so bytes left over from an
    // earlier one show up. The seed starts at 10 and has already moved on when the message is
    // built, so the first edit is reported as number 1.
    const Bytes data = pattern(static_cast<std::size_t>(e.count), seed++);
    switch (e.kind) {
      case Edit::Insert: model.insert(e.offset, data.data(), data.size()); break;
      case Edit::Remove: model.remove(e.offset, e.count); break;
      case Edit::Overwrite: model.overwrite(e.offset, data.data(), data.size()); break;
      case Edit::Undo: model.undo(); break;
      case Edit::Redo: model.redo(); break;
    }
    flat.apply(e, data);
    expectSame(model, *file, flat.content, "after edit " + std::to_string(seed - 10));
    EXPECT_LE(bytes->cachedBlocks(), c.cacheBlocks);
  }
}

// The offsets are chosen around block edges: an overwrite of two bytes at kBlock - 1 touches the
// last byte of one block and the first of the next. Files larger than their cache force blocks out
// during each full comparison. The case names become test names, so they may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Edits, FileBaseModel,
    ::testing::Values(
        ModelCase{"EmptyFile", 0, 1, {{Edit::Insert, 0, 5}, {Edit::Undo}, {Edit::Redo}}},
        ModelCase{"OneByte", 1, 1, {{Edit::Overwrite, 0, 1}, {Edit::Remove, 0, 1}, {Edit::Undo}}},
        ModelCase{"EditsAtBlockEdgesWithOneCachedBlock",
                  3 * kBlock + 17,
                  1,
                  {{Edit::Overwrite, kBlock - 1, 2},
                   {Edit::Insert, 2 * kBlock, 9},
                   {Edit::Remove, kBlock + 5, kBlock},
                   {Edit::Undo},
                   {Edit::Overwrite, 3 * kBlock, 40},
                   {Edit::Undo},
                   {Edit::Redo}}},
        ModelCase{"CutsLongerThanTheCacheAndBackAgain",
                  9 * kBlock,
                  2,
                  {{Edit::Remove, kBlock / 2, 6 * kBlock},
                   {Edit::Insert, 0, 100},
                   {Edit::Undo},
                   {Edit::Undo},
                   {Edit::Redo},
                   {Edit::Overwrite, 2 * kBlock + 3, 5 * kBlock}}},
        ModelCase{"ManySmallEditsAcrossTheFile",
                  5 * kBlock + 1,
                  3,
                  {{Edit::Overwrite, 0, 1},
                   {Edit::Overwrite, kBlock * 5, 1},
                   {Edit::Insert, kBlock * 5 + 1, 3},
                   {Edit::Remove, 77, 1},
                   {Edit::Insert, kBlock * 2 + 11, 1},
                   {Edit::Overwrite, kBlock * 4 - 2, 4},
                   {Edit::Undo},
                   {Edit::Undo}}}),
    [](const ::testing::TestParamInfo<ModelCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The open file and other programs.

struct OtherProgramCase {
  const char* name;
  // A plain function pointer, so the lambdas in the cases cannot capture anything; they get the
  // file's path and its folder as arguments.
  void (*act)(const std::string& path, const std::string& folder);
  // What the open file must report when asked about the path it was loaded from.
  FileChange change;
  bool readable;  // bytes not read before can still be read (the same version)
};

void PrintTo(const OtherProgramCase& c, std::ostream* os) { *os << c.name; }

class OpenFileAndOtherPrograms : public ::testing::TestWithParam<OtherProgramCase> {};

// One block is read before the other program acts and another only afterwards. This separates what
// the cache still holds from what has to come from the file: cached bytes must stay as loaded,
// while a new read must give the loaded version or throw.
TEST_P(OpenFileAndOtherPrograms, ReadsTheLoadedVersionOrRefusesNeverAMix) {
  const OtherProgramCase& c = GetParam();
  qh::test::TempDir dir;
  const std::string path = dir.file("f.bin");
  const Bytes original = pattern(static_cast<std::size_t>(4 * kBlock), 1);
  qh::test::writeFile(path, asString(original));
  auto file = std::make_shared<const BaseFile>(path);
  FileBytes bytes(file, 2);
  unsigned char first[16];
  bytes.read(0, first, sizeof first);  // block 0 is now in the cache

  // The system's clock for file times moves in steps of a few milliseconds: the
  // other program comes later, as it would in use.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  c.act(path, dir.path());
  EXPECT_EQ(file->changeAt(path), c.change);
  EXPECT_EQ(file->unchangedSinceLoad(), c.readable);
  // What was read before stays as it was.
  unsigned char again[16];
  // Block 0 is the only block read so far and the cache has room for two, so these bytes need no
  // new read, even where the file was cut to 100 bytes.
  bytes.read(0, again, sizeof again);
  EXPECT_EQ(Bytes(again, again + 16), Bytes(original.begin(), original.begin() + 16));
  // Bytes not read before: the loaded version, or an error; never SIGBUS.
  Bytes tail(16);
  if (c.readable) {
    // Block 3 has not been read yet, so these bytes have to come from the file. The 16 bytes from
    // 3 * kBlock + 5 also take in 3 * kBlock + 8, the byte that two of the cases overwrite.
    bytes.read(3 * kBlock + 5, tail.data(), tail.size());
    EXPECT_EQ(tail, Bytes(original.begin() + 3 * kBlock + 5, original.begin() + 3 * kBlock + 21));
  } else {
    EXPECT_THROW(bytes.read(3 * kBlock + 5, tail.data(), tail.size()), BaseFileError);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, OpenFileAndOtherPrograms,
    ::testing::Values(
        OtherProgramCase{"Untouched", [](const std::string&, const std::string&) {}, FileChange::None, true},
        OtherProgramCase{"Shortened",
                         [](const std::string& p, const std::string&) { ASSERT_EQ(::truncate(p.c_str(), 100), 0); },
                         FileChange::Shortened, false},
        OtherProgramCase{"WrittenInPlace",
                         [](const std::string& p, const std::string&) {
                           // Opened without O_TRUNC, so one byte changes and the size stays the
                           // same; the size alone cannot give this write away.
                           const int fd = ::open(p.c_str(), O_WRONLY);
                           ASSERT_GE(fd, 0);
                           ASSERT_EQ(::pwrite(fd, "x", 1, 5), 1);
                           ::close(fd);
                           // The access time is left alone and the modification time gets a fixed
                           // value, so the difference does not depend on how finely the clock
                           // steps.
                           struct timespec t[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
                           ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), t, 0), 0);
                         },
                         FileChange::Changed, false},
        // What cp -p, rsync -t --inplace and tar do: new bytes, the old modification time.
        OtherProgramCase{"WrittenWithTheModificationTimeSetBack",
                         [](const std::string& p, const std::string&) {
                           // The times have to be taken before the write, since the write moves
                           // the modification time that is to be put back.
                           struct stat before {};
                           ASSERT_EQ(::stat(p.c_str(), &before), 0);
                           const int fd = ::open(p.c_str(), O_WRONLY);
                           ASSERT_GE(fd, 0);
                           ASSERT_EQ(::pwrite(fd, "X", 1, 3 * kBlock + 8), 1);
                           ::close(fd);
                           // Size and modification time are now as they were at the load. Only the
                           // change time tells of the write: the system sets it itself, and
                           // utimensat moves it on rather than back.
                           const struct timespec t[2] = {before.st_atim, before.st_mtim};
                           ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), t, 0), 0);
                         },
                         FileChange::Changed, false},
        // The same, then another name given to it: the change time tells of a write.
        OtherProgramCase{"LinkedAfterAWriteWithTheModificationTimeSetBack",
                         [](const std::string& p, const std::string& d) {
                           struct stat before {};
                           ASSERT_EQ(::stat(p.c_str(), &before), 0);
                           const int fd = ::open(p.c_str(), O_WRONLY);
                           ASSERT_GE(fd, 0);
                           ASSERT_EQ(::pwrite(fd, "X", 1, 3 * kBlock + 8), 1);
                           ::close(fd);
                           const struct timespec t[2] = {before.st_atim, before.st_mtim};
                           ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), t, 0), 0);
                           // The new name raises the link count and moves the change time as well.
                           // A check that put the moved change time down to the new link would
                           // miss the write before it.
                           ASSERT_EQ(::link(p.c_str(), (d + "/second-name.bin").c_str()), 0);
                         },
                         FileChange::Changed, false},
        // A rename or removal moves the change time on too; with the file no longer
        // under its name it is taken for what it is.
        OtherProgramCase{"Removed",
                         [](const std::string& p, const std::string&) { ASSERT_EQ(::unlink(p.c_str()), 0); },
                         FileChange::Removed, true},
        OtherProgramCase{"Renamed",
                         [](const std::string& p, const std::string& d) {
                           // The open descriptor follows the file and not its name, so the loaded
                           // bytes stay readable. Nothing is left under the old path, which is why
                           // this counts as removed.
                           ASSERT_EQ(std::rename(p.c_str(), (d + "/moved.bin").c_str()), 0);
                         },
                         FileChange::Removed, true},
        OtherProgramCase{"ReplacedUnderItsName",
                         [](const std::string& p, const std::string& d) {
                           // The rename puts a different file under the old name in one step. The
                           // descriptor still holds the first file, whose content nobody touched,
                           // so reads go on giving the loaded version.
                           qh::test::writeFile(d + "/new.bin", "new");
                           ASSERT_EQ(std::rename((d + "/new.bin").c_str(), p.c_str()), 0);
                         },
                         FileChange::Replaced, true}),
    [](const ::testing::TestParamInfo<OtherProgramCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// What is not a regular file is refused at the open, at once.

struct SpecialCase {
  qh::test::SpecialFileKind kind;
  // The errno value that the exception must carry.
  int code;
};

void PrintTo(const SpecialCase& c, std::ostream* os) { *os << qh::test::specialFileKindName(c.kind); }

class SpecialFiles : public ::testing::TestWithParam<SpecialCase> {};

// The constructor has to throw. If it returns, the test fails by hand, and an exception of another
// type is not caught here and fails the test too.
TEST_P(SpecialFiles, AreRefusedAtOnceWithTheReason) {
  const SpecialCase& c = GetParam();
  qh::test::TempDir dir;
  const qh::test::SpecialFile special(c.kind, dir.path());
  // A steady clock, so a change of the system time during the test cannot spoil the measured span.
  const auto start = std::chrono::steady_clock::now();
  try {
    // A plain open of a FIFO for reading waits until some program opens it for writing. No one
    // does so here, so an open that waits would hang the test.
    BaseFile file(special.path());
    ADD_FAILURE() << "opened";
  } catch (const BaseFileError& e) {
    // The refusal has to come from the open itself, not from a later read.
    EXPECT_EQ(e.stage(), BaseFileError::Stage::Open);
    EXPECT_EQ(e.code(), c.code) << e.what();
  }
  // Generous: only to prove that nothing waits for a writer.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

using qh::test::SpecialFileKind;
// The code tells the kinds apart, so each has its own expected value. On Linux a folder can be
// opened for reading without an error, so its refusal takes more than a failed open.
INSTANTIATE_TEST_SUITE_P(Kinds, SpecialFiles,
                         ::testing::Values(SpecialCase{SpecialFileKind::Fifo, ESPIPE},
                                           // the system refuses to open a socket itself
                                           SpecialCase{SpecialFileKind::Socket, ENXIO},
                                           SpecialCase{SpecialFileKind::DevZero, ENODEV},
                                           SpecialCase{SpecialFileKind::Folder, EISDIR}),
                         [](const ::testing::TestParamInfo<SpecialCase>& info) {
                           return std::string(qh::test::specialFileKindName(info.param.kind));
                         });

}  // namespace
