// Files with lines the reader and the writer once saw differently (found by the
// ini_reader fuzz target): a section header without "]", a section written twice,
// a zero byte. Each case checks what the reader gives and that a write of the key
// is read back, with the other keys unchanged.
#include "model/settings/profile_edit.h"
#include "model/settings/profile_lookup.h"

#include "tests/support/test_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace qh::profile {
namespace {

struct OddFile {
  const char* what;
  std::string file;
  const char* section;
  const char* key;
  std::optional<std::string> expected;  // what the reader gives before the write
  const char* otherSection;             // another key whose value the write must keep
  const char* otherKey;
  std::optional<std::string> otherValue;
};

void PrintTo(const OddFile& c, std::ostream* os) { *os << c.what; }

class OddLines : public ::testing::TestWithParam<OddFile> {};

TEST_P(OddLines, ReaderAndWriterAgree) {
  const OddFile& c = GetParam();
  EXPECT_EQ(lookUpValue(c.file, c.section, c.key), c.expected);
  EXPECT_EQ(lookUpValue(c.file, c.otherSection, c.otherKey), c.otherValue);

  const std::string written = withValue(c.file, c.section, c.key, "new");
  EXPECT_EQ(lookUpValue(written, c.section, c.key), std::optional<std::string>("new")) << written;
  EXPECT_EQ(lookUpValue(written, c.otherSection, c.otherKey), c.otherValue) << written;
}

INSTANTIATE_TEST_SUITE_P(
    Profile, OddLines,
    ::testing::Values(
        // Windows keeps the lines after a broken header in the section above it.
        OddFile{"broken header", "[a]\nx=1\n[broken\nk=2\n", "a", "k", "2", "a", "x", "1"},
        OddFile{"broken header before any section", "[broken\nk=2\n[a]\nx=1\n", "a", "k", std::nullopt, "a", "x",
                "1"},
        // Only the first section of a name counts; the second copy is never read.
        OddFile{"section twice, key only in the second", "[a]\nx=1\n[b]\n[A]\nk=2\n", "a", "k", std::nullopt, "a",
                "x", "1"},
        OddFile{"section twice, key in both", "[a]\nk=1\n[a]\nk=2\nz=3\n", "a", "k", "1", "a", "z", std::nullopt},
        // The value ends at a zero byte; the lines after it still count.
        OddFile{"zero byte in a value", std::string("[a]\nk=ab\0cd\nx=1\n", 16), "a", "k", "ab", "a", "x", "1"},
        OddFile{"zero byte in a line before", std::string("[a]\n\0junk\nk=2\n", 14), "a", "k", "2", "a", "junk",
                std::nullopt}),
    [](const auto& info) { return qh::test::testName(info.param.what); });

}  // namespace
}  // namespace qh::profile
