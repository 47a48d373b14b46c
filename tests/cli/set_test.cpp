// quillhaven-cli set: only the given values change; bad values change nothing.
#include "header/header_access.h"
#include "tests/cli/cli_fixture.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using qh::test::mrpImage;
using qh::test::readFile;
using qh::test::runCli;
using qh::test::TempDir;
using qh::test::writeFile;

// The offsets at which two images differ.
std::vector<std::size_t> differingOffsets(const std::string& a, const std::string& b) {
  // Runs to the longer length and counts each offset past the shorter image as a difference, so
  // growth is seen as well. The length tests stand before a[i] != b[i] to keep both reads in
  // range.
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    if (i >= a.size() || i >= b.size() || a[i] != b[i]) out.push_back(i);
  }
  return out;
}

// Each place is an offset and a width, with the end left out: {68, 4} covers 68 to 71, and a
// change at 72 fails. An empty list of offsets passes, so a caller that needs a change must ask
// for one separately.
bool allWithin(const std::vector<std::size_t>& offsets, const std::vector<std::pair<std::size_t, std::size_t>>& places) {
  for (std::size_t o : offsets) {
    bool inside = false;
    for (const auto& [offset, width] : places) inside |= o >= offset && o < offset + width;
    if (!inside) return false;
  }
  return true;
}

// The value -1 is FF in all four bytes, so this test shows that both places are written but says
// nothing of their byte order.
TEST(CliSet, AppIdChangesOnlyItsTwoPlaces) {
  TempDir dir;
  const std::string before = mrpImage();
  writeFile(dir.file("a.mrp"), before);
  auto r = runCli({"set", "a.mrp", "--app-id", "-1"}, dir.path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const std::string after = readFile(dir.file("a.mrp"));
  EXPECT_EQ(after.substr(68, 4), std::string(4, '\xFF'));
  EXPECT_EQ(after.substr(192, 4), std::string(4, '\xFF'));
  const auto changed = differingOffsets(before, after);
  // Without this, a set that wrote nothing would pass the check below.
  EXPECT_FALSE(changed.empty());
  EXPECT_TRUE(allWithin(changed, {{68, 4}, {192, 4}}));
}

// Sets two texts and a number in one call. The texts go in as UTF-8 and are compared as GBK bytes,
// three characters making six bytes, and the hexadecimal 0x10 must read back as 16.
TEST(CliSet, TextsAreWrittenInGbkAndOthersKept) {
  TempDir dir;
  const std::string before = mrpImage();
  writeFile(dir.file("a.mrp"), before);
  auto r = runCli({"set", "a.mrp", "--display-name", u8"中文名", "--description", "one\ntwo", "--version", "0x10"},
                  dir.path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const std::string after = readFile(dir.file("a.mrp"));
  // The version has two places, 72 and its copy at 196, while each text has one. The internal name
  // and the author lie outside these ranges and are read back below as they were.
  EXPECT_TRUE(allWithin(differingOffsets(before, after), {{28, 22}, {72, 4}, {196, 4}, {128, 62}}));
  qh::header::MrpHeaderFields f = qh::header::ReadHeaderFields(dir.file("a.mrp"));
  EXPECT_EQ(f.displayName, "\xD6\xD0\xCE\xC4\xC3\xFB");
  EXPECT_EQ(f.description, "one\r\ntwo");  // line breaks as the window stores them
  EXPECT_EQ(f.version, "16");
  EXPECT_EQ(f.internalName, "game.mrp");
  EXPECT_EQ(f.author, "\xD7\xF7\xD5\xDF");
  EXPECT_EQ(after.substr(196, 4), std::string("\x00\x00\x00\x10", 4));
}

// An empty argument is a value in its own right, not a missing option, and fills all 16 bytes of
// the field with zeros.
TEST(CliSet, EmptyTextClearsTheField) {
  TempDir dir;
  writeFile(dir.file("a.mrp"), mrpImage());
  auto r = runCli({"set", "a.mrp", "--code", ""}, dir.path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(readFile(dir.file("a.mrp")).substr(52, 16), std::string(16, '\0'));
}

// The same 25-byte name is refused without --truncate and cut with it, so the flag alone makes the
// difference.
TEST(CliSet, TruncateCutsOnACharacterBoundary) {
  TempDir dir;
  writeFile(dir.file("a.mrp"), mrpImage());
  std::string twelve;
  for (int i = 0; i < 12; ++i) twelve += u8"中";  // 24 bytes in GBK, the field holds 22
  auto refused = runCli({"set", "a.mrp", "--display-name", "a" + twelve}, dir.path());
  EXPECT_EQ(refused.exitStatus, 1);
  auto r = runCli({"set", "a.mrp", "--display-name", "a" + twelve, "--truncate"}, dir.path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  std::string expected = "a";
  for (int i = 0; i < 10; ++i) expected += "\xD6\xD0";  // 21 bytes: an eleventh 中 would not fit whole
  EXPECT_EQ(qh::header::ReadHeaderFields(dir.file("a.mrp")).displayName, expected);
  // The field starts at 28 and is 22 bytes wide, so 49 is its last byte. The 21 bytes of text end
  // at 48, and this one must be zero, not the first half of the next character.
  EXPECT_EQ(readFile(dir.file("a.mrp"))[49], '\0');
}

// One set of options with a bad value in it, which must stop the whole call.
struct RefusalCase {
  const char* name;
  std::vector<std::string> options;
  const char* option;  // named in the message
};

// Test names show the case name, not the bytes of the case.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class CliSetRefuses : public ::testing::TestWithParam<RefusalCase> {};

// Two good files and a good --code go along with the bad value. If values were checked one at a
// time while writing, or file by file, NEW would already stand in a.mrp when the bad one is met.
TEST_P(CliSetRefuses, BeforeWritingAnything) {
  const RefusalCase& c = GetParam();
  TempDir dir;
  const std::string before = mrpImage();
  writeFile(dir.file("a.mrp"), before);
  writeFile(dir.file("b.mrp"), before);
  std::vector<std::string> args = {"set", "a.mrp", "b.mrp", "--code", "NEW"};  // a good value alongside
  args.insert(args.end(), c.options.begin(), c.options.end());
  auto r = runCli(args, dir.path());
  EXPECT_EQ(r.exitStatus, 1);
  // Some cases give only the option's name here and others the message with the rejected text, so
  // the search is for a part of the output.
  EXPECT_NE(r.err.find(c.option), std::string::npos) << r.err;
  EXPECT_EQ(readFile(dir.file("a.mrp")), before);
  EXPECT_EQ(readFile(dir.file("b.mrp")), before);
}

// A function and not a plain list in the macro below, because one case depends on the platform and
// preprocessor directives inside macro arguments are undefined behaviour.
std::vector<RefusalCase> refusalCases() {
  // The limits are met closely: 2147483648 is one more than a signed 32-bit number holds, and 23
  // x's are one more than the 22 bytes of the display name. The long author has only 30 characters
  // but takes 20 + 10 * 2 = 40 bytes in GBK, over the 38 of its field.
  std::vector<RefusalCase> cases = {
      RefusalCase{"AppIdNotANumber", {"--app-id", "12a"}, "--app-id: '12a' is not a valid integer value"},
      RefusalCase{"VersionOutOfRange", {"--version", "2147483648"},
                  "--version: '2147483648' is not a valid integer value"},
      RefusalCase{"EmptyNumber", {"--app-id", ""}, "--app-id: '' is not a valid integer value"},
      RefusalCase{"DisplayNameTooLong", {"--display-name", std::string(23, 'x')}, "--display-name"},
      RefusalCase{"AuthorTooLongInGbk", {"--author", std::string(20, 'x') + u8"中中中中中中中中中中"}, "--author"},
      RefusalCase{"EmojiHasNoGbkForm", {"--author", u8"作者😀"}, "--author: '😀' (U+1F600)"},
      RefusalCase{"AccentHasNoGbkForm", {"--description", u8"\u00C0 bient\u00F4t"}, "--description"}};
#ifndef _WIN32  // a Windows command line is UTF-16: every argument arrives as UTF-8
  // The bytes FF and FE occur nowhere in valid UTF-8, so this argument cannot be decoded at all.
  cases.push_back(RefusalCase{"ArgumentNotUtf8", {"--internal-name", "\xFF\xFE"}, "--internal-name"});
#endif
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Values, CliSetRefuses, ::testing::ValuesIn(refusalCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The good file comes last, after four that fail in different ways, so it is changed only if the
// program carries on after each failure. The exit status is still 1.
TEST(CliSet, FilesThatCannotBeWrittenAreNamedOthersStillChanged) {
  TempDir dir;
  writeFile(dir.file("empty.mrp"), "");
  writeFile(dir.file("zip.mrp"), "PK\x03\x04 not a package at all");
  writeFile(dir.file("good.mrp"), mrpImage());
  auto r = runCli({"set", "missing.mrp", dir.path(), "empty.mrp", "zip.mrp", "good.mrp", "--app-id", "5"}, dir.path());
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_NE(r.err.find("missing.mrp: File not found (file left unchanged)"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(dir.path() + ": File access denied (a folder, not a file) (file left unchanged)"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("empty.mrp: not an MRP package"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("zip.mrp: not an MRP package"), std::string::npos) << r.err;
  // Nothing was written to the failing files, so no message may speak of places already written.
  EXPECT_EQ(r.err.find("places before the failure"), std::string::npos) << r.err;
  EXPECT_EQ(readFile(dir.file("empty.mrp")), "");
  EXPECT_EQ(readFile(dir.file("zip.mrp")), "PK\x03\x04 not a package at all");
  // Opening for writing must not create a file that was not there.
  EXPECT_FALSE(qh::test::fileExists(dir.file("missing.mrp")));
  EXPECT_EQ(qh::header::ReadHeaderFields(dir.file("good.mrp")).appId, "5");
}

// The replacement is as long as the signature, so the header's offsets stay where they were and
// only the first four bytes are wrong.
TEST(CliSet, ForceWritesAFileWithoutTheSignature) {
  TempDir dir;
  std::string image = mrpImage();
  image.replace(0, 4, "XXXX");
  writeFile(dir.file("a.bin"), image);
  auto r = runCli({"set", "a.bin", "--force", "--code", "F"}, dir.path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(qh::header::ReadHeaderFields(dir.file("a.bin")).code, "F");
}

// A short file grows only as far as the places written, with zero bytes in the gap.
struct GrowthCase {
  const char* name;
  // The length the image is cut to before the set. The options then decide how far the file must
  // reach.
  std::size_t size;
  std::vector<std::string> options;
  std::size_t grownSize;
};

// Test names show the case name, not the bytes of the case.
void PrintTo(const GrowthCase& c, std::ostream* os) { *os << c.name; }

class CliSetShortFile : public ::testing::TestWithParam<GrowthCase> {};

// Cuts the image short, sets one value, and checks the new length, the untouched start and the
// zeros between the old end and the places written.
TEST_P(CliSetShortFile, GrowsAsTheWriteReaches) {
  const GrowthCase& c = GetParam();
  TempDir dir;
  const std::string before = mrpImage().substr(0, c.size);
  writeFile(dir.file("a.mrp"), before);
  std::vector<std::string> args = {"set", "a.mrp"};
  args.insert(args.end(), c.options.begin(), c.options.end());
  auto r = runCli(args, dir.path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const std::string after = readFile(dir.file("a.mrp"));
  ASSERT_EQ(after.size(), c.grownSize);
  EXPECT_EQ(after.substr(0, 16), before.substr(0, 16));
  for (std::size_t i = c.size; i < after.size(); ++i) {
    // Places that the cases may write, taken together: app id and version at 68 to 75, the author
    // at 88 to 125 and the big-endian copies from 192. Other bytes past the old end must be zeros
    // that fill the gap.
    const bool written = (i >= 68 && i < 76) || (i >= 88 && i < 126) || i >= 192;
    if (!written) {
      EXPECT_EQ(after[i], '\0') << "gap byte " << i;
    }
  }
}

// The new size is the end of the furthest place written, or the old size if that is larger. The
// version's copy ends at 196 + 4 = 200, the app id's at 192 + 4 = 196, and the author ends at 88 +
// 38 = 126, which lies inside 190 bytes but past 60.
INSTANTIATE_TEST_SUITE_P(
    Sizes, CliSetShortFile,
    ::testing::Values(GrowthCase{"AuthorIn190BytesKeepsTheSize", 190, {"--author", "me"}, 190},
                      GrowthCase{"VersionIn190BytesGrowsTo200", 190, {"--version", "258"}, 200},
                      GrowthCase{"AppIdIn100BytesGrowsTo196", 100, {"--app-id", "1"}, 196},
                      GrowthCase{"AuthorIn60BytesGrowsTo126", 60, {"--author", "me"}, 126}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CliSet, ChineseFileName) {
  TempDir dir;
  // The name mixes Chinese characters with a space. The u8 literal is plain char only up to C++17;
  // from C++20 on it no longer converts to std::string.
  const std::string name = u8"贪吃蛇 3D.mrp";
  writeFile(dir.file(name), mrpImage());
  auto r = runCli({"set", name, "--app-id", "7"}, dir.path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(qh::header::ReadHeaderFields(dir.file(name)).appId, "7");
  // The folder must hold this one name and nothing else, so neither a second file under a garbled
  // name nor a leftover of the write may remain.
  EXPECT_EQ(qh::test::namesIn(dir.path()), std::vector<std::string>{name});
}

#ifndef _WIN32  // Windows names are UTF-16, so their UTF-8 form is always valid
// The name cannot be decoded as UTF-8, so it has to reach the file calls as the bytes it came in.
// Unlike a header text, a file name needs no conversion to GBK.
TEST(CliSet, FileNameThatIsNotUtf8StillWorks) {
  TempDir dir;
  const std::string name = "\xC0\xFF name.mrp";
  writeFile(dir.file(name), mrpImage());
  auto r = runCli({"set", name, "--app-id", "7"}, dir.path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(qh::header::ReadHeaderFields(dir.file(name)).appId, "7");
}
#endif

struct UsageCase {
  const char* name;
  std::vector<std::string> args;
};

// Test names show the case name, not the bytes of the case.
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class CliUsage : public ::testing::TestWithParam<UsageCase> {};

// Status 2 stands for a line that cannot be understood, as opposed to 1 for a bad value or a file
// that failed. The message must be on the error stream, and a.mrp, named in several of the lines,
// must stay as it was.
TEST_P(CliUsage, ExitsWithTwoAndTouchesNothing) {
  TempDir dir;
  writeFile(dir.file("a.mrp"), mrpImage());
  auto r = runCli(GetParam().args, dir.path());
  EXPECT_EQ(r.exitStatus, 2) << r.out << r.err;
  EXPECT_FALSE(r.err.empty());
  EXPECT_EQ(readFile(dir.file("a.mrp")), mrpImage());
}

// SetTruncateAlone is an error because a flag is not a value: with nothing to write there is
// nothing to cut.
INSTANTIATE_TEST_SUITE_P(Errors, CliUsage,
                         ::testing::Values(UsageCase{"NoCommand", {}}, UsageCase{"UnknownCommand", {"unpack", "a.mrp"}},
                                           UsageCase{"ShowNoFiles", {"show"}}, UsageCase{"ShowJsonNoFiles", {"show", "--json"}},
                                           UsageCase{"SetNoFiles", {"set", "--app-id", "1"}},
                                           UsageCase{"SetNothingToSet", {"set", "a.mrp"}},
                                           UsageCase{"SetTruncateAlone", {"set", "a.mrp", "--truncate"}},
                                           UsageCase{"UnknownOption", {"set", "a.mrp", "--colour", "red"}},
                                           UsageCase{"OptionWithoutValue", {"set", "a.mrp", "--app-id"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Help needs neither a file nor a value, though the same line without --help would be a usage
// error, and it goes to standard output. The cases above run under the prefix Errors/, so this
// plain test does not clash with their suite.
TEST(CliUsage, HelpExitsWithZero) {
  TempDir dir;
  auto r = runCli({"set", "--help"}, dir.path());
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_NE(r.out.find("--display-name"), std::string::npos);
}

}  // namespace
