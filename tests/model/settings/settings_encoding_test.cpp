// A settings file saved by an editor: UTF-8 without the byte order mark (most
// editors on Linux), UTF-16 with it (Notepad's "Unicode"), and the program's own
// GBK. Each reads as written, keeps its encoding when the program writes, and a
// value that cannot be used is named with the reason.
#include "model/settings/profile_file.h"
#include "model/settings/qq_preset.h"

#include "tests/model/settings/gbk_text.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

namespace qh::profile {
namespace {

using qh::test::gbk;
using qh::test::readFile;
using qh::test::writeFile;

// The user's preset in UTF-8, as an editor saves it.
const std::string kUserFile = u8"[自带QQ参数]\n内部名=我的.mrp\nAPPID=12345\n制作人=作者\n应用说明=说明文字\n";

std::string utf16(const std::string& utf8, bool bigEndian) {
  std::string bytes = bigEndian ? std::string("\xFE\xFF") : std::string("\xFF\xFE");
  const std::u16string text = qh::gbk::fromUtf8(utf8).value();
  for (char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

struct EncodingCase {
  const char* name;
  std::string bytes;  // the file holding kUserFile
};

void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

class SettingsEncoding : public ::testing::TestWithParam<EncodingCase> {
 protected:
  qh::test::TempDir dir;
  std::string path = dir.file("settings.ini");
  ProfileFile file{path};
};

TEST_P(SettingsEncoding, ReadsTheUsersValues) {
  writeFile(path, GetParam().bytes);
  const QqPreset preset = readQqPreset(file);
  EXPECT_EQ(preset.internalName, gbk(u8"我的.mrp"));
  EXPECT_EQ(preset.appIdText, "12345");
  EXPECT_EQ(preset.author, gbk(u8"作者"));
  EXPECT_EQ(preset.description, gbk(u8"说明文字"));
  EXPECT_TRUE(preset.problems.empty());
}

// The start-up write leaves the file in its encoding: only the written key's line
// changes, and the user's other lines read as before.
TEST_P(SettingsEncoding, AWriteKeepsTheEncoding) {
  writeFile(path, GetParam().bytes);
  file.writeString(gbk(u8"自带QQ参数"), "APPID", "203103");
  const std::string expected = u8"[自带QQ参数]\n内部名=我的.mrp\nAPPID=203103\n制作人=作者\n应用说明=说明文字\n";
  const EncodingCase& c = GetParam();
  const std::string& written = readFile(path);
  if (c.bytes.rfind("\xFF\xFE", 0) == 0) {
    EXPECT_EQ(written, utf16(expected, false));
  } else if (c.bytes.rfind("\xFE\xFF", 0) == 0) {
    EXPECT_EQ(written, utf16(expected, true));
  } else if (c.bytes.rfind("\xEF\xBB\xBF", 0) == 0) {
    EXPECT_EQ(written, "\xEF\xBB\xBF" + expected);
  } else if (c.bytes == kUserFile) {
    EXPECT_EQ(written, expected);
  } else {
    EXPECT_EQ(written, gbk(expected.c_str()));
  }
  EXPECT_EQ(readQqPreset(file).author, gbk(u8"作者"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsEncoding,
    ::testing::Values(EncodingCase{"Gbk", gbk(kUserFile.c_str())}, EncodingCase{"Utf8WithoutMark", kUserFile},
                      EncodingCase{"Utf8WithMark", "\xEF\xBB\xBF" + kUserFile},
                      EncodingCase{"Utf16LittleEndian", utf16(kUserFile, false)},
                      EncodingCase{"Utf16BigEndian", utf16(kUserFile, true)}),
    [](const auto& info) { return std::string(info.param.name); });

class SettingsProblems : public ::testing::Test {
 protected:
  qh::test::TempDir dir;
  std::string path = dir.file("settings.ini");
  ProfileFile file{path};
};

// A value that cannot be used gives the default and is named with the reason:
// a character GBK lacks (here an emoji in a UTF-8 file), an App ID that is no number.
TEST_F(SettingsProblems, AreNamedKeyByKey) {
  writeFile(path, u8"[自带QQ参数]\n内部名=ok.mrp\nAPPID=abc\n制作人=作者😀\n");
  const QqPreset preset = readQqPreset(file);
  EXPECT_EQ(preset.internalName, "ok.mrp");
  EXPECT_EQ(preset.appIdText, "203103");
  EXPECT_EQ(preset.author, "Morwenfeld");
  ASSERT_EQ(preset.problems.size(), 2u);
  EXPECT_EQ(preset.problems[0].key, "APPID");
  EXPECT_EQ(preset.problems[0].why, PresetProblem::Why::notNumber);
  EXPECT_EQ(preset.problems[1].key, gbk(u8"制作人"));
  EXPECT_EQ(preset.problems[1].why, PresetProblem::Why::notGbk);
}

// A file marked UTF-16 that is none (an odd byte, a lone half of a pair) is
// named once, read as defaults, and never rewritten, which would lose it.
TEST_F(SettingsProblems, AFileMarkedUtf16ThatIsNoneIsNamedAndKept) {
  for (const std::string& bytes : {std::string("\xFF\xFE[\0s\0]", 7), std::string("\xFF\xFE\x00\xD8[\0", 6)}) {
    writeFile(path, bytes);
    const QqPreset preset = readQqPreset(file);
    EXPECT_EQ(preset.internalName, "qq2008.mrp");
    ASSERT_EQ(preset.problems.size(), 1u);
    EXPECT_EQ(preset.problems[0].why, PresetProblem::Why::notText);
    EXPECT_THROW(file.writeString("s", "k", "v"), ProfileWriteError);
    EXPECT_EQ(readFile(path), bytes);
  }
}

// Plain GBK text that happens to be valid UTF-8 too stays GBK, and a GBK file
// that is no valid UTF-8 never turns into UTF-8.
TEST_F(SettingsProblems, GbkTextStaysGbk) {
  // "联通" in GBK: C1 AA CD A8, which reads as two (overlong) UTF-8 pairs to a lax reader.
  writeFile(path, gbk(u8"[自带QQ参数]\r\n制作人=联通\r\n"));
  EXPECT_EQ(readQqPreset(file).author, gbk(u8"联通"));
  // Every byte above ASCII in GB2312's rows, and valid UTF-8 as well: D0 A1 is "小" in
  // GBK and "С" in UTF-8; the file is read as GBK.
  writeFile(path, "[x]\r\nk=\xD0\xA1\r\n");
  EXPECT_EQ(file.readString("x", "k", "d"), "\xD0\xA1");
}

}  // namespace
}  // namespace qh::profile
