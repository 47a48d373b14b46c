// Writing: only the key's own line changes; missing keys and sections are added
// where Windows adds them; the file is made by the first write.
#include "model/settings/profile_edit.h"
#include "model/settings/profile_file.h"

#include "tests/model/settings/gbk_text.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qh::profile {
namespace {

using qh::test::gbk;
using qh::test::readFile;
using qh::test::writeFile;

TEST(ProfileEdit, NewFileGetsSectionAndKeyWithWindowsLineBreaks) {
  EXPECT_EQ(withValue("", "s", "k", "v"), "[s]\r\nk=v\r\n");
}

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

TEST(ProfileEdit, MissingKeyGoesAfterTheLastNonBlankLineOfItsSection) {
  EXPECT_EQ(withValue("[s]\na=1\n\n[t]\nb=2\n", "s", "k", "v"), "[s]\na=1\nk=v\n\n[t]\nb=2\n");
  EXPECT_EQ(withValue("[s]\n\n[t]\n", "s", "k", "v"), "[s]\nk=v\n\n[t]\n");
  EXPECT_EQ(withValue("[t]\n[s]\na=1", "s", "k", "v"), "[t]\n[s]\na=1\nk=v\n");
  EXPECT_EQ(withValue("[s]\r\na=1\r\n", "S", "k", "v"), "[s]\r\na=1\r\nk=v\r\n");
}

TEST(ProfileEdit, MissingSectionGoesAtTheEndInTheFileKindOfLineBreak) {
  EXPECT_EQ(withValue("[t]\nb=2\n", "s", "k", "v"), "[t]\nb=2\n[s]\nk=v\n");
  EXPECT_EQ(withValue("[t]\nb=2", "s", "k", "v"), "[t]\nb=2\n[s]\nk=v\n");
  EXPECT_EQ(withValue("; only a comment", "s", "k", "v"), "; only a comment\r\n[s]\r\nk=v\r\n");
}

TEST(ProfileEdit, CommentedOutAndMalformedLinesAreNotTheKey) {
  EXPECT_EQ(withValue("[s]\n;k=1\n[broken\n=2\n", "s", "k", "v"), "[s]\n;k=1\n[broken\n=2\nk=v\n");
}

TEST(ProfileEdit, RefusesNamesAndValuesThatWouldBreakTheLines) {
  EXPECT_THROW(withValue("", "s", "k", "two\nlines"), std::invalid_argument);
  EXPECT_THROW(withValue("", "s", "a=b", "v"), std::invalid_argument);
  EXPECT_THROW(withValue("", "s]", "k", "v"), std::invalid_argument);
  EXPECT_THROW(withValue("", "", "k", "v"), std::invalid_argument);
  EXPECT_THROW(withValue("", "s", "", "v"), std::invalid_argument);
  EXPECT_THROW(withValue("", "s", ";k", "v"), std::invalid_argument);
}

class ProfileWrite : public ::testing::Test {
 protected:
  qh::test::TempDir dir;
  std::string path = dir.file("settings.ini");
  ProfileFile file{path};
};

TEST_F(ProfileWrite, FirstWriteCreatesTheFile) {
  EXPECT_FALSE(qh::test::fileExists(path));
  file.writeString(gbk(u8"自带QQ参数"), gbk(u8"内部名"), "qq2008.mrp");
  EXPECT_EQ(readFile(path), gbk(u8"[自带QQ参数]\r\n内部名=qq2008.mrp\r\n"));
}

TEST_F(ProfileWrite, WhatIsWrittenIsReadBack) {
  file.writeString("s", "a", "1");
  file.writeString("s", "b", gbk(u8"中文值"));
  file.writeString("S", "A", "22");
  EXPECT_EQ(file.readString("s", "a", ""), "22");
  EXPECT_EQ(file.readString("s", "b", ""), gbk(u8"中文值"));
  EXPECT_EQ(readFile(path), "[s]\r\na=22\r\n" + gbk(u8"b=中文值") + "\r\n");
}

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
  EXPECT_FALSE(qh::test::fileExists(dir.file("missing")));
}

TEST_F(ProfileWrite, AFolderInPlaceOfTheFileRefusesTheWrite) {
  ProfileFile folder(dir.path());
  EXPECT_THROW(folder.writeString("s", "k", "v"), ProfileWriteError);
}

TEST_F(ProfileWrite, WriteErrorIsAnMrpError) {
  ProfileFile nowhere(dir.file("missing/settings.ini"));
  EXPECT_THROW(nowhere.writeString("s", "k", "v"), qh::os::MrpError);
}

// A file that begins with the UTF-8 byte order mark holds its values in UTF-8.
// Whatever GBK bytes the program writes there read back as the same bytes: raw
// bytes that are not GBK, bytes that look like UTF-8, the private-use range the
// raw bytes go through, a lead byte at the end, and a value long enough to be cut.
struct Utf8FileCase {
  const char* name;
  std::string value;
  std::string readBack;  // what the reader gives back
};

void PrintTo(const Utf8FileCase& c, std::ostream* os) { *os << c.name; }

class Utf8SettingsFile : public ::testing::TestWithParam<Utf8FileCase> {};

TEST_P(Utf8SettingsFile, ValuesReadBackAsWritten) {
  qh::test::TempDir dir;
  const std::string path = dir.file("settings.ini");
  writeFile(path, "\xEF\xBB\xBF[s]\r\nother=1\r\n");
  ProfileFile file{path};
  file.writeString("s", "k", GetParam().value);
  EXPECT_EQ(file.readString("s", "k", "default"), GetParam().readBack);
  EXPECT_EQ(file.readString("s", "other", "default"), "1");
  EXPECT_EQ(readFile(path).substr(0, 3), "\xEF\xBB\xBF") << "stays UTF-8";
}

std::string longValue() {
  std::string v(2045, 'a');
  return v + gbk("中") + "zz";  // the character's UTF-8 form crosses the 2047-byte cut
}

INSTANTIATE_TEST_SUITE_P(
    Values, Utf8SettingsFile,
    ::testing::Values(Utf8FileCase{"RawBytes", "x\xff\xff\xffl", "x\xff\xff\xffl"},
                      Utf8FileCase{"RawByteBetweenCharacters", gbk("作") + "\xFF" + gbk("者"), gbk("作") + "\xFF" + gbk("者")},
                      Utf8FileCase{"LeadByteAtTheEnd", "ab\x81", "ab\x81"},
                      Utf8FileCase{"EmojiAsBytes", "\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80!"},
                      Utf8FileCase{"PrivateUseLookalike", "\xEE\xBE\x80", "\xEE\xBE\x80"},
                      Utf8FileCase{"CutInsideACharacter", longValue(), std::string(2045, 'a')}),
    [](const ::testing::TestParamInfo<Utf8FileCase>& info) { return std::string(info.param.name); });

// A character GBK has no form for, typed into the file by hand, cannot enter a
// box: the default, never a "?".
TEST(Utf8SettingsFileByHand, ACharacterWithoutGbkFormReadsAsMissing) {
  qh::test::TempDir dir;
  const std::string path = dir.file("settings.ini");
  writeFile(path, "\xEF\xBB\xBF[s]\r\nk=a\xF0\x9F\x98\x80\r\nok=" + std::string("作者") + "\r\n");
  ProfileFile file{path};
  EXPECT_EQ(file.readString("s", "k", "default"), "default");
  EXPECT_EQ(file.readString("s", "ok", "default"), gbk("作者"));
}

}  // namespace
}  // namespace qh::profile
