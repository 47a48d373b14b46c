// The hex document's files, without any toolkit: the exact error texts of a
// load or save, what a failed load or save leaves as it was, read-only files,
// a file written by another program since the load, and permission bits kept
// by a save. On Linux and, under wine, on Windows.
#include <gtest/gtest.h>

#include <sys/stat.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <filesystem>
#include <ostream>

#include "platform/os/errors.h"
#include "tests/ui/hex/hex_rig.h"

namespace {

using qh::hex::HexFileError;
using qh::hex::HexKey;
using qh::hex::Pane;
using qh::hex::test::countingBytes;
using qh::hex::test::HexRig;
#ifndef _WIN32
using qh::test::modeOf;
#endif
using qh::test::namesIn;
using qh::test::readFile;
using qh::test::writeFile;

std::string loadError(HexRig& c, const std::string& path) {
  try {
    c.load(path);
  } catch (const HexFileError& e) {
    return e.what();
  }
  return "(loaded)";
}

std::string saveError(HexRig& c, const std::string& path) {
  try {
    c.document.save(path);
  } catch (const HexFileError& e) {
    return e.what();
  }
  return "(saved)";
}

// The system's own words in the messages; the rest of each message is ours.
struct SystemWords {
  std::string noSuchFile;
  std::string noSuchFolder;
  std::string folderAsFile;
  std::string permissionDenied;
};
#ifdef _WIN32
// Windows words differ from version to version (wine has its own): there the
// test checks which system code the message names.
const SystemWords kWords{qh::os::systemErrorText(ERROR_FILE_NOT_FOUND), qh::os::systemErrorText(ERROR_PATH_NOT_FOUND),
                         qh::os::systemErrorText(ERROR_ACCESS_DENIED), qh::os::systemErrorText(ERROR_ACCESS_DENIED)};
constexpr char kSeparator = '\\';
#else
const SystemWords kWords{"No such file or directory", "No such file or directory", "Is a directory",
                         "Permission denied"};
constexpr char kSeparator = '/';
#endif

void makeReadOnly(const std::string& path) {
  using std::filesystem::perms;
  std::filesystem::permissions(std::filesystem::u8path(path), perms::owner_read | perms::group_read | perms::others_read);
}

TEST(HexFiles, LoadErrorTexts) {
  HexRig c;
  const std::string missing = c.dir.file("missing.mrp");
  EXPECT_EQ(loadError(c, missing), "Cannot open " + missing + ".\r\n(" + kWords.noSuchFile + ".)");
  EXPECT_EQ(loadError(c, c.dir.path()), "Cannot open " + c.dir.path() + ".\r\n(" + kWords.folderAsFile + ".)");
#ifndef _WIN32
  if (qh::test::permissionBitsBind()) {
    const std::string locked = c.dir.file("locked.mrp");
    writeFile(locked, "x");
    ::chmod(locked.c_str(), 0);
    EXPECT_EQ(loadError(c, locked), "Cannot open " + locked + ".\r\n(" + kWords.permissionDenied + ".)");
  }
#endif
  // The path is given back exactly as passed, relative or not.
  EXPECT_EQ(loadError(c, "no/such/file"), "Cannot open no/such/file.\r\n(" + kWords.noSuchFolder + ".)");
}

TEST(HexFiles, AFailedLoadKeepsContentFileMarksAndHistory) {
  HexRig c;
  const std::string first = c.loadBytes("ABCDEF", "first.mrp");
  EXPECT_FALSE(c.document.isReadOnlyFile());
  c.editor.moveCaret(2, Pane::Char, 0, false);
  c.type("z");
  const std::string missing = c.dir.file("gone.mrp");
  EXPECT_THROW(c.load(missing), HexFileError);
  EXPECT_EQ(c.content(), "ABzDEF");
  EXPECT_EQ(c.document.fileName(), first);
  EXPECT_TRUE(c.document.isByteChanged(2));
  EXPECT_TRUE(c.document.model().canUndo());
  // Only the not-writable mark changed: the view will not save over its file now.
  EXPECT_TRUE(c.document.isReadOnlyFile());
  EXPECT_EQ(saveError(c, first), "Cannot save readonly file " + first + ".");
  EXPECT_EQ(readFile(first), "ABCDEF");
}

TEST(HexFiles, AReadOnlyFileLoadsButRefusesToSaveOverItself) {
  if (!qh::test::permissionBitsBind()) GTEST_SKIP() << "permission bits do not bind for this user";
  HexRig c;
  const std::string path = c.dir.file("ro.mrp");
  writeFile(path, "MRPG data");
  makeReadOnly(path);
  c.load(path);
  EXPECT_TRUE(c.document.isReadOnlyFile());
  EXPECT_EQ(c.content(), "MRPG data");
  c.type("00");
  EXPECT_EQ(saveError(c, path), "Cannot save readonly file " + path + ".");
  EXPECT_EQ(readFile(path), "MRPG data");
  EXPECT_EQ(namesIn(c.dir.path()), std::vector<std::string>{"ro.mrp"});
  EXPECT_TRUE(c.document.isModified());
  // Another file takes the content, and the mark goes.
  const std::string copy = c.dir.file("copy.mrp");
  c.document.save(copy);
  EXPECT_EQ(readFile(copy), std::string("\0RPG data", 9));
  EXPECT_FALSE(c.document.isReadOnlyFile());
  EXPECT_EQ(c.document.fileName(), copy);
}

#ifndef _WIN32
// A folder's permission bits: Windows has no such thing.
struct LockedFolderCase {
  const char* name;
  bool fileMadeReadOnly;  // after the load, by another hand
  const char* error;      // nullptr: the save goes through
};

void PrintTo(const LockedFolderCase& c, std::ostream* os) { *os << c.name; }

class SaveInAFolderThatCannotBeWritten : public ::testing::TestWithParam<LockedFolderCase> {};

// No new file can be made beside the file: a writable file is written in place;
// one that cannot be written is left whole, with no temporary file anywhere.
TEST_P(SaveInAFolderThatCannotBeWritten, WritesInPlaceOrLeavesTheOldFileWhole) {
  if (!qh::test::permissionBitsBind()) GTEST_SKIP() << "permission bits do not bind for this user";
  const LockedFolderCase& k = GetParam();
  HexRig c;
  const std::string folder = c.dir.file("sub");
  std::filesystem::create_directory(folder);
  const std::string path = folder + "/game.mrp";
  writeFile(path, "old bytes");
  c.load(path);
  c.type("ff");
  if (k.fileMadeReadOnly) {
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  }
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  const std::string result = saveError(c, path);
  ::chmod(folder.c_str(), 0755);
  EXPECT_EQ(namesIn(folder), std::vector<std::string>{"game.mrp"});
  if (!k.error) {
    EXPECT_EQ(result, "(saved)");
    EXPECT_EQ(readFile(path), "\xFF" "ld bytes");
    EXPECT_FALSE(c.document.isModified());
    return;
  }
  EXPECT_EQ(result, "Cannot create file \"" + path + "\". " + k.error);
  EXPECT_EQ(readFile(path), "old bytes");
  // Nothing counts as saved.
  EXPECT_TRUE(c.document.isModified());
  EXPECT_TRUE(c.document.isByteChanged(0));
  EXPECT_TRUE(c.document.model().canUndo());
}

INSTANTIATE_TEST_SUITE_P(Files, SaveInAFolderThatCannotBeWritten,
                         ::testing::Values(LockedFolderCase{"WritableFile", false, nullptr},
                                           // The chmod moves the change time on, as a write does: the
                                           // loaded bytes are no longer taken from the file.
                                           LockedFolderCase{"FileMadeReadOnly", true, "Stale file handle"}),
                         [](const ::testing::TestParamInfo<LockedFolderCase>& info) {
                           return std::string(info.param.name);
                         });
#endif

// Another program wrote the file after the load: its bytes are not mixed with
// the view's, the save refuses with the same words on every system.
TEST(HexFiles, AFileWrittenByAnotherProgramSinceTheLoadIsNotSavedOver) {
  HexRig c;
  const std::string path = c.loadBytes("MRPG loaded", "game.mrp");
  c.type("ff");
  writeFile(path, "MRPG written by another program");
  EXPECT_EQ(saveError(c, path), "Cannot create file \"" + path + "\". Stale file handle");
  EXPECT_EQ(readFile(path), "MRPG written by another program");
  EXPECT_TRUE(c.document.isModified());
  EXPECT_TRUE(c.document.isByteChanged(0));
}

TEST(HexFiles, CreateErrorNamesTheFullPath) {
  HexRig c;
  c.loadBytes("x");
  const std::string cwd = std::filesystem::current_path().u8string();
  EXPECT_EQ(saveError(c, "no-such-folder-here/out.bin"), "Cannot create file \"" + cwd + kSeparator +
                                                             "no-such-folder-here" + kSeparator + "out.bin\". " +
                                                             kWords.noSuchFolder);
}

TEST(HexFiles, ASavedFileKeepsItsPermissionBitsAndTheMarksGo) {
  HexRig c;
  const std::string path = c.dir.file("game.mrp");
  writeFile(path, countingBytes(5000));
#ifndef _WIN32
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
#endif
  c.load(path);
  // Overwrite, insert and paste spread the content over many pieces.
  c.type("AA");
  c.editor.moveCaret(4000, Pane::Hex, 0, false);
  c.key(HexKey::Insert);
  c.type("bbcc");
  c.editor.insertBytes(qh::hex::test::PlainHexView::sharedBytes(std::string(100000, 'q')));
  std::string expected = countingBytes(5000);
  expected[0] = '\xAA';
  expected.insert(4000, std::string(100000, 'q'));
  expected.insert(4000, "\xBB\xCC");
  c.document.save(path);
  EXPECT_EQ(readFile(path), expected);
#ifndef _WIN32
  EXPECT_EQ(modeOf(path), 0640u);
#endif
  EXPECT_EQ(namesIn(c.dir.path()), std::vector<std::string>{"game.mrp"});
  EXPECT_FALSE(c.document.isModified());
  EXPECT_FALSE(c.document.isByteChanged(0));
  EXPECT_FALSE(c.document.model().canUndo());
  EXPECT_EQ(c.document.fileName(), path);
  // The saved state is the new starting point: later edits are marked again.
  c.key(HexKey::Insert);
  c.editor.moveCaret(1, Pane::Hex, 0, false);
  c.type("7");
  EXPECT_TRUE(c.document.isByteChanged(1));
  EXPECT_FALSE(c.document.isByteChanged(0));
}

TEST(HexFiles, SaveAndLoadOfEmptyContent) {
  HexRig c;
  const std::string path = c.loadBytes("");
  EXPECT_EQ(c.document.size(), 0u);
  EXPECT_EQ(c.editor.currentValue(), -1);
  c.document.save(path);
  EXPECT_EQ(readFile(path), "");
}

}  // namespace
