// The hex document's files, without any toolkit: the exact error texts of a
// load or save, what a failed load or save leaves as it was, read-only files,
// and permission bits kept by a save.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <ostream>

#include "tests/hex/hex_rig.h"

namespace {

using qh::hex::HexFileError;
using qh::hex::HexKey;
using qh::hex::Pane;
using qh::hex::test::countingBytes;
using qh::hex::test::HexRig;
using qh::test::modeOf;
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

TEST(HexFiles, LoadErrorTexts) {
  HexRig c;
  const std::string missing = c.dir.file("missing.mrp");
  EXPECT_EQ(loadError(c, missing), "Cannot open " + missing + ".\r\n(No such file or directory.)");
  EXPECT_EQ(loadError(c, c.dir.path()), "Cannot open " + c.dir.path() + ".\r\n(Is a directory.)");
  if (qh::test::permissionBitsBind()) {
    const std::string locked = c.dir.file("locked.mrp");
    writeFile(locked, "x");
    ::chmod(locked.c_str(), 0);
    EXPECT_EQ(loadError(c, locked), "Cannot open " + locked + ".\r\n(Permission denied.)");
  }
  // The path is given back exactly as passed, relative or not.
  EXPECT_EQ(loadError(c, "no/such/file"), "Cannot open no/such/file.\r\n(No such file or directory.)");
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
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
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
                                           LockedFolderCase{"FileMadeReadOnly", true, "Permission denied"}),
                         [](const ::testing::TestParamInfo<LockedFolderCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(HexFiles, CreateErrorNamesTheFullPath) {
  HexRig c;
  c.loadBytes("x");
  const std::string cwd = std::filesystem::current_path().string();
  EXPECT_EQ(saveError(c, "no-such-folder-here/out.bin"),
            "Cannot create file \"" + cwd + "/no-such-folder-here/out.bin\". No such file or directory");
}

TEST(HexFiles, ASavedFileKeepsItsPermissionBitsAndTheMarksGo) {
  HexRig c;
  const std::string path = c.dir.file("game.mrp");
  writeFile(path, countingBytes(5000));
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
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
  EXPECT_EQ(modeOf(path), 0640u);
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
