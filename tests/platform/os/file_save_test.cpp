// The whole-file save, as a user who is not root (this binary gives up root
// first, so read-only files and folders really refuse). Which way a save goes is
// told by the inode: renamed over (a new inode) or written in place (the same).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/os/file_save.h"
#include "platform/os/save_journal.h"
#include "tests/platform/os/save_test_files.h"
#include "tests/support/child_process.h"
#include "tests/support/test_files.h"

namespace {

using qh::os::FileSaveError;
using qh::os::SaveCancelled;
using qh::os::saveFile;
using qh::test::AclEntry;
using qh::test::basePiece;
using qh::test::bytesPiece;
using qh::test::contentOf;
using qh::test::factsOf;
using qh::test::modeOf;
using qh::test::namesIn;
using qh::test::OpenForReading;
using qh::test::patternOf;
using qh::test::Piece;
using qh::test::readFile;
using qh::test::requestFor;
using qh::test::Route;
using qh::test::TempDir;
using qh::test::writeFile;

// A 64-bit unsigned constant, so sizes such as 17 * MiB + 5 have the type that piece offsets and
// lengths use.
constexpr std::uint64_t MiB = 1024 * 1024;

// A folder for the file and one for the copies a save in place makes.
class FileSave : public ::testing::Test {
 protected:
  TempDir dir;
  TempDir copies;
  // Members are built in the order they are declared, so this one must stay below copies, whose
  // path it takes. Destruction runs backwards, so it is gone before the folder it was given.
  qh::test::TemporaryFolderForCopies useCopies{copies.path()};
  // Only a name at first: no file exists here until a test writes one or a save makes it, which
  // the tests for new files rely on.
  std::string path = dir.file("game.mrp");
};

// ---------------------------------------------------------------------------
// The content

TEST_F(FileSave, ReplacesTheContentAndKeepsThePermissionBits) {
  // 26 bytes, against 9 in the longest content saved below, so a save that failed to cut off the
  // old tail would show.
  writeFile(path, "old content that is longer");
  // 0640 is not what a new file usually gets, so a save that replaced the file without carrying
  // its mode over would be caught at the end.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  // An empty piece ends the content.
  saveFile(requestFor(path, -1, {bytesPiece("new "), bytesPiece(""), bytesPiece("bytes")}));
  // The source is not asked again after the empty piece: "bytes" comes behind it and is dropped,
  // leaving the 4 bytes "new ".
  EXPECT_EQ(readFile(path), "new ");
  // The -1 stands where a descriptor of the loaded file would go. None is needed, because these
  // pieces bring their own bytes.
  saveFile(requestFor(path, -1, {bytesPiece("new "), bytesPiece("bytes")}));
  EXPECT_EQ(readFile(path), "new bytes");
  EXPECT_EQ(modeOf(path), 0640u);
  // Comparing the whole listing, not just the one name, is what catches a temporary file left
  // beside the target.
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"game.mrp"});
}

TEST_F(FileSave, ANewFileGetsTheUsualModeForNewFiles) {
  // The mask is fixed so the expected mode does not depend on who runs the test: 0666 without the
  // bits of 022 is 0644. It belongs to the whole process, so the old one is put back right after
  // the save.
  const mode_t mask = ::umask(022);
  saveFile(requestFor(path, "abc"));
  ::umask(mask);
  EXPECT_EQ(readFile(path), "abc");
  EXPECT_EQ(modeOf(path), 0644u);
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"game.mrp"});
}

// No room for the temporary name beside it: the new file is made under its own
// name at once, and removed again when the save fails.
TEST_F(FileSave, ANewFileOfA250ByteNameIsMadeUnderItsOwnName) {
  // 246 letters and 4 for the ending make 250 bytes. The temporary name would add a dot in front
  // and 23 bytes behind, 274 in all, over the limit of 255.
  const std::string longName = dir.file(std::string(246, 'n') + ".mrp");
  saveFile(requestFor(longName, "abc"));
  EXPECT_EQ(readFile(longName), "abc");
  ::unlink(longName.c_str());
  // The first file was unlinked, so this save again starts with no file under the name. Its source
  // throws on the first call, before it has given a byte.
  qh::os::SaveRequest failing = requestFor(longName, "abc");
  failing.source = []() -> qh::os::ContentPiece { throw std::runtime_error("source broke"); };
  // The source's own exception comes out of the save unchanged, not wrapped in a FileSaveError.
  EXPECT_THROW(saveFile(failing), std::runtime_error);
  // The listing must be quite empty: here the unfinished file carried the final name, so checking
  // for temporary names alone would miss it.
  EXPECT_TRUE(namesIn(dir.path()).empty());
}

TEST_F(FileSave, EmptyContentMakesAnEmptyFile) {
  writeFile(path, "something");
  // No content can be asked for in two ways: a source with no pieces to give, and below, a request
  // whose source was never set. Both must cut the file to zero bytes.
  saveFile(requestFor(path, -1, {}));
  EXPECT_EQ(readFile(path), "");
  // Filled again, or the second check would pass on the file the first save had already emptied.
  writeFile(path, "something");
  qh::os::SaveRequest noSource;
  noSource.path = path;
  saveFile(noSource);
  EXPECT_EQ(readFile(path), "");
}

TEST_F(FileSave, AFolderAsTargetAndAMissingFolderFail) {
  try {
    saveFile(requestFor(dir.path(), "x"));
    // FAIL returns from the test and does not throw, so the handler below cannot swallow it.
    FAIL();
  } catch (const FileSaveError& e) {
    EXPECT_EQ(e.code(), EISDIR);
    // An empty keptCopy means that the failure left no copy behind for the user to recover from.
    EXPECT_EQ(e.keptCopy(), "");
  }
  try {
    saveFile(requestFor(dir.file("missing/x.bin"), "x"));
    FAIL();
  } catch (const FileSaveError& e) {
    // A missing file is made by a save, but a missing folder on the way to it is not.
    EXPECT_EQ(e.code(), ENOENT);
  }
}

TEST_F(FileSave, ALinkIsFollowedAndStaysALink) {
  const std::string real = dir.file("real.bin");
  const std::string link = dir.file("link.bin");
  writeFile(real, "old");
  std::filesystem::create_symlink(real, link);
  saveFile(requestFor(link, "through the link"));
  // is_symlink looks at the name itself. Renaming the new file over the link's name, and not over
  // the file it leads to, would turn the link into a plain file and leave real.bin old.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(readFile(real), "through the link");
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"link.bin", "real.bin"}));
}

TEST(FileSaveError, TextIsTheSystemsText) {
  // The message is made from the error number alone. The second argument is the path of a kept
  // copy, which comes back through keptCopy and is not part of the text.
  FileSaveError e(ENOENT, "/tmp/copy");
  EXPECT_STREQ(e.what(), "No such file or directory");
  EXPECT_EQ(e.keptCopy(), "/tmp/copy");
}

TEST_F(FileSave, AReadOnlyFileIsRefusedThoughTheFolderIsWritable) {
  // Root may write whatever the mode bits say, so under root the refusal this test waits for would
  // not come.
  ASSERT_TRUE(qh::test::permissionBitsBind()) << "needs the unprivileged test main";
  writeFile(path, "keep me");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  try {
    saveFile(requestFor(path, "new"));
    FAIL() << "wrote over a read-only file";
  } catch (const FileSaveError& e) {
    // Renaming over a file needs write permission on the folder only, so the system alone would
    // let this save through. The refusal has to come from looking at the file's own permission.
    EXPECT_EQ(e.code(), EACCES);
  }
  EXPECT_EQ(readFile(path), "keep me");
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"game.mrp"});
  EXPECT_TRUE(namesIn(qh::test::TemporaryFolderForCopies::copiesFolder()).empty());
}

// A source that fails half-way leaves the file whole and no file behind, on
// either way of saving (a second name forces the write in place).
class FailingSource : public FileSave, public ::testing::WithParamInterface<Route> {};

TEST_P(FailingSource, LeavesTheOldFileWholeAndNoTemporaryFile) {
  writeFile(path, "original");
  if (GetParam() == Route::InPlace) {
    // With two names the file must keep its inode, or the other name would go on showing the old
    // bytes.
    ASSERT_EQ(::link(path.c_str(), dir.file("other").c_str()), 0);
  }
  // The pieces point straight into this string without owning it, so it has to outlive the save.
  const std::string part(3 * MiB, 'n');
  int calls = 0;
  qh::os::SaveRequest request;
  request.path = path;
  // Promises 30 MiB. The third call throws, so the save has been handed 6 MiB by then and has real
  // work to undo.
  request.totalSize = 10 * part.size();
  request.source = [&]() -> qh::os::ContentPiece {
    if (++calls == 3) throw std::runtime_error("source broke");
    return {reinterpret_cast<const unsigned char*>(part.data()), 0, part.size()};
  };
  EXPECT_THROW(saveFile(request), std::runtime_error);
  // Holds in place too, because there the new content goes into a copy first and the file is not
  // touched until the source has given everything.
  EXPECT_EQ(readFile(path), "original");
  // Two names are the file and its hard link, one is the file alone. A temporary file would make
  // it one more.
  EXPECT_EQ(namesIn(dir.path()).size(), GetParam() == Route::InPlace ? 2u : 1u);
  EXPECT_TRUE(namesIn(qh::test::TemporaryFolderForCopies::copiesFolder()).empty());
}

INSTANTIATE_TEST_SUITE_P(Routes, FailingSource, ::testing::Values(Route::Renamed, Route::InPlace),
                         [](const auto& info) { return qh::test::testNameOf(info.param); });

// ---------------------------------------------------------------------------
// Everything the file had besides its bytes, and which way the save went

struct KeepCase {
  const char* name;
  // Checked by comparing the inode before and after the save, since the save itself does not
  // report which way it went.
  Route expected;
  // Makes the file at `path` (in `folder`) in the case's situation. Sets `skip`
  // when the file system lacks what the case needs.
  std::function<void(const std::string& folder, const std::string& path, std::string& skip)> arrange;
  // Just the long-name case sets another one. The others leave it out of their initialisers and
  // get this default.
  std::string fileName = "game.mrp";
};

// GoogleTest finds this by argument lookup and prints the case's name in messages, where it would
// otherwise dump the object's bytes.
void PrintTo(const KeepCase& c, std::ostream* os) { *os << c.name; }

// Returns true when the attribute was set. A file system without such attributes fills skip, so
// the test is skipped, while another error is recorded as a failure. ADD_FAILURE is used because
// the ASSERT macros cannot return from a function with a result.
bool setAttribute(const std::string& path, const std::string& name, const std::string& value, std::string& skip) {
  // The length is passed separately, so values with zero bytes in them arrive whole. Flags of 0
  // create the attribute or replace one that is there.
  if (::setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0) == 0) return true;
  if (errno == ENOTSUP) {
    skip = "the file system holds no " + name + " attribute";
    return false;
  }
  ADD_FAILURE() << "setxattr " << name << ": " << std::strerror(errno);
  return false;
}

// An ACL naming a user and a group besides the owner's.
const std::vector<AclEntry> kNamedAcl = {
    {AclEntry::Owner, 6},      {AclEntry::User, 6, 1},  {AclEntry::OwningGroup, 4},
    {AclEntry::Group, 6, 4242}, {AclEntry::Mask, 6},     {AclEntry::Other, 4},
};

// Each case arranges a file that already exists and names the way its save must go. A rename is
// expected where the new file can be given what the old one had, a write in place where a rename
// would lose a name or cannot be done.
const KeepCase kKeepCases[] = {
    {"PlainFile", Route::Renamed,
     [](const std::string&, const std::string& path, std::string&) { ::chmod(path.c_str(), 0640); }},
    // The other name must see the new bytes too.
    {"HardLink", Route::InPlace,
     [](const std::string& folder, const std::string& path, std::string&) {
       ASSERT_EQ(::link(path.c_str(), (folder + "/other name").c_str()), 0);
     }},
    {"ReadOnlyFolder", Route::InPlace,
     [](const std::string& folder, const std::string&, std::string&) { ASSERT_EQ(::chmod(folder.c_str(), 0555), 0); }},
    // No room for ".<name>.quillhaven-save-XXXXXX" within 255 bytes.
    {"NameOf250Bytes", Route::InPlace, nullptr, std::string(246, 'n') + ".mrp"},
    {"UserAttributes", Route::Renamed,
     [](const std::string&, const std::string& path, std::string& skip) {
       // The second attribute is tried only if the first could be set, so an unsupported file
       // system is noted once.
       if (setAttribute(path, "user.origin", "made by a test", skip)) {
         // The explicit length of 4 keeps the zero byte and the 0xff after it. Built from the
         // literal alone, the string would end after "a".
         setAttribute(path, "user.binary", std::string("a\0b\xff", 4), skip);
       }
     }},
    {"AclWithNamedUserAndGroup", Route::Renamed,
     [](const std::string&, const std::string& path, std::string& skip) {
       // With an ACL the group bits of the mode show the mask, so this file reads as 0664 though
       // its owning group has only 4. Carrying over the mode bits alone would lose the named
       // entries and widen the group.
       setAttribute(path, qh::test::kAclAccess, qh::test::aclAttribute(kNamedAcl), skip);
     }},
    // The new file would inherit the folder's default ACL, which the file did not have.
    {"FolderWithDefaultAcl", Route::Renamed,
     [](const std::string& folder, const std::string&, std::string& skip) {
       // A default ACL acts only when something is created in the folder. The target was written
       // before this call, so it has none of these entries, and neither may the saved file.
       setAttribute(folder, qh::test::kAclDefault,
                    qh::test::aclAttribute({{AclEntry::Owner, 7},
                                            {AclEntry::User, 7, 1},
                                            {AclEntry::OwningGroup, 5},
                                            {AclEntry::Mask, 7},
                                            {AclEntry::Other, 5}}),
                    skip);
     }},
};

class KeepsEverything : public FileSave, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(KeepsEverything, NewBytesAndNothingElseChanged) {
  ASSERT_TRUE(qh::test::permissionBitsBind()) << "needs the unprivileged test main";
  const KeepCase& c = GetParam();
  // A folder of its own, because some cases change the folder's mode or ACL, and that should not
  // touch the fixture's folder.
  const std::string folder = dir.file("work");
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  const std::string target = folder + "/" + c.fileName;
  const std::string old = patternOf(5000, 1);
  // Must come before arrange: the cases link, chmod or tag a file that exists, and a folder made
  // read-only first would refuse it.
  writeFile(target, old);
  std::string skip;
  // An empty std::function counts as false. The long-name case has none, since its name is the
  // whole situation.
  if (c.arrange) c.arrange(folder, target, skip);
  if (!skip.empty()) GTEST_SKIP() << skip;
  // Taken after arrange, so the arranged state is the baseline, including a second name or an ACL
  // the case added.
  const qh::test::FileFacts before = factsOf(target);
  const std::vector<std::string> namesBefore = namesIn(folder);

  // A save of the view that inserts bytes: the loaded file as the base, and a
  // length the file did not have, so the save takes the whole-file way. (Saves
  // of the same length always write in place: same_length_save_test.cpp.)
  const std::vector<Piece> pieces = {basePiece(0, 1000), bytesPiece("new"), basePiece(1000, 4000)};
  {
    // Opened before the save, so the descriptor stays on the old inode even after a rename. In
    // place, base and target are one inode and the inserted bytes move old byte 1000 to 1003:
    // writing directly while reading would overwrite bytes still to be read. It closes before the
    // checks.
    OpenForReading base(target);
    saveFile(requestFor(target, base.fd(), pieces));
  }
  // Worked out from the bytes in memory, not from the file, which has been overwritten by now.
  const std::string expected = contentOf(pieces, old);
  EXPECT_EQ(readFile(target), expected);
  const qh::test::FileFacts after = factsOf(target);
  // The comparison cannot count the inode, as the renamed cases pass it with a new one. The inode
  // is judged separately just below.
  EXPECT_EQ(after, before) << "before: " << describe(before) << "\nafter:  " << describe(after);
  EXPECT_EQ(after.inode == before.inode ? Route::InPlace : Route::Renamed, c.expected)
      << "expected the file " << nameOf(c.expected);
  EXPECT_EQ(namesIn(folder), namesBefore) << "no temporary file is left";
  EXPECT_TRUE(namesIn(qh::test::TemporaryFolderForCopies::copiesFolder()).empty()) << "the copy made for a write in place is removed";
  // Matters for the hard link, where both names have to lead to the new bytes. In the other cases
  // this visits the target alone.
  for (const std::string& name : namesIn(folder)) {
    EXPECT_EQ(readFile(folder + "/" + name), expected) << "every name of the file shows the new bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, KeepsEverything, ::testing::ValuesIn(kKeepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Stretches of the loaded file, from the saved file itself or another one

struct Layout {
  const char* name;
  // Offsets and lengths are worked out from the base's size and must stay inside it, because
  // reading past its end is an error.
  std::function<std::vector<Piece>(std::uint64_t baseSize)> pieces;
};

const Layout kLayouts[] = {
    {"OneByteChanged",
     [](std::uint64_t n) {
       // With n = 17825797 the halves are 8912898 bytes each around the one replaced byte, so the
       // length stays n. The second piece starts one byte later, at 8912899, to skip the byte that
       // "X" replaces.
       return std::vector<Piece>{basePiece(0, n / 2), bytesPiece("X"), basePiece(n / 2 + 1, n - n / 2 - 1)};
     }},
    {"Rotated", [](std::uint64_t n) { return std::vector<Piece>{basePiece(n / 2, n - n / 2), basePiece(0, n / 2)}; }},
    {"ShiftedByOne", [](std::uint64_t n) { return std::vector<Piece>{basePiece(1, n - 1), bytesPiece("z")}; }},
    {"MiddleThirdCut",
     [](std::uint64_t n) { return std::vector<Piece>{basePiece(0, n / 3), basePiece(2 * n / 3, n - 2 * n / 3)}; }},
    {"Doubled",
     [](std::uint64_t n) {
       // The base is used twice, so the save cannot treat it as a stream that is read once from
       // front to back. The result has 2n + 100 bytes.
       return std::vector<Piece>{basePiece(0, n), bytesPiece(std::string(100, 'g')), basePiece(0, n)};
     }},
    {"ManySmallPieces",
     [](std::uint64_t n) {
       std::vector<Piece> out;
       for (std::uint64_t i = 0; i < 3000; ++i) {
         // The products scatter the offsets, so pieces jump back and forth. The largest offset is
         // n - 101 and the longest piece 37 + 49 = 86 bytes, so each one ends inside the base. The
         // product passes 32 bits, which the 64-bit counter allows for.
         out.push_back(basePiece((i * 7919 * 4099) % (n - 100), 37 + i % 50));
         // One to five letters between the stretches keep neighbouring pieces from being joined
         // into one long copy.
         out.push_back(bytesPiece(std::string(1 + i % 5, static_cast<char>('a' + i % 26))));
       }
       return out;
     }},
};

// Where the descriptor for the base leads. It matters because the kernel's ways of copying between
// files can differ, or be refused, across file systems.
enum class BaseFile { TheSavedFile, AnotherFile, AnotherFileSystem };

void PrintTo(const Layout& l, std::ostream* os) { *os << l.name; }

const char* nameOf(BaseFile b) {
  switch (b) {
    case BaseFile::TheSavedFile: return "FromTheSavedFile";
    case BaseFile::AnotherFile: return "FromAnotherFile";
    default: return "FromAnotherFileSystem";
  }
}

void PrintTo(BaseFile b, std::ostream* os) { *os << nameOf(b); }

class BaseStretches : public FileSave, public ::testing::WithParamInterface<std::tuple<Layout, BaseFile, Route>> {};

TEST_P(BaseStretches, MakeTheSameContentAsAFlatCopy) {
  const auto& [layout, baseFile, route] = GetParam();
  // Larger than one copy call, one buffer and the stretch read through the buffer.
  const std::uint64_t n = 17 * MiB + 5;
  // Kept in memory as the reference: when the base is the saved file itself, its bytes on disk are
  // gone after the save.
  const std::string old = patternOf(n, 3);
  std::string basePath = path;
  // Filled for the other file system only, but declared out here because the base file in it is
  // used until the save is done.
  std::unique_ptr<TempDir> elsewhere;
  if (baseFile == BaseFile::AnotherFile) basePath = dir.file("base.bin");
  if (baseFile == BaseFile::AnotherFileSystem) {
    // The case counts only if both places can be asked, their types differ and /dev/shm is
    // writable. With equal types it would merely repeat the one with another file.
    struct statfs here, shm;
    if (::statfs(dir.path().c_str(), &here) != 0 || ::statfs("/dev/shm", &shm) != 0 || here.f_type == shm.f_type ||
        ::access("/dev/shm", W_OK) != 0) {
      GTEST_SKIP() << "no writable /dev/shm on a file system of another kind";
    }
    const char* before = std::getenv("TMPDIR");
    // Copied before setenv, which may make the pointer from getenv invalid. Unset and empty stay
    // apart because before itself is tested later.
    const std::string kept = before ? before : "";
    ::setenv("TMPDIR", "/dev/shm", 1);
    // The folder picks its place while it is being built, so TMPDIR has to point to /dev/shm just
    // for this line and is put back at once.
    elsewhere = std::make_unique<TempDir>();
    if (before) {
      ::setenv("TMPDIR", kept.c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
    basePath = elsewhere->file("base.bin");
  }
  writeFile(basePath, old);
  // A base elsewhere leaves the target without a file, so it gets other bytes and another length.
  // A save that did nothing could not pass.
  if (basePath != path) writeFile(path, patternOf(1000, 4));
  if (route == Route::InPlace) {
    ASSERT_EQ(::link(path.c_str(), dir.file("other").c_str()), 0);
  }
  // Read after the link is made and before the save. Comparing it later tells which way the save
  // went.
  const ino_t inodeBefore = factsOf(path).inode;

  const std::vector<Piece> pieces = layout.pieces(n);
  {
    OpenForReading base(basePath);
    saveFile(requestFor(path, base.fd(), pieces));
  }
  const std::string got = readFile(path);
  const std::string expected = contentOf(pieces, old);
  // Stops here on a wrong length, which says more than a difference in content would.
  ASSERT_EQ(got.size(), expected.size());
  // Compared inside EXPECT_TRUE so that a failure does not print two strings of many megabytes.
  EXPECT_TRUE(got == expected) << "the saved bytes differ from the flat copy";
  // The same length over the file it came from: only the changes are written, in place.
  const bool sameLength = baseFile == BaseFile::TheSavedFile && qh::test::sizeOf(pieces) == n;
  // For example, Rotated from the saved file keeps its length and must stay in place even when the
  // parameter says renamed. MiddleThirdCut is shorter, so there the parameter decides.
  EXPECT_EQ(factsOf(path).inode == inodeBefore ? Route::InPlace : Route::Renamed, sameLength ? Route::InPlace : route);
  EXPECT_TRUE(namesIn(qh::test::TemporaryFolderForCopies::copiesFolder()).empty());
}

// Six layouts, three places for the base and two routes give 36 tests.
INSTANTIATE_TEST_SUITE_P(
    Layouts, BaseStretches,
    ::testing::Combine(::testing::ValuesIn(kLayouts),
                       ::testing::Values(BaseFile::TheSavedFile, BaseFile::AnotherFile, BaseFile::AnotherFileSystem),
                       ::testing::Values(Route::Renamed, Route::InPlace)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_" + nameOf(std::get<1>(info.param)) + "_" +
             qh::test::testNameOf(std::get<2>(info.param));
    });

TEST_F(FileSave, ABaseShorterThanTheContentSaysIsAnErrorAndChangesNothing) {
  writeFile(path, patternOf(2 * MiB, 5));
  const std::string base = dir.file("base.bin");
  writeFile(base, patternOf(100, 6));
  OpenForReading baseFd(base);
  for (std::uint64_t size : {std::uint64_t{50}, std::uint64_t{1 * MiB}}) {  // read through the buffer; copied
    try {
      // The base has 100 bytes, so from offset 60 only 40 are left: the first round asks for 10
      // too many, the second for far more. Both must fail with EIO and not save a short or padded
      // file.
      saveFile(requestFor(path, baseFd.fd(), {basePiece(60, size)}));
      FAIL() << "saved bytes the base does not have";
    } catch (const FileSaveError& e) {
      EXPECT_EQ(e.code(), EIO);
    }
    // Also what lets the second round start from the same file as the first.
    EXPECT_EQ(readFile(path), patternOf(2 * MiB, 5));
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"base.bin", "game.mrp"}));
  }
}

// ---------------------------------------------------------------------------
// The file changed between the load and the save

enum class Change { Removed, ReplacedByFolder, MadeReadOnly, ReplacedByPipe, ReplacedByLinkToADevice };

struct ChangeCase {
  const char* name;
  Change change;
  int code;  // the save's error number, 0 when it succeeds
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class ChangedBeforeSave : public FileSave, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangedBeforeSave, AGoneFileIsMadeAndTheOthersAreRefusedWhole) {
  ASSERT_TRUE(qh::test::permissionBitsBind()) << "needs the unprivileged test main";
  const ChangeCase& c = GetParam();
  // Unlike the content saved later, so an untouched file and a saved one cannot be mistaken for
  // each other.
  writeFile(path, std::string(200, '\0'));
  // What the load saw: a good file. Now the change happens.
  switch (c.change) {
    case Change::Removed: ASSERT_EQ(::unlink(path.c_str()), 0); break;
    case Change::ReplacedByFolder:
      ASSERT_EQ(::unlink(path.c_str()), 0);
      ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
      break;
    case Change::MadeReadOnly: ASSERT_EQ(::chmod(path.c_str(), 0444), 0); break;
    case Change::ReplacedByPipe:
      ASSERT_EQ(::unlink(path.c_str()), 0);
      ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
      break;
    case Change::ReplacedByLinkToADevice:
      // The save follows links, so it meets the device behind this one. It must refuse it and
      // leave the link standing.
      ASSERT_EQ(::unlink(path.c_str()), 0);
      ASSERT_EQ(::symlink("/dev/null", path.c_str()), 0);
      break;
  }
  const std::string content = patternOf(5000, 9);
  // In a child with an alarm: a save that waited on the pipe would hang the test.
  const qh::test::ChildOutcome outcome = qh::test::runInChild([&]() -> std::string {
    ::alarm(20);
    // An exception cannot cross from the child to the parent, so the outcome travels as text.
    try {
      saveFile(requestFor(path, content));
      return "saved";
    } catch (const FileSaveError& e) {
      // A kept copy is added to the text, so one that should not exist breaks the comparison
      // below. A plain refusal of a folder reads "failed 21".
      return "failed " + std::to_string(e.code()) + (e.keptCopy().empty() ? "" : " kept " + e.keptCopy());
    }
  });
  // When the alarm goes off its signal ends the child, which then has not exited normally, so a
  // hang shows as this failure.
  ASSERT_TRUE(outcome.exited) << "the save hung or crashed (signal " << outcome.signal << ")";
  if (c.code == 0) {
    EXPECT_EQ(outcome.report, "saved");
    EXPECT_EQ(readFile(path), content);
  } else {
    EXPECT_EQ(outcome.report, "failed " + std::to_string(c.code));
    struct stat st;
    // lstat does not follow links, so it sees the link itself and not the device. The pipe is
    // judged by its type alone, as opening it for reading would wait for a writer.
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    if (c.change == Change::MadeReadOnly) {
      EXPECT_EQ(readFile(path), std::string(200, '\0'));
    }
    if (c.change == Change::ReplacedByFolder) {
      EXPECT_TRUE(S_ISDIR(st.st_mode) && namesIn(path).empty());
    }
    if (c.change == Change::ReplacedByPipe) {
      EXPECT_TRUE(S_ISFIFO(st.st_mode));
    }
    if (c.change == Change::ReplacedByLinkToADevice) {
      EXPECT_TRUE(S_ISLNK(st.st_mode));
    }
  }
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"game.mrp"}) << "no temporary file is left";
  EXPECT_TRUE(namesIn(qh::test::TemporaryFolderForCopies::copiesFolder()).empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, ChangedBeforeSave,
                         ::testing::Values(ChangeCase{"Removed", Change::Removed, 0},
                                           ChangeCase{"ReplacedByFolder", Change::ReplacedByFolder, EISDIR},
                                           ChangeCase{"MadeReadOnly", Change::MadeReadOnly, EACCES},
                                           ChangeCase{"ReplacedByPipe", Change::ReplacedByPipe, ESPIPE},
                                           ChangeCase{"ReplacedByLinkToADevice", Change::ReplacedByLinkToADevice, ENODEV}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Progress and cancel

struct Report {
  // In place, done can pass the content's size, because making the copy counts as progress before
  // the file itself is written.
  std::uint64_t done;
  std::uint64_t total;
};

struct CancelCase {
  const char* name;
  Route route;
  // The answer to a report, given the content's size.
  bool (*answer)(const Report& report, std::uint64_t size);
  // Whether the save is expected to finish in spite of that answer.
  bool saved;
};

void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

// The content has 12582915 bytes. "done < size" first says no at exactly that count, the last
// moment when stopping still works; "done <= size" first says no beyond it, which happens only in
// place, when the file is already being written.
const CancelCase kCancelCases[] = {
    {"RenamedStopAtOnce", Route::Renamed, [](const Report&, std::uint64_t) { return false; }, false},
    // The last report comes with every byte written, just before the rename.
    {"RenamedStopWhenAllIsWritten", Route::Renamed, [](const Report& r, std::uint64_t size) { return r.done < size; },
     false},
    {"InPlaceStopAtOnce", Route::InPlace, [](const Report&, std::uint64_t) { return false; }, false},
    // The copy is made, nothing is written to the file yet.
    {"InPlaceStopWhenTheCopyIsMade", Route::InPlace,
     [](const Report& r, std::uint64_t size) { return r.done < size; }, false},
    // Too late: the file is being written; it is written to the end.
    {"InPlaceStopDuringTheWrite", Route::InPlace,
     [](const Report& r, std::uint64_t size) { return r.done <= size; }, true},
};

class Cancel : public FileSave, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(Cancel, LeavesTheFileAsItWasUntilThePointOfNoReturn) {
  const CancelCase& c = GetParam();
  const std::string old = patternOf(1000, 7);
  const std::string content = patternOf(12 * MiB + 3, 8);
  writeFile(path, old);
  if (c.route == Route::InPlace) {
    // The second name is what makes these cases go in place.
    ASSERT_EQ(::link(path.c_str(), dir.file("other").c_str()), 0);
  }
  std::vector<Report> reports;
  auto progress = [&](std::uint64_t done, std::uint64_t total) {
    reports.push_back({done, total});
    return c.answer(reports.back(), content.size());
  };
  bool cancelled = false;
  try {
    saveFile(requestFor(path, content, progress));
  } catch (const SaveCancelled&) {
    cancelled = true;
  }
  EXPECT_EQ(cancelled, !c.saved);
  // The new content must be there exactly when the case says the save goes through.
  EXPECT_EQ(readFile(path) == content, c.saved);
  if (!c.saved) {
    // Not being the new content is not enough: a half-written file would pass that too, so the old
    // bytes are compared.
    EXPECT_EQ(readFile(path), old);
  }
  EXPECT_EQ(namesIn(dir.path()).size(), c.route == Route::InPlace ? 2u : 1u) << "no temporary file is left";
  EXPECT_TRUE(namesIn(qh::test::TemporaryFolderForCopies::copiesFolder()).empty()) << "the copy is removed";
}

INSTANTIATE_TEST_SUITE_P(Cases, Cancel, ::testing::ValuesIn(kCancelCases),
                         [](const auto& info) { return std::string(info.param.name); });

class Progress : public FileSave, public ::testing::WithParamInterface<Route> {};

TEST_P(Progress, ComesAsTheSaveGoesAndEndsWithAllDone) {
  const std::string content = patternOf(12 * MiB + 3, 8);
  writeFile(path, "old");
  if (GetParam() == Route::InPlace) {
    ASSERT_EQ(::link(path.c_str(), dir.file("other").c_str()), 0);
  }
  std::vector<Report> reports;
  saveFile(requestFor(path, content, [&](std::uint64_t done, std::uint64_t total) {
    reports.push_back({done, total});
    return true;
  }));
  EXPECT_EQ(readFile(path), content);
  ASSERT_GE(reports.size(), 3u) << "a few reports on the way, not only one at the end";
  double last = 0;
  for (const Report& r : reports) {
    ASSERT_LE(r.done, r.total);
    // The share is compared and not done itself, so the check holds even if the total changes
    // between reports.
    const double fraction = static_cast<double>(r.done) / static_cast<double>(r.total);
    EXPECT_GE(fraction, last) << "progress never goes back";
    last = fraction;
  }
  EXPECT_EQ(reports.back().done, reports.back().total);
  // At least the size and not exactly, since a save in place also counts the bytes of its copy.
  EXPECT_GE(reports.back().done, content.size());
}

INSTANTIATE_TEST_SUITE_P(Routes, Progress, ::testing::Values(Route::Renamed, Route::InPlace),
                         [](const auto& info) { return qh::test::testNameOf(info.param); });

// ---------------------------------------------------------------------------
// The lock other writers respect

bool lockedByAnother(const std::string& path) {
  // flock belongs to the open file, not to the process, so a fresh open conflicts with a lock this
  // same process holds. That lets a progress callback test the save's own lock.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // LOCK_NB gives an answer without waiting. If the lock was free, this has just taken it, and
  // closing the descriptor gives it back. The result is stored before close, which may change
  // errno.
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return locked;
}

class Lock : public FileSave, public ::testing::WithParamInterface<Route> {};

TEST_P(Lock, IsHeldWhileTheFileIsWritten) {
  writeFile(path, "old");
  if (GetParam() == Route::InPlace) {
    ASSERT_EQ(::link(path.c_str(), dir.file("other").c_str()), 0);
  }
  int checks = 0, locked = 0;
  saveFile(requestFor(path, patternOf(9 * MiB, 2), [&](std::uint64_t, std::uint64_t) {
    ++checks;
    // The bool adds 0 or 1, so the two counters agree only if the lock was held at each report.
    locked += lockedByAnother(path);
    return true;
  }));
  // Without this, a save that never reported would pass the next check with 0 == 0.
  EXPECT_GT(checks, 0);
  EXPECT_EQ(locked, checks);
  // After a rename the name leads to the new file, so this also shows that the new file is not
  // left locked.
  EXPECT_FALSE(lockedByAnother(path)) << "and given back at the end";
}

INSTANTIATE_TEST_SUITE_P(Routes, Lock, ::testing::Values(Route::Renamed, Route::InPlace),
                         [](const auto& info) { return qh::test::testNameOf(info.param); });

TEST_F(FileSave, WaitsForAnotherWritersLock) {
  writeFile(path, "old");
  OpenForReading other(path);
  ASSERT_EQ(::flock(other.fd(), LOCK_EX), 0);
  std::atomic<bool> released{false};
  std::thread holder([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Set before the unlock. The other way round, the save could finish in between and the test
    // would wrongly say that it had not waited.
    released = true;
    ::flock(other.fd(), LOCK_UN);
  });
  saveFile(requestFor(path, "new"));
  // Read before the join, after which the flag is true in any case.
  const bool wasReleased = released;
  holder.join();
  EXPECT_TRUE(wasReleased) << "the save went ahead while another writer held the lock";
  EXPECT_EQ(readFile(path), "new");
}

// Another writer holds the lock and puts a new file under the name before it lets
// go (as a whole-file save does): the waiting save must land in the file the name
// now gives, not in the old one no name leads to. The old file keeps a second
// name here, so that a write into it would show, and makes the save go in place.
class RenamedWhileWaiting : public FileSave, public ::testing::WithParamInterface<Route> {};

TEST_P(RenamedWhileWaiting, TheSaveStartsAgainOnTheFileTheNameGives) {
  writeFile(path, "old content");
  ASSERT_EQ(::link(path.c_str(), dir.file("old-name").c_str()), 0);
  writeFile(dir.file("replacement"), "the other writer's file");
  // The replacement needs a second name of its own to send the final save in place. Without one it
  // can be renamed over, though the first file had two names.
  if (GetParam() == Route::InPlace) ASSERT_EQ(::link(dir.file("replacement").c_str(), dir.file("keeps").c_str()), 0);
  // Opened before the rename, so this descriptor, and the lock taken through it, stay with the old
  // file after its name has moved on.
  OpenForReading other(path);
  ASSERT_EQ(::flock(other.fd(), LOCK_EX), 0);
  std::thread holder([&] {
    // Long enough for the save to be waiting on the old file. The rename then comes before the
    // unlock, so by the time the save gets the lock the name already leads elsewhere.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::rename(dir.file("replacement").c_str(), path.c_str());
    ::flock(other.fd(), LOCK_UN);
  });
  saveFile(requestFor(path, "saved"));
  holder.join();
  EXPECT_EQ(readFile(path), "saved");
  EXPECT_EQ(readFile(dir.file("old-name")), "old content") << "written into the file no longer under the name";
  // "keeps" shares the replacement's inode, so it shows "saved" only if the save wrote into that
  // very file.
  if (GetParam() == Route::InPlace) EXPECT_EQ(readFile(dir.file("keeps")), "saved");
}

INSTANTIATE_TEST_SUITE_P(Routes, RenamedWhileWaiting, ::testing::Values(Route::Renamed, Route::InPlace),
                         [](const auto& info) { return qh::test::testNameOf(info.param); });

// A save in place whose state folder cannot be had (nowhere to make it, or it
// is open to other users) writes nothing and says which folder failed; the
// copy never goes anywhere else.
TEST_F(FileSave, AStateFolderThatCannotBeUsedRefusesTheSaveInPlace) {
  struct Case {
    const char* name;
    bool readOnlyParent;
    mode_t existingMode;  // 0: not made beforehand
  };
  for (const Case& c : {Case{"cannot be made", true, 0}, Case{"open to others", false, 0755}}) {
    SCOPED_TRACE(c.name);
    TempDir here;
    const std::string target = here.file("game.mrp");
    writeFile(target, "old content");
    ASSERT_EQ(::link(target.c_str(), here.file("other-name").c_str()), 0);  // goes in place
    TempDir root;
    // Puts the state folder under root for this round only. It is declared after root and so goes
    // away before it.
    qh::test::TemporaryFolderForCopies stateThere(root.path());
    if (c.existingMode) {
      const std::string folder = qh::os::saveJournalFolder();
      ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
      // Set outright because the mode mkdir gives depends on the mask. 0755 lets other users read
      // the folder, which is enough to have it refused.
      ASSERT_EQ(::chmod(folder.c_str(), c.existingMode), 0);
    }
    // The state folder does not exist in this case and cannot be made under a parent without write
    // permission. The parent's mode is put back at the end of the round.
    if (c.readOnlyParent) ASSERT_EQ(::chmod(root.path().c_str(), 0555), 0);
    try {
      saveFile(requestFor(target, "new content"));
      // Only records the failure, unlike FAIL, so the checks below and the restoring of the mode
      // still run.
      ADD_FAILURE() << "saved";
    } catch (const FileSaveError& e) {
      EXPECT_NE(std::string(e.what()).find(qh::os::saveJournalFolder()), std::string::npos) << e.what();
      EXPECT_EQ(e.keptCopy(), "");
    }
    // The second name shares the target's inode, so it would show a byte written in place.
    EXPECT_EQ(readFile(here.file("other-name")), "old content");
    EXPECT_EQ(namesIn(here.path()), (std::vector<std::string>{"game.mrp", "other-name"}));
    ::chmod(root.path().c_str(), 0755);
  }
}

TEST_F(FileSave, CanBeCancelledWhileWaitingForTheLock) {
  writeFile(path, "old");
  OpenForReading other(path);
  ASSERT_EQ(::flock(other.fd(), LOCK_EX), 0);
  int asked = 0;
  // The answers are yes, yes, no. The lock is held for the whole test, so the save can end only if
  // it keeps asking while it waits.
  EXPECT_THROW(saveFile(requestFor(path, "new", [&](std::uint64_t, std::uint64_t) { return ++asked < 3; })),
               SaveCancelled);
  // Exactly three: the first no is obeyed and nothing is asked after it.
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(readFile(path), "old");
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"game.mrp"});
}

}  // namespace
