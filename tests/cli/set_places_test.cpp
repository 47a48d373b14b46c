// quillhaven-cli set writes exactly the places of the values it is given, on a
// file whose texts have bytes after their first zero and whose big-endian copies
// disagree with the values; the CRC at 84 changes only when asked.
#include "header/header_access.h"
#include "tests/cli/cli_fixture.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/package_builder.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using qh::test::readFile;
using qh::test::runCli;
using qh::test::TempDir;
using qh::test::writeFile;

// Texts end early with bytes after their zero; copies at 192/196 disagree.
std::string untidyImage() {
  // Each text replacement below is as long as the bytes it replaces, so no later offset moves. The
  // lengths are passed explicitly because the literals start with a zero byte; without them the
  // strings would be empty and the image would shrink.
  std::string b = qh::test::mrpImage();
  b.replace(16 + 4, 3, std::string("\0zz", 3));   // internal name "game", then a zero and junk
  b.replace(28 + 2, 5, std::string("\0junk", 5));  // display name "Sh"
  b.replace(52 + 3, 4, std::string("\0#$%", 4));
  b.replace(88 + 4, 6, std::string("\0after", 6));
  b.replace(128 + 4, 5, std::string("\0rest", 5));
  // With copies that match nothing, a set that refreshed them without being asked would show up as
  // a difference at 192 or 196.
  qh::test::putBe32(b, 192, 111);
  qh::test::putBe32(b, 196, 222);
  return b;
}

// "offset: expected -> found" for every byte that is not as expected.
std::string differences(const std::string& expected, const std::string& found) {
  // Compares only up to the shorter length, so a file that grew or shrank is not reported here.
  // The caller checks the sizes on its own.
  std::string out;
  char line[48];
  for (std::size_t i = 0; i < std::min(expected.size(), found.size()); ++i) {
    if (expected[i] == found[i]) continue;
    // The casts keep a byte such as FF from being widened as a negative number and printed as
    // FFFFFFFF. A line needs at most 32 characters with its end, so 48 are enough.
    std::snprintf(line, sizeof line, "%zu: %02X -> %02X\n", i, static_cast<unsigned char>(expected[i]),
                  static_cast<unsigned char>(found[i]));
    out += line;
  }
  return out;
}

// One set call and its full effect on the untidy image.
struct PlaceCase {
  const char* name;
  std::vector<std::string> options;
  std::vector<std::pair<std::size_t, std::string>> writes;  // every byte expected to change, place by place
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class CliSetPlaces : public ::testing::TestWithParam<PlaceCase> {};

// Lays the expected writes over a copy of the old image and compares that with the file, so a
// missing write and a stray one both fail.
TEST_P(CliSetPlaces, OnlyThatOptionsPlacesChange) {
  const PlaceCase& c = GetParam();
  TempDir dir;
  const std::string before = untidyImage();
  writeFile(dir.file("a.mrp"), before);
  std::vector<std::string> args = {"set", "a.mrp"};
  args.insert(args.end(), c.options.begin(), c.options.end());
  auto r = runCli(args, dir.path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  std::string expected = before;
  for (const auto& [offset, bytes] : c.writes) expected.replace(offset, bytes.size(), bytes);
  const std::string after = readFile(dir.file("a.mrp"));
  EXPECT_EQ(after.size(), expected.size());
  EXPECT_EQ(differences(expected, after), "");
}

// Pads a text with zeros to the full width of its field. field("Z", 22) is Z and 21 zeros, which
// demands that the junk after the old text's zero is cleared too.
std::string field(const std::string& text, std::size_t width) {
  std::string f = text;
  f.resize(width, '\0');
  return f;
}

// Numbers have two places with opposite byte orders: 258 is 0x102, so 02 01 00 00 at 72 and 00 00
// 01 02 at 196. In TruncateKeepsCrLfWhole the line break becomes two bytes after 61 x's. Only its
// CR would fit into the 62, so the pair is dropped and the last byte is zero.
INSTANTIATE_TEST_SUITE_P(
    Options, CliSetPlaces,
    ::testing::Values(
        PlaceCase{"DisplayName", {"--display-name", "Z"}, {{28, field("Z", 22)}}},
        PlaceCase{"InternalName", {"--internal-name", "i.mrp"}, {{16, field("i.mrp", 12)}}},
        PlaceCase{"Code", {"--code", ""}, {{52, field("", 16)}}},
        PlaceCase{"AppId", {"--app-id", "-1"}, {{68, std::string(4, '\xFF')}, {192, std::string(4, '\xFF')}}},
        PlaceCase{"Version", {"--version", "258"},
                  {{72, std::string("\x02\x01\x00\x00", 4)}, {196, std::string("\x00\x00\x01\x02", 4)}}},
        PlaceCase{"Author", {"--author", "X"}, {{88, field("X", 38)}}},
        PlaceCase{"AuthorEqualsEmpty", {"--author="}, {{88, field("", 38)}}},
        PlaceCase{"AuthorEmptyArgument", {"--author", ""}, {{88, field("", 38)}}},
        PlaceCase{"Description", {"--description", "l1\nl2"}, {{128, field("l1\r\nl2", 62)}}},
        PlaceCase{"TruncateKeepsCrLfWhole",
                  {"--description", std::string(61, 'x') + "\nabc", "--truncate"},
                  {{128, field(std::string(61, 'x'), 62)}}},
        PlaceCase{"TwoValues", {"--code", "K", "--version", "0"},
                  {{52, field("K", 16)}, {72, std::string(4, '\0')}, {196, std::string(4, '\0')}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two sets on the same file: the first leaves a stale checksum behind, and the second starts from
// it.
TEST(CliSetCrc, PlainSetLeavesTheCrcAndUpdateCrcStoresTheNewOne) {
  TempDir dir;
  const std::string package = qh::test::typicalPackage().image;
  writeFile(dir.file("p.mrp"), package);
  ASSERT_EQ(runCli({"set", "p.mrp", "--author", "New"}, dir.path()).exitStatus, 0);
  std::string after = readFile(dir.file("p.mrp"));
  EXPECT_EQ(after.substr(84, 4), package.substr(84, 4)) << "a plain set never touches the CRC";
  // The new author no longer fits the stored checksum. This also proves that the final comparison
  // cannot pass just because the value never needed to change.
  EXPECT_NE(qh::test::packageCrcOf(after), qh::test::getLe32(after, 84));

  // A different author, so the checksum must be worked out from the bytes after this write and not
  // from those before it.
  auto r = runCli({"set", "p.mrp", "--author", "Newer", "--update-crc"}, dir.path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  after = readFile(dir.file("p.mrp"));
  EXPECT_EQ(qh::header::ReadHeaderFields(dir.file("p.mrp")).author, "Newer");
  EXPECT_EQ(qh::test::getLe32(after, 84), qh::test::packageCrcOf(after));
}

}  // namespace
