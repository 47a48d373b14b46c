// The file table of built packages, whole and with each kind of damage.
#include "package/package_reader.h"
#include "tests/support/package_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using qh::package::MemorySource;
using qh::package::readPackage;
using qh::test::BuiltPackage;
using qh::test::putLe32;
using qh::test::typicalPackage;

TEST(ReadPackage, ReadsEveryEntryOfAWholePackage) {
  const BuiltPackage built = typicalPackage();
  MemorySource source(built.image);
  const auto p = readPackage(source);
  EXPECT_TRUE(p.signature);
  EXPECT_TRUE(p.tableRead);
  EXPECT_TRUE(p.problems.empty()) << p.problems.front();
  ASSERT_EQ(p.entries.size(), 3u);
  EXPECT_EQ(p.entries[0].name, "start.mr");
  EXPECT_EQ(p.entries[0].nameLength, 9u);
  EXPECT_EQ(p.entries[0].offset, built.places[0].dataOffset);
  EXPECT_EQ(p.entries[0].size, built.places[0].dataSize);
  EXPECT_TRUE(p.entries[0].gzip);
  EXPECT_EQ(p.entries[0].trailerSize, 3004u);
  EXPECT_FALSE(p.entries[2].gzip);
  EXPECT_FALSE(p.entries[2].trailerSize.has_value());
}

TEST(ReadPackage, AnEmptyTableHasNoEntriesAndNoProblems) {
  const BuiltPackage built = qh::test::buildPackage({});
  MemorySource source(built.image);
  const auto p = readPackage(source);
  EXPECT_TRUE(p.tableRead);
  EXPECT_TRUE(p.entries.empty());
  EXPECT_TRUE(p.problems.empty());
}

struct DamageCase {
  const char* name;
  std::function<void(BuiltPackage&)> damage;
  std::vector<const char*> problems;  // each found in its own sentence, and no others
  bool tableRead;
};

// Test names show the case name, not the bytes of the case.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class ReadDamagedPackage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(ReadDamagedPackage, NamesEachProblem) {
  const DamageCase& c = GetParam();
  BuiltPackage built = typicalPackage();
  c.damage(built);
  MemorySource source(built.image);
  const auto p = readPackage(source);
  std::string all;
  for (const auto& s : p.problems) all += s + " | ";
  ASSERT_EQ(p.problems.size(), c.problems.size()) << all;
  for (std::size_t i = 0; i < c.problems.size(); ++i) {
    EXPECT_NE(p.problems[i].find(c.problems[i]), std::string::npos) << all;
  }
  EXPECT_EQ(p.tableRead, c.tableRead);
}


INSTANTIATE_TEST_SUITE_P(
    Damage, ReadDamagedPackage,
    ::testing::Values(
        DamageCase{"NoSignature", [](BuiltPackage& b) { b.image[0] = 'Z'; }, {"does not start with \"MRPG\""}, false},
        DamageCase{"EmptyFile", [](BuiltPackage& b) { b.image.clear(); }, {"does not start with \"MRPG\""}, false},
        DamageCase{"ShorterThanTheHeader", [](BuiltPackage& b) { b.image.resize(100); },
                   {"100 bytes long, shorter than the 240-byte header"}, false},
        DamageCase{"SizeFieldDisagrees", [](BuiltPackage& b) { putLe32(b.image, 8, 12345); },
                   {"the size field says 12345 bytes"}, true},
        DamageCase{"HeaderLengthTooSmall", [](BuiltPackage& b) { putLe32(b.image, 12, 100); },
                   {"the header length at 12 is 100"}, false},
        DamageCase{"TableEndPastTheFile", [](BuiltPackage& b) { putLe32(b.image, 4, 0xFFFFFFF0u); },
                   {"does not lie inside the file"}, false},
        DamageCase{"TableEndBeforeItsStart", [](BuiltPackage& b) { putLe32(b.image, 4, 100); },
                   {"does not lie inside the file"}, false},
        DamageCase{"TruncatedInTheLastEntry",
                   [](BuiltPackage& b) { b.image.resize(b.image.size() - 5); },
                   {"the size field says", "entry 3 \"readme.txt\": its data (offset"}, true},
        DamageCase{"HugeNameLength", [](BuiltPackage& b) { putLe32(b.image, b.places[1].tableOffset, 0xFFFFFFFFu); },
                   {"name length of 4294967295, past the end of the table"}, false},
        DamageCase{"ZeroNameLength", [](BuiltPackage& b) { putLe32(b.image, b.places[0].tableOffset, 0); },
                   {"has a name length of 0"}, false},
        DamageCase{"TableCutInsideAnEntry",
                   [](BuiltPackage& b) { putLe32(b.image, 4, qh::test::getLe32(b.image, 4) - 3); },
                   {"past the end of the table"}, false},
        DamageCase{"NameWithoutItsZero",
                   [](BuiltPackage& b) {
                     b.image[b.places[1].tableOffset + 4 + 8] = 'X';  // "logo.bmp" then its zero
                   },
                   {"entry 2 \"logo.bmpX\": its name has no terminating zero",
                    "entry 2 \"logo.bmpX\": the record before its data does not repeat"},
                   true},
        DamageCase{"RecordSizeDisagrees",
                   [](BuiltPackage& b) { putLe32(b.image, b.places[0].dataOffset - 4, 7); },
                   {"entry 1 \"start.mr\": the record before its data does not repeat its name and size"}, true},
        DamageCase{"DataInsideTheTable",
                   [](BuiltPackage& b) { putLe32(b.image, b.places[2].tableOffset + 4 + 11, 250); },
                   {"entry 3 \"readme.txt\": its data at offset 250 does not lie after the file table"}, true},
        DamageCase{"DataOverlapsAnother",
                   [](BuiltPackage& b) {
                     // The third entry claims the second one's bytes, record and all.
                     putLe32(b.image, b.places[2].tableOffset + 4 + 11, static_cast<std::uint32_t>(b.places[1].dataOffset + 4));
                   },
                   {"entry 3 \"readme.txt\": the record before its data does not repeat",
                    "entry 3 \"readme.txt\": its data overlaps that of entry 2 \"logo.bmp\""},
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
