// What check finds in built packages: CRC states, big-endian copies, platform, entries.
#include "package/package_check.h"
#include "tests/support/package_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using qh::package::CrcState;
using qh::package::MemorySource;
using qh::test::BuiltPackage;
using qh::test::putBe32;
using qh::test::putLe32;
using qh::test::storeCrc;
using qh::test::typicalPackage;

TEST(CheckPackage, AWholePackageIsOk) {
  BuiltPackage built = typicalPackage();
  MemorySource source(built.image);
  const auto r = qh::package::checkPackage(source);
  EXPECT_TRUE(r.ok()) << r.problems.front();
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
  std::vector<const char*> problems;
};

// Test names show the case name, not the bytes of the case.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class CheckDamagedPackage : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckDamagedPackage, ReportsExactlyTheProblem) {
  const CheckCase& c = GetParam();
  BuiltPackage built = typicalPackage();
  c.damage(built);
  if (!c.keepCrc) storeCrc(built.image);
  MemorySource source(built.image);
  const auto r = qh::package::checkPackage(source);
  std::string all;
  for (const auto& s : r.problems) all += s + " | ";
  EXPECT_FALSE(r.ok());
  ASSERT_EQ(r.problems.size(), c.problems.size()) << all;
  for (std::size_t i = 0; i < c.problems.size(); ++i) EXPECT_NE(r.problems[i].find(c.problems[i]), std::string::npos) << all;
}

// The gzip body of the first entry starts 10 bytes into its data.
void flipDeflateBytes(BuiltPackage& b) {
  for (std::size_t i = 0; i < 6; ++i) b.image[b.places[0].dataOffset + 10 + i] ^= 0x5A;
}

INSTANTIATE_TEST_SUITE_P(
    Damage, CheckDamagedPackage,
    ::testing::Values(
        CheckCase{"StaleCrc", [](BuiltPackage& b) { b.image[100] ^= 1; }, true, {"(stale; fix-crc stores it)"}},
        CheckCase{"ZeroCrc", [](BuiltPackage& b) { putLe32(b.image, 84, 0); }, true, {"the CRC at 84 is zero"}},
        CheckCase{"AppIdCopyDisagrees", [](BuiltPackage& b) { putBe32(b.image, 192, 5); }, false,
                  {"the App ID at 68 is 203103, its big-endian copy at 192 (which the phone reads) is 5"}},
        CheckCase{"VersionCopyLittleEndian", [](BuiltPackage& b) { putLe32(b.image, 196, 258); }, false,
                  {"the version at 72 is 258, its big-endian copy at 196"}},
        CheckCase{"GzipThatDoesNotInflate", flipDeflateBytes, false,
                  {"entry 1 \"start.mr\": its gzip data does not inflate"}},
        CheckCase{"GzipCrcDisagreesWithItsTrailer",
                  [](BuiltPackage& b) { b.image[b.places[1].dataOffset + b.places[1].dataSize - 8] ^= 0xFF; }, false,
                  {"entry 2 \"logo.bmp\": its gzip data does not inflate (incorrect data check)"}},
        CheckCase{"TrailerClaimsMoreThanItHolds",
                  [](BuiltPackage& b) { putLe32(b.image, b.places[1].dataOffset + b.places[1].dataSize - 4, 100000); },
                  false, {"entry 2 \"logo.bmp\": its gzip data does not inflate (incorrect length check)"}},
        CheckCase{"TrailerClaimsLessThanItHolds",
                  [](BuiltPackage& b) { putLe32(b.image, b.places[0].dataOffset + b.places[0].dataSize - 4, 10); },
                  false, {"entry 1 \"start.mr\": it inflates past the 10 bytes its gzip trailer states"}},
        CheckCase{"SeveralAtOnce",
                  [](BuiltPackage& b) {
                    putBe32(b.image, 192, 1);
                    putBe32(b.image, 196, 2);
                    putLe32(b.image, 84, 0);
                  },
                  true, {"the CRC at 84 is zero", "App ID at 68", "version at 72"}}),
    [](const auto& info) { return std::string(info.param.name); });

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
  const auto r = qh::package::checkPackage(source);
  ASSERT_TRUE(r.platform.has_value());
  EXPECT_EQ(qh::package::platformName(*r.platform), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Values, PlatformByte,
                         ::testing::Values(PlatformCase{0, "other"}, PlatformCase{1, "MTK/MStar"},
                                           PlatformCase{2, "Spreadtrum"}, PlatformCase{9, "unknown (9)"}),
                         [](const auto& info) { return "Byte" + std::to_string(info.param.byte); });

TEST(PackageCrc, OverlayIsCountedAsWrittenAndGrowsTheFile) {
  std::string image = typicalPackage().image.substr(0, 150);
  const std::vector<qh::header::PlaceWrite> overlay = {{192, std::string("\x00\x00\x00\x07", 4)}, {68, std::string("\x07\0\0\0", 4)}};
  MemorySource source(image);
  std::string expected = image;
  expected.resize(196, '\0');
  expected.replace(192, 4, std::string("\x00\x00\x00\x07", 4));
  expected.replace(68, 4, std::string("\x07\0\0\0", 4));
  EXPECT_EQ(qh::package::computeCrc(source, overlay), qh::test::packageCrcOf(expected));
}

}  // namespace
