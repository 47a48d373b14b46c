// Writing: only the key's own line changes; missing keys and sections are added
// where Windows adds them; the file is made by the first write.
#include "platform/profile/profile_edit.h"
#include "platform/profile/profile_file.h"

#include "tests/profile/gbk_text.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qh::profile {
namespace {

using qh::test::gbk;
using qh::test::readFile;
using qh::test::writeFile;

// Empty text has no line break to copy, so CR LF is the default.
TEST(ProfileEdit, NewFileGetsSectionAndKeyWithWindowsLineBreaks) {
  EXPECT_EQ(withValue("", "s", "k", "v"), "[s]\r\nk=v\r\n");
}

// The whole key line is written anew: "APPID = 12345   " becomes "APPID=203103", without the
// spaces around "=" or at the end. The same key under [t] stays 9, since the search is limited to
// the section asked for.
TEST(ProfileEdit, ReplacesTheValueInPlaceKeepingEveryOtherByte) {
  const std::string before =
      "; my notes\n"
      "[s]\n"
      "  # a comment\n"
      "APPID = 12345   \n"
      "other=1\n"
      "\n"
      "[t]\n"
      "APPID=9\n";
  const std::string after =
      "; my notes\n"
      "[s]\n"
      "  # a comment\n"
      "APPID=203103\n"
      "other=1\n"
      "\n"
      "[t]\n"
      "APPID=9\n";
  EXPECT_EQ(withValue(before, "s", "APPID", "203103"), after);
}

// Sections and keys are matched without regard to case, so "s" finds [S] and "APPID" finds AppId,
// whose spelling stays. A last line without a line break is replaced without gaining one.
TEST(ProfileEdit, KeepsTheFileSpellingOfTheKeyAndTheLineBreakOfTheLine) {
  EXPECT_EQ(withValue("[S]\r\nAppId=1\r\nx=2", "s", "APPID", "3"), "[S]\r\nAppId=3\r\nx=2");
  EXPECT_EQ(withValue("[s]\nk=1", "s", "k", "22"), "[s]\nk=22");
}

TEST(ProfileEdit, ReplacesOnlyTheFirstLineOfAKey) {
  EXPECT_EQ(withValue("[s]\nk=1\nk=2\n[s]\nk=3\n", "s", "k", "x"), "[s]\nk=x\nk=2\n[s]\nk=3\n");
  // As in Windows only the first copy of a section counts: a key found only in a
  // later copy is not read, so the write adds it to the first copy, where it is read.
  EXPECT_EQ(withValue("[s]\na=1\n[t]\n[s]\nk=3\n", "s", "k", "x"), "[s]\na=1\nk=x\n[t]\n[s]\nk=3\n");
}

// The new line goes above trailing blank lines, so the gap before [t] remains. In a section
// without keys, the header itself is the last non-blank line. If the text ends without a line
// break, as after "a=1", one is added first so that the two keys do not run together.
TEST(ProfileEdit, MissingKeyGoesAfterTheLastNonBlankLineOfItsSection) {
  EXPECT_EQ(withValue("[s]\na=1\n\n[t]\nb=2\n", "s", "k", "v"), "[s]\na=1\nk=v\n\n[t]\nb=2\n");
  EXPECT_EQ(withValue("[s]\n\n[t]\n", "s", "k", "v"), "[s]\nk=v\n\n[t]\n");
  EXPECT_EQ(withValue("[t]\n[s]\na=1", "s", "k", "v"), "[t]\n[s]\na=1\nk=v\n");
  EXPECT_EQ(withValue("[s]\r\na=1\r\n", "S", "k", "v"), "[s]\r\na=1\r\nk=v\r\n");
}

TEST(ProfileEdit, MissingSectionGoesAtTheEndInTheFileKindOfLineBreak) {
  EXPECT_EQ(withValue("[t]\nb=2\n", "s", "k", "v"), "[t]\nb=2\n[s]\nk=v\n");
  EXPECT_EQ(withValue("[t]\nb=2", "s", "k", "v"), "[t]\nb=2\n[s]\nk=v\n");
  // This text contains no line break at all, so the CR LF default applies, both to end the comment
  // and for the new lines.
  EXPECT_EQ(withValue("; only a comment", "s", "k", "v"), "; only a comment\r\n[s]\r\nk=v\r\n");
}

// "[broken" has no closing bracket and so does not start a section: the lines after it still
// belong to [s], and the new key lands below "=2".
TEST(ProfileEdit, CommentedOutAndMalformedLinesAreNotTheKey) {
  EXPECT_EQ(withValue("[s]\n;k=1\n[broken\n=2\n", "s", "k", "v"), "[s]\n;k=1\n[broken\n=2\nk=v\n");
}

// Each of these would read back as something else. "a=b" would become key a with a value starting
// "b=", "s]" would close its header early, and ";k" would turn the line into a comment.
TEST(ProfileEdit, RefusesNamesAndValuesThatWouldBreakTheLines) {
  EXPECT_THROW(withValue("", "s", "k", "two\nlines"), std::invalid_argument);
  EXPECT_THROW(withValue("", "s", "a=b", "v"), std::invalid_argument);
  EXPECT_THROW(withValue("", "s]", "k", "v"), std::invalid_argument);
  EXPECT_THROW(withValue("", "", "k", "v"), std::invalid_argument);
  EXPECT_THROW(withValue("", "s", "", "v"), std::invalid_argument);
  EXPECT_THROW(withValue("", "s", ";k", "v"), std::invalid_argument);
}

// The members are initialised in the order declared, and each needs the one before it: path lies
// in dir, and file is built from path. GoogleTest makes a new fixture for each test, so each
// starts without a settings file.
class ProfileWrite : public ::testing::Test {
 protected:
  qh::test::TempDir dir;
  std::string path = dir.file("settings.ini");
  ProfileFile file{path};
};

// Building the ProfileFile in the fixture has not touched the disk yet. The names go in as GBK
// bytes and must come out as the same bytes.
TEST_F(ProfileWrite, FirstWriteCreatesTheFile) {
  EXPECT_FALSE(qh::test::fileExists(path));
  file.writeString(gbk(u8"自带QQ参数"), gbk(u8"内部名"), "qq2008.mrp");
  EXPECT_EQ(readFile(path), gbk(u8"[自带QQ参数]\r\n内部名=qq2008.mrp\r\n"));
}

TEST_F(ProfileWrite, WhatIsWrittenIsReadBack) {
  file.writeString("s", "a", "1");
  file.writeString("s", "b", gbk(u8"中文值"));
  // Different case, same key: this must replace the value of a and not add a second line, as the
  // check of the whole file confirms.
  file.writeString("S", "A", "22");
  EXPECT_EQ(file.readString("s", "a", ""), "22");
  EXPECT_EQ(file.readString("s", "b", ""), gbk(u8"中文值"));
  EXPECT_EQ(readFile(path), "[s]\r\na=22\r\n" + gbk(u8"b=中文值") + "\r\n");
}

// The file shrinks from 28 bytes to 19, so the end has to be cut off as well as the line
// rewritten.
TEST_F(ProfileWrite, ShorterValueLeavesNoOldBytesBehind) {
  writeFile(path, "[s]\nAPPID=1234567890\nz=last\n");
  file.writeString("s", "APPID", "1");
  EXPECT_EQ(readFile(path), "[s]\nAPPID=1\nz=last\n");
}

TEST_F(ProfileWrite, MissingFolderIsNotCreatedAndTheWriteIsRefused) {
  const std::string inMissingFolder = dir.file("missing/settings.ini");
  ProfileFile nowhere(inMissingFolder);
  try {
    nowhere.writeString("s", "k", "v");
    FAIL() << "write into a missing folder succeeded";
  } catch (const ProfileWriteError& e) {
    EXPECT_STREQ(e.what(), ("Unable to write to " + inMissingFolder).c_str());
    EXPECT_EQ(e.path(), inMissingFolder);
  }
  // The refusal must not leave the missing folder behind either.
  EXPECT_FALSE(qh::test::fileExists(dir.file("missing")));
}

TEST_F(ProfileWrite, AFolderInPlaceOfTheFileRefusesTheWrite) {
  ProfileFile folder(dir.path());
  EXPECT_THROW(folder.writeString("s", "k", "v"), ProfileWriteError);
}

// EXPECT_THROW also accepts derived types, so this holds as long as ProfileWriteError can be
// caught as MrpError, which lets callers handle it together with other errors of that base.
TEST_F(ProfileWrite, WriteErrorIsAnMrpError) {
  ProfileFile nowhere(dir.file("missing/settings.ini"));
  EXPECT_THROW(nowhere.writeString("s", "k", "v"), qh::os::MrpError);
}

}  // namespace
}  // namespace qh::profile
