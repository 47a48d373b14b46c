// Reading: every read goes to the disk, defaults for anything missing, the
// trimming, the quotes, the cut and the number rule.
#include "model/settings/profile_file.h"
#include "model/settings/profile_lookup.h"

#include "tests/model/settings/gbk_text.h"
#include "tests/support/test_files.h"

#include "tests/support/test_names.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

namespace qh::profile {
namespace {

using qh::test::gbk;
using qh::test::writeFile;

// Members are built in the order they are declared, so the folder must come before the path and
// the path before the file object. No settings file exists until a test writes one, and each test
// gets its own folder.
class ProfileRead : public ::testing::Test {
 protected:
  qh::test::TempDir dir;
  std::string path = dir.file("settings.ini");
  ProfileFile file{path};
};

TEST_F(ProfileRead, MissingFileSectionOrKeyGivesTheDefault) {
  EXPECT_EQ(file.readString("s", "k", "dflt"), "dflt");
  EXPECT_EQ(file.readInteger("s", "k", 203103), 203103);

  writeFile(path, "[other]\r\nk=1\r\n[s]\r\nj=2\r\n");
  EXPECT_EQ(file.readString("s", "k", "dflt"), "dflt");  // key only in another section
  EXPECT_EQ(file.readString("t", "j", "dflt"), "dflt");  // no such section
  EXPECT_EQ(file.readString("s", "j", "dflt"), "2");
}

// The path exists but is a folder, so it cannot be read as a file. The read must still return the
// default and not throw.
TEST_F(ProfileRead, AFolderInPlaceOfTheFileReadsAsMissing) {
  qh::test::TempDir folder;
  ProfileFile notAFile(folder.path());
  EXPECT_EQ(notAFile.readString("s", "k", "dflt"), "dflt");
}

TEST_F(ProfileRead, EveryReadSeesTheFileAsItIsNow) {
  writeFile(path, "[s]\nAPPID=203103\n");
  EXPECT_EQ(file.readInteger("s", "APPID", 0), 203103);
  writeFile(path, "[s]\nAPPID=12345\n");
  EXPECT_EQ(file.readInteger("s", "APPID", 0), 12345);
  // With the file deleted, a value remembered from the read before would show up here as 12345
  // instead of the default 7.
  std::remove(path.c_str());
  EXPECT_EQ(file.readInteger("s", "APPID", 7), 7);
}

// The key is present with nothing after "=", which differs from a missing key: the default stands
// in only when there is no such line.
TEST_F(ProfileRead, EmptyValueIsAValueNotTheDefault) {
  writeFile(path, "[s]\nk=\n");
  EXPECT_EQ(file.readString("s", "k", "dflt"), "");
}

TEST_F(ProfileRead, SectionAndKeyNamesMatchInEitherCase) {
  // The section is stored with "qq" and asked for with "QQ". The second key also has blanks around
  // its name and its value, and neither may hinder the match or end up in the result.
  writeFile(path, gbk(u8"[自带qq参数]\r\nappid=42\r\n  Name  = x \r\n"));
  EXPECT_EQ(file.readInteger(gbk(u8"自带QQ参数"), "APPID", 0), 42);
  EXPECT_EQ(file.readString(gbk(u8"自带QQ参数"), "NAME", ""), "x");
}

TEST_F(ProfileRead, FirstLineOfAKeyCounts) {
  // All three lines match "s" and "k" once case is ignored: "K" repeats the key and "[S]" repeats
  // the section. The earliest line wins.
  writeFile(path, "[s]\nk=first\nK=second\n[S]\nk=third\n");
  EXPECT_EQ(file.readString("s", "k", ""), "first");
}

struct TrimCase {
  const char* line;
  const char* value;
};

void PrintTo(const TrimCase& c, std::ostream* os) { *os << c.line; }

class ProfileValueTrim : public ::testing::TestWithParam<TrimCase> {};

TEST_P(ProfileValueTrim, BlanksThenOnePairOfQuotesAreRemoved) {
  std::string file = std::string("[s]\r\n") + GetParam().line + "\r\n";
  // A missing key becomes "<missing>", so it cannot pass for the empty value that the k="" case
  // expects.
  EXPECT_EQ(lookUpValue(file, "s", "k").value_or("<missing>"), GetParam().value) << GetParam().line;
}

// Outer blanks go first, then at most one pair of equal quotes, and blanks inside the quotes stay.
// A lone quote is no pair and is kept, a double quote closed by a single one is kept too, and
// ""twice"" loses just its outer pair. The value starts after the first "=", so "a=b" comes back
// whole, and ";" has no meaning inside a value.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileValueTrim,
                         ::testing::Values(TrimCase{"k=  plain  ", "plain"}, TrimCase{"k=\tx y\t", "x y"},
                                           TrimCase{"k=\"quoted\"", "quoted"}, TrimCase{"k='single'", "single"},
                                           TrimCase{"k = \" kept blanks \" ", " kept blanks "},
                                           TrimCase{"k=\"\"", ""}, TrimCase{"k=\"", "\""},
                                           TrimCase{"k=\"mixed'", "\"mixed'"},
                                           TrimCase{"k=\"\"twice\"\"", "\"twice\""},
                                           TrimCase{"k=a \"b\"", "a \"b\""},
                                           TrimCase{"k=a=b", "a=b"},
                                           TrimCase{"k=;not a comment", ";not a comment"}),
                         [](const auto& info) { return qh::test::testName(info.param.line); });

TEST_F(ProfileRead, LongValueIsCutTo2047Bytes) {
  writeFile(path, "[s]\nk=" + std::string(3000, 'v') + "\n");
  EXPECT_EQ(file.readString("s", "k", ""), std::string(2047, 'v'));
  writeFile(path, "[s]\nk=" + std::string(2047, 'v') + "\n");
  EXPECT_EQ(file.readString("s", "k", ""), std::string(2047, 'v'));
  // The cut comes after the quotes are removed.
  writeFile(path, "[s]\nk=\"" + std::string(2047, 'v') + "\"\n");
  // With its quotes the value is 2049 bytes. Cutting first would leave the opening quote and 2046
  // letters, with no closing quote left to pair it.
  EXPECT_EQ(file.readString("s", "k", ""), std::string(2047, 'v'));
}

// In the first case the two-byte character takes bytes 2047 and 2048, so a plain cut would leave
// half of it; the whole character is dropped and 2046 bytes remain. In the second it ends exactly
// at byte 2047 and stays, while the "x" after it goes.
TEST_F(ProfileRead, CutNeverSplitsADoubleByteCharacter) {
  const std::string wide = gbk(u8"参");
  writeFile(path, "[s]\nk=" + std::string(2046, 'v') + wide + "\n");
  EXPECT_EQ(file.readString("s", "k", ""), std::string(2046, 'v'));
  writeFile(path, "[s]\nk=" + std::string(2045, 'v') + wide + "x\n");
  EXPECT_EQ(file.readString("s", "k", ""), std::string(2045, 'v') + wide);
}

struct NumberCase {
  const char* value;
  std::int32_t expected;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << "APPID=" << c.value; }

class ProfileInteger : public ::testing::TestWithParam<NumberCase> {
 protected:
  qh::test::TempDir dir;
};

// The default is 203103, so a case that expects this number is one where the text was refused as a
// number.
TEST_P(ProfileInteger, ReadByTheNumberRuleOrDefault) {
  std::string path = dir.file("n.ini");
  writeFile(path, std::string("[s]\nAPPID=") + GetParam().value + "\n");
  EXPECT_EQ(ProfileFile(path).readInteger("s", "APPID", 203103), GetParam().expected) << GetParam().value;
}

// "0x", "$" and a bare "x" all start a hexadecimal number: 1F is 16 + 15 = 31. The whole text must
// be a number, so "12a" and "0x" give the default. Decimal 2147483648 is one above the largest
// 32-bit signed value and is refused, while 0xFFFFFFFF is taken as a 32-bit pattern and gives -1.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileInteger,
                         ::testing::Values(NumberCase{"12345", 12345}, NumberCase{"-7", -7},
                                           NumberCase{"0x1F", 31}, NumberCase{"0X1f", 31},
                                           NumberCase{"$1F", 31}, NumberCase{"X1F", 31}, NumberCase{"x1f", 31},
                                           NumberCase{"\"99\"", 99}, NumberCase{"  77  ", 77},
                                           NumberCase{"abc", 203103}, NumberCase{"", 203103},
                                           NumberCase{"12a", 203103}, NumberCase{"0x", 203103},
                                           NumberCase{"2147483648", 203103},
                                           NumberCase{"0xFFFFFFFF", -1}),
                         [](const auto& info) { return qh::test::testName(info.param.value); });

}  // namespace
}  // namespace qh::profile
