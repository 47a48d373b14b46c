// Loading and saving files: the exact error texts, what a failed load or save
// leaves as it was, read-only files, and permission bits kept by a save.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QTest>
#include <filesystem>
#include <ostream>

#include "tests/hex/hex_test_app.h"

namespace {

using qh::hex::HexEditorControl;
using qh::hex::HexFileError;
using qh::hex::Pane;
using qh::hex::test::counting;
using qh::hex::test::ShownControl;
using qh::test::modeOf;
using qh::test::namesIn;
using qh::test::readFile;
using qh::test::writeFile;

std::string loadError(HexEditorControl& c, const std::string& path) {
  try {
    c.LoadHexFile(path);
  } catch (const HexFileError& e) {
    return e.what();
  }
  return "(loaded)";
}

std::string saveError(HexEditorControl& c, const std::string& path) {
  try {
    c.SaveHexFile(path);
  } catch (const HexFileError& e) {
    return e.what();
  }
  return "(saved)";
}

TEST(HexFiles, LoadErrorTexts) {
  ShownControl c;
  const std::string missing = c.dir().file("missing.mrp");
  EXPECT_EQ(loadError(*c, missing), "Cannot open " + missing + ".\r\n(No such file or directory.)");
  EXPECT_EQ(loadError(*c, c.dir().path()), "Cannot open " + c.dir().path() + ".\r\n(Is a directory.)");
  if (qh::test::permissionBitsBind()) {
    const std::string locked = c.dir().file("locked.mrp");
    writeFile(locked, "x");
    ::chmod(locked.c_str(), 0);
    EXPECT_EQ(loadError(*c, locked), "Cannot open " + locked + ".\r\n(Permission denied.)");
  }
  // The path is given back exactly as passed, relative or not.
  EXPECT_EQ(loadError(*c, "no/such/file"), "Cannot open no/such/file.\r\n(No such file or directory.)");
}

TEST(HexFiles, AFailedLoadKeepsContentFileMarksAndHistory) {
  ShownControl c;
  const std::string first = c.loadBytes("ABCDEF", "first.mrp");
  EXPECT_FALSE(c->isReadOnlyFile());
  c->moveCaret(2, Pane::Char, 0, false);
  QTest::keyClicks(c.get(), QStringLiteral("z"));
  const std::string missing = c.dir().file("gone.mrp");
  EXPECT_THROW(c->LoadHexFile(missing), HexFileError);
  EXPECT_EQ(c->contentBytes(0, 10), QByteArray("ABzDEF"));
  EXPECT_EQ(c->fileName(), first);
  EXPECT_TRUE(c->isByteChanged(2));
  EXPECT_TRUE(c->model().canUndo());
  // Only the not-writable mark changed: the view will not save over its file now.
  EXPECT_TRUE(c->isReadOnlyFile());
  EXPECT_EQ(saveError(*c, first), "Cannot save readonly file " + first + ".");
  EXPECT_EQ(readFile(first), "ABCDEF");
}

TEST(HexFiles, AReadOnlyFileLoadsButRefusesToSaveOverItself) {
  if (!qh::test::permissionBitsBind()) GTEST_SKIP() << "permission bits do not bind for this user";
  ShownControl c;
  const std::string path = c.dir().file("ro.mrp");
  writeFile(path, "MRPG data");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  c->LoadHexFile(path);
  EXPECT_TRUE(c->isReadOnlyFile());
  EXPECT_EQ(c->contentBytes(0, 100), QByteArray("MRPG data"));
  QTest::keyClicks(c.get(), QStringLiteral("00"));
  EXPECT_EQ(saveError(*c, path), "Cannot save readonly file " + path + ".");
  EXPECT_EQ(readFile(path), "MRPG data");
  EXPECT_EQ(namesIn(c.dir().path()), std::vector<std::string>{"ro.mrp"});
  EXPECT_TRUE(c->isModified());
  // Another file takes the content, and the mark goes.
  const std::string copy = c.dir().file("copy.mrp");
  c->SaveHexFile(copy);
  EXPECT_EQ(readFile(copy), std::string("\0RPG data", 9));
  EXPECT_FALSE(c->isReadOnlyFile());
  EXPECT_EQ(c->fileName(), copy);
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
  ShownControl c;
  const std::string folder = c.dir().file("sub");
  std::filesystem::create_directory(folder);
  const std::string path = folder + "/game.mrp";
  writeFile(path, "old bytes");
  c->LoadHexFile(path);
  QTest::keyClicks(c.get(), QStringLiteral("ff"));
  if (k.fileMadeReadOnly) {
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  }
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  const std::string result = saveError(*c, path);
  ::chmod(folder.c_str(), 0755);
  EXPECT_EQ(namesIn(folder), std::vector<std::string>{"game.mrp"});
  if (!k.error) {
    EXPECT_EQ(result, "(saved)");
    EXPECT_EQ(readFile(path), "\xFF" "ld bytes");
    EXPECT_FALSE(c->isModified());
    return;
  }
  EXPECT_EQ(result, "Cannot create file \"" + path + "\". " + k.error);
  EXPECT_EQ(readFile(path), "old bytes");
  // Nothing counts as saved.
  EXPECT_TRUE(c->isModified());
  EXPECT_TRUE(c->isByteChanged(0));
  EXPECT_TRUE(c->model().canUndo());
}

INSTANTIATE_TEST_SUITE_P(Files, SaveInAFolderThatCannotBeWritten,
                         ::testing::Values(LockedFolderCase{"WritableFile", false, nullptr},
                                           // The chmod moves the change time on, as a write does: the
                                           // loaded bytes are no longer taken from the file.
                                           LockedFolderCase{"FileMadeReadOnly", true, "Stale file handle"}),
                         [](const ::testing::TestParamInfo<LockedFolderCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(HexFiles, CreateErrorNamesTheFullPath) {
  ShownControl c;
  c.loadBytes("x");
  const std::string cwd = std::filesystem::current_path().string();
  EXPECT_EQ(saveError(*c, "no-such-folder-here/out.bin"),
            "Cannot create file \"" + cwd + "/no-such-folder-here/out.bin\". No such file or directory");
}

TEST(HexFiles, ASavedFileKeepsItsPermissionBitsAndTheMarksGo) {
  ShownControl c;
  const std::string path = c.dir().file("game.mrp");
  writeFile(path, counting(5000));
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  c->LoadHexFile(path);
  // Overwrite, insert and paste spread the content over many pieces.
  QTest::keyClicks(c.get(), QStringLiteral("AA"));
  c->moveCaret(4000, Pane::Hex, 0, false);
  QTest::keyClick(c.get(), Qt::Key_Insert);
  QTest::keyClicks(c.get(), QStringLiteral("bbcc"));
  c->insertBytes(QByteArray(100000, 'q'));
  std::string expected = counting(5000);
  expected[0] = '\xAA';
  expected.insert(4000, std::string(100000, 'q'));
  expected.insert(4000, "\xBB\xCC");
  c->SaveHexFile(path);
  EXPECT_EQ(readFile(path), expected);
  EXPECT_EQ(modeOf(path), 0640u);
  EXPECT_EQ(namesIn(c.dir().path()), std::vector<std::string>{"game.mrp"});
  EXPECT_FALSE(c->isModified());
  EXPECT_FALSE(c->isByteChanged(0));
  EXPECT_FALSE(c->model().canUndo());
  EXPECT_EQ(c->fileName(), path);
  // The saved state is the new starting point: later edits are marked again.
  QTest::keyClick(c.get(), Qt::Key_Insert);
  c->moveCaret(1, Pane::Hex, 0, false);
  QTest::keyClicks(c.get(), QStringLiteral("7"));
  EXPECT_TRUE(c->isByteChanged(1));
  EXPECT_FALSE(c->isByteChanged(0));
}

TEST(HexFiles, SaveAndLoadOfEmptyContent) {
  ShownControl c;
  const std::string path = c.loadBytes("");
  EXPECT_EQ(c->contentSize(), 0u);
  EXPECT_EQ(c->HexCurrentValue(), -1);
  c->SaveHexFile(path);
  EXPECT_EQ(readFile(path), "");
}

}  // namespace
