// The file table of built packages, whole and with each kind of damage.
#include "package/package_reader.h"
#include "tests/support/package_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using qh::package::describe;
using qh::package::MemorySource;
using qh::package::Problem;
using Code = qh::package::ProblemCode;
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
  EXPECT_TRUE(p.problems.empty()) << describe(p.problems.front(), p.entries);
  ASSERT_EQ(p.entries.size(), 3u);
  EXPECT_EQ(p.entries[0].name, "start.mr");
  // The length counts the closing zero: "start.mr" is 8 characters and its zero makes 9.
  EXPECT_EQ(p.entries[0].nameLength, 9u);
  EXPECT_EQ(p.entries[0].offset, built.places[0].dataOffset);
  EXPECT_EQ(p.entries[0].size, built.places[0].dataSize);
  EXPECT_TRUE(p.entries[0].gzip);
  // The inflated size comes from the end of the gzip data, so the third entry, which is not gzip,
  // leaves it unset.
  EXPECT_EQ(p.entries[0].trailerSize, 3004u);
  EXPECT_FALSE(p.entries[2].gzip);
  EXPECT_FALSE(p.entries[2].trailerSize.has_value());
}

TEST(ReadPackage, AnEmptyTableHasNoEntriesAndNoProblems) {
  const BuiltPackage built = qh::test::buildPackage({});
  MemorySource source(built.image);
  const auto p = readPackage(source);
  // tableRead is what tells a package with no entries from one whose table could not be read.
  EXPECT_TRUE(p.tableRead);
  EXPECT_TRUE(p.entries.empty());
  EXPECT_TRUE(p.problems.empty());
}

// A problem expected: its code, the entry it concerns and its first number.
struct Expected {
  Code code;
  // Compared even when left out, so a case without it expects a problem tied to no entry, as where
  // the table breaks off before an entry is complete.
  std::optional<std::size_t> entry = std::nullopt;
  std::optional<std::int64_t> first = std::nullopt;
};

struct DamageCase {
  const char* name;
  std::function<void(BuiltPackage&)> damage;
  std::vector<Expected> problems;  // exactly these, in this order
  // False when the header or the table itself cannot be followed to its end. Damage confined to an
  // entry's name, record or data leaves it true.
  bool tableRead;
};

// Test names show the case name, not the bytes of the case.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class ReadDamagedPackage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(ReadDamagedPackage, NamesEachProblem) {
  const DamageCase& c = GetParam();
  BuiltPackage built = typicalPackage();
  // The CRC is not stored again after the damage, unlike in the tests of the check: reading the
  // table reports nothing about the checksum, so no case lists a CRC problem.
  c.damage(built);
  MemorySource source(built.image);
  const auto p = readPackage(source);
  std::string all;
  for (const auto& problem : p.problems) all += describe(problem, p.entries) + " | ";
  ASSERT_EQ(p.problems.size(), c.problems.size()) << all;
  for (std::size_t i = 0; i < c.problems.size(); ++i) {
    const Problem& found = p.problems[i];
    EXPECT_EQ(found.code, c.problems[i].code) << all;
    EXPECT_EQ(found.entry, c.problems[i].entry) << all;
    if (c.problems[i].first) {
      EXPECT_EQ(found.first, *c.problems[i].first) << all;
    }
  }
  EXPECT_EQ(p.tableRead, c.tableRead);
}


// The header holds the table's end at 4, the file size at 8 and the header length at 12. A table
// entry is a four-byte name length, the name with its zero, then the data offset: for
// "readme.txt", 10 + 1 bytes, that offset lies at 4 + 11. The four bytes before an entry's data
// repeat its size, which is why writing 7 there gives recordDiffers. Truncating by 5 bytes breaks
// two rules at once, the size field and the last entry's data range, and both are reported.
INSTANTIATE_TEST_SUITE_P(
    Damage, ReadDamagedPackage,
    ::testing::Values(
        DamageCase{"NoSignature", [](BuiltPackage& b) { b.image[0] = 'Z'; }, {{Code::notPackage}}, false},
        DamageCase{"EmptyFile", [](BuiltPackage& b) { b.image.clear(); }, {{Code::notPackage}}, false},
        DamageCase{"ShorterThanTheHeader", [](BuiltPackage& b) { b.image.resize(100); },
                   {{Code::shorterThanHeader, {}, 100}}, false},
        DamageCase{"SizeFieldDisagrees", [](BuiltPackage& b) { putLe32(b.image, 8, 12345); },
                   {{Code::sizeFieldDiffers, {}, 12345}}, true},
        DamageCase{"HeaderLengthTooSmall", [](BuiltPackage& b) { putLe32(b.image, 12, 100); },
                   {{Code::headerLengthTooSmall, {}, 100}}, false},
        DamageCase{"TableEndPastTheFile", [](BuiltPackage& b) { putLe32(b.image, 4, 0xFFFFFFF0u); },
                   {{Code::tableOutsideFile, {}, 240}}, false},
        DamageCase{"TableEndBeforeItsStart", [](BuiltPackage& b) { putLe32(b.image, 4, 100); },
                   {{Code::tableOutsideFile, {}, 240}}, false},
        DamageCase{"TruncatedInTheLastEntry",
                   [](BuiltPackage& b) { b.image.resize(b.image.size() - 5); },
                   {{Code::sizeFieldDiffers}, {Code::dataPastEnd, 2}}, true},
        DamageCase{"HugeNameLength", [](BuiltPackage& b) { putLe32(b.image, b.places[1].tableOffset, 0xFFFFFFFFu); },
                   {{Code::tableEntryNameTooLong}}, false},
        DamageCase{"ZeroNameLength", [](BuiltPackage& b) { putLe32(b.image, b.places[0].tableOffset, 0); },
                   {{Code::tableEntryZeroName}}, false},
        DamageCase{"TableCutInsideAnEntry",
                   [](BuiltPackage& b) { putLe32(b.image, 4, qh::test::getLe32(b.image, 4) - 3); },
                   {{Code::tableEntryNameTooLong}}, false},
        DamageCase{"NameWithoutItsZero",
                   [](BuiltPackage& b) {
                     // The zero stands past the four length bytes and the 8 characters of the
                     // name. The stated length is unchanged, so the walk still finds the next
                     // entry and the table counts as read. Since the record before the data no
                     // longer matches the table's name, the same entry gets a second problem.
                     b.image[b.places[1].tableOffset + 4 + 8] = 'X';  // "logo.bmp" then its zero
                   },
                   {{Code::nameNotTerminated, 1}, {Code::recordDiffers, 1}},
                   true},
        DamageCase{"RecordSizeDisagrees",
                   [](BuiltPackage& b) { putLe32(b.image, b.places[0].dataOffset - 4, 7); },
                   {{Code::recordDiffers, 0}}, true},
        DamageCase{"DataInsideTheTable",
                   [](BuiltPackage& b) { putLe32(b.image, b.places[2].tableOffset + 4 + 11, 250); },
                   {{Code::dataBeforeTableEnd, 2, 250}}, true},
        DamageCase{"DataOverlapsAnother",
                   [](BuiltPackage& b) {
                     // The third entry claims the second one's bytes, record and all.
                     putLe32(b.image, b.places[2].tableOffset + 4 + 11, static_cast<std::uint32_t>(b.places[1].dataOffset + 4));
                   },
                   {{Code::recordDiffers, 2}, {Code::dataOverlaps, 2, 1}},
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// The sentences reports print: an entry's problem led by its label, numbers in place.
TEST(DescribeProblem, WordsEachProblemOnce) {
  // The entries serve only for their labels; the numbers in the cases below are made up and need
  // not fit this package.
  const BuiltPackage built = typicalPackage();
  MemorySource source(built.image);
  const auto entries = readPackage(source).entries;
  const struct {
    // Entry indexes count from 0 and print from 1, in the label and, for dataOverlaps, in the
    // first number too: index 1 gives entry 2. A CRC prints as hex and a version as signed, so -1
    // stays -1, while the name length 4294967295 needs a 64-bit number to keep from turning
    // negative. For doesNotInflate the -3 is not printed, only the text that comes with it.
    Problem problem;
    const char* text;
  } cases[] = {
      {{Code::notPackage, {}, 0, 0, {}}, "it does not start with \"MRPG\": not an MRP package"},
      {{Code::sizeFieldDiffers, {}, 12345, 600, {}}, "the size field says 12345 bytes, the file has 600"},
      {{Code::tableEntryNameTooLong, {}, 262, 4294967295, {}},
       "the file table entry at offset 262 has a name length of 4294967295, past the end of the table"},
      {{Code::crcStale, {}, 0xc0298ba0, 0xc0299994, {}},
       "the CRC at 84 is c0298ba0, the file's is c0299994 (stale; fix-crc stores it)"},
      {{Code::versionMirrorDiffers, {}, -1, 258, {}},
       "the version at 72 is -1, its big-endian copy at 196 (which the phone reads) is 258"},
      {{Code::dataPastEnd, 2, 500, 30, {}}, "entry 3 \"readme.txt\": its data (offset 500, 30 bytes) runs past the end of the file"},
      {{Code::dataOverlaps, 2, 1, 0, {}}, "entry 3 \"readme.txt\": its data overlaps that of entry 2 \"logo.bmp\""},
      {{Code::doesNotInflate, 0, -3, 0, "invalid block type"}, "entry 1 \"start.mr\": its gzip data does not inflate (invalid block type)"},
  };
  for (const auto& c : cases) EXPECT_EQ(describe(c.problem, entries), c.text);
}

}  // namespace
