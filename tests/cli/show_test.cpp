// quillhaven-cli show: plain and JSON output, partial values, failures that do not stop the rest.
#include "tests/cli/cli_fixture.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using qh::test::mrpImage;
using qh::test::runCli;
using qh::test::TempDir;
using qh::test::writeFile;

// The names of the files are given relative to the temporary folder, which is passed as the second
// argument of runCli. The plain form is one line with the file name, then one line per value,
// indented by two spaces.
TEST(CliShow, PlainPrintsTheSevenValuesUnderTheWindowsLabels) {
  TempDir dir;
  writeFile(dir.file("a.mrp"), mrpImage());
  auto r = runCli({"show", "a.mrp"}, dir.path());
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  // The description holds "a", CR LF and "b". The line break is kept as a line break, and "b" is
  // indented by four spaces so that it can't be taken for another label.
  EXPECT_EQ(r.out, std::string("a.mrp\n") + u8"  显示名：Shown\n" + u8"  内部名：game.mrp\n" + u8"  序列号：C-1\n" +
                       u8"  App ID：203103\n" + u8"  版本 ID：258\n" + u8"  制作人：作者\n" + u8"  应用说明：a\n" +
                       "    b\n");
  EXPECT_EQ(r.err, "");
}

TEST(CliShow, JsonGivesAnObjectPerFileWithPartialValuesAndErrors) {
  TempDir dir;
  writeFile(dir.file("a.mrp"), mrpImage());
  // In the header layout the cross fixtures use, the author starts at byte 88 and is 38 bytes
  // wide, so a cut at 100 falls inside it. The two numbers at 68 and 72 are still whole.
  writeFile(dir.file("short.mrp"), mrpImage().substr(0, 100));  // five values, then the author fails
  // The four arguments are a good file, a cut one, a missing one and the folder itself. Each gets
  // its entry in argument order, and one failure is enough for status 1.
  auto r = runCli({"show", "--json", "a.mrp", "short.mrp", "missing.mrp", "."}, dir.path());
  EXPECT_EQ(r.exitStatus, 1);
  const auto all = nlohmann::json::parse(r.out);
  ASSERT_TRUE(all.is_array());
  // The tests index a const json value, where an index past the end is undefined behaviour, so a
  // wrong size must stop the test here.
  ASSERT_EQ(all.size(), 4u);

  const auto& good = all[0];
  EXPECT_EQ(good["file"], "a.mrp");
  EXPECT_EQ(good["displayName"], "Shown");
  EXPECT_EQ(good["internalName"], "game.mrp");
  EXPECT_EQ(good["code"], "C-1");
  EXPECT_EQ(good["appId"], "203103");
  EXPECT_EQ(good["version"], "258");
  EXPECT_EQ(good["author"], u8"作者");
  // JSON keeps the CR LF that the plain form turns into an indented line.
  EXPECT_EQ(good["description"], "a\r\nb");
  // raw holds the header's own GBK bytes in lower-case hex: D7F7 is 作 and D5DF is 者.
  EXPECT_EQ(good["raw"]["author"], "d7f7d5df");
  EXPECT_EQ(good["raw"]["description"], "610d0a62");
  EXPECT_EQ(good["raw"]["displayName"], "53686f776e");
  // Absent members are tested with contains, because [] with a missing key is undefined on a const
  // json object.
  EXPECT_FALSE(good.contains("error"));
  // Members keep their order: file first, then the values as read, raw, error.
  std::vector<std::string> keys;
  // nlohmann::json sorts the members of an object by key, so the order in the output can only be
  // seen by parsing it again as ordered_json.
  const auto ordered = nlohmann::ordered_json::parse(r.out);
  for (auto it = ordered[1].begin(); it != ordered[1].end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"file", "displayName", "internalName", "code", "appId", "version", "raw",
                                            "error"}));

  const auto& part = all[1];
  EXPECT_EQ(part["file"], "short.mrp");
  EXPECT_EQ(part["appId"], "203103");
  EXPECT_EQ(part["version"], "258");
  EXPECT_FALSE(part.contains("author"));
  EXPECT_FALSE(part.contains("description"));
  EXPECT_EQ(part["error"], "Read beyond end of file");

  EXPECT_EQ(all[2]["error"], "File not found");
  EXPECT_FALSE(all[2].contains("displayName"));
  EXPECT_EQ(all[3]["error"], "File access denied (a folder, not a file)");

}

TEST(CliShow, PlainGoesOnAfterAFailureAndReportsIt) {
  TempDir dir;
  writeFile(dir.file("a.mrp"), mrpImage());
  // Sixty bytes end inside the code, which lies at 52 to 67 in the cross fixtures' layout. The
  // display name at 28 and the internal name at 16 are still complete.
  writeFile(dir.file("short.mrp"), mrpImage().substr(0, 60));
  auto r = runCli({"show", "missing.mrp", "short.mrp", "a.mrp"}, dir.path());
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_NE(r.err.find("missing.mrp: File not found"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("short.mrp: Read beyond end of file"), std::string::npos) << r.err;
  // The short file's first two values, and all of the good file's.
  EXPECT_NE(r.out.find(std::string("short.mrp\n") + u8"  显示名：Shown\n" + u8"  内部名：game.mrp\n\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(u8"a.mrp\n  显示名：Shown"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(u8"  应用说明：a\n    b\n"), std::string::npos) << r.out;
}

TEST(CliShow, BytesThatAreNoGbkCharacterShowEscapedAndRawInJson) {
  TempDir dir;
  std::string image = mrpImage();
  image.replace(28, 4, std::string("\xFF\xD6\xD0\x81", 4));  // invalid, 中, lone lead, then zero padding
  // Clears the rest of the 22-byte name field (4 + 18). Otherwise the "n" of "Shown" would stay at
  // offset 32, and 0x81 0x6E is a valid GBK pair, so the lead byte would no longer be alone.
  image.replace(32, 18, std::string(18, '\0'));
  writeFile(dir.file("x.mrp"), image);
  auto plain = runCli({"show", "x.mrp"}, dir.path());
  EXPECT_EQ(plain.exitStatus, 0);
  // Undecodable bytes are no failure: the status stays 0, and the plain form names each such byte
  // by its value.
  EXPECT_NE(plain.out.find(u8"  显示名：\\xFF中\\x81\n"), std::string::npos) << plain.out;
  auto json = runCli({"show", "--json", "x.mrp"}, dir.path());
  EXPECT_EQ(json.exitStatus, 0);
  const auto all = nlohmann::json::parse(json.out);
  // FF and 81 both become U+FFFD in displayName, so raw is the place where they can still be told
  // apart.
  EXPECT_EQ(all[0]["raw"]["displayName"], "ffd6d081");
  EXPECT_EQ(all[0]["displayName"], u8"\uFFFD中\uFFFD");
}

// A device is refused at the open, with the system's code for it.
#ifdef _WIN32
constexpr const char* kEmptyDevice = "NUL";
constexpr int kDeviceRefused = 50;  // ERROR_NOT_SUPPORTED
#else
constexpr const char* kEmptyDevice = "/dev/null";
constexpr int kDeviceRefused = ENODEV;
#endif

// Inputs that are no MRP header at all end with an error, never with a crash.
TEST(CliShow, BadInputGivesErrorsNotCrashes) {
  TempDir dir;
  writeFile(dir.file("empty.mrp"), "");
  writeFile(dir.file("tiny.mrp"), "MRP");
  // Long enough for every header read to succeed. Since show reports no error for it, a missing
  // "MRPG" signature does not count as one.
  writeFile(dir.file("text.txt"), std::string(300, 'z'));
  auto r = runCli({"show", "--json", "empty.mrp", "tiny.mrp", "text.txt", dir.path(), kEmptyDevice, ""}, dir.path());
  ASSERT_EQ(r.exitStatus, 1) << r.err;
  const auto all = nlohmann::json::parse(r.out);
  ASSERT_EQ(all.size(), 6u);
  EXPECT_EQ(all[0]["error"], "Read beyond end of file");
  EXPECT_EQ(all[1]["error"], "Read beyond end of file");
  EXPECT_FALSE(all[2].contains("error"));
  // 'z' is 0x7A, so the four bytes of the App ID give 0x7A7A7A7A, which is 2054847098 in either
  // byte order.
  EXPECT_EQ(all[2]["appId"], std::to_string(0x7A7A7A7A));
  EXPECT_EQ(all[3]["error"], "File access denied (a folder, not a file)");
  EXPECT_EQ(all[4]["error"], "I/O error " + std::to_string(kDeviceRefused) + " (a device, not a regular file)");
  EXPECT_EQ(all[5]["error"], "File not found");
  // show must leave its input as it was.
  EXPECT_EQ(qh::test::readFile(dir.file("text.txt")), std::string(300, 'z'));
}

TEST(CliShow, ChineseFileNameShowsAsItIs) {
  TempDir dir;
  const std::string name = u8"贪吃蛇.mrp";
  writeFile(dir.file(name), mrpImage());
  auto r = runCli({"show", "--json", name}, dir.path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const auto all = nlohmann::json::parse(r.out);
  EXPECT_EQ(all[0]["file"], name);
  EXPECT_EQ(all[0]["appId"], "203103");
}

#ifndef _WIN32  // Windows names are UTF-16, so their UTF-8 form is always valid
TEST(CliShow, FileNameThatIsNotUtf8StillWorks) {
  TempDir dir;
  const std::string name = "\xFF\xFE\xD6\xD0.mrp";  // not UTF-8 (GBK 中 after two stray bytes)
  writeFile(dir.file(name), mrpImage());
  auto r = runCli({"show", "--json", name}, dir.path());
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  const auto all = nlohmann::json::parse(r.out);  // parsing proves the output is valid UTF-8
  EXPECT_EQ(all[0]["appId"], "203103");
  const std::string shown = all[0]["file"];
  EXPECT_NE(shown.find(".mrp"), std::string::npos);
  EXPECT_NE(shown.find("\xEF\xBF\xBD"), std::string::npos) << "bytes that are not UTF-8 show as U+FFFD";
  // The hex covers the whole name, extension included: FF FE D6 D0, then 2E 6D 72 70 for ".mrp".
  EXPECT_EQ(all[0]["fileRaw"], "fffed6d02e6d7270");
  auto plain = runCli({"show", name}, dir.path());
  EXPECT_EQ(plain.exitStatus, 0);
  // Four escaped bytes of four characters each, ".mrp" and the line end make 16 + 4 + 1 = 21.
  EXPECT_EQ(plain.out.substr(0, 21), "\\xFF\\xFE\\xD6\\xD0.mrp\n");
}

// Plain output never hands a file name's control characters to the terminal;
// JSON names carry their bytes only when they are not UTF-8.
TEST(CliShow, FileNamesWithControlCharactersAreEscaped) {
  TempDir dir;
  // ESC [31m is the terminal sequence for red text; printed as it is, it would colour the output.
  const std::string name = "a\x1B[31m\tb.mrp";
  writeFile(dir.file(name), mrpImage());
  auto plain = runCli({"show", name}, dir.path());
  EXPECT_EQ(plain.exitStatus, 0) << plain.err;
  // Just the control bytes are escaped. Without its ESC, "[31m" is ordinary text and stays
  // readable.
  EXPECT_EQ(plain.out.substr(0, plain.out.find('\n')), "a\\x1B[31m\\x09b.mrp");
  // The second name is 中.mrp, which was not created. It causes the status 1 below and shows that
  // an entry with an error follows the same fileRaw rule.
  auto json = runCli({"show", "--json", name, "\xE4\xB8\xAD.mrp"}, dir.path());
  const auto all = nlohmann::json::parse(json.out);
  EXPECT_EQ(all[0]["file"], name);
  EXPECT_FALSE(all[0].contains("fileRaw"));
  EXPECT_FALSE(all[1].contains("fileRaw")) << "a missing file with a UTF-8 name";
  EXPECT_EQ(json.exitStatus, 1);
}

#endif

}  // namespace
