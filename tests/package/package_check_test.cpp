// What check finds in built packages: CRC states, big-endian copies, platform, entries.
#include "package/package_check.h"
#include "tests/support/package_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using qh::package::CheckDepth;
using qh::package::CrcState;
using qh::package::MemorySource;
using Code = qh::package::ProblemCode;

// Each call makes its own inflater, so nothing an earlier damaged stream left in one can affect
// the next check.
qh::package::CheckReport check(qh::package::ByteSource& source, CheckDepth depth = CheckDepth::thorough) {
  qh::package::EntryInflater inflater;
  return qh::package::checkPackage(source, depth, inflater);
}

std::string allProblems(const qh::package::CheckReport& r) {
  std::string all;
  for (const auto& p : r.problems) all += qh::package::describe(p, r.package.entries) + " | ";
  return all;
}
using qh::test::BuiltPackage;
using qh::test::putBe32;
using qh::test::putLe32;
using qh::test::storeCrc;
using qh::test::typicalPackage;

TEST(CheckPackage, AWholePackageIsOk) {
  BuiltPackage built = typicalPackage();
  MemorySource source(built.image);
  const auto r = check(source);
  EXPECT_TRUE(r.ok()) << allProblems(r);
  EXPECT_EQ(r.crc, CrcState::ok);
  EXPECT_EQ(r.storedCrc, r.computedCrc);
  EXPECT_EQ(r.computedCrc, qh::test::packageCrcOf(built.image));
  EXPECT_EQ(r.appIdMirrorEqual, true);
  EXPECT_EQ(r.versionMirrorEqual, true);
  EXPECT_EQ(r.platform, 1u);
}

struct CheckCase {
  const char* name;
  std::function<void(BuiltPackage&)> damage;  // the CRC is stored again afterwards unless the case is about it
  bool keepCrc;
  // Each problem's code, the entry it concerns and its two numbers (where the case names them).
  struct Expected {
    Code code;
    // Compared in every case, so leaving it out states that the problem belongs to no entry. It
    // counts from 0, while describe prints from 1.
    std::optional<std::size_t> entry = std::nullopt;
    // A number left out is not compared at all: GzipThatDoesNotInflate gives only code and entry,
    // and accepts whatever numbers come with the problem.
    std::optional<std::int64_t> first = std::nullopt, second = std::nullopt;
  };
  std::vector<Expected> problems;
};

// Test names show the case name, not the bytes of the case.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class CheckDamagedPackage : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckDamagedPackage, ReportsExactlyTheProblem) {
  const CheckCase& c = GetParam();
  BuiltPackage built = typicalPackage();
  c.damage(built);
  // This has to follow the damage, since the checksum covers the changed bytes; otherwise a case
  // such as AppIdCopyDisagrees would report crcStale beside its own problem. StaleCrc and ZeroCrc
  // skip it because it would mend the very thing they test.
  if (!c.keepCrc) storeCrc(built.image);
  MemorySource source(built.image);
  const auto r = check(source);
  const std::string all = allProblems(r);
  EXPECT_FALSE(r.ok());
  // Stops here when the counts differ, as the loop indexes both lists with the same i. Problems
  // are matched by position, so a case lists them in the order the check reports them.
  ASSERT_EQ(r.problems.size(), c.problems.size()) << all;
  for (std::size_t i = 0; i < c.problems.size(); ++i) {
    const auto& found = r.problems[i];
    const auto& expected = c.problems[i];
    EXPECT_EQ(found.code, expected.code) << all;
    EXPECT_EQ(found.entry, expected.entry) << all;
    if (expected.first) {
      EXPECT_EQ(found.first, *expected.first) << all;
    }
    if (expected.second) {
      EXPECT_EQ(found.second, *expected.second) << all;
    }
  }
}

// The gzip body of the first entry starts 10 bytes into its data.
void flipDeflateBytes(BuiltPackage& b) {
  // XOR with a nonzero value is sure to change each byte, whatever stood there. The header bytes
  // before them stay whole, so the entry still looks like gzip and the damage shows only on
  // inflating it.
  for (std::size_t i = 0; i < 6; ++i) b.image[b.places[0].dataOffset + 10 + i] ^= 0x5A;
}

// A gzip stream ends with its CRC and then its inflated size, four little-endian bytes each, so
// size - 8 is the first byte of that CRC and size - 4 the size. A claim above the real size
// (100000) is reported as doesNotInflate, one below it (10) as inflatesPastTrailer with the claim
// as first number. VersionCopyLittleEndian stores 258, 0x00000102, as 02 01 00 00, which read
// big-endian gives the 0x02010000 expected.
INSTANTIATE_TEST_SUITE_P(
    Damage, CheckDamagedPackage,
    ::testing::Values(
        CheckCase{"StaleCrc", [](BuiltPackage& b) { b.image[100] ^= 1; }, true, {{Code::crcStale}}},
        CheckCase{"ZeroCrc", [](BuiltPackage& b) { putLe32(b.image, 84, 0); }, true, {{Code::crcZero}}},
        CheckCase{"AppIdCopyDisagrees", [](BuiltPackage& b) { putBe32(b.image, 192, 5); }, false,
                  {{Code::appIdMirrorDiffers, {}, 203103, 5}}},
        CheckCase{"VersionCopyLittleEndian", [](BuiltPackage& b) { putLe32(b.image, 196, 258); }, false,
                  {{Code::versionMirrorDiffers, {}, 258, 0x02010000}}},
        CheckCase{"GzipThatDoesNotInflate", flipDeflateBytes, false,
                  {{Code::doesNotInflate, 0}}},
        CheckCase{"GzipCrcDisagreesWithItsTrailer",
                  [](BuiltPackage& b) { b.image[b.places[1].dataOffset + b.places[1].dataSize - 8] ^= 0xFF; }, false,
                  {{Code::doesNotInflate, 1}}},
        CheckCase{"TrailerClaimsMoreThanItHolds",
                  [](BuiltPackage& b) { putLe32(b.image, b.places[1].dataOffset + b.places[1].dataSize - 4, 100000); },
                  false, {{Code::doesNotInflate, 1}}},
        CheckCase{"TrailerClaimsLessThanItHolds",
                  [](BuiltPackage& b) { putLe32(b.image, b.places[0].dataOffset + b.places[0].dataSize - 4, 10); },
                  false, {{Code::inflatesPastTrailer, 0, 10}}},
        CheckCase{"SeveralAtOnce",
                  [](BuiltPackage& b) {
                    // The expected list puts the CRC first although it is written last here: the
                    // order follows the check, not the damage. The case keeps its CRC because
                    // storing it again would replace the zero.
                    putBe32(b.image, 192, 1);
                    putBe32(b.image, 196, 2);
                    putLe32(b.image, 84, 0);
                  },
                  true, {{Code::crcZero}, {Code::appIdMirrorDiffers, {}, 203103, 1}, {Code::versionMirrorDiffers, {}, 258, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

// zlib's own words for a stream that does not inflate reach the report.
TEST(CheckPackage, KeepsZlibsReason) {
  BuiltPackage built = typicalPackage();
  // Only the CRC in the trailer is changed, so the deflate data inflates in full and zlib objects
  // at the end. Index 1 is printed as entry 2.
  built.image[built.places[1].dataOffset + built.places[1].dataSize - 8] ^= 0xFF;
  storeCrc(built.image);
  MemorySource source(built.image);
  const auto r = check(source);
  ASSERT_EQ(r.problems.size(), 1u);
  EXPECT_EQ(qh::package::describe(r.problems[0], r.package.entries),
            "entry 2 \"logo.bmp\": its gzip data does not inflate (incorrect data check)");
}

// quick: the header, table, sizes and CRC, but no entry inflated.
TEST(CheckPackage, QuickLeavesTheEntriesUninflated) {
  BuiltPackage broken = typicalPackage();
  for (std::size_t i = 0; i < 6; ++i) broken.image[broken.places[0].dataOffset + 10 + i] ^= 0x5A;
  storeCrc(broken.image);
  MemorySource source(broken.image);
  EXPECT_TRUE(check(source, CheckDepth::quick).ok()) << allProblems(check(source, CheckDepth::quick));
  EXPECT_FALSE(check(source, CheckDepth::thorough).ok());

  BuiltPackage stale = typicalPackage();
  stale.image[100] ^= 1;
  // No CRC is stored after these two changes, so the size field and the checksum are both wrong.
  // The quick check still finds both, the size field first.
  putLe32(stale.image, 8, 12345);
  MemorySource staleSource(stale.image);
  const auto r = check(staleSource, CheckDepth::quick);
  ASSERT_EQ(r.problems.size(), 2u) << allProblems(r);
  EXPECT_EQ(r.problems[0].code, Code::sizeFieldDiffers);
  EXPECT_EQ(r.problems[1].code, Code::crcStale);
}

struct PlatformCase {
  unsigned char byte;
  const char* name;
};

// Test names show the case name, not the bytes of the case.
void PrintTo(const PlatformCase& c, std::ostream* os) { *os << c.name; }

class PlatformByte : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(PlatformByte, IsNamed) {
  const BuiltPackage built = qh::test::buildPackage({}, GetParam().byte);
  MemorySource source(built.image);
  const auto r = check(source);
  ASSERT_TRUE(r.platform.has_value());
  EXPECT_EQ(qh::package::platformName(*r.platform), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Values, PlatformByte,
                         ::testing::Values(PlatformCase{0, "other"}, PlatformCase{1, "MTK/MStar"},
                                           PlatformCase{2, "Spreadtrum"}, PlatformCase{9, "unknown (9)"}),
                         [](const auto& info) { return "Byte" + std::to_string(info.param.byte); });

TEST(PackageCrc, OverlayIsCountedAsWrittenAndGrowsTheFile) {
  // 150 bytes still contain the places at 68 and 84 but end before 192. The write there therefore
  // grows the file to 192 + 4 = 196 bytes, and the gap from 150 to 191 counts as zeros.
  std::string image = typicalPackage().image.substr(0, 150);
  // The later place comes first, so the result may not depend on the writes being sorted. The
  // explicit length of 4 is needed because the bytes contain zeros, where a plain literal would
  // end.
  const std::vector<qh::header::PlaceWrite> overlay = {{192, std::string("\x00\x00\x00\x07", 4)}, {68, std::string("\x07\0\0\0", 4)}};
  MemorySource source(image);
  std::string expected = image;
  expected.resize(196, '\0');
  expected.replace(192, 4, std::string("\x00\x00\x00\x07", 4));
  expected.replace(68, 4, std::string("\x07\0\0\0", 4));
  EXPECT_EQ(qh::package::computeCrc(source, overlay), qh::test::packageCrcOf(expected));
}

}  // namespace
