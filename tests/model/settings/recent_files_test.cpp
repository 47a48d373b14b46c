// The recent files in the settings file: exact path bytes in and out, the
// list's order, limit and single places, and stored values this program did
// not write, which are left out rather than guessed at.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/settings/recent_files.h"
#include "tests/support/test_files.h"

namespace qh::test {
namespace {

using profile::decodeRecentPath;
using profile::encodeRecentPath;
using profile::ProfileFile;

struct Coded {
  const char* name;
  std::string path;
  std::string value;
};

TEST(RecentFiles, PathsAreStoredAsTheirBytesWithWhatTheFileCannotHoldEscaped) {
  const std::vector<Coded> cases = {
      {"plain", "/home/me/game.mrp", "/home/me/game.mrp"},
      {"windows", "C:\\Users\\me\\GAME.MRP", "C:\\Users\\me\\GAME.MRP"},
      {"utf8", "/m/\xE6\xB8\xB8.mrp", "/m/%E6%B8%B8.mrp"},
      {"gbk, no valid UTF-8", "/m/\xD3\xCE\xCF\xB7.mrp", "/m/%D3%CE%CF%B7.mrp"},
      // Blanks and quotes at the ends would be stripped by the reader, "%" starts an escape.
      {"blanks quotes percent", " a b\t\"c\"'d'%.mrp ", "%20a%20b%09%22c%22%27d%27%25.mrp%20"},
      {"control bytes", "\x01x\x7F\xFF", "%01x%7F%FF"},
  };
  for (const Coded& c : cases) {
    EXPECT_EQ(encodeRecentPath(c.path), c.value) << c.name;
    EXPECT_EQ(decodeRecentPath(c.value), c.path) << c.name;
  }
  // Either case of hexadecimal digits reads.
  EXPECT_EQ(decodeRecentPath("%e6%b8%b8"), "\xE6\xB8\xB8");
}

TEST(RecentFiles, ValuesThisProgramDidNotWriteReadAsNothing) {
  for (const char* value : {"", "%", "%4", "%G1", "a%2", "%00", "a\xB2\xE2", "a b", "\"q\"", "x%zz"}) {
    EXPECT_EQ(decodeRecentPath(value), std::nullopt) << value;
  }
}

TEST(RecentFiles, NewestFirstEachPathOnceAtMostTen) {
  std::vector<std::string> list;
  for (int i = 1; i <= 12; ++i) list = profile::withRecentFile(list, "/f" + std::to_string(i));
  ASSERT_EQ(list.size(), profile::kMaxRecentFiles);
  EXPECT_EQ(list.front(), "/f12");
  EXPECT_EQ(list.back(), "/f3");  // the two oldest went
  list = profile::withRecentFile(list, "/f7");
  ASSERT_EQ(list.size(), profile::kMaxRecentFiles);
  EXPECT_EQ(list[0], "/f7");
  EXPECT_EQ(list[1], "/f12");
  EXPECT_EQ(std::count(list.begin(), list.end(), "/f7"), 1);
  list = profile::withoutRecentFile(list, "/f12");
  EXPECT_EQ(list.size(), profile::kMaxRecentFiles - 1);
  EXPECT_EQ(list[1], "/f11");
}

TEST(RecentFiles, AListOfOddPathsComesBackFromTheSettingsFileByteForByte) {
  TempDir dir;
  ProfileFile settings(dir.file("Quillhaven.ini"));
  std::string everyByte;
  for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);
  const std::vector<std::string> list = {
      "/m/\xD3\xCE\xCF\xB7.mrp",  // GBK
      "/m/\xE6\xB8\xB8\xE6\x88\x8F.mrp",
      "/m/\xFF\xFE not text.mrp",
      "/m/" + everyByte,
      " leading and trailing ",
      "/m/[Recent]\r\nFile1=x",  // a line break and a section header inside a name
  };
  profile::writeRecentFiles(settings, list);
  EXPECT_EQ(profile::readRecentFiles(settings), list);
  // A shorter list empties the keys of the entries it no longer has.
  profile::writeRecentFiles(settings, {list[2]});
  EXPECT_EQ(profile::readRecentFiles(settings), std::vector<std::string>{list[2]});
  EXPECT_EQ(settings.readString(profile::kRecentSection, "File2", "missing"), "");
}

TEST(RecentFiles, MalformedStoredEntriesAreLeftOutAndTheRestKeepsItsOrder) {
  TempDir dir;
  const std::string file = dir.file("Quillhaven.ini");
  const std::string tooLong(3000, 'a');  // cut by the reader: not trusted
  writeFile(file, "[QQ]\r\nAPPID=1\r\n[Recent]\r\nFile1=%G1\r\nFile2=/ok/one.mrp\r\nFile3=\xB2\xE2.mrp\r\n"
                  "File4=\r\nFile5=/ok/two%\r\nFile6=/ok/one.mrp\r\nFile7=/" + tooLong + "\r\n"
                  "File8=/ok/three.mrp\r\nFile11=/ok/eleventh.mrp\r\n");
  ProfileFile settings(file);
  const std::vector<std::string> expected = {"/ok/one.mrp", "/ok/three.mrp"};
  EXPECT_EQ(profile::readRecentFiles(settings), expected);
  // Writing the list back replaces what could not be read; other sections stay.
  profile::writeRecentFiles(settings, profile::withRecentFile(profile::readRecentFiles(settings), "/ok/new.mrp"));
  EXPECT_EQ(profile::readRecentFiles(settings), (std::vector<std::string>{"/ok/new.mrp", "/ok/one.mrp", "/ok/three.mrp"}));
  EXPECT_EQ(settings.readString(profile::kRecentSection, "File7", "missing"), "");
  EXPECT_EQ(settings.readString("QQ", "APPID", ""), "1");
}

TEST(RecentFiles, APathTooLongToReadBackWholeIsNotStored) {
  TempDir dir;
  ProfileFile settings(dir.file("Quillhaven.ini"));
  const std::string huge = "/" + std::string(1500, '\xE6');  // 4501 bytes once escaped
  profile::writeRecentFiles(settings, {huge, "/short.mrp"});
  EXPECT_EQ(profile::readRecentFiles(settings), std::vector<std::string>{"/short.mrp"});
}

}  // namespace
}  // namespace qh::test
